/*
 * Runs the print and print-preview commands. A dialog picks a report kind, the report's options
 * dialog adjusts the input, and RunReport opens the destination, lets the report's writer fill it
 * and closes it according to the outcome. RunReportCommand keeps a fixed order: kind, options, the
 * nothing-to-print check, the text file choice, busy mode on, the run, then busy mode off. The
 * text-export flag on the PrintJob is shared state that is set before the run and decides where
 * the report's output goes.
 */
#include "printing/report_command.h"

#include "guicommon/modal.h"
#include "model/progress.h"
#include "printing/print_job.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 30;

QString Caption(bool preview) {
    return preview ? QStringLiteral("Print preview") : QStringLiteral("Print");
}

}  // namespace

ReportKindDialog::ReportKindDialog(QWidget *parent, bool preview, const ReportRegistry &registry)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dialog2018"));
    setWindowTitle(Caption(preview));
    auto *kinds = new QVBoxLayout;
    QRadioButton *first = nullptr;
    // radios_ and ReportKinds() both have eight slots in kind order, so slot i is the button for
    // kind i; each button's object name carries its kind's number, e.g. radio101 for family
    // details.
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        const ReportKindInfo &info = ReportKinds()[i];
        auto *radio = new QRadioButton(QString::fromLatin1(info.radioText));
        radio->setObjectName(QStringLiteral("radio%1").arg(int(info.kind)));
        // Find gives nullptr both for an unregistered kind and for an entry without a write
        // function, so both show disabled.
        radio->setEnabled(registry.Find(info.kind) != nullptr);
        if (!radio->isEnabled()) radio->setToolTip(QStringLiteral("Not available yet"));
        // Lets eventFilter see double-clicks on each button.
        radio->installEventFilter(this);
        kinds->addWidget(radio);
        radios_[i] = radio;
        if (!first && radio->isEnabled()) first = radio;
    }
    // The first kind starts chosen; when it cannot run, the first that can.
    if (first) first->setChecked(true);

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    // With no kind able to run, OK stays disabled and only Cancel or Help remain.
    ok->setEnabled(first != nullptr);
    ok->setToolTip(QStringLiteral("Go on with the chosen report"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("button2"));
    cancel->setToolTip(QStringLiteral("Close without printing (Esc)"));
    auto *help = new QPushButton(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("button998"));
    connect(ok, &QPushButton::clicked, this, &ReportKindDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &ReportKindDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(kHelpContext); });
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(kinds, 1);
    layout->addLayout(buttons);
    if (first) first->setFocus();
}

QRadioButton *ReportKindDialog::Radio(ReportKind kind) const {
    // Kinds are numbered upward from FamilyDetails, so the slot is the offset: Index (103) maps to
    // slot 2.
    return radios_[std::size_t(int(kind) - int(ReportKind::FamilyDetails))];
}

void ReportKindDialog::accept() {
    // Only a checked and enabled button ends the dialog; with none checked, OK leaves it open and
    // chosen_ unchanged.
    for (std::size_t i = 0; i < radios_.size(); ++i)
        if (radios_[i]->isChecked() && radios_[i]->isEnabled()) {
            chosen_ = ReportKinds()[i].kind;
            QDialog::accept();
            return;
        }
}

