// Dialog 2019 "Print timeline": which families, which dates, the title,
// codes, general events and the text-file choice.
#pragma once

#include <QDialog>

#include <string>

class FamilyTree;
class QCheckBox;
class QLineEdit;
class QRadioButton;
struct ModelContext;
struct ReportInput;
struct TimelinePrintOptions;

inline constexpr std::size_t kTimelineTitleMax = 200;

class TimelineDialog : public QDialog {
public:
    // caption: "Print - Timeline" or "Print preview - Timeline"; the export
    // check is disabled when previewing.
    TimelineDialog(QWidget *parent, const QString &caption, bool preview,
                   TimelinePrintOptions &options, const FamilyTree &tree,
                   const ModelContext &context, const std::string &title);

    // Checks the entries; a fault is told and the dialog stays open.
    void accept() override;
    const std::string &Title() const { return title_; }
    bool ExportText() const { return exportText_; }

private:
    void UpdateEnabling();

    TimelinePrintOptions &options_;
    const FamilyTree &tree_;
    const ModelContext &context_;
    std::string title_;
    bool exportText_ = false;
    QRadioButton *all_, *selection_, *range_;
    QRadioButton *datesAll_, *datesWithin_, *datesRange_;
    QLineEdit *from_, *to_, *dateFrom_, *dateTo_, *titleEdit_;
    QCheckBox *codes_, *events_, *export_;
    QWidget *fromLabel_, *toLabel_, *dateFromLabel_, *dateToLabel_;
};

// The dialog on the report's options; title in: the title offered, out: the
// one chosen. False when cancelled.
bool AskTimelineOptions(QWidget *parent, const QString &caption, bool preview, ReportInput &input,
                        std::string &title, bool &exportText);
