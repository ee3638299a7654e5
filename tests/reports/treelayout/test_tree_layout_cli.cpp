// tarvish-cli report tree-layout through the real program: the page grid in
// the PDF (counted by pdfinfo), the item dump, and the runs it refuses.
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

const QString kCli = QStringLiteral(TARVISH_CLI);
const QString kTree = QStringLiteral(TARVISH_SOURCE_DIR "/samples/hollins.tre");

struct Result {
    int status = -1;
    QString error;
};

Result Run(const QStringList &arguments) {
    QProcess process;
    process.start(kCli, arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// The page count pdfinfo reads from the file; -1 when it cannot.
int PdfPages(const QString &path) {
    QProcess process;
    process.start(u"pdfinfo"_s, {path});
    process.waitForFinished(30000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

class TestTreeLayoutCli : public QObject {
    Q_OBJECT

private slots:
    void pagesFollowTheGrid_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("pages");
        QTest::newRow("defaults, 1x1") << QStringList() << 1;
        QTest::newRow("3x2 free") << QStringList{u"--pages-wide"_s, u"3"_s, u"--pages-tall"_s,
                                                 u"2"_s, u"--no-keep-aspect-ratio"_s}
                                  << 6;
        QTest::newRow("1x1 every option")
            << QStringList{u"--no-family-code"_s, u"--marriage-details"_s, u"--children-icons"_s,
                           u"--no-female-lines-dotted"_s, u"--line-spacing"_s, u"1"_s,
                           u"--names"_s, u"full-names"_s}
            << 1;
    }
    void pagesFollowTheGrid() {
        QFETCH(QStringList, flags);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"layout.pdf"_s);
        const QString items = dir.filePath(u"items.json"_s);
        const Result result =
            Run(QStringList{u"report"_s, u"tree-layout"_s, kTree, u"--pdf"_s, pdf, u"--items"_s,
                            items} + flags);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.error, QString());
        QCOMPARE(PdfPages(pdf), pages);
        QFile file(items);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();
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
        QCOMPARE(Run({u"report"_s, u"tree-layout"_s, kTree, u"--pdf"_s, pdf, u"--items"_s, items,
                      u"--pages-wide"_s, u"3"_s, u"--pages-tall"_s, u"2"_s})
                     .status,
                 0);
        QFile file(items);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();
        const int columns = layout[u"columns"_s].toInt(), rows = layout[u"rows"_s].toInt();
        QVERIFY(columns >= 1 && columns <= 3);
        QVERIFY(rows >= 1 && rows <= 2);
        QVERIFY(columns == 3 || rows == 2);  // one direction fills what was asked
        QCOMPARE(PdfPages(pdf), columns * rows);
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << QStringList{u"--text"_s, u"OUT"_s} << 2
                              << u"cannot be written as text"_s;
        QTest::newRow("no pages") << QStringList{u"--pdf"_s, u"OUT"_s, u"--pages-wide"_s, u"0"_s}
                                  << 2 << u"Invalid number of pages."_s;
        QTest::newRow("spacing") << QStringList{u"--pdf"_s, u"OUT"_s, u"--line-spacing"_s, u"-1"_s}
                                 << 2 << u"Invalid line spacing."_s;
        QTest::newRow("too many pages")
            << QStringList{u"--pdf"_s, u"OUT"_s, u"--pages-wide"_s, u"100"_s, u"--pages-tall"_s,
                           u"100"_s, u"--no-keep-aspect-ratio"_s}
            << 1 << u"at most 4000 can be printed"_s;
    }
    void refusals() {
        QFETCH(QStringList, flags);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString out = dir.filePath(u"out"_s);
        flags.replaceInStrings(u"OUT"_s, out);
        const Result result = Run(QStringList{u"report"_s, u"tree-layout"_s, kTree} + flags);
        QCOMPARE(result.status, status);
        QVERIFY2(result.error.contains(message), qPrintable(result.error));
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
        file.write("0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 SEX M\r\n"
                   "1 FAMS @F1@\r\n0 @F1@ FAM\r\n1 HUSB @I1@\r\n0 TRLR\r\n");
        file.close();
        QCOMPARE(Run({u"import"_s, ged, tre, u"--log"_s, dir.filePath(u"log.txt"_s)}).status, 0);
        const QString pdf = dir.filePath(u"layout.pdf"_s);
        const Result result = Run({u"report"_s, u"tree-layout"_s, tre, u"--pdf"_s, pdf});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.error.contains(u"No families in tree."_s), qPrintable(result.error));
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestTreeLayoutCli)
#include "test_tree_layout_cli.moc"
