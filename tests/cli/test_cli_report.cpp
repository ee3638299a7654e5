// The batch report command: its arguments and exit statuses, a report
// registered by the test written to text and to PDF through the engine, and
// tarvish-cli handing "report" to its Qt-side program.
#include "cli/report_tool.h"
#ifndef Q_MOC_RUN  // moc cannot read the C++20 headers it brings
#include "model/family_tree.h"
#include "persist/options_file.h"
#endif
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/report_registry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The input tree of every run, taken from the source folder named by the build.
const QString kTree = QStringLiteral(TARVISH_SOURCE_DIR "/samples/hollins.tre");

// Runs the tool in this process with these arguments after the command name.
int Run(const ReportRegistry &registry, const QStringList &arguments) {
    // The command name fills argv[0], so RunReportTool sees the arguments as they follow "report".
    std::vector<std::string> texts{"report"};
    for (const QString &a : arguments) texts.push_back(a.toStdString());
    // The pointers lead into texts, which must stay alive and unchanged until RunReportTool
    // returns.
    std::vector<char *> argv;
    for (std::string &t : texts) argv.push_back(t.data());
    return RunReportTool(int(argv.size()), argv.data(), registry);
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so the content checks fail rather than anything
    // throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A report with one option of its own, "--lines N", writing the tree's
// record count and the footer text of the page setup it was given.
struct CountingReport {
    // Both lambdas capture this, so the CountingReport must outlive every use of the entry by the
    // registry.
    ReportEntry Entry() {
        ReportEntry entry;
        entry.readOptions = [this](const std::vector<std::string> &arguments, ReportInput &,
                                   std::string &message) {
            // Only "--lines N" is accepted; anything else, including a trailing "--lines" with no
            // value, fills message and refuses, which the tool turns into status 2 in the "bad
            // report option" row.
            for (std::size_t i = 0; i < arguments.size(); ++i) {
                if (arguments[i] == "--lines" && i + 1 < arguments.size()) {
                    lines = std::stoi(arguments[++i]);
                    continue;
                }
                message = "unexpected argument '" + arguments[i] + "'";
                return false;
            }
            return true;
        };
        entry.write = [this](ReportRun &run) {
            PrintJob &job = run.Job();
            run.StartProgress(lines);
            // The first two paragraphs show what the tool handed in: the tree's record count and
            // its page setup's footer text, which the tests compare with an options file.
            job.ReportParagraph("Records " + std::to_string(run.Input().tree->RecordCount()));
            job.ReportParagraph(run.Input().options->pageSetup.footerText.Get());
            for (int i = 1; i <= lines; ++i) job.ReportParagraph("Line " + std::to_string(i));
            // Counted only when write reaches its end, so runs tells whether a report was fully
            // written.
            ++runs;
            return true;
        };
        return entry;
    }
    int lines = 1, runs = 0;
};

}  // namespace

