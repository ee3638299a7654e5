// tarvish-cli report tree-layout through the real program: the page grid in
// the PDF (counted by pdfinfo), the item dump, and the runs it refuses.
#ifndef Q_MOC_RUN  // moc cannot read the C++20 headers they bring
#include "model/family_tree.h"
#include "model/records.h"
#include "persist/byte_io.h"
#include "persist/stream.h"
#include "persist/tree_file.h"
#include "../../printing/pdf_tools.h"
#endif

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The program under test and the sample tree come from paths fixed at build time.
const QString kCli = QStringLiteral(TARVISH_CLI);
const QString kTree = QStringLiteral(TARVISH_SOURCE_DIR "/samples/hollins.tre");

struct Result {
    int status = -1;
    QString error;
};

// Runs the command-line program and waits up to 120000 ms; a run that does not exit normally
// reports status -1, and standard error is read as UTF-8.
Result Run(const QStringList &arguments) {
    QProcess process;
    process.start(kCli, arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}


// Writes a tree whose placed families span the given canvas rectangle: a
// grid of boxes, each family's child founding the family to its right.
bool WriteGridTree(const QString &path, int left, int top, int right, int bottom) {
    FamilyTree tree;
    // 6 x 4 boxes, 24 families in all.
    constexpr int kAcross = 6, kDown = 4;
    Person *founder = nullptr;
    for (int r = 0; r < kDown; ++r)
        for (int c = 0; c < kAcross; ++c) {
            Family *f = tree.AddFamily();
            // The first family gets a new father; every later one takes the previous family's
            // child as father, so the families form a single chain.
            Person *father = founder ? founder : tree.AddPerson();
            father->SetSex(1);
            father->SetNames("Smith", "John");
            tree.LinkParent(father, f, 0);
            Person *mother = tree.AddPerson();
            mother->SetSex(2);
            mother->SetNames("Jones", "Mary");
            tree.LinkParent(mother, f, 1);
            Person *child = tree.AddPerson();
            child->SetSex(1);
            tree.LinkChild(f, child, 0);
            // Column 0 starts at left, and column 5 ends exactly at right: for the wide tree, x =
            // 11800 * c / 5, so the last box runs from 11800 to 12000.
            const int x = left + (right - left - 200) * c / (kAcross - 1);
            // Rows spread the same way: for the wide tree, y = 7960 * r / 3, so the last row ends
            // at 8000.
            const int y = top + (bottom - top - 40) * r / (kDown - 1);
            f->boxRect = BoxRect{std::int16_t(x), std::int16_t(y), std::int16_t(x + 200),
                                 std::int16_t(y + 40)};
            f->fatherPoint = CanvasPoint{std::int16_t(x + 50), std::int16_t(y + 10)};
            f->motherPoint = CanvasPoint{std::int16_t(x + 150), std::int16_t(y + 10)};
            // The child's mark sits on the bottom edge of its parents' box, which runs down to y +
            // 40.
            child->childPoint = CanvasPoint{std::int16_t(x + 100), std::int16_t(y + 39)};
            f->SetBoxCodeText(QStringLiteral("F%1").arg(f->code.number).toStdString());
            f->SetBoxNamesText("Smith = Jones");
            founder = child;
        }
    MemorySink sink;
    StreamWriter out(sink);
    // The tree is first written to memory; a failed write returns false before any file is opened.
    if (!WriteTreeStream(out, tree, ObjectSources{}, nullptr, nullptr)) return false;
    QFile file(path);
    // Succeeds only if the whole byte count is written.
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char *>(sink.Bytes().data()),
                      qint64(sink.Bytes().size())) == qint64(sink.Bytes().size());
}

}  // namespace

// trees_ is declared before the paths, so it already exists when the path initialisers call its
// filePath.
class TestTreeLayoutCli : public QObject {
    Q_OBJECT

    QTemporaryDir trees_;
    // Wide enough to fill a grid of 3 x 2 pages.
    QString wide_ = trees_.filePath(u"wide.tre"_s);
    // Boxes at both ends of the signed 16-bit range, as only a damaged
    // file has them: thousands of pages even at the largest magnification.
    QString huge_ = trees_.filePath(u"huge.tre"_s);

private slots:
    void initTestCase() {
        // 12000 x 8000 canvas units for the wide tree; the huge tree spans -32000 to 32000 each
        // way.
        QVERIFY(WriteGridTree(wide_, 0, 0, 12000, 8000));
        QVERIFY(WriteGridTree(huge_, -32000, -32000, 32000, 32000));
    }

