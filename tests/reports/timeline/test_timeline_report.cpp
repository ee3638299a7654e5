// The timeline report written through the engine: golden text exports of
// the fixture tree, a PDF, and dialog 2019 driven by its real controls.
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "printing/report_command.h"
#include "printing/report_registry.h"
#include "reports/timeline/timeline_dialog.h"
#include "reports/timeline/timeline_report.h"
#ifndef Q_MOC_RUN
#include "timeline_fixture.h"
#endif

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so missing output shows up as a failed
// comparison.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test builds its own Run with the timeline reports registered and default TreeOptions, so
// changes made to the tree or options never carry over to another test.
struct Run : TimelineFixture {
    Run() {
        RegisterTimelineReports(registry);
        SetDefaultOptions();
    }
    void SetDefaultOptions() { options = TreeOptions(); }
    // Holds pointers into this Run, so the Run must outlive any input taken from it.
    ReportInput Input() { return {&tree, &options, &context, &events}; }
    // The report as "E&xport to text file" writes it, after the batch flags.
    QByteArray Text(const std::vector<std::string> &flags, std::string *message = nullptr) {
        // Flags are read by the registered entry's readOptions. A refusal returns "refused: " plus
        // the error and copies the error to `message`. Each later stage that fails returns its own
        // short string, so a golden comparison shows which stage went wrong.
        ReportInput input = Input();
        std::string error;
        const ReportEntry *entry = registry.Find(ReportKind::Timeline);
        if (!entry || !entry->readOptions(flags, input, error)) {
            if (message) *message = error;
            return "refused: " + QByteArray::fromStdString(error);
        }
        // The temporary directory is removed when `dir` goes out of scope, so the file is read
        // before Text returns.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"timeline.txt"_s);
        PrintJob job;
        job.SetTextExportEnabled(true);
        if (!job.OpenTextFile(path)) return "not opened";
        const ReportOutcome outcome = RunReport(job, KindInfo(ReportKind::Timeline), *entry,
                                                input, ReportDestination::TextFile);
        // NothingToPrint also checks whether a file was left behind anyway, so a title-only file
        // is told apart from no file.
        if (outcome == ReportOutcome::NothingToPrint)
            return QFile::exists(path) ? "nothing to print, but written" : "nothing to print";
        if (outcome != ReportOutcome::Done) return "not done";
        return ReadAll(path);
    }
    ReportRegistry registry;
    TreeOptions options;
};

// Default output: the title, a blank line, then the date column padded two spaces past the widest
// date. "2 February 1927" has 15 characters, so every text starts at column 17; "1 January 1899"
// gets three spaces.
const QByteArray kWithinFamilies =
    "Timeline\n"
    "\n"
    "1 January 1899   First day inside\n"
    "1 January 1900   [P1] John Smith born at Leeds\n"
    "3 March 1902     [P2] Mary Brown baptised\n"
    "10 June 1925     [F1] - [P1] John Smith = [P2] Mary Brown married at York\n"
    "2 February 1927  [P3] Anne Smith born\n"
    "1 January 1930   [General] strike\n"
    "1 July 1950      [F2] - [P4] Bob Jones = [P3] Anne Smith divorced\n"
    "1 July 1950      [F2] - [P4] Bob Jones = [P3] Anne Smith married\n"
    "1960             [P4] Bob Jones buried\n"
    "5 May 1970       [P1] John Smith died\n"
    "5 May 1971       Last day inside\n";

}  // namespace

