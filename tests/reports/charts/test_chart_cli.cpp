// tarvish-cli report descendants|ancestors through the real program: the
// PDF and the item list it writes, its flags, and what it refuses.
#include "tests/printing/print_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A sample tree in the source folder, shared by every test here.
const QString kTree = QStringLiteral(TARVISH_SOURCE_DIR "/samples/hollins.tre");

struct Outcome {
    // Stays −1 when the process fails to finish within 60 seconds or does not exit normally.
    int status = -1;
    QString errors;
};

Outcome RunCli(const QStringList &arguments) {
    QProcess process;
    // "report" is put before the caller's arguments.
    process.start(QStringLiteral(TARVISH_CLI), QStringList{u"report"_s} + arguments);
    Outcome outcome;
    if (!process.waitForFinished(60000)) return outcome;
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

QJsonObject ReadJson(const QString &path) {
    // A missing file or bad JSON yields an empty object, so later checks fail instead of crashing.
    return QJsonDocument::fromJson(ReadAll(path)).object();
}

// The first text item with this text, or an empty object.
QJsonObject TextItem(const QJsonObject &chart, const QString &text) {
    // Any item kind matches here; an item with no "text" reads as an empty string.
    for (const QJsonValue &value : chart[u"items"_s].toArray())
        if (value[u"text"_s].toString() == text) return value.toObject();
    return {};
}

bool AnyText(const QJsonObject &chart, const std::function<bool(const QString &)> &test) {
    for (const QJsonValue &value : chart[u"items"_s].toArray())
        if (value[u"kind"_s] == u"text"_s && test(value[u"text"_s].toString())) return true;
    return false;
}

}  // namespace

