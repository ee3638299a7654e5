// tarvish-cli report timeline: the flags, the events file from the per-user
// folder, and the exit statuses.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The sample tree that every report run reads; the names, places and dates expected below come
// from it.
const QString kTree = QStringLiteral(TARVISH_SOURCE_DIR "/samples/hollins.tre");

// A file that cannot be opened reads as empty, so a missing output fails the comparisons instead
// of stopping the test.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each Cli owns a fresh temporary folder that Run passes as TARVISH_HOME, so the copied INI and
// the built TIMELINE.TML sit where the CLI looks for per-user files, and no test sees another's
// files.
struct Cli {
    Cli() {
        QFile::copy(QStringLiteral(TARVISH_SOURCE_DIR "/resources/TARVISH.INI"), dir.filePath(u"TARVISH.INI"_s));
        QFile source(dir.filePath(u"events.txt"_s));
        // Two tab-separated events: the one in 1000 lies outside the default dates and must be
        // left out, while the one in 1850 must appear.
        if (source.open(QIODevice::WriteOnly))
            source.write("1 Jan 1000\t\tFar past\n1 Jan 1850\t\tMid century event\n");
        source.close();
        // built records whether "timeline build" turned events.txt into TIMELINE.TML in the same
        // folder; tests that expect event lines check it first.
        built = Run({u"timeline"_s, u"build"_s, dir.filePath(u"events.txt"_s), dir.filePath(u"TIMELINE.TML"_s)}) == 0;
    }
    int Run(const QStringList &arguments) {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TARVISH_HOME"_s, dir.path());
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(TARVISH_CLI), arguments);
        // A run that has not finished within 60 seconds gives -1, which no test expects, and
        // leaves error as it was.
        if (!cli.waitForFinished(60000)) return -1;
        // Standard error is kept so tests can compare the exact usage and status messages.
        error = QString::fromUtf8(cli.readAllStandardError());
        return cli.exitCode();
    }
    // The report as text after the flags; empty when it failed.
    QByteArray Report(const QStringList &flags) {
        const QString out = dir.filePath(u"out.txt"_s);
        // The old output is removed first so that a file from an earlier Report call cannot pass
        // for this one.
        QFile::remove(out);
        if (Run(QStringList{u"report"_s, u"timeline"_s, kTree, u"--text"_s, out} + flags) != 0) return {};
        return ReadAll(out);
    }
    QTemporaryDir dir;
    QString error;
    bool built = false;
};

}  // namespace

class TestTimelineCli : public QObject {
    Q_OBJECT

private slots:
    void defaultsListTheFamiliesWithNearbyEvents() {
        Cli cli;
        QVERIFY(cli.built);
        const QByteArray text = cli.Report({});
        QVERIFY2(text.startsWith("Timeline\n\n"), text.left(60).constData());
        // A long text wraps under its own column, its words whole.
        QVERIFY(text.contains("[F1] - [P1] Thomas HOLLINS = [P2] Mary Ann PETCH married\n"
                              "                   at Heptonstall, Yorkshire\n"));
        QVERIFY(text.contains("1 January 1850     Mid century event\n"));
        QVERIFY(!text.contains("Far past"));
        QVERIFY(!text.contains("~E"));
        // Each line is the date padded to one column (or blanks, where a
        // text goes on), then the text, within the 75 characters of the page.
        const QList<QByteArray> lines = text.split('\n');
        const qsizetype column = lines.at(2).indexOf("[P1]");
        QVERIFY(column > 0);
        int wrapped = 0;
        // The last piece is skipped because splitting text that ends in '\n' leaves an empty piece
        // after it.
        for (qsizetype i = 2; i < lines.size() - 1; ++i) {
            QVERIFY2(lines.at(i).size() > column && lines.at(i).at(column - 1) == ' ' &&
                         lines.at(i).at(column) != ' ' && lines.at(i).size() <= 75 + 1,
                     lines.at(i).constData());
            // Wrapped lines start with blanks in place of a date; at least one must occur so that
            // the wrap rule is tested.
            if (lines.at(i).startsWith(' ')) ++wrapped;
        }
        QVERIFY(wrapped > 0);
    }