    void pagesFollowTheGrid_data() {
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("pages");
        // Each row gives the tree (the sample or the wide one), the extra flags and the expected
        // page count.
        QTest::newRow("sample, defaults, 1x1") << true << QStringList() << 1;
        QTest::newRow("sample, 1x1 every option")
            << true
            << QStringList{u"--no-family-code"_s, u"--marriage-details"_s, u"--children-icons"_s,
                           u"--no-female-lines-dotted"_s, u"--line-spacing"_s, u"1"_s,
                           u"--names"_s, u"full-names"_s}
            << 1;
        QTest::newRow("wide, 3x2 free") << false
                                        << QStringList{u"--pages-wide"_s, u"3"_s,
                                                       u"--pages-tall"_s, u"2"_s,
                                                       u"--no-keep-aspect-ratio"_s}
                                        << 6;
        QTest::newRow("wide, 1x1") << false << QStringList() << 1;
    }
    void pagesFollowTheGrid() {
        QFETCH(bool, sample);
        QFETCH(QStringList, flags);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"layout.pdf"_s);
        const QString items = dir.filePath(u"items.json"_s);
        const Result result =
            Run(QStringList{u"report"_s, u"tree-layout"_s, sample ? kTree : wide_, u"--pdf"_s,
                            pdf, u"--items"_s, items} + flags);
        // A successful run must exit with 0 and write nothing to standard error.
        QCOMPARE(result.status, 0);
        QCOMPARE(result.error, QString());
        QCOMPARE(PdfPages(pdf), pages);
        QFile file(items);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();
        // The dump's grid, the page list and the PDF must all agree on the page count.
        QCOMPARE(layout[u"columns"_s].toInt() * layout[u"rows"_s].toInt(), pages);
        const QJsonArray dumped = layout[u"pages"_s].toArray();
        QCOMPARE(dumped.size(), pages);
        // Every page of the sample holds part of the tree.
        for (const QJsonValue &page : dumped)
            QVERIFY(!page.toObject()[u"items"_s].toArray().isEmpty());
    }

    // With the aspect kept, the sample's grid is what its shape needs; the
    // PDF holds exactly the pages the dump lists.
    void keptAspectPrintsTheGridItNeeds() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"layout.pdf"_s);
        const QString items = dir.filePath(u"items.json"_s);
        QCOMPARE(Run({u"report"_s, u"tree-layout"_s, wide_, u"--pdf"_s, pdf, u"--items"_s, items,
                      u"--pages-wide"_s, u"3"_s, u"--pages-tall"_s, u"2"_s})
                     .status,
                 0);
        QFile file(items);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();
        const int columns = layout[u"columns"_s].toInt(), rows = layout[u"rows"_s].toInt();
        QVERIFY(columns >= 1 && columns <= 3);
        QVERIFY(rows >= 1 && rows <= 2);
        // Keeping the aspect may shrink one direction, but one of them uses all the pages asked
        // for.
        QVERIFY(columns == 3 || rows == 2);  // one direction fills what was asked
        QCOMPARE(PdfPages(pdf), columns * rows);
    }

    void refusals_data() {
        QTest::addColumn<bool>("huge");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Argument errors are expected to exit with 2, and a layout refused for too many pages
        // with 1.
        QTest::newRow("text") << false << QStringList{u"--text"_s, u"OUT"_s} << 2
                              << u"cannot be written as text"_s;
        QTest::newRow("no pages") << false << QStringList{u"--pdf"_s, u"OUT"_s, u"--pages-wide"_s, u"0"_s}
                                  << 2 << u"Invalid number of pages."_s;
        QTest::newRow("spacing") << false << QStringList{u"--pdf"_s, u"OUT"_s, u"--line-spacing"_s, u"-1"_s}
                                 << 2 << u"Invalid line spacing."_s;
        QTest::newRow("too many pages")
            << true
            << QStringList{u"--pdf"_s, u"OUT"_s, u"--pages-wide"_s, u"100"_s, u"--pages-tall"_s,
                           u"100"_s, u"--no-keep-aspect-ratio"_s}
            << 1 << u"at most 4000 can be printed"_s;
    }
    void refusals() {
        QFETCH(bool, huge);
        QFETCH(QStringList, flags);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out"_s);
        // OUT stands for a path inside this test's temporary directory, which is filled in only
        // here.
        flags.replaceInStrings(u"OUT"_s, out);
        const Result result =
            Run(QStringList{u"report"_s, u"tree-layout"_s, huge ? huge_ : kTree} + flags);
        QCOMPARE(result.status, status);
        QVERIFY2(result.error.contains(message), qPrintable(result.error));
        // A refused run must leave no output file, nor any other file, in the directory.
        QVERIFY(!QFile::exists(out));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // A tree whose families were never placed (a GEDCOM import) has nothing
    // to lay out.
    void treeWithoutBoxesIsTold() {
        QTemporaryDir dir;
        const QString ged = dir.filePath(u"small.ged"_s);
        const QString tre = dir.filePath(u"small.tre"_s);
        QFile file(ged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A minimal GEDCOM: one man and one family with him as husband, and no canvas positions.
        file.write("0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 SEX M\r\n"
                   "1 FAMS @F1@\r\n0 @F1@ FAM\r\n1 HUSB @I1@\r\n0 TRLR\r\n");
        file.close();
        // The import must succeed; the refusal comes only from the layout report.
        QCOMPARE(Run({u"import"_s, ged, tre, u"--log"_s, dir.filePath(u"log.txt"_s)}).status, 0);
        const QString pdf = dir.filePath(u"layout.pdf"_s);
        const Result result = Run({u"report"_s, u"tree-layout"_s, tre, u"--pdf"_s, pdf});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.error.contains(u"No family has been placed on the canvas yet. Open the tree "
                                       u"in the program and click on the canvas to place the "
                                       u"families."_s),
                 qPrintable(result.error));
        // No PDF may be left behind after the refusal.
        QVERIFY(!QFile::exists(pdf));
    }
};

// Supplies main() for the Qt test class; the .moc include that follows holds the code moc
// generates for Q_OBJECT.
QTEST_MAIN(TestTreeLayoutCli)
#include "test_tree_layout_cli.moc"