class TestChartCli : public QObject {
    Q_OBJECT

private slots:
    void descendantChartWritesPdfAndItems() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"desc.pdf"_s), items = dir.filePath(u"desc.json"_s);
        // Person "1" is given as a bare number, while the ancestors test uses "P34". Both forms
        // are accepted.
        const Outcome run = RunCli({u"descendants"_s, kTree, u"--person"_s, u"1"_s, u"--pdf"_s, pdf,
                                    u"--items"_s, items});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
        const QJsonObject chart = ReadJson(items);
        const QJsonArray pages = chart[u"pages"_s].toArray();
        QVERIFY(!pages.isEmpty());
        // The PDF must hold exactly one page for each page listed in the JSON.
        QCOMPARE(PdfPageCount(ReadAll(pdf)), pages.size());
        // The title keeps a trailing space after the code, uses the title font and appears only on
        // page 0.
        const QJsonObject title = TextItem(chart, u"Descendants of Thomas HOLLINS [P1] "_s);
        QCOMPARE(title[u"font"_s].toString(), u"title"_s);
        QCOMPARE(title[u"pages"_s].toArray(), QJsonArray{0});
        // His four children side by side, left to right, below him.
        const QJsonObject father = TextItem(chart, u"[P1] Thomas"_s);
        QVERIFY(!father.isEmpty());
        // Starting `previousX` at −1 lets the first child pass the order check. `rowY` at −1 skips
        // the same-row check until one child has been seen.
        int previousX = -1, rowY = -1;
        for (const QString &child : {u"[P3] William"_s, u"[P4] Elizabeth"_s, u"[P5] John"_s, u"[P6] Sarah"_s}) {
            const QJsonObject item = TextItem(chart, child);
            QVERIFY2(!item.isEmpty(), qPrintable(child));
            QVERIFY(item[u"y"_s].toInt() > father[u"y"_s].toInt());
            QVERIFY(item[u"x"_s].toInt() > previousX);
            if (rowY >= 0) QCOMPARE(item[u"y"_s].toInt(), rowY);
            previousX = item[u"x"_s].toInt();
            rowY = item[u"y"_s].toInt();
        }
        // Every item shows on some page.
        for (const QJsonValue &value : chart[u"items"_s].toArray())
            QVERIFY(!value[u"pages"_s].toArray().isEmpty());
    }

    void ancestralChartPutsFatherAndMotherAbove() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"anc.pdf"_s), items = dir.filePath(u"anc.json"_s);
        // `--no-codes` must remove every "[P" code from the texts, which is why the bare first
        // names are looked up.
        QCOMPARE(RunCli({u"ancestors"_s, kTree, u"--person"_s, u"P34"_s, u"--pdf"_s, pdf,
                         u"--items"_s, items, u"--no-codes"_s, u"--title"_s, u"Kenneth's line"_s})
                     .status,
                 0);
        const QJsonObject chart = ReadJson(items);
        QCOMPARE(TextItem(chart, u"Kenneth's line"_s)[u"font"_s].toString(), u"title"_s);
        const QJsonObject kenneth = TextItem(chart, u"Kenneth"_s);
        const QJsonObject harold = TextItem(chart, u"Harold"_s);
        const QJsonObject winifred = TextItem(chart, u"Winifred"_s);
        const QJsonObject thomas = TextItem(chart, u"Thomas"_s);
        QVERIFY(!kenneth.isEmpty() && !harold.isEmpty() && !winifred.isEmpty() && !thomas.isEmpty());
        // A smaller y is higher on the page: parents sit above the child, and grandparents above
        // the parents.
        QVERIFY(harold[u"y"_s].toInt() < kenneth[u"y"_s].toInt());
        QCOMPARE(winifred[u"y"_s].toInt(), harold[u"y"_s].toInt());
        QVERIFY(winifred[u"x"_s].toInt() > harold[u"x"_s].toInt());
        QVERIFY(thomas[u"y"_s].toInt() < harold[u"y"_s].toInt());
        QVERIFY(!AnyText(chart, [](const QString &t) { return t.contains(u"[P"_s); }));
        QCOMPARE(PdfPageCount(ReadAll(pdf)), chart[u"pages"_s].toArray().size());
    }

    void flagsChangeTheChart() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"c.pdf"_s);
        // The old JSON is removed first so a failed run cannot leave a previous chart to be read.
        // A failed run returns an empty object.
        auto chart = [&](const QStringList &flags) {
            const QString items = dir.filePath(u"c.json"_s);
            QFile::remove(items);
            const Outcome run = RunCli(QStringList{u"descendants"_s, kTree, u"--person"_s, u"1"_s,
                                                   u"--pdf"_s, pdf, u"--items"_s, items} + flags);
            return run.status == 0 ? ReadJson(items) : QJsonObject();
        };
        const QJsonObject all = chart({});
        QVERIFY(!TextItem(all, u"[P11] Arthur"_s).isEmpty());
        QVERIFY(!TextItem(all, u"b. 14 February 1821, Heptonstall, Yorkshire"_s).isEmpty());
        // Inside margins are on by default; `--no-inside-margins` below must bring `insideX` to 0.
        QVERIFY(all[u"metrics"_s][u"insideX"_s].toInt() > 0);

        const QJsonObject one = chart({u"--generations"_s, u"1"_s});
        QVERIFY(!TextItem(one, u"[P3] William"_s).isEmpty());
        QVERIFY(TextItem(one, u"[P11] Arthur"_s).isEmpty());

        // With surname wrapping off, the father's name and surname share one item. With child
        // surnames off, a child's item ends with a space where the surname would be.
        const QJsonObject plain = chart({u"--no-birth"_s, u"--no-death"_s, u"--no-wrap-surnames"_s,
                                         u"--no-child-surnames"_s, u"--no-inside-margins"_s});
        QVERIFY(TextItem(plain, u"b. 14 February 1821, Heptonstall, Yorkshire"_s).isEmpty());
        QVERIFY(!TextItem(plain, u"[P1] Thomas HOLLINS"_s).isEmpty());
        QVERIFY(!TextItem(plain, u"[P3] William "_s).isEmpty());
        QCOMPARE(plain[u"metrics"_s][u"insideX"_s].toInt(), 0);
    }

    // Pages left out by default, kept when asked; fitting narrows the grid;
    // both flags are listed in the help.
    void pagingFlags() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"p.pdf"_s);
        // `outcome`, when given, also receives the run's status and error text.
        auto chart = [&](const QStringList &flags, Outcome *outcome = nullptr) {
            const QString items = dir.filePath(u"p.json"_s);
            QFile::remove(items);
            const Outcome run = RunCli(QStringList{u"descendants"_s, kTree, u"--person"_s, u"1"_s,
                                                   u"--pdf"_s, pdf, u"--items"_s, items} + flags);
            if (outcome) *outcome = run;
            return run.status == 0 ? ReadJson(items) : QJsonObject();
        };
        const QJsonObject left = chart({u"--generations"_s, u"1"_s});
        const QJsonObject kept = chart({u"--generations"_s, u"1"_s, u"--keep-empty-pages"_s});
        // Keeping empty pages gives the whole grid, so the page count is `columns` × `rows`.
        const int columns = kept[u"columns"_s].toInt(), rows = kept[u"rows"_s].toInt();
        QCOMPARE(kept[u"pages"_s].toArray().size(), columns * rows);
        QCOMPARE(left[u"columns"_s].toInt(), columns);
        // Every page left in shows some text; the grid is the same.
        QVERIFY(left[u"pages"_s].toArray().size() <= columns * rows);
        for (int i = 0; i < left[u"pages"_s].toArray().size(); ++i) {
            bool shows = false;
            for (const QJsonValue &item : left[u"items"_s].toArray())
                shows = shows || (item[u"kind"_s] == u"text"_s &&
                                  item[u"pages"_s].toArray().contains(i));
            QVERIFY2(shows, qPrintable(QString::number(i)));
        }
        QCOMPARE(PdfPageCount(ReadAll(pdf)), kept[u"pages"_s].toArray().size());

        // The natural chart must be wider than 2 pages. Fitting it to at most 3 must then shrink
        // the names line height.
        const QJsonObject natural = chart({});
        QVERIFY(natural[u"columns"_s].toInt() > 2);
        Outcome run;
        const QJsonObject fitted = chart({u"--fit-pages-wide"_s, u"3"_s}, &run);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
        QVERIFY(fitted[u"columns"_s].toInt() <= 3);
        QVERIFY(fitted[u"metrics"_s][u"namesLineHeight"_s].toInt() <
                natural[u"metrics"_s][u"namesLineHeight"_s].toInt());

        QProcess help;
        help.start(QStringLiteral(TARVISH_CLI), {u"report"_s, u"--help"_s});
        QVERIFY(help.waitForFinished(60000));
        const QString usage = QString::fromUtf8(help.readAllStandardOutput());
        QVERIFY(usage.contains(u"[--keep-empty-pages] [--fit-pages-wide N]"_s));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A path inside a folder that does not exist. Usage errors exit with 2 before anything is
        // written; the last row gets far enough to write and exits with 1.
        const QString out = u"/nonexistent-folder/out"_s;
        QTest::newRow("as text") << QStringList{u"descendants"_s, kTree, u"--person"_s, u"1"_s, u"--text"_s, out}
                                 << 2 << u"cannot be written as text"_s;
        QTest::newRow("ancestors as text") << QStringList{u"ancestors"_s, kTree, u"--text"_s, out}
                                           << 2 << u"cannot be written as text"_s;
        QTest::newRow("no person") << QStringList{u"descendants"_s, kTree, u"--pdf"_s, out}
                                   << 2 << u"--person"_s;
        QTest::newRow("no such person") << QStringList{u"ancestors"_s, kTree, u"--person"_s, u"99"_s, u"--pdf"_s, out}
                                        << 2 << u"no person P99"_s;
        QTest::newRow("not a code") << QStringList{u"ancestors"_s, kTree, u"--person"_s, u"F1"_s, u"--pdf"_s, out}
                                    << 2 << u"not a person code"_s;
        QTest::newRow("negative limit") << QStringList{u"descendants"_s, kTree, u"--person"_s, u"1"_s, u"--generations"_s, u"-1"_s, u"--pdf"_s, out}
                                        << 2 << u"Invalid generation limit."_s;
        QTest::newRow("word limit") << QStringList{u"descendants"_s, kTree, u"--person"_s, u"1"_s, u"--generations"_s, u"all"_s, u"--pdf"_s, out}
                                    << 2 << u"Invalid generation limit."_s;
        QTest::newRow("unknown flag") << QStringList{u"descendants"_s, kTree, u"--person"_s, u"1"_s, u"--colour"_s, u"--pdf"_s, out}
                                      << 2 << u"--colour"_s;
        // Zero, a value over 999, a word and a fraction all get the same message.
        for (const QString &wide : {u"0"_s, u"1000"_s, u"two"_s, u"1.5"_s})
            QTest::newRow(qPrintable(u"fit "_s + wide))
                << QStringList{u"ancestors"_s, kTree, u"--person"_s, u"1"_s, u"--fit-pages-wide"_s, wide, u"--pdf"_s, out}
                << 2 << u"--fit-pages-wide needs a whole number of pages from 1 to 999"_s;
        QTest::newRow("fit without a number")
            << QStringList{u"descendants"_s, kTree, u"--person"_s, u"1"_s, u"--pdf"_s, out, u"--fit-pages-wide"_s}
            << 2 << u"--fit-pages-wide needs a value"_s;
        // These arguments are otherwise valid, so only writing the PDF into the missing folder
        // fails.
        QTest::newRow("unwritable pdf") << QStringList{u"descendants"_s, kTree, u"--person"_s, u"1"_s, u"--pdf"_s, out}
                                        << 1 << u"Unable to write"_s;
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The expected message need only appear somewhere in the error output.
        const Outcome run = RunCli(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    }
};

// Generates `main`; the `.moc` include is needed for the `Q_OBJECT` class declared in this file.
QTEST_MAIN(TestChartCli)
#include "test_chart_cli.moc"
