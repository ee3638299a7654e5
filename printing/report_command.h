// Commands 229 "&Print..." and 230 "Print pre&view...": the report-kind
// dialog 2018, the report's options, the export step, busy mode, and the
// order in which a report's destination is opened and closed.
#pragma once

#include "printing/report_registry.h"

#include <QDialog>

#include <functional>

class QRadioButton;

class ReportKindDialog : public QDialog {
public:
    // Kinds without a registered report are disabled.
    ReportKindDialog(QWidget *parent, bool preview, const ReportRegistry &registry);
    ReportKind Chosen() const { return chosen_; }
    QRadioButton *Radio(ReportKind kind) const;
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QRadioButton *, 8> radios_{};
    ReportKind chosen_ = ReportKind::FamilyDetails;
};

enum class ReportDestination { Printer, Preview, TextFile };

enum class ReportOutcome {
    NotStarted,  // the destination did not open; nothing was written
    Done,
    Cancelled,   // stopped by the user; the output was discarded
    Failed,      // the output could not be completed
    NothingToPrint,  // said so; nothing was written
};

// Opens the destination (a text file is already open), writes the report
// and closes the destination as the outcome requires. A run that would
// print nothing opens nothing, drops the open text file and says so.
ReportOutcome RunReport(PrintJob &job, const ReportKindInfo &kind, const ReportEntry &entry,
                        ReportInput input, ReportDestination destination);

struct ReportCommandHost {
    QWidget *owner = nullptr;
    PrintJob *job = nullptr;
    const ReportRegistry *registry = nullptr;
    ReportInput input;
    std::function<void(bool)> setBusy;
};

// print: command 229; otherwise 230.
ReportOutcome RunReportCommand(const ReportCommandHost &host, bool print);