// Each private slot is a test, and a slot ending in `_data` supplies the rows for the slot of the
// same name without that ending.
class TestTimelineReport : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. It resets the message box recorder and keeps boxes from showing, and
    // it drops any queued dialog action, so nothing carries over between tests.
    void init() {
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
        ClearDialogActions();
    }

    // Each row pairs batch flags with the exact bytes of the exported text file.
    void textExportGolden_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QByteArray>("expected");
        // Defaults: all families, events within a year of theirs, codes on.
        QTest::newRow("within families") << QStringList{} << kWithinFamilies;
        // "--dates all" also keeps the events outside the window, and the undated one comes last
        // with a blank date column. The widest date is now "31 December 1898" at 16 characters, so
        // the text column moves to 18.
        QTest::newRow("all dates, no codes")
            << QStringList{u"--dates"_s, u"all"_s, u"--no-codes"_s, u"--title"_s, u"Smiths and Joneses"_s}
            << QByteArray("Smiths and Joneses\n"
                          "\n"
                          "31 December 1898  Too early\n"
                          "1 January 1899    First day inside\n"
                          "1 January 1900    John Smith born at Leeds\n"
                          "3 March 1902      Mary Brown baptised\n"
                          "10 June 1925      John Smith = Mary Brown married at York\n"
                          "2 February 1927   Anne Smith born\n"
                          "1 January 1930    [General] strike\n"
                          "1 July 1950       Bob Jones = Anne Smith divorced\n"
                          "1 July 1950       Bob Jones = Anne Smith married\n"
                          "1960              Bob Jones buried\n"
                          "5 May 1970        John Smith died\n"
                          "5 May 1971        Last day inside\n"
                          "6 May 1971        Too late\n"
                          "                  Undated event\n");
        // Both limit dates are kept, while the 1899 and 1930 general events fall outside the
        // range.
        QTest::newRow("date range, limits included")
            << QStringList{u"--dates"_s, u"1 Jan 1900..10 Jun 1925"_s}
            << QByteArray("Timeline\n"
                          "\n"
                          "1 January 1900  [P1] John Smith born at Leeds\n"
                          "3 March 1902    [P2] Mary Brown baptised\n"
                          "10 June 1925    [F1] - [P1] John Smith = [P2] Mary Brown married at York\n");
        // A text past the 75 characters of the text page wraps under its
        // own column; the date column stays free.
        QTest::newRow("long lines wrap")
            << QStringList{u"--range"_s, u"1-1"_s, u"--no-events"_s, u"--dates"_s,
                           u"1 Jun 1925..1 Jul 1925"_s}
            << QByteArray("Timeline\n"
                          "\n"
                          "10 June 1925  [F1] - [P1] John Smith = [P2] Mary Brown married at York,\n"
                          "              Holy Trinity Church, Micklegate\n");
        // A name with an empty part: one blank, none doubled before " = ".
        QTest::newRow("empty name parts")
            << QStringList{u"--range"_s, u"1-1"_s, u"--no-events"_s, u"--dates"_s,
                           u"1 Jun 1925..1 Jul 1925"_s}
            << QByteArray("Timeline\n"
                          "\n"
                          "10 June 1925  [F1] - [P1] John = [P2] married at York\n");
        // With codes off, the empty parts still leave one blank at most on each side of " = ",
        // giving "John = Brown".
        QTest::newRow("empty name parts, no codes")
            << QStringList{u"--range"_s, u"1-1"_s, u"--no-events"_s, u"--dates"_s,
                           u"1 Jun 1925..1 Jul 1925"_s, u"--no-codes"_s}
            << QByteArray("Timeline\n"
                          "\n"
                          "10 June 1925  John = Brown married at York\n");
        // Codes 2 to 2 pick only `joneses` and "--no-events" leaves out the general events. Anne's
        // birth is still listed because she is a partner in that family.
        QTest::newRow("one family, no events")
            << QStringList{u"--range"_s, u"2-2"_s, u"--no-events"_s}
            << QByteArray("Timeline\n"
                          "\n"
                          "2 February 1927  [P3] Anne Smith born\n"
                          "1 July 1950      [F2] - [P4] Bob Jones = [P3] Anne Smith divorced\n"
                          "1 July 1950      [F2] - [P4] Bob Jones = [P3] Anne Smith married\n"
                          "1960             [P4] Bob Jones buried\n");
    }
    // Some rows need other fixture data, which is set by data tag before the run, so these tags
    // must match the newRow names exactly.
    void textExportGolden() {
        QFETCH(QStringList, flags);
        QFETCH(QByteArray, expected);
        Run run;
        const QByteArray tag = QTest::currentDataTag();
        if (tag == "long lines wrap")
            run.SetEvent(run.smiths, 1, "10 Jun 1925", "York, Holy Trinity Church, Micklegate");
        if (tag == "empty name parts") {
            run.john->SetNames("", "John");
            run.mary->SetNames("", "");
        }
        if (tag == "empty name parts, no codes") {
            run.john->SetNames("", "John");
            run.mary->SetNames("Brown", "");
        }
        QVERIFY(run.datesCoded);
        std::vector<std::string> arguments;
        for (const QString &flag : flags) arguments.push_back(flag.toStdString());
        QCOMPARE(run.Text(arguments), expected);
    }

    // No line to print: "Nothing to print." and no file, not a title alone.
    void withinFamiliesWithoutDatedFamilyEventListsNothing() {
        // A family with no partners has no dated event, so the within-families mode has no window
        // and nothing to print, and no file is written.
        Run run;
        Family *undated = run.AddFamily(nullptr, nullptr);
        // The new family's own code is used for both ends of the range.
        const std::string code = std::to_string(undated->code.number);
        QCOMPARE(run.Text({"--range", code + "-" + code}), QByteArray("nothing to print"));
        // With every date the general events are listed all the same.
        QVERIFY(run.Text({"--range", code + "-" + code, "--dates", "all"}).contains("Too early"));
    }

    // Each row gives the error text readOptions reports. The code range and date checks give the
    // same messages as the options check, while malformed or unknown flags get their own parser
    // messages.
    void batchFlagsThatDoNotRead_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad range") << QStringList{u"--range"_s, u"2"_s} << u"--range needs FROM-TO"_s;
        QTest::newRow("code too high") << QStringList{u"--range"_s, u"1-9"_s} << u"Invalid To code."_s;
        QTest::newRow("dates word") << QStringList{u"--dates"_s, u"some"_s}
                                    << u"--dates needs all, within or FROM..TO"_s;
        QTest::newRow("phrase") << QStringList{u"--dates"_s, u"'then..1 Jan 1900"_s}
                                << u"Date must not be a phrase."_s;
        QTest::newRow("reversed dates") << QStringList{u"--dates"_s, u"2 Jan 1900..1 Jan 1900"_s}
                                        << u"The To date must be greater than or equal to the From date."_s;
        QTest::newRow("no value") << QStringList{u"--title"_s} << u"--title needs a value"_s;
        QTest::newRow("unknown") << QStringList{u"--codes"_s} << u"unexpected argument '--codes'"_s;
    }
    // Only the error copied through the pointer is compared; the returned "refused: ..." text is
    // ignored.
    void batchFlagsThatDoNotRead() {
        QFETCH(QStringList, flags);
        QFETCH(QString, message);
        Run run;
        std::vector<std::string> arguments;
        for (const QString &flag : flags) arguments.push_back(flag.toStdString());
        std::string error;
        run.Text(arguments, &error);
        QCOMPARE(QString::fromStdString(error), message);
    }

    // Cut and counted by characters: a Greek title keeps 200 letters, and a
    // Greek month name widens the date column by its letters, not its bytes.
    void greekTitleAndMonth() {
        Run run;
        QVERIFY(run.datesCoded);
        // Index 5 prints as June in the golden line below. "10 Ιουνίου 1925" has 15 letters, the
        // same as "2 February 1927", so both keep two spaces before the text even though the Greek
        // name takes more bytes.
        std::strcpy(run.context.dates.monthTable[5].MonthName, "Ιουνίου");
        QString title;
        while (title.size() < 250) title += u"Χρονολόγιο "_s;
        const QList<QByteArray> lines = run.Text({"--title", title.toStdString()}).split('\n');
        // The first line of the export is the title cut to its first 200 characters.
        QCOMPARE(QString::fromUtf8(lines.at(0)), title.left(200));
        QVERIFY(lines.contains("10 Ιουνίου 1925  [F1] - [P1] John Smith = [P2] Mary Brown married at York"));
        QVERIFY(lines.contains("2 February 1927  [P3] Anne Smith born"));
    }

    // The title edit holds 200 characters, and so many Greek letters come
    // back whole.
    void dialogKeepsALongGreekTitle() {
        Run run;
        QString greek;
        while (greek.size() < 260) greek += u"Χρονολόγιο "_s;
        // A 150-character title comes back whole, while a 260-character one comes back cut to 200.
        for (const qsizetype length : {qsizetype(150), qsizetype(260)}) {
            TimelineDialog dialog(nullptr, u"Print - Timeline"_s, false, run.options.timelinePrint,
                                  run.tree, run.context, "Timeline");
            dialog.findChild<QLineEdit *>(u"edit118"_s)->setText(greek.left(length));
            // Clicking "button1" accepts the dialog; Title() then returns the edit's text as UTF-8
            // for comparison.
            dialog.findChild<QPushButton *>(u"button1"_s)->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(QString::fromStdString(dialog.Title()), greek.left(std::min<qsizetype>(length, 200)));
        }
    }

    // The batch run reads its flags on top of defaults, so stored options with codes off and all
    // events selected leave the default export unchanged.
    void batchStartsFromTheDefaultsNotTheStoredOptions() {
        Run run;
        run.options.timelinePrint.includeCodes = 0;
        run.options.timelinePrint.eventsWithinFamilies = 0;
        run.options.timelinePrint.eventsAll = 1;
        QCOMPARE(run.Text({}), kWithinFamilies);
    }

    void pdfHasThePagesAndADateColumn() {
        Run run;
        // Enough families for several pages.
        for (int i = 0; i < 120; ++i) {
            // 120 single-partner families with dates from 1800 to 1919, days 1 to 28 of March,
            // give enough lines for at least two PDF pages.
            Person *p = run.AddPerson(1, "Extra" + std::to_string(i), "Person");
            run.SetEvent(p, 1, std::to_string(1 + i % 28) + " Mar " + std::to_string(1800 + i));
            run.AddFamily(p, nullptr);
        }
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"timeline.pdf"_s);
        PrinterSelection printer;
        printer.Choose(QString(), nullptr);
        // The job is given the printer choice and the page setup from the options, and its output
        // goes to the PDF path.
        PrintJob job({nullptr, nullptr, nullptr, &printer, &run.options.pageSetup});
        job.SetPdfOutputFile(pdf);
        const ReportEntry *entry = run.registry.Find(ReportKind::Timeline);
        QVERIFY(entry);
        QCOMPARE(RunReport(job, KindInfo(ReportKind::Timeline), *entry, run.Input(),
                           ReportDestination::Printer),
                 ReportOutcome::Done);
        const QByteArray bytes = ReadAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(job.PagesFinished() >= 2);
        // The stop lies past the widest date by one character width or more.
        QCOMPARE(job.Tabs().size(), std::size_t(1));
        // The date column becomes exactly one tab stop.
        QVERIFY(job.Tabs().front() > job.MaxCharWidth());
    }

    // The stored options ask for selected families, but at first nothing is selected.
    void dialogStoresItsChoices() {
        Run run;
        TimelinePrintOptions &stored = run.options.timelinePrint;
        stored.familiesSelection = 1;
        stored.familiesAll = 0;
        // No selection: "&Selection" is disabled and "&All" chosen.
        {
            TimelineDialog dialog(nullptr, u"Print - Timeline"_s, false, stored, run.tree, run.context,
                                  "Timeline");
            QCOMPARE(dialog.objectName(), u"dialog2019"_s);
            QCOMPARE(dialog.windowTitle(), u"Print - Timeline"_s);
            auto *selection = dialog.findChild<QRadioButton *>(u"radio102"_s);
            QVERIFY(!selection->isEnabled());
            QVERIFY(dialog.findChild<QRadioButton *>(u"radio101"_s)->isChecked());
            // Both range edits stay disabled until their own radio button is chosen.
            QVERIFY(!dialog.findChild<QLineEdit *>(u"edit104"_s)->isEnabled());
            QVERIFY(!dialog.findChild<QLineEdit *>(u"edit108"_s)->isEnabled());
            QVERIFY(dialog.findChild<QRadioButton *>(u"radio116"_s)->isChecked());
            QCOMPARE(dialog.findChild<QLineEdit *>(u"edit118"_s)->text(), u"Timeline"_s);
            // "check107" is enabled while all families are chosen, and below it is disabled once
            // "radio102" is chosen.
            QVERIFY(dialog.findChild<QCheckBox *>(u"check107"_s)->isEnabled());
        }
        // Once something is selected, the stored selection choice is restored and "radio102"
        // starts checked.
        run.tree.Select(run.joneses);
        TimelineDialog dialog(nullptr, u"Print preview - Timeline"_s, true, stored, run.tree,
                              run.context, "Timeline");
        QVERIFY(dialog.findChild<QRadioButton *>(u"radio102"_s)->isChecked());
        QVERIFY(!dialog.findChild<QCheckBox *>(u"check107"_s)->isEnabled());
        // The focus checks need a window that has been shown and exposed.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Choosing "radio103" enables the From code edit and moves focus to it. Likewise
        // "radio117" moves focus to the From date edit.
        dialog.findChild<QRadioButton *>(u"radio103"_s)->click();
        QVERIFY(dialog.findChild<QLineEdit *>(u"edit104"_s)->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), dialog.findChild<QLineEdit *>(u"edit104"_s));
        QTest::keyClicks(dialog.findChild<QLineEdit *>(u"edit104"_s), u"1"_s);
        QTest::keyClicks(dialog.findChild<QLineEdit *>(u"edit105"_s), u"2"_s);
        dialog.findChild<QRadioButton *>(u"radio117"_s)->click();
        QTRY_COMPARE(QApplication::focusWidget(), dialog.findChild<QLineEdit *>(u"edit108"_s));
        QTest::keyClicks(dialog.findChild<QLineEdit *>(u"edit108"_s), u"1 Jan 1900"_s);
        QTest::keyClicks(dialog.findChild<QLineEdit *>(u"edit109"_s), u"31 Dec 1950"_s);
        // After this click the stored `includeCodes` is 0 while `includeEvents` stays 1.
        dialog.findChild<QCheckBox *>(u"check106"_s)->click();
        auto *title = dialog.findChild<QLineEdit *>(u"edit118"_s);
        title->clear();
        QTest::keyClicks(title, u"Family events"_s);
        dialog.findChild<QPushButton *>(u"button1"_s)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The entries are valid, so the dialog accepts them without showing any message box.
        QVERIFY(MessageBoxSeam::TakeShown().empty());
        QCOMPARE(int(stored.familiesRange), 1);
        // Only one radio flag of each group is stored as set: the range flags, with the other two
        // at 0.
        QCOMPARE(int(stored.familiesAll) + int(stored.familiesSelection), 0);
        QCOMPARE(stored.familiesFrom.Get(), std::string("1"));
        QCOMPARE(stored.familiesTo.Get(), std::string("2"));
        QCOMPARE(int(stored.eventsRange), 1);
        QCOMPARE(int(stored.eventsAll) + int(stored.eventsWithinFamilies), 0);
        QCOMPARE(stored.eventsFrom.Get(), std::string("1 Jan 1900"));
        QCOMPARE(stored.eventsTo.Get(), std::string("31 Dec 1950"));
        QCOMPARE(int(stored.includeCodes), 0);
        QCOMPARE(int(stored.includeEvents), 1);
        QCOMPARE(dialog.Title(), std::string("Family events"));
        QVERIFY(!dialog.ExportText());
    }

    // Codes are typed into "edit104" and "edit105" and dates into "edit108" and "edit109". Each
    // row gives the expected box text and the edit that must have focus afterwards.
    void dialogRefusesBadEntries_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("dateFrom");
        QTest::addColumn<QString>("dateTo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("from") << u"0"_s << u"1"_s << u""_s << u""_s << u"Invalid From code."_s << u"edit104"_s;
        QTest::newRow("to") << u"1"_s << u"3"_s << u""_s << u""_s << u"Invalid To code."_s << u"edit105"_s;
        QTest::newRow("order") << u"2"_s << u"1"_s << u""_s << u""_s
                               << u"The To code must be greater than or equal to the From code."_s << u"edit104"_s;
        QTest::newRow("phrase") << u""_s << u""_s << u"1 Jan 1900"_s << u"'later"_s
                                << u"Date must not be a phrase."_s << u"edit109"_s;
        QTest::newRow("date order") << u""_s << u""_s << u"2 Jan 1900"_s << u"1 Jan 1900"_s
                                    << u"The To date must be greater than or equal to the From date."_s
                                    << u"edit108"_s;
    }
    void dialogRefusesBadEntries() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, dateFrom);
        QFETCH(QString, dateTo);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Run run;
        TimelinePrintOptions &stored = run.options.timelinePrint;
        const TimelinePrintOptions before = stored;
        std::string title = "Timeline";
        bool exportText = true;
        ReportInput input = run.Input();
        // The queued action runs on the next dialog that AskTimelineOptions opens. It fills the
        // entries, presses "button1", checks that the dialog stays open with focus on the faulty
        // edit, and then presses "button2" to cancel.
        SetNextDialogAction([&](QDialog &d) {
            // The range radios are clicked only when a row has codes or dates, so a date row
            // leaves the family choice at its default.
            if (!from.isEmpty()) d.findChild<QRadioButton *>(u"radio103"_s)->click();
            if (!dateFrom.isEmpty()) d.findChild<QRadioButton *>(u"radio117"_s)->click();
            QTest::keyClicks(d.findChild<QLineEdit *>(u"edit104"_s), from);
            QTest::keyClicks(d.findChild<QLineEdit *>(u"edit105"_s), to);
            QTest::keyClicks(d.findChild<QLineEdit *>(u"edit108"_s), dateFrom);
            QTest::keyClicks(d.findChild<QLineEdit *>(u"edit109"_s), dateTo);
            d.findChild<QPushButton *>(u"button1"_s)->click();
            QVERIFY(d.isVisible());  // the dialog stays open
            QTRY_COMPARE(QApplication::focusWidget(), d.findChild<QLineEdit *>(focus));
            d.findChild<QPushButton *>(u"button2"_s)->click();
        });
        // Cancelling makes AskTimelineOptions return false.
        QVERIFY(!AskTimelineOptions(nullptr, u"Print - Timeline"_s, false, input, title, exportText));
        const auto shown = MessageBoxSeam::TakeShown();
        // Exactly one box is shown, with the caption "Print timeline".
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown.front().text, message);
        QCOMPARE(shown.front().caption, u"Print timeline"_s);
        // Cancel keeps the stored options.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&stored), sizeof stored),
                 QByteArray(reinterpret_cast<const char *>(&before), sizeof before));
    }

    // An impossible day gives the date parser's own message, which is obtained by parsing the same
    // text here.
    void parserMessageForADateThatDoesNotRead() {
        Run run;
        ReportInput input = run.Input();
        std::string title = "Timeline";
        bool exportText = false;
        SetNextDialogAction([&](QDialog &d) {
            d.findChild<QRadioButton *>(u"radio117"_s)->click();
            QTest::keyClicks(d.findChild<QLineEdit *>(u"edit108"_s), u"45 Jan 1900"_s);
            QTest::keyClicks(d.findChild<QLineEdit *>(u"edit109"_s), u"1 Jan 1901"_s);
            d.findChild<QPushButton *>(u"button1"_s)->click();
            // The box has already been recorded by then, so the dialog is cancelled to let
            // AskTimelineOptions return.
            d.findChild<QPushButton *>(u"button2"_s)->click();
        });
        QVERIFY(!AskTimelineOptions(nullptr, u"Print - Timeline"_s, false, input, title, exportText));
        DateValue date;
        std::string parser;
        QVERIFY(!TextToDateValue(date, "45 Jan 1900", run.context.dates.dateInputFormat, parser,
                                 true, run.context.dates));
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown.front().text, QString::fromStdString(parser));
    }
};

// QTEST_MAIN creates the application and runs every slot. The moc include supplies the meta-object
// code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestTimelineReport)
#include "test_timeline_report.moc"