    void flagsChangeTheReport() {
        Cli cli;
        QVERIFY(cli.built);
        const QByteArray all = cli.Report({u"--dates"_s, u"all"_s, u"--title"_s, u"Hollins family"_s});
        // "--dates all" brings back the year-1000 event that the default leaves out, and "--title"
        // replaces the heading.
        QVERIFY(all.startsWith("Hollins family\n\n1 January 1000"));
        const QByteArray plain = cli.Report({u"--no-codes"_s, u"--no-events"_s});
        QVERIFY(!plain.isEmpty());
        QVERIFY(!plain.contains("[P"));
        QVERIFY(!plain.contains("Mid century"));
        QVERIFY(plain.contains("Thomas HOLLINS = Mary Ann PETCH married"));
        // The narrowed run is compared whole: the date column is 19 characters wide, e.g. "22
        // September 1845" is 17 characters plus two blanks.
        const QByteArray one = cli.Report({u"--range"_s, u"1-1"_s, u"--dates"_s, u"1 Jan 1845..31 Dec 1850"_s});
        QCOMPARE(one, QByteArray("Timeline\n\n"
                                 "22 September 1845  [F1] - [P1] Thomas HOLLINS = [P2] Mary Ann PETCH married\n"
                                 "                   at Heptonstall, Yorkshire\n"
                                 "7 July 1846        [P3] William HOLLINS born at Heptonstall, Yorkshire\n"
                                 "29 July 1846       [P3] William HOLLINS baptised at Heptonstall, Yorkshire\n"
                                 "12 December 1848   [P4] Elizabeth HOLLINS born at Heptonstall, Yorkshire\n"
                                 "1 January 1850     Mid century event\n"));
    }

    void badFlagsAreUsageErrors_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("message");
        QTest::newRow("range") << QStringList{u"--range"_s, u"5-2"_s}
                               << u"The To code must be greater than or equal to the From code."_s;
        QTest::newRow("dates") << QStringList{u"--dates"_s, u"1 Jan 1900..'later"_s} << u"Date must not be a phrase."_s;
        QTest::newRow("flag") << QStringList{u"--aliases"_s} << u"unexpected argument '--aliases'"_s;
    }
    void badFlagsAreUsageErrors() {
        QFETCH(QStringList, flags);
        QFETCH(QString, message);
        Cli cli;
        // Bad flags exit with status 2 and create no output file.
        QCOMPARE(cli.Run(QStringList{u"report"_s, u"timeline"_s, kTree, u"--text"_s, cli.dir.filePath(u"x.txt"_s)} + flags), 2);
        QCOMPARE(cli.error, u"tarvish-cli: "_s + message + u" (see tarvish-cli report --help)\n"_s);
        QVERIFY(!QFile::exists(cli.dir.filePath(u"x.txt"_s)));
    }

    // A run with no line to print says so on one line, exits 1 and leaves
    // the file of that name as it was.
    void nothingToPrint() {
        Cli cli;
        for (const QString &flag : {u"--text"_s, u"--pdf"_s}) {
            const QString out = cli.dir.filePath(u"previous"_s);
            QFile file(out);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
            file.close();
            // Listing hidden files too shows that the failed run leaves no temporary or partial
            // file beside the kept one.
            const QStringList before = QDir(cli.dir.path()).entryList(QDir::Files | QDir::Hidden);
            // No event is given, and the tree has no line in 1500–1600, so there is nothing to
            // print; exit status 1 marks that case apart from usage errors.
            QCOMPARE(cli.Run({u"report"_s, u"timeline"_s, kTree, flag, out, u"--dates"_s,
                              u"1 Jan 1500..1 Jan 1600"_s, u"--no-events"_s}),
                     1);
            QCOMPARE(cli.error, u"tarvish-cli: Nothing to print.\n"_s);
            QCOMPARE(ReadAll(out), QByteArray("kept"));
            QCOMPARE(QDir(cli.dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        }
    }

    void pdfIsWritten() {
        Cli cli;
        const QString pdf = cli.dir.filePath(u"timeline.pdf"_s);
        QCOMPARE(cli.Run({u"report"_s, u"timeline"_s, kTree, u"--pdf"_s, pdf}), 0);
        // Only the PDF header is checked here, not the content.
        QVERIFY(ReadAll(pdf).startsWith("%PDF"));
    }
};

QTEST_MAIN(TestTimelineCli)
#include "test_timeline_cli.moc"
