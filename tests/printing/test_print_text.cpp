// The text-file destination: every primitive against the exact text it
// writes, the overwrite question, and files that cancelled or failed
// exports must not leave behind.
#include "print_fixture.h"
#include "sample_report.h"

#include "printing/file_name_dialog.h"
#include "printing/print_job.h"
#include "printing/text_export.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Case {
    std::function<void(PrintJob &)> report;
    QByteArray expected;
};

const std::vector<Case> &Cases() {
    static const std::vector<Case> cases = {
        {[](PrintJob &j) { j.ReportParagraph("Hello world"); }, "Hello world\n"},
        {[](PrintJob &j) { j.ReportParagraph(""); }, "\n"},
        {[](PrintJob &j) {
             j.ReportSetIndent(0.5, 2.0);
             j.ReportParagraph("indented");
         },
         "          indented\n"},
        {[](PrintJob &j) {
             j.ReportSetIndent(0.26, 0);
             j.ReportParagraph("x");
         },
         "     x\n"},
        {[](PrintJob &j) {
             const int tabs[] = {10, 8};
             j.SetTextTabs(tabs);
             j.ReportTabbedLine("ab\tcd\tef");
         },
         "ab       cd     ef\n"},
        // A field longer than its column is followed by exactly one space.
        {[](PrintJob &j) {
             const int tabs[] = {3};
             j.SetTextTabs(tabs);
             j.ReportTabbedLine("abcdef\tg");
         },
         "abcdef g\n"},
        // Tabs beyond the stops stay in the last field.
        {[](PrintJob &j) {
             const int tabs[] = {5};
             j.SetTextTabs(tabs);
             j.ReportTabbedLine("a\tb\tc");
         },
         "a   b\tc\n"},
        {[](PrintJob &j) {
             const double inches[] = {1.0};
             j.SetTabs(inches);
             j.ReportSetIndent(0.1, 0);
             j.ReportTabbedLine("date\ttext");
         },
         "  date                text\n"},
        // A last field that passes the text page's 75 characters wraps at
        // a blank under its own start; the date column stays free.
        {[](PrintJob &j) {
             const int tabs[] = {10};
             j.SetTextTabs(tabs);
             j.ReportTabbedLine("1 May 1900\t[F12] - [P31] John Hollins = [P32] Ann Sutcliffe "
                                "married at Heptonstall, Yorkshire");
         },
         "1 May 1900 [F12] - [P31] John Hollins = [P32] Ann Sutcliffe married at\n"
         "           Heptonstall, Yorkshire\n"},
        // A word longer than the column is cut at the page's edge; blanks
        // where a line breaks are not carried to the next.
        {[](PrintJob &j) {
             const int tabs[] = {61};
             j.SetTextTabs(tabs);
             j.ReportTabbedLine("d\tabcdefghijklmnopqrst   uv");
         },
         "d" + QByteArray(59, ' ') + "abcdefghijklmno\n" + QByteArray(60, ' ') +
             "pqrst   uv\n"},
        // A column with hardly any room left is not wrapped.
        {[](PrintJob &j) {
             const int tabs[] = {70};
             j.SetTextTabs(tabs);
             j.ReportTabbedLine("d\tone two three four");
         },
         "d" + QByteArray(68, ' ') + "one two three four\n"},
        {[](PrintJob &j) {
             j.ReportTextAt("left", 100);
             j.ReportTextAt("right", 2000);
         },
         "left\nright\n"},
        {[](PrintJob &j) { j.ReportBlankLines(3); }, "\n\n\n"},
        {[](PrintJob &j) { j.ReportBlankLines(-2); }, ""},
        {[](PrintJob &j) { j.ReportPageBreak(); },
         "\n" + QByteArray(75, '=') + "\n\n"},
        // UTF-8 is written as it is; a byte that is no UTF-8 becomes U+FFFD,
        // so the file is always valid UTF-8.
        {[](PrintJob &j) {
             j.ReportSelectFont(StyleFont{QFont(), Qt::red, true});
             j.ReportRefreshMetrics();
             j.ReportParagraph("Σπύρος Παπαδόπουλος\r\n毛泽东 a\xe9" "b");
         },
         "Σπύρος Παπαδόπουλος\n毛泽东 a\xef\xbf\xbd" "b\n"},
        // Columns count characters, not bytes: fields of Greek, Chinese,
        // Czech and Hebrew letters pad to the same stops as Latin ones.
        {[](PrintJob &j) {
             const int tabs[] = {8, 22};
             j.SetTextTabs(tabs);
             j.ReportTabbedLine("P1\tJohn Smith\tLondon");
             j.ReportTabbedLine("P2\tΣπύρος\tΑθήνα");
             j.ReportTabbedLine("P3\t毛泽东\t韶山");
             j.ReportTabbedLine("P4\tAntonín Dvořák\tPraha");
             j.ReportTabbedLine("P5\tדוד בן־גוריון\tפלונסק");
         },
         "P1     John Smith           London\n"
         "P2     Σπύρος               Αθήνα\n"
         "P3     毛泽东                  韶山\n"
         "P4     Antonín Dvořák       Praha\n"
         "P5     דוד בן־גוריון        פלונסק\n"},
        // The last field wraps by characters: a Greek word longer than the
        // room of 15 is cut between letters, never inside one.
        {[](PrintJob &j) {
             const int tabs[] = {61};
             j.SetTextTabs(tabs);
             j.ReportTabbedLine("d\tΠαπαδόπουλοςΠαπαδόπουλος Σπύρος");
         },
         "d" + QByteArray(59, ' ') + "ΠαπαδόπουλοςΠαπ\n" + QByteArray(60, ' ') + "αδόπουλος\n" +
             QByteArray(60, ' ') + "Σπύρος\n"},
        // A word that fills the room exactly, then a blank: the line ends there.
        {[](PrintJob &j) {
             const int tabs[] = {61};
             j.SetTextTabs(tabs);
             j.ReportTabbedLine("d\tΠαπαδόπουλοςΑβγ Σπύρος");
         },
         "d" + QByteArray(59, ' ') + "ΠαπαδόπουλοςΑβγ\n" + QByteArray(60, ' ') + "Σπύρος\n"},
        // The lines of a note keep the indent; an empty line gets no spaces,
        // and a lone LF or CR ends a line like CR LF.
        {[](PrintJob &j) {
             j.ReportSetIndent(0.2, 0);
             j.ReportParagraph("first\r\nsecond\r\n\r\nthird\nfourth\rfifth\r\n");
         },
         "    first\n    second\n\n    third\n    fourth\n    fifth\n\n"},
        {[](PrintJob &j) {
             j.ReportParagraph("one");
             j.ReportPageBreak();
             j.ReportSetIndent(0.2, 0);
             j.ReportParagraph("two");
         },
         "one\n\n" + QByteArray(75, '=') + "\n\n    two\n"},
        };
    return cases;
}

}  // namespace

