// Commands 229 and 230: the report-kind dialog over the registry, the
// report's options, the export step with its overwrite question, busy mode,
// and the order in which the destination and the progress display are
// opened and closed, driven with a report registered by the test.
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/status_bar.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "printing/file_name_dialog.h"
#include "printing/preview_window.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "printing/report_command.h"
#include "tests/app/app_fixture.h"
#include "tests/printing/print_fixture.h"

#include <QAction>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A progress display that logs what happens to it, with the state of the
// job and of the output file at that moment.
class LoggingProgress : public CancelProgress {
public:
    // Logs the label and total the run passes, and whether the job is active at that moment, which
    // is how the tests tell a printer run (active=1) from a text export (active=0).
    void Start(std::int64_t total, std::string_view text) override {
        log << u"start %1 %2 active=%3"_s.arg(QString::fromUtf8(text.data(), qsizetype(text.size())))
                   .arg(total).arg(job->Active());
    }
    // Sets the inherited cancel flag once the report reaches position cancelAt. Positions from
    // TestReport run 1 to items, so the default of -1 never cancels. With cancelAt 3, the flag is
    // up after Item 3 is written.
    void Step(std::int64_t position) override {
        if (position == cancelAt) cancel = true;
    }
    // Records the job state and whether the output file exists when the display closes. In the
    // logs that follow, this shows the document was finished and named (file=1) or removed
    // (file=0) before End.
    void End() override {
        log << u"end active=%1 file=%2"_s.arg(job->Active()).arg(QFile::exists(output));
    }
    // Logs status texts in the same list as start, end, busy and idle, so one QStringList
    // comparison checks their relative order.
    void ShowStatusText(std::string_view text) override {
        log << u"status "_s + QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    // Must point at the job before Start or End runs, since both dereference it; Bench sets it in
    // its constructor.
    PrintJob *job = nullptr;
    // Path checked by End; an empty path simply reports file=0.
    QString output;
    std::int64_t cancelAt = -1;
    QStringList log;
};

// The report the tests register: a title and numbered paragraphs, one per item.
struct TestReport {
    // The lambdas capture this, so the TestReport must outlive every registry entry made from it.
    // Bench and the test functions keep it alive alongside the registry.
    ReportEntry Entry() {
        ReportEntry entry;
        // Stands in for the report's options dialog. It records the caption and whether this is a
        // preview, hands back exportAsked as the text-export choice, and accepts or cancels as
        // acceptOptions says.
        entry.askOptions = [this](QWidget *, const QString &caption, bool preview, ReportInput &,
                                  bool &exportText) {
            captions << caption;
            previewed = preview;
            exportText = exportAsked;
            return acceptOptions;
        };
        // Writes "Test report" and then one paragraph per item. With the default of 5 items, a
        // text export reads "Test report\nItem 1\n...Item 5\n". Cancellation is checked before
        // each item, so a cancel raised in Step stops the next one. It returns true even when cut
        // short, leaving the command to judge the outcome.
        entry.write = [this](ReportRun &run) {
            PrintJob &job = run.Job();
            run.StartProgress(items);
            job.ReportParagraph("Test report");
            for (int i = 1; i <= items; ++i) {
                if (run.Cancelled()) break;
                job.ReportParagraph("Item " + std::to_string(i));
                // Lets a test look at the application while the report is being written, for
                // example to see that the menus are disabled.
                if (busyProbe) busyProbe();
                run.Step(i);
            }
            return true;
        };
        // When false, the command must stop with NothingToPrint before asking for a file, opening
        // a preview or starting progress.
        entry.hasPages = [this](const ReportInput &) { return hasPages; };
        return entry;
    }
    bool hasPages = true;
    int items = 5;
    bool exportAsked = false, acceptOptions = true, previewed = false;
    QStringList captions;
    std::function<void()> busyProbe;
};

// The engine with scripted answers, a logging progress and the PDF entry.
struct Bench {
    // A printer chosen with an empty name and given a PDF resolution makes printing go through the
    // Save As name queue to a PDF file. busy and idle go into the progress log, so their order
    // around start and end is checked too.
    Bench() {
        printer.Choose(QString(), nullptr);
        printer.SetPdfResolution(300);
        job.SetHost({nullptr, &prompts, &progress, &printer, nullptr});
        progress.job = &job;
        host.job = &job;
        host.registry = &registry;
        host.setBusy = [this](bool on) { progress.log << (on ? u"busy"_s : u"idle"_s); };
    }
    // Each call registers a fresh entry bound to the same TestReport, so settings changed on
    // report apply to every kind registered.
    void Register(ReportKind kind) { registry.Register(kind, report.Entry()); }
    // The kind dialog answers by choosing this kind.
    void Choose(ReportKind kind) {
        // Queued for the next dialog shown. button1 is the button that stays disabled while no
        // kind is registered, so clicking it confirms the chosen radio.
        SetNextDialogAction([kind](QDialog &d) {
            auto &dialog = static_cast<ReportKindDialog &>(d);
            dialog.Radio(kind)->click();
            d.findChild<QPushButton *>(u"button1"_s)->click();
        });
    }
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    LoggingProgress progress;
    PrinterSelection printer;
    PrintJob job;
    ReportRegistry registry;
    TestReport report;
    ReportCommandHost host;
};

// Returns the labels in ReportKinds() order; "&" marks the Qt keyboard mnemonic.
QStringList RadioTexts(const ReportKindDialog &d) {
    QStringList texts;
    for (const ReportKindInfo &info : ReportKinds()) texts << d.Radio(info.kind)->text();
    return texts;
}

}  // namespace

