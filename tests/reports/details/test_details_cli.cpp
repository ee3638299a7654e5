// tarvish-cli report for family details, person details, index and census:
// the flags and their one-line refusals, the text file being exactly what
// the program's own export writes, and PDF files with their pages.
#ifndef Q_MOC_RUN  // moc cannot read the C++20 headers these bring
#include "cli/cli_support.h"
#include "model/family_tree.h"
#include "model/scratch_objects_file.h"
#include "objects/attached_object.h"
#include "objects/record_objects.h"
#include "persist/options_file.h"
#include "persist/tree_file.h"
#endif
#include "details_fixture.h"
#include "../../printing/pdf_tools.h"

#include <QBuffer>
#include <QImage>
#include "printing/print_job.h"
#include "printing/report_command.h"
#include "printing/report_registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Declared here so the test can fill a fresh ReportRegistry with the same detail reports the
// command-line program runs; InProcess looks each report kind up in it.
void RegisterDetailsReports(ReportRegistry &registry);

namespace {

// The sample tree that every run reads unless it saves its own; the checks below rely on its
// contents, such as twelve families, a person P40 and a HOLLINS family F8.
const QString kTree = QStringLiteral(TARVISH_SOURCE_DIR "/samples/hollins.tre");

// status stays -1 unless the process ends normally in time, so a crash or a hang never matches the
// expected exit codes 0, 1 or 2.
struct Result {
    int status = -1;
    QByteArray out, err;
};

// The word "report" is put before the arguments, so callers pass the report kind first, then the
// tree, the output flag and its path, then report flags.
Result Cli(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral(TARVISH_CLI), QStringList{u"report"_s} + arguments);
    Result r;
    // After two minutes without an exit, the empty result with status -1 is returned.
    if (!process.waitForFinished(120000)) return r;
    // A crash reports -1 instead of its exit code, so only a normal exit can pass a status
    // comparison.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

// Gives an empty array when the file cannot be opened, so checks on content simply fail rather
// than abort.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same report written in this process, as "Export to text file" does.
QByteArray InProcess(ReportKind kind, const std::vector<std::string> &flags) {
    // Starts from the program's default options and context, then copies the date formats into the
    // model so dates are read and printed as the command-line run does them.
    ProgramOptions options;
    SetDefaultOptions(options);
    ModelContext model = LoadProgramContext();
    model.dates.dateInputFormat = options.dateInputFormat;
    model.dates.dateOutputFormat = options.dateOutputFormat;
    FamilyTree tree;
    // The same sample file is loaded from disk, so any difference from the command-line output
    // comes from the report path and not from the data.
    if (!LoadTreeFile(kTree.toStdString(), tree)) return "<not loaded>";
    ReportRegistry registry;
    RegisterDetailsReports(registry);
    const ReportEntry &entry = *registry.Find(kind);
    ReportInput input{&tree, &options.tree, &model};
    std::string message;
    // Flags are parsed by the entry's own readOptions; a refusal returns its message, which then
    // fails the byte comparison with the command-line file.
    if (!entry.readOptions(flags, input, message)) return QByteArray::fromStdString(message);
    QTemporaryDir dir;
    NoProgress progress;
    CliPrompts prompts;
    // CliPrompts and a NoProgress that never cancels stand in for the window, as the command line
    // has none.
    PrintJob job({nullptr, &prompts, &progress, nullptr, &options.tree.pageSetup});
    job.SetTextExportEnabled(true);
    // The temporary directory lives until the function returns, so the file is read back before it
    // is removed.
    if (!job.OpenTextFile(dir.filePath(u"x.txt"_s))) return "<not opened>";
    // Any outcome other than Done, NothingToPrint included, gives a marker string in place of file
    // bytes.
    if (RunReport(job, KindInfo(kind), entry, input, ReportDestination::TextFile) !=
        ReportOutcome::Done)
        return "<not done>";
    return ReadAll(dir.filePath(u"x.txt"_s));
}


// pdftotext writes to standard output because of "-", and -layout keeps line positions; the result
// is empty if it does not finish within thirty seconds.
QByteArray PdfText(const QString &path) {
    QProcess text;
    text.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    return text.waitForFinished(30000) ? text.readAllStandardOutput() : QByteArray();
}

}  // namespace