bool ReportKindDialog::eventFilter(QObject *watched, QEvent *event) {
    // Double-clicking a kind acts as OK.
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto *radio = qobject_cast<QRadioButton *>(watched);
        if (radio && radio->isEnabled()) {
            radio->setChecked(true);
            accept();
            // Returning true consumes the double-click, so the button does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// True after telling the user, when the run would print nothing.
bool NothingToPrint(PrintJob &job, const ReportKindInfo &kind, const ReportEntry &entry,
                    const ReportInput &input, bool preview) {
    // An entry without hasPages always counts as printing something.
    if (!entry.hasPages || entry.hasPages(input)) return false;
    // The caption joins the command's caption and the title, e.g. "Print preview - Family
    // details".
    job.Tell(QStringLiteral("Nothing to print."),
             Caption(preview) + QLatin1Char(' ') + QString::fromLatin1(kind.title));
    return true;
}

}  // namespace

ReportOutcome RunReport(PrintJob &job, const ReportKindInfo &kind, const ReportEntry &entry,
                        ReportInput input, ReportDestination destination) {
    const std::string title = kind.title;
    // Checked before any destination opens, so an empty report opens no printer job or preview.
    if (NothingToPrint(job, kind, entry, input, destination == ReportDestination::Preview)) {
        // The file chosen for the text stays as it was.
        if (destination == ReportDestination::TextFile) job.DiscardTextFile();
        return ReportOutcome::NothingToPrint;
    }
    switch (destination) {
    case ReportDestination::TextFile:
        // The text file was opened earlier by ChooseTextFile; here the code only confirms that
        // export is on.
        if (!job.IsTextExport()) return ReportOutcome::NotStarted;
        break;
    case ReportDestination::Printer:
        if (!job.StartPrintJob(title)) return ReportOutcome::NotStarted;
        break;
    case ReportDestination::Preview:
        if (!job.StartPreview(title)) return ReportOutcome::NotStarted;
        break;
    }
    ReportRun run(job, kind, input);
    // The writer's answer tells EndJob whether the last page holds anything.
    const bool lastPageHasContent = entry.write(run);
    ReportOutcome outcome = ReportOutcome::Done;
    if (destination == ReportDestination::TextFile) {
        // The cancel state is read before the file closes. A failed close counts as Cancelled
        // after a cancel and as Failed otherwise, and a successful close stays Done even after a
        // cancel.
        const bool cancelled = job.CancelRequested();
        if (!job.CloseTextFile()) outcome = cancelled ? ReportOutcome::Cancelled : ReportOutcome::Failed;
    } else if (!job.CancelRequested()) {
        // A job is ended normally only when no cancel was asked for.
        job.EndJob(lastPageHasContent);
        // A printer that failed, or a PDF that could not be written: the
        // engine has said so.
        if (destination == ReportDestination::Printer && !job.LastJobCompleted())
            outcome = ReportOutcome::Failed;
    } else {
        outcome = ReportOutcome::Cancelled;
        // A cancelled preview is closed and a cancelled printer job is aborted.
        if (destination == ReportDestination::Preview)
            job.ClosePreview();
        else
            job.AbortJob();
    }
    if (Progress *progress = job.Host().progress) {
        // The progress display is ended only if the writer started it through ReportRun.
        if (run.ProgressStarted()) progress->End();
        if (outcome == ReportOutcome::Cancelled)
            progress->ShowStatusText("Operation terminated by user");
    }
    return outcome;
}

ReportOutcome RunReportCommand(const ReportCommandHost &host, bool print) {
    const bool preview = !print;
    ReportKindDialog kinds(host.owner, preview, *host.registry);
    // Cancel or closing the kind dialog starts nothing.
    if (RunModal(kinds) != QDialog::Accepted) return ReportOutcome::NotStarted;
    const ReportKindInfo &kind = KindInfo(kinds.Chosen());
    const ReportEntry *entry = host.registry->Find(kind.kind);
    if (!entry) return ReportOutcome::NotStarted;
    // The options dialog works on a copy of the host's input struct: changes to its fields stay
    // with this run, while the objects they point to are shared.
    ReportInput input = host.input;
    bool exportText = false;
    if (entry->askOptions &&
        !entry->askOptions(host.owner,
                           Caption(preview) + QLatin1Char(' ') + QString::fromLatin1(kind.title),
                           preview, input, exportText))
        return ReportOutcome::NotStarted;
    // A preview never writes a text file.
    exportText = exportText && print && kind.canExport;
    // Said before a text file is asked for.
    if (NothingToPrint(*host.job, kind, *entry, input, preview)) return ReportOutcome::NothingToPrint;
    PrintJob &job = *host.job;
    // Set on every run, false as well as true, so this run's choice replaces whatever the job held
    // before.
    job.SetTextExportEnabled(exportText);
    if (exportText && !job.ChooseTextFile(host.owner)) {
        // If the file choice is cancelled, export is switched off again and nothing runs.
        job.SetTextExportEnabled(false);
        return ReportOutcome::NotStarted;
    }
    if (host.setBusy) host.setBusy(true);
    // Export takes precedence over printing. A preview never exports, because exportText was
    // cleared above when print is false.
    const ReportDestination destination = exportText ? ReportDestination::TextFile
                                          : preview  ? ReportDestination::Preview
                                                     : ReportDestination::Printer;
    const ReportOutcome outcome = RunReport(job, kind, *entry, input, destination);
    if (host.setBusy) host.setBusy(false);
    return outcome;
}