class TestReportCommand : public QObject {
    Q_OBJECT

private slots:
    // Drops dialog actions, file names and message-box records left by an earlier test, so
    // scripted answers never carry over.
    void init() {
        ClearDialogActions();
        ClearNextFileNames();
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
    }

    // With an empty registry every kind and button1 are disabled. After registering, the first
    // enabled kind in ReportKinds() order starts checked: Index before Timeline, then
    // FamilyDetails once it is registered, because it is listed first.
    void theKindDialogOffersOnlyRegisteredReports() {
        ReportRegistry registry;
        {
            ReportKindDialog d(nullptr, false, registry);
            QCOMPARE(d.windowTitle(), u"Print"_s);
            QCOMPARE(RadioTexts(d),
                     (QStringList{u"&Family details"_s, u"&Person details"_s, u"&Index"_s,
                                  u"Tree &layout"_s, u"&Descendant tree"_s, u"&Ancestral tree"_s,
                                  u"&Timeline"_s, u"&Census report"_s}));
            for (const ReportKindInfo &info : ReportKinds()) QVERIFY(!d.Radio(info.kind)->isEnabled());
            QVERIFY(!d.findChild<QPushButton *>(u"button1"_s)->isEnabled());
        }
        TestReport report;
        registry.Register(ReportKind::Timeline, report.Entry());
        registry.Register(ReportKind::Index, report.Entry());
        {
            // The boolean picks the title: true gives "Print preview", false gives "Print".
            ReportKindDialog d(nullptr, true, registry);
            QCOMPARE(d.windowTitle(), u"Print preview"_s);
            QVERIFY(d.Radio(ReportKind::Index)->isEnabled());
            QVERIFY(d.Radio(ReportKind::Timeline)->isEnabled());
            QVERIFY(!d.Radio(ReportKind::FamilyDetails)->isEnabled());
            // The first kind that can run starts chosen.
            QVERIFY(d.Radio(ReportKind::Index)->isChecked());
        }
        registry.Register(ReportKind::FamilyDetails, report.Entry());
        ReportKindDialog d(nullptr, false, registry);
        QVERIFY(d.Radio(ReportKind::FamilyDetails)->isChecked());
        // A double-click on a kind is OK with that kind.
        d.show();
        // The window must be exposed before the double-click, or the mouse events would not reach
        // the radio button.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::mouseDClick(d.Radio(ReportKind::Timeline), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Chosen(), ReportKind::Timeline);
    }

    void printingRunsInTheOrderOfTheCommand() {
        Bench b;
        b.Register(ReportKind::Index);
        const QString pdf = b.dir.filePath(u"index.pdf"_s);
        b.progress.output = pdf;
        b.Choose(ReportKind::Index);
        SetNextFileName(pdf);
        // The second argument true asks for printing, not preview. Five items fit on one page, so
        // the PDF has a single page and the job is closed afterwards.
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        QCOMPARE(b.report.captions, QStringList{u"Print - Index"_s});
        QVERIFY(!b.report.previewed);
        // Busy around the run; the progress starts on the open job and ends
        // after the document is complete under its name.
        QCOMPARE(b.progress.log, (QStringList{u"busy"_s, u"start Printing index 5 active=1"_s,
                                              u"end active=0 file=1"_s, u"idle"_s}));
        QCOMPARE(PdfPageCount(ReadAll(pdf)), 1);
        QVERIFY(!b.job.Active());
    }