class TestCliReport : public QObject {
    Q_OBJECT

private slots:
    // Status 2 marks a refused command line, 1 a failure found while running; out lies in a folder
    // that does not exist, so any row that got as far as writing would fail.
    void argumentsAndStatuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        const QString out = u"/nonexistent-folder/out.txt"_s;
        QTest::newRow("no kind") << QStringList{} << 2;
        // Only Index is registered here, so "letters" is unknown, while census and ancestors are
        // known kinds with no registered report.
        QTest::newRow("unknown kind") << QStringList{u"letters"_s, kTree, u"--text"_s, out} << 2;
        QTest::newRow("no output") << QStringList{u"index"_s, kTree} << 2;
        QTest::newRow("both outputs")
            << QStringList{u"index"_s, kTree, u"--text"_s, out, u"--pdf"_s, out} << 2;
        QTest::newRow("output without name") << QStringList{u"index"_s, kTree, u"--pdf"_s} << 2;
        // The three page-only kinds are refused as text with 2, even unregistered, whereas
        // ancestors as PDF reaches the registry and fails with 1.
        QTest::newRow("chart as text") << QStringList{u"descendants"_s, kTree, u"--text"_s, out} << 2;
        QTest::newRow("ancestors as text") << QStringList{u"ancestors"_s, kTree, u"--text"_s, out} << 2;
        QTest::newRow("tree layout as text") << QStringList{u"tree-layout"_s, kTree, u"--text"_s, out} << 2;
        QTest::newRow("not yet written") << QStringList{u"census"_s, kTree, u"--text"_s, out} << 1;
        QTest::newRow("chart not yet written") << QStringList{u"ancestors"_s, kTree, u"--pdf"_s, out} << 1;
        QTest::newRow("bad report option")
            << QStringList{u"index"_s, kTree, u"--text"_s, out, u"--colour"_s} << 2;
        QTest::newRow("missing tree")
            << QStringList{u"index"_s, u"/nonexistent.tre"_s, u"--text"_s, out} << 1;
        // A well-formed command whose output folder does not exist yields 1.
        QTest::newRow("unwritable output") << QStringList{u"index"_s, kTree, u"--text"_s, out} << 1;
    }
    void argumentsAndStatuses() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        ReportRegistry registry;
        CountingReport report;
        registry.Register(ReportKind::Index, report.Entry());
        QCOMPARE(Run(registry, arguments), status);
        // No row may bring the registered report's write to its end.
        QCOMPARE(report.runs, 0);
    }

    void writesTextThroughTheEngine() {
        QTemporaryDir dir;
        ReportRegistry registry;
        CountingReport report;
        registry.Register(ReportKind::Index, report.Entry());
        const QString out = dir.filePath(u"index.txt"_s);
        // A file already at the target shows that the output replaces it rather than adding to it.
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file, replaced");
        old.close();
        QCOMPARE(Run(registry, {u"index"_s, kTree, u"--text"_s, out, u"--lines"_s, u"2"_s}), 0);
        const QByteArray text = ReadAll(out);
        QVERIFY2(text.startsWith("Records "), text.constData());
        QVERIFY(text.endsWith("\nRev:\nLine 1\nLine 2\n"));
        // Records 0 would mean an empty or unread tree.
        QVERIFY(text != "Records 0\nRev:\nLine 1\nLine 2\n");  // the tree was read
        QCOMPARE(dir.path().isEmpty(), false);
        // Only index.txt remains, so no temporary file was left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"index.txt"_s});
    }

    void writesPdfWithTheGivenOptions() {
        QTemporaryDir dir;
        // An options file whose page setup has another footer text.
        ProgramOptions options;
        // Starts from the defaults and changes only what follows, so a footer of Draft in the
        // output shows that this file was read.
        SetDefaultOptions(options);
        options.version = kVersion302;
        options.tree.pageSetup.footerText.Set("Draft");
        const QString optionsFile = dir.filePath(u"T.OPT"_s);
        QCOMPARE(WriteOptions(optionsFile.toStdString(), options), WriteOptionsResult::Written);
        ReportRegistry registry;
        CountingReport report;
        // Registered as Timeline this time, so the same counting report answers the timeline kind.
        registry.Register(ReportKind::Timeline, report.Entry());
        const QString pdf = dir.filePath(u"timeline.pdf"_s);
        QCOMPARE(Run(registry, {u"timeline"_s, kTree, u"--pdf"_s, pdf, u"--options"_s, optionsFile,
                                u"--lines"_s, u"300"_s}),
                 0);
        const QByteArray bytes = ReadAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.contains("%%EOF"));
        // 300 lines should fill at least three pages; each term counts "/Type /Page" followed by a
        // newline, ">", a space or "/", which leaves "/Type /Pages" out.
        QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page>") +
                    bytes.count("/Type /Page ") + bytes.count("/Type /Page/") >= 3);
        const QString text = dir.filePath(u"timeline.txt"_s);
        QCOMPARE(Run(registry, {u"timeline"_s, kTree, u"--text"_s, text, u"--options"_s, optionsFile}), 0);
        // Draft on a line of its own, in place of Rev:, shows that the options file's page setup
        // reached the report.
        QVERIFY(ReadAll(text).contains("\nDraft\n"));
        // A named options file that does not exist is a failure while running (1), not a usage
        // error.
        QCOMPARE(Run(registry, {u"timeline"_s, kTree, u"--text"_s, text, u"--options"_s,
                                dir.filePath(u"missing.opt"_s)}),
                 1);
    }

    // Here the real program's registry answers, so census is registered and its missing --date is
    // refused with 2, unlike the in-process row where census gives 1.
    void tarvishCliHandsTheCommandOver_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The report program's own refusal of its flags comes back whole.
        QTest::newRow("report flags refused")
            << QStringList{u"census"_s, kTree, u"--pdf"_s, u"x.pdf"_s} << 2
            << u"tarvish-cli: census needs --date DATE (see tarvish-cli report --help)\n"_s;
        QTest::newRow("chart as text")
            << QStringList{u"descendants"_s, kTree, u"--text"_s, u"x.txt"_s} << 2
            << u"tarvish-cli: the descendants report prints pages only and cannot be written as text\n"_s;
        QTest::newRow("unknown kind")
            << QStringList{u"letters"_s, kTree, u"--text"_s, u"x.txt"_s} << 2
            << u"tarvish-cli: unknown report kind 'letters' (see tarvish-cli report --help)\n"_s;
    }
    // Every message begins "tarvish-cli:" and arrives on standard error, while standard output
    // stays empty.
    void tarvishCliHandsTheCommandOver() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QProcess cli;
        // No display and no platform chosen: the report side needs neither.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        cli.setProcessEnvironment(environment);
        // Arguments go as a list without a shell, so none needs quoting.
        cli.start(QStringLiteral(TARVISH_CLI), QStringList{u"report"_s} + arguments);
        // After 30000 ms the test fails instead of hanging.
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), status);
        QCOMPARE(QString::fromUtf8(cli.readAllStandardError()), message);
        QVERIFY(cli.readAllStandardOutput().isEmpty());
    }

    // Each kind with the options its report reads, from the real program's registry.
    void helpListsTheOptionsOfEachReport() {
        QProcess cli;
        cli.start(QStringLiteral(TARVISH_CLI), QStringList{u"report"_s, u"--help"_s});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QString help = QString::fromUtf8(cli.readAllStandardOutput());
        // Each kind name is followed on the next line by its options, indented six spaces; "(--pdf
        // only)" marks the page-only kinds.
        for (const QString &expected :
             {u"  family-details\n      [--all | --range FROM-TO]"_s, u"  index\n      [--by-name | --by-code]"_s,
              u"  tree-layout (--pdf only)\n      [--pages-wide N]"_s,
              u"  descendants (--pdf only)\n      --person CODE"_s,
              u"  ancestors (--pdf only)\n      --person CODE"_s, u"  timeline\n      [--all"_s,
              u"  census\n      --date DATE"_s, u"  person-details\n      [--all"_s})
            QVERIFY2(help.contains(expected), qPrintable(expected));
        // No kind may be listed as not available, so every listed kind has a report in the real
        // program's registry.
        QVERIFY(!help.contains(u"not available"_s));
    }
};

QTEST_MAIN(TestCliReport)
#include "test_cli_report.moc"
