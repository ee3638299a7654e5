// Dialog 2010: what the descendant and ancestral charts show, how many
// generations they expand to, how its pages are chosen, and its title.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
struct ChartOptions;
struct ChartPaging;
struct ModelContext;

class ChartOptionsDialog : public QDialog {
public:
    // descendants: false for the ancestral chart, whose marriage and divorce
    // checks are disabled. The options and the paging are written only by OK.
    ChartOptionsDialog(QWidget *parent, const QString &caption, bool descendants,
                       ChartOptions &options, const ModelContext &context, const QString &title,
                       ChartPaging &paging);
    QString Title() const;
    void accept() override;

private:
    ChartOptions &options_;
    std::array<QCheckBox *, 12> checks_{};  // 101 to 110, 120, 121
    QLineEdit *expandTo_;
    QLineEdit *title_;
    ChartPaging &paging_;
    QCheckBox *leaveOutEmpty_;
    QCheckBox *fit_;
    QLineEdit *pagesWide_;
};

// Runs the dialog; true after OK, with the title the user left in it.
bool AskChartOptions(QWidget *parent, const QString &caption, bool descendants,
                     ChartOptions &options, const ModelContext &context, QString &title,
                     ChartPaging &paging);