    // The same cancel runs once to a PDF and once to a text file.
    void cancelDiscardsTheOutput_data() {
        QTest::addColumn<bool>("text");
        QTest::newRow("pdf") << false;
        QTest::newRow("text file") << true;
    }
    void cancelDiscardsTheOutput() {
        QFETCH(bool, text);
        Bench b;
        b.Register(ReportKind::Census);
        b.report.exportAsked = text;
        b.report.items = 50;
        b.progress.cancelAt = 3;
        const QString out = b.dir.filePath(text ? u"census.txt"_s : u"census.pdf"_s);
        b.progress.output = out;
        b.Choose(ReportKind::Census);
        SetNextFileName(out);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Cancelled);
        // A PDF run starts with the job active and a text export starts with it inactive. In both
        // cases the output is gone by End, and the termination status comes before idle.
        QCOMPARE(b.progress.log,
                 (QStringList{u"busy"_s, u"start Printing census report 50 active=%1"_s.arg(!text),
                              u"end active=0 file=0"_s, u"status Operation terminated by user"_s,
                              u"idle"_s}));
        QCOMPARE(FilesIn(b.dir.path()), QStringList());
        QVERIFY(!b.job.Active());
        QVERIFY(!b.job.IsTextExport());
    }

    // The overwrite question belongs to the export step, so its answer decides whether the report
    // runs at all.
    void theExportStepAsksBeforeOverwriting() {
        Bench b;
        b.Register(ReportKind::FamilyDetails);
        b.report.exportAsked = true;
        const QString taken = b.dir.filePath(u"taken.txt"_s);
        const QString fresh = b.dir.filePath(u"fresh.txt"_s);
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();

        // Cancel at the question ends the command before anything runs.
        b.prompts.answers = {PromptAnswer::Cancel};
        b.Choose(ReportKind::FamilyDetails);
        SetNextFileName(taken);
        // Cancel gives NotStarted with an empty log: no busy mode, no progress, and the old file
        // keeps its bytes.
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::NotStarted);
        QCOMPARE(b.prompts.asked.size(), std::size_t(1));
        QCOMPARE(b.prompts.asked[0].text, std::string("This file already exists. Do you want to overwrite it?"));
        QCOMPARE(b.prompts.asked[0].caption, std::string("Print to text file"));
        QVERIFY(b.progress.log.isEmpty());
        QCOMPARE(ReadAll(taken), QByteArray("keep me"));

        // No asks for another name; that one is written.
        b.prompts.answers = {PromptAnswer::No};
        b.Choose(ReportKind::FamilyDetails);
        SetNextFileName(taken);
        // No consumes the first queued name and asks again, taking the second. The text export
        // setting is switched off again after the run.
        SetNextFileName(fresh);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        QCOMPARE(ReadAll(taken), QByteArray("keep me"));
        QCOMPARE(ReadAll(fresh), QByteArray("Test report\nItem 1\nItem 2\nItem 3\nItem 4\nItem 5\n"));
        QVERIFY(!b.job.TextExportEnabled());

        // Yes replaces the file.
        b.prompts.answers = {PromptAnswer::Yes};
        b.report.items = 1;
        b.Choose(ReportKind::FamilyDetails);
        SetNextFileName(taken);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Done);
        QCOMPARE(ReadAll(taken), QByteArray("Test report\nItem 1\n"));
        // Every queued name was used, which shows Yes did not ask for another.
        QVERIFY(!HasNextFileName());
    }

    void cancelInTheOptionsOrTheFileDialogRunsNothing() {
        Bench b;
        b.Register(ReportKind::Index);
        b.report.acceptOptions = false;
        b.Choose(ReportKind::Index);
        // Declining the options stops before any file is asked for.
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::NotStarted);
        b.report.acceptOptions = true;
        b.report.exportAsked = true;
        b.Choose(ReportKind::Index);
        SetNextFileName(QString());  // Cancel in the Save As dialog
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::NotStarted);
        // No Choose here: this action rejects the kind dialog itself, so the options are not asked
        // a third time and captions stays at 2.
        SetNextDialogAction([](QDialog &d) { d.reject(); });
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::NotStarted);
        QCOMPARE(b.report.captions.size(), 2);
        QVERIFY(b.progress.log.isEmpty());
        QVERIFY(!b.job.TextExportEnabled());
    }

    void aFailingPrinterIsReportedAsFailed() {
        Bench b;
        b.Register(ReportKind::Index);
        // The injected failure hits page 2. The run must report Failed, tell the user once, remove
        // the partial PDF and still leave busy mode.
        b.report.items = 200;  // several pages; the second one fails
        b.job.SetPrinterFailureAtPage(2);
        const QString pdf = b.dir.filePath(u"index.pdf"_s);
        b.Choose(ReportKind::Index);
        SetNextFileName(pdf);
        QCOMPARE(RunReportCommand(b.host, true), ReportOutcome::Failed);
        QCOMPARE(b.prompts.told.size(), std::size_t(1));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(b.progress.log.last(), u"idle"_s);
    }

    // The main window is hidden while the preview waits and shown again afterwards; nothing is
    // exported even though the options asked for it.
    void previewNeverExportsAndClosesOnClose() {
        Bench b;
        QWidget mainWindow;
        mainWindow.show();
        b.job.SetHost({&mainWindow, &b.prompts, &b.progress, &b.printer, nullptr});
        b.Register(ReportKind::Timeline);
        b.report.exportAsked = true;  // the options ask, the preview does not
        b.Choose(ReportKind::Timeline);
        bool hiddenMeanwhile = false;
        // Runs once the preview's wait spins the event loop. QTRY_VERIFY polls until the window
        // exists and is waiting, then closes it with button 2.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(b.job.Window() && b.job.Window()->Waiting());
            hiddenMeanwhile = !mainWindow.isVisible();
            QCOMPARE(b.job.Window()->windowTitle(), u"Print preview - Timeline"_s);
            b.job.Window()->Button(2)->click();
        });
        QCOMPARE(RunReportCommand(b.host, false), ReportOutcome::Done);
        QCOMPARE(b.report.captions, QStringList{u"Print preview - Timeline"_s});
        QVERIFY(b.report.previewed);
        QVERIFY(hiddenMeanwhile);
        QVERIFY(mainWindow.isVisible());
        QVERIFY(!b.job.Window());
        QVERIFY(!b.job.IsTextExport());
        QCOMPARE(FilesIn(b.dir.path()), QStringList());
    }

    // A run with nothing to print says so and writes nothing: no file is
    // asked for, no preview opens, no progress starts, and a file of the
    // name the last run used stays as it was.
    void nothingToPrintIsSaidAndNothingIsWritten() {
        // A fresh Bench for each destination keeps prompts, logs and files from one case out of
        // the next.
        for (ReportDestination destination :
             {ReportDestination::TextFile, ReportDestination::Printer, ReportDestination::Preview}) {
            Bench b;
            QWidget mainWindow;
            b.job.SetHost({&mainWindow, &b.prompts, &b.progress, &b.printer, nullptr});
            b.Register(ReportKind::Census);
            b.report.hasPages = false;
            b.report.exportAsked = destination == ReportDestination::TextFile;
            const QString taken = b.dir.filePath(u"taken"_s);
            QFile file(taken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
            file.close();
            b.Choose(ReportKind::Census);
            SetNextFileName(taken);
            const bool print = destination != ReportDestination::Preview;
            QCOMPARE(RunReportCommand(b.host, print), ReportOutcome::NothingToPrint);
            // The queued name is still there, which shows no Save As was shown; it is cleared so
            // the next case starts empty.
            QVERIFY(HasNextFileName());  // never asked for
            ClearNextFileNames();
            QCOMPARE(b.prompts.told.size(), std::size_t(1));
            QCOMPARE(b.prompts.told[0].text, std::string("Nothing to print."));
            QCOMPARE(b.prompts.told[0].caption,
                     std::string(print ? "Print - Census report" : "Print preview - Census report"));
            QVERIFY(b.progress.log.isEmpty());
            QVERIFY(!b.job.Active() && !b.job.Window() && !b.job.TextExportEnabled());
            QCOMPARE(FilesIn(b.dir.path()), QStringList{u"taken"_s});
            QCOMPARE(ReadAll(taken), QByteArray("keep me"));

            // The batch tool's way: the text file or the PDF named before the run.
            b.prompts.told.clear();
            // Here the destination is fixed before the run, without dialogs: an opened text file
            // or a named PDF. The existing file must still read "keep me" afterwards, and the text
            // export must be closed.
            if (destination == ReportDestination::TextFile) {
                b.job.SetTextExportEnabled(true);
                QVERIFY(b.job.OpenTextFile(taken));
            } else {
                b.job.SetPdfOutputFile(taken);
            }
            QCOMPARE(RunReport(b.job, KindInfo(ReportKind::Census), *b.registry.Find(ReportKind::Census),
                               {}, destination),
                     ReportOutcome::NothingToPrint);
            QCOMPARE(b.prompts.told.size(), std::size_t(1));
            QVERIFY(!b.job.Active() && !b.job.Window() && !b.job.IsTextExport());
            QCOMPARE(FilesIn(b.dir.path()), QStringList{u"taken"_s});
            QCOMPARE(ReadAll(taken), QByteArray("keep me"));
        }
    }

    // In the program the words come in a message box.
    void nothingToPrintInTheProgramIsAMessageBox() {
        fixture::UserFolder folder;
        fixture::Started s;
        QVERIFY(s.started);
        // Reset again after startup so TakeShown returns only what the print preview command
        // shows.
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
        TestReport report;
        report.hasPages = false;
        s.app.reports.Register(ReportKind::PersonDetails, report.Entry());
        SetNextDialogAction([](QDialog &d) {
            static_cast<ReportKindDialog &>(d).Radio(ReportKind::PersonDetails)->click();
            d.accept();
        });
        s.window->Commands().Action(CmPrintPreview)->trigger();
        const std::vector<MessageBoxSeam::Shown> shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, u"Nothing to print."_s);
        QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
        QVERIFY(!s.app.printJob.Window());
        MessageBoxSeam::Reset();
    }

    // Both commands are enabled at start. The kind dialog enables exactly the kinds the
    // application registry holds; the number in its object name is only compared, not interpreted.
    void printCommandsRunFromTheMainWindow() {
        fixture::UserFolder folder;
        fixture::Started s;
        QVERIFY(s.started);
        QAction *print = s.window->Commands().Action(CmPrint);
        QAction *preview = s.window->Commands().Action(CmPrintPreview);
        QVERIFY(print->isEnabled());
        QVERIFY(preview->isEnabled());
        // A kind is offered only when a report is registered for it.
        bool enabledAsRegistered = true;
        SetNextDialogAction([&](QDialog &d) {
            QCOMPARE(d.objectName(), u"dialog2018"_s);
            QCOMPARE(d.windowTitle(), u"Print preview"_s);
            const auto &kinds = static_cast<ReportKindDialog &>(d);
            for (const ReportKindInfo &info : ReportKinds())
                enabledAsRegistered = enabledAsRegistered &&
                    kinds.Radio(info.kind)->isEnabled() == (s.app.reports.Find(info.kind) != nullptr);
            d.reject();
        });
        preview->trigger();
        QVERIFY(enabledAsRegistered);

        TestReport report;
        bool busyMeanwhile = false;
        report.busyProbe = [&] { busyMeanwhile = !s.window->menuBar()->actions().at(0)->isEnabled(); };
        report.exportAsked = true;
        s.app.reports.Register(ReportKind::PersonDetails, report.Entry());
        QTemporaryDir dir;
        const QString out = dir.filePath(u"people.txt"_s);
        SetNextDialogAction([](QDialog &d) {
            static_cast<ReportKindDialog &>(d).Radio(ReportKind::PersonDetails)->click();
            d.accept();
        });
        SetNextFileName(out);
        print->trigger();
        QVERIFY(busyMeanwhile);
        QVERIFY(s.window->menuBar()->actions().at(0)->isEnabled());
        QCOMPARE(report.captions, QStringList{u"Print - Person details"_s});
        QVERIFY(ReadAll(out).startsWith("Test report\nItem 1\n"));
    }
};

// Runs the private slots in declaration order, calling init before each one.
QTEST_MAIN(TestReportCommand)
#include "test_report_command.moc"
