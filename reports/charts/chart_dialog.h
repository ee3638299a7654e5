// Dialog 2010: what the descendant and ancestral charts show, how many
// generations they expand to, and the chart's title.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
struct ChartOptions;
struct ModelContext;

class ChartOptionsDialog : public QDialog {
public:
    // descendants: false for the ancestral chart, whose marriage and divorce
    // checks are disabled. The options are written only by OK.
    ChartOptionsDialog(QWidget *parent, const QString &caption, bool descendants,
                       ChartOptions &options, const ModelContext &context, const QString &title);
    QString Title() const;
    void accept() override;

private:
    ChartOptions &options_;
    std::array<QCheckBox *, 12> checks_{};  // 101 to 110, 120, 121
    QLineEdit *expandTo_;
    QLineEdit *title_;
};

// Runs the dialog; true after OK, with the title the user left in it.
bool AskChartOptions(QWidget *parent, const QString &caption, bool descendants,
                     ChartOptions &options, const ModelContext &context, QString &title);