class TestDetailsCli : public QObject {
    Q_OBJECT

private slots:
    // Each row holds the report kind with its extra flags, and a fragment that the single error
    // line must contain.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        auto row = [](const char *name, const QStringList &arguments, const QString &message) {
            QTest::newRow(name) << arguments << message;
        };
        row("unknown flag", {u"family-details"_s, u"--colour"_s}, u"unexpected argument '--colour'"_s);
        // A From code of 0 is refused, as codes start at 1.
        row("range zero", {u"family-details"_s, u"--range"_s, u"0-3"_s}, u"Invalid From code."_s);
        row("range one number", {u"family-details"_s, u"--range"_s, u"3"_s}, u"--range needs FROM-TO"_s);
        // The sample has twelve families, so 13 is past the highest family code.
        row("range above highest", {u"family-details"_s, u"--range"_s, u"1-13"_s}, u"Invalid To code."_s);
        row("range backwards", {u"person-details"_s, u"--range"_s, u"9-2"_s},
            u"The To code must be greater than or equal to the From code."_s);
        row("range without value", {u"census"_s, u"--date"_s, u"1 Jan 1900"_s, u"--range"_s},
            u"--range needs a value"_s);
        row("person that is not there", {u"person-details"_s, u"--person"_s, u"P41"_s}, u"no person 'P41'"_s);
        row("person flag on families", {u"family-details"_s, u"--person"_s, u"1"_s}, u"unexpected argument '--person'"_s);
        row("everywhere on index", {u"index"_s, u"--details-everywhere"_s}, u"unexpected argument"_s);
        row("both orders", {u"index"_s, u"--by-name"_s, u"--by-code"_s}, u"exclude each other"_s);
        row("census without date", {u"census"_s}, u"census needs --date DATE"_s);
        // The leading apostrophe makes the date a phrase, which the census does not accept.
        row("census phrase", {u"census"_s, u"--date"_s, u"'about 1900"_s}, u"Date must not be a phrase."_s);
        row("census bad day", {u"census"_s, u"--date"_s, u"32 Jan 1900"_s}, u"Invalid day."_s);
        // Only the echoed flag and value are checked, as the date parser's own message follows
        // them.
        row("census words", {u"census"_s, u"--date"_s, u"next tuesday"_s}, u"--date 'next tuesday': "_s);
    }
    // Every refused run still gets a valid tree and --text path, so the refusal must come from the
    // flags: exit 2, one line on stderr and no output file.
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out.txt"_s);
        QStringList all{arguments.front(), kTree, u"--text"_s, out};
        all += arguments.mid(1);
        const Result r = Cli(all);
        QCOMPARE(r.status, 2);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        // Exactly one newline means the refusal is a single line.
        QCOMPARE(r.err.count('\n'), 1);  // one line
        QVERIFY(!QFile::exists(out));
    }

    // Each row gives the batch name, its flags, and a fragment that shows the flags took effect in
    // the file.
    void textIsWhatTheExportWrites_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QByteArray>("contains");
        // Without flags the report must at least print a Parents heading.
        QTest::newRow("family details") << u"family-details"_s << QStringList{} << QByteArray("Parents\n");
        QTest::newRow("family details, range and switches")
            << u"family-details"_s
            << QStringList{u"--range"_s, u"2-4"_s, u"--codes"_s, u"--aliases"_s, u"--details-everywhere"_s}
            << QByteArray(" [P");
        QTest::newRow("person details") << u"person-details"_s << QStringList{u"--all"_s} << QByteArray(" - P40\n");
        QTest::newRow("one person") << u"person-details"_s << QStringList{u"--person"_s, u"P7"_s} << QByteArray(" - P7\n");
        QTest::newRow("index") << u"index"_s << QStringList{} << QByteArray("Index of people\n");
        QTest::newRow("index by code")
            << u"index"_s
            << QStringList{u"--by-code"_s, u"--persons"_s, u"--person-codes"_s, u"--birth-details"_s,
                           u"--death-details"_s, u"--index-aliases"_s}
            << QByteArray("        [P1] ");
        QTest::newRow("family index")
            << u"index"_s << QStringList{u"--families"_s, u"--family-person-codes"_s, u"--marriage-details"_s}
            << QByteArray("Index of families\n");
        QTest::newRow("census") << u"census"_s
                                << QStringList{u"--date"_s, u"1 Jan 1900"_s, u"--notes"_s, u"--family-per-page"_s}
                                << QByteArray("Parents\n");
    }
    // After the fragment check, the flags become std::string and the batch name its ReportKind,
    // and the command-line file must equal byte for byte what InProcess writes with the same
    // flags.
    void textIsWhatTheExportWrites() {
        QFETCH(QString, kind);
        QFETCH(QStringList, flags);
        QFETCH(QByteArray, contains);
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out.txt"_s);
        const Result r = Cli(QStringList{kind, kTree, u"--text"_s, out} + flags);
        QVERIFY2(r.status == 0, r.err.constData());
        const QByteArray text = ReadAll(out);
        // On failure the first 400 bytes of the file are shown.
        QVERIFY2(text.contains(contains), text.left(400).constData());
        std::vector<std::string> arguments;
        for (const QString &f : flags) arguments.push_back(f.toStdString());
        const ReportKind reportKind = FindKindByBatchName(kind.toStdString())->kind;
        QCOMPARE(text, InProcess(reportKind, arguments));
    }

    // The person is given as the bare number 3 and must appear as P3; a single line of 75 equals
    // signs is taken as the one page rule.
    void onePersonIsOnePage() {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"p.txt"_s);
        QCOMPARE(Cli({u"person-details"_s, kTree, u"--text"_s, out, u"--person"_s, u"3"_s}).status, 0);
        const QByteArray text = ReadAll(out);
        QCOMPARE(text.count(QByteArray(75, '=')), 1);
        QVERIFY(text.contains(" - P3\n"));
    }

    // Codes are on by default in the census; --no-codes takes them off.
    void censusCodesCanBeSwitchedOff() {
        // The two runs differ only by --no-codes.
        QTemporaryDir dir;
        const QString with = dir.filePath(u"with.txt"_s), without = dir.filePath(u"without.txt"_s);
        QCOMPARE(Cli({u"census"_s, kTree, u"--text"_s, with, u"--date"_s, u"1 Jan 1900"_s}).status, 0);
        QCOMPARE(Cli({u"census"_s, kTree, u"--text"_s, without, u"--date"_s, u"1 Jan 1900"_s,
                      u"--no-codes"_s}).status, 0);
        QVERIFY(ReadAll(with).contains("[P"));
        QVERIFY(!ReadAll(without).contains("[P"));
        // The body still prints when codes are off, so the missing "[P" is not due to an empty
        // file.
        QVERIFY(ReadAll(without).contains("Parents\n"));
    }

    // With no index flags the family index comes first and the people index follows; by name, a
    // code follows dots, while the indented leading-code form belongs to --by-code.
    void indexDefaultsToBothIndexesByName() {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"i.txt"_s);
        QCOMPARE(Cli({u"index"_s, kTree, u"--text"_s, out}).status, 0);
        const QByteArray text = ReadAll(out);
        QVERIFY(text.startsWith("Index of families\n"));
        QVERIFY(text.contains("Index of people\n"));
        QVERIFY(text.contains(" ... [F1] "));
        QVERIFY(!text.contains("        [F1] "));
    }

    // Objects kept in a saved tree file are read back and drawn with the
    // notes of their person and family.
    void objectsFromTheTreeFile() {
        // The check counts images with poppler's pdfimages, so the test is skipped without it.
        if (QStandardPaths::findExecutable(u"pdfimages"_s).isEmpty()) QSKIP("needs poppler-utils");
        QTemporaryDir dir;
        // The scratch objects file in the temporary directory is set on the tree before the family
        // is built and is shared with TreeFiles, which stores attached objects.
        ScratchObjectsFile scratch;
        QVERIFY(scratch.Create(dir.path().toStdString()));
        DetailsTree t;
        t.tree.SetObjectsStore(&scratch);
        t.BuildFamily();
        SilentPrompts prompts;
        NoProgress progress;
        TreeFiles files(t.tree, scratch, prompts, progress);
        // A 90 by 60 dark blue picture is encoded to PNG in memory and reused for each image
        // attachment.
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Each call attaches a list of one PNG to the record; print sets printWithNotes to 1, and
        // 0 keeps the object out of the report.
        auto attach = [&](TreeRecord &record, const char *description, bool print) {
            ObjectListData list;
            AttachedObject object;
            object.description = description;
            object.mimeType = "image/png";
            object.fileName = "picture.png";
            object.bytes = png.toStdString();
            object.printWithNotes = print ? 1 : 0;
            list.objects.push_back(object);
            QVERIFY(CloseRecordObjects(files, record, list));
        };
        attach(*t.mary, "Mary at the shop", true);
        {
            // A text file prints its first lines instead of an icon.
            ObjectListData list;
            AttachedObject letter;
            letter.description = "John's letter";
            letter.mimeType = "text/plain";
            letter.fileName = "letter.txt";
            for (int i = 1; i <= 22; ++i) letter.bytes += "Letter line " + std::to_string(i) + "\n";
            list.objects.push_back(letter);
            QVERIFY(CloseRecordObjects(files, *t.john, list));
        }
        attach(*t.f1, "The house in Mill Lane", true);
        // F2's picture is within the range below but not marked for print, so it must not appear.
        attach(*t.f2, "Not for print", false);
        const QString tree = dir.filePath(u"objects.tre"_s);
        // The tree is saved to a file because the command line runs as a separate process and must
        // read the objects back from it.
        QVERIFY(files.SaveTreeTo(tree.toStdString(), nullptr));

        const QString pdf = dir.filePath(u"objects.pdf"_s);
        // Range 1-2 covers F1 and F2, the families holding every attachment made above.
        const Result r = Cli({u"family-details"_s, tree, u"--pdf"_s, pdf, u"--range"_s, u"1-2"_s});
        QVERIFY2(r.status == 0, r.err.constData());
        QProcess images;
        images.start(u"pdfimages"_s, {u"-list"_s, pdf});
        QVERIFY(images.waitForFinished(30000));
        // Two images are expected, Mary's and F1's; F2's is not printed and the letter is drawn as
        // text.
        QCOMPARE(images.readAllStandardOutput().count(" image "), 2);
        const QByteArray text = PdfText(pdf);
        QVERIFY(text.contains("Mary at the shop"));
        QVERIFY(text.contains("Letter line 1\n") && text.contains("Letter line 20\n"));
        QVERIFY(!text.contains("Letter line 21"));
        QVERIFY(text.contains("John's letter"));
        QVERIFY(text.contains("The house in Mill Lane"));
        QVERIFY(!text.contains("Not for print"));
    }

    // An empty tree, a census day with nobody alive: one line on stderr,
    // exit 1, and the file of that name as it was, for text and PDF alike.
    void nothingToPrint_data() {
        // With emptyTree a freshly saved tree with no records is used; otherwise the sample is
        // read with a census date before anyone in it.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("emptyTree");
        QTest::newRow("family details, empty tree") << QStringList{u"family-details"_s} << true;
        QTest::newRow("person details, empty tree") << QStringList{u"person-details"_s} << true;
        QTest::newRow("index, empty tree") << QStringList{u"index"_s} << true;
        QTest::newRow("census, empty tree") << QStringList{u"census"_s, u"--date"_s, u"1 Jan 1900"_s} << true;
        QTest::newRow("census, nobody alive")
            << QStringList{u"census"_s, u"--date"_s, u"1 Jan 1700"_s} << false;
    }
    void nothingToPrint() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, emptyTree);
        QTemporaryDir dir;
        QString tree = kTree;
        if (emptyTree) {
            tree = dir.filePath(u"empty.tre"_s);
            ScratchObjectsFile scratch;
            QVERIFY(scratch.Create(dir.path().toStdString()));
            // A DetailsTree whose BuildFamily is not called has no people or families, so the
            // saved file is empty.
            DetailsTree t;
            t.tree.SetObjectsStore(&scratch);
            SilentPrompts prompts;
            NoProgress progress;
            TreeFiles files(t.tree, scratch, prompts, progress);
            QVERIFY(files.SaveTreeTo(tree.toStdString(), nullptr));
        }
        // Both output kinds run against the same path, rewritten with "kept" before each pass.
        for (const QString &flag : {u"--text"_s, u"--pdf"_s}) {
            const QString out = dir.filePath(u"previous"_s);
            QFile file(out);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
            file.close();
            // The listing, hidden files included, is taken before the run so any temporary or
            // partial file left beside the output is caught.
            const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            const Result r = Cli(QStringList{arguments.front(), tree, flag, out} + arguments.mid(1));
            QCOMPARE(r.status, 1);
            QCOMPARE(r.err, QByteArray("tarvish-cli: Nothing to print.\n"));
            // The earlier file must stay untouched, not emptied or replaced.
            QCOMPARE(ReadAll(out), QByteArray("kept"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        }
    }

    // The census of 3 April 1881: F8's marriage of 1904 and the wife born
    // in 1882 are not there yet, nor any child; the husband is.
    void censusLeavesOutWhatDidNotExistYet() {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"census.txt"_s);
        const Result r = Cli({u"census"_s, kTree, u"--text"_s, out, u"--date"_s, u"3 Apr 1881"_s});
        QVERIFY2(r.status == 0, r.err.constData());
        const QByteArray text = ReadAll(out);
        // The F8 section runs from its heading to the next family heading.
        const qsizetype start = text.indexOf("HOLLINS - F8\n");
        QVERIFY(start >= 0);
        // Searching from ten bytes on skips the " - F" of F8's own heading, which starts seven
        // bytes in; with no later heading the section runs to the end of the text.
        qsizetype end = text.indexOf(" - F", start + 10);
        if (end < 0) end = text.size();
        const QByteArray f8 = text.mid(start, end - start);
        // The husband is printed with the codes the census shows by default.
        QVERIFY2(f8.contains("Parents\n\nFrederick HOLLINS [P17/F4]\n"), f8.constData());
        QVERIFY2(!f8.contains("1904") && !f8.contains("Married") && !f8.contains("PICKLES") &&
                     !f8.contains("Children"),
                 f8.constData());
        // No family of the census has a "Children" heading without a child.
        QVERIFY(!text.contains("Children\n\n\n"));
    }

    void pdfPages() {
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed; scripts/setup.sh installs it");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"families.pdf"_s);
        Result r = Cli({u"family-details"_s, kTree, u"--pdf"_s, pdf});
        QVERIFY2(r.status == 0, r.err.constData());
        // Twelve families, each on a page of its own at least.
        const int pages = PdfPages(pdf);
        // Twelve families give at least twelve pages; 36 allows up to three pages each.
        QVERIFY2(pages >= 12 && pages <= 36, qPrintable(QString::number(pages)));
        const QByteArray text = PdfText(pdf);
        // Parents appears once per family, so exactly twelve times.
        QCOMPARE(text.count("Parents"), 12);
        QVERIFY(text.contains("F12"));
        QVERIFY(text.contains("[F1]"));  // the footer's code label

        const QString index = dir.filePath(u"index.pdf"_s);
        r = Cli({u"index"_s, kTree, u"--pdf"_s, index});
        QVERIFY2(r.status == 0, r.err.constData());
        // Index and census are checked only for a page count and a heading, as their length
        // depends on layout.
        QVERIFY(PdfPages(index) >= 2);
        QVERIFY(PdfText(index).contains("Index of people"));

        const QString census = dir.filePath(u"census.pdf"_s);
        r = Cli({u"census"_s, kTree, u"--pdf"_s, census, u"--date"_s, u"1 Jan 1900"_s});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(PdfPages(census) >= 1);
        QVERIFY(PdfText(census).contains("Census"));  // in the footer
    }
};

// QTEST_MAIN supplies main, which runs each private slot, and the moc include provides the
// metaobject for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestDetailsCli)
#include "test_details_cli.moc"