class TestPrintText : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    ScriptedPrompts prompts_;
    CancelProgress progress_;
    PrintJobHost Host() { return {nullptr, &prompts_, &progress_, nullptr, nullptr}; }
    QString Path(const QString &name) const { return dir_.filePath(name); }

private slots:
    void init() {
        prompts_ = ScriptedPrompts();
        progress_.cancel = false;
        ClearNextFileNames();
    }

    void primitives_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(Cases().size()); ++i) QTest::addRow("%d", i) << i;
    }

    void primitives() {
        QFETCH(int, row);
        const Case &c = Cases()[std::size_t(row)];
        const QString path = Path(u"case%1.txt"_s.arg(row));
        PrintJob job(Host());
        SetNextFileName(path);
        QVERIFY(job.ChooseTextFile(nullptr));
        QVERIFY(job.IsTextExport());
        c.report(job);
        QVERIFY(job.CloseTextFile());
        QCOMPARE(ReadAll(path), c.expected);
        QVERIFY(!job.IsTextExport());
    }

    void sampleReportExported() {
        const QString path = Path(u"sample.txt"_s);
        PrintJob job(Host());
        SetNextFileName(path);
        QVERIFY(job.ChooseTextFile(nullptr));
        SampleReport(job);
        QVERIFY(job.CloseTextFile());
        const QList<QByteArray> lines = ReadAll(path).split('\n');
        QCOMPARE(lines.at(0), QByteArray("Engine sample"));
        QCOMPARE(lines.at(1), QByteArray(""));
        // Stops of 1.5 and 3 inches: columns of 30 and 60 characters.
        QCOMPARE(lines.at(2), QByteArray("Code") + QByteArray(26, ' ') + "Name" +
                                  QByteArray(26, ' ') + "Born");
        QCOMPARE(lines.count(QByteArray(75, '=')), 2);
        QVERIFY(!ReadAll(path).contains('\r'));
        QVERIFY(lines.contains("          Paragraph 3: the quick brown fox jumps over the lazy dog "
                               "while the margins, the wrapping and the footer are checked on every "
                               "page."));
        QVERIFY(lines.contains("at two inches"));
    }

    void indentIsTwentyCharactersPerInch() {
        QCOMPARE(text_export::IndentChars(0.5), 10);
        QCOMPARE(text_export::IndentChars(1.0), 20);
        QCOMPARE(text_export::IndentChars(0.0), 0);
        QCOMPARE(text_export::IndentChars(-1.0), 0);
        QCOMPARE(text_export::IndentChars(1e12), 1000);
    }

    void existingFileNeedsYes() {
        const QString first = Path(u"exists.txt"_s), second = Path(u"other.txt"_s);
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();

        // No asks for another name; the second name is new.
        PrintJob job(Host());
        prompts_.answers = {PromptAnswer::No};
        SetNextFileName(first);
        SetNextFileName(second);
        QVERIFY(job.ChooseTextFile(nullptr));
        QCOMPARE(prompts_.asked.size(), 1u);
        QCOMPARE(prompts_.asked[0].text,
                 std::string("This file already exists. Do you want to overwrite it?"));
        QCOMPARE(prompts_.asked[0].caption, std::string("Print to text file"));
        job.ReportParagraph("new");
        QVERIFY(job.CloseTextFile());
        QCOMPARE(ReadAll(first), QByteArray("old"));
        QCOMPARE(ReadAll(second), QByteArray("new\n"));

        // Cancel stops; the file stays as it was.
        prompts_.answers = {PromptAnswer::Cancel};
        SetNextFileName(first);
        QVERIFY(!job.ChooseTextFile(nullptr));
        QCOMPARE(ReadAll(first), QByteArray("old"));

        // Yes overwrites.
        prompts_.answers = {PromptAnswer::Yes};
        SetNextFileName(first);
        QVERIFY(job.ChooseTextFile(nullptr));
        job.ReportParagraph("replaced");
        QVERIFY(job.CloseTextFile());
        QCOMPARE(ReadAll(first), QByteArray("replaced\n"));
        QVERIFY(!HasNextFileName());
    }

    void cancelledDialogOpensNothing() {
        PrintJob job(Host());
        SetNextFileName(QString());
        QVERIFY(!job.ChooseTextFile(nullptr));
        QVERIFY(!job.IsTextExport());
        QVERIFY(prompts_.told.empty());
    }

    void cancelMidJobLeavesNoFile() {
        QTemporaryDir folder;
        const QString fresh = folder.filePath(u"fresh.txt"_s);
        const QString kept = folder.filePath(u"kept.txt"_s);
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier export");
        file.close();

        PrintJob job(Host());
        SetNextFileName(fresh);
        QVERIFY(job.ChooseTextFile(nullptr));
        for (int i = 0; i < 5000; ++i) job.ReportParagraph("a line of a long report");
        progress_.cancel = true;
        QVERIFY(!job.CloseTextFile());
        QCOMPARE(FilesIn(folder.path()), QStringList{u"kept.txt"_s});

        progress_.cancel = false;
        prompts_.answers = {PromptAnswer::Yes};
        SetNextFileName(kept);
        QVERIFY(job.ChooseTextFile(nullptr));
        job.ReportParagraph("half");
        job.AbortJob();
        QVERIFY(!job.IsTextExport());
        QCOMPARE(FilesIn(folder.path()), QStringList{u"kept.txt"_s});
        QCOMPARE(ReadAll(kept), QByteArray("earlier export"));
    }

    void unwritableFolderSaysSo() {
        // A folder that has gone away: no temporary file can be made there.
        QTemporaryDir folder;
        PrintJob job(Host());
        const QString path = folder.filePath(u"gone/print.txt"_s);
        SetNextFileName(path);
        QVERIFY(!job.ChooseTextFile(nullptr));
        QCOMPARE(prompts_.told.size(), 1u);
        QCOMPARE(prompts_.told[0].text, "Unable to write the file " + path.toStdString() + ".");
        QCOMPARE(prompts_.told[0].caption, std::string("Print to text file"));
        QVERIFY(FilesIn(folder.path()).isEmpty());
    }
};

QTEST_MAIN(TestPrintText)
#include "test_print_text.moc"
