// The engine on a fixed-resolution PDF printer: page metrics, where words
// wrap and pages break, the footer, the PDF file itself, and the faults a
// job must survive (bad margins, a line taller than the page, a printer
// failing mid-job, an unwritable file, a cancelled job).
#include "preview_driver.h"
#include "print_fixture.h"
#include "sample_report.h"

#include "persist/tree_options.h"
#include "printing/file_name_dialog.h"
#include "printing/preview_window.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"

#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <deque>
#include <functional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Resolution given to the PDF printer, so expected sizes can be worked in pixels: 1 inch is 300,
// so 25.4 mm gives 300 and 12.7 mm gives 150.
constexpr int kDpi = 300;

}  // namespace

// Each private slot is one QTest case, run in declaration order; init() runs before each of them
// and resets the shared fixture state that a test may change.
class TestPrintEngine : public QObject {
    Q_OBJECT

private:
    // Shared by all tests for their PDF files, so later tests find earlier tests' files here;
    // pageMetricsOnThePrinter checks the listing because it is the first test that writes here.
    QTemporaryDir dir_;
    // Records what the job tells or asks the user in told and asked, and supplies scripted
    // answers; init() replaces it with a fresh one.
    ScriptedPrompts prompts_;
    // The cancel flag the job polls; init() clears it so a test that cancels does not stop the
    // next one.
    CancelProgress progress_;
    // Chosen once in initTestCase and then kept for every test.
    PrinterSelection printer_;
    // Margins and units that the job reads; init() restores the defaults after tests that set bad
    // margins.
    PageSetup setup_;
    // Stands in as the main window; a preview hides it, and tests check that it is shown again
    // when the job ends.
    QWidget mainWindow_;

    // Every job is built on the same fixture members, so setup_ or prompts_ must be set before the
    // job is constructed or started.
    PrintJobHost Host() { return {&mainWindow_, &prompts_, &progress_, &printer_, &setup_}; }

    // The captured pages of a preview run: each wait shows a finished page.
    std::vector<std::vector<DrawnText>> pages_;
    // Meant to run from a driver step while the preview waits on a page: it replays the shown page
    // into a CaptureDevice and appends that page's drawn text, with positions, to pages_.
    void CapturePage(PrintJob &job) {
        CaptureDevice device;
        pages_.push_back(device.Replay(*job.ShownPage()));
    }
    // Ends a one-page preview job, its page captured.
    void EndCapturingOnePage(PrintJob &job) {
        // The single step runs when EndJob shows the last page; it captures that page and presses
        // button 2, Close, which releases the wait.
        PreviewDriver driver(job);
        driver.steps.push_back([&](PreviewWindow &w) {
            CapturePage(job);
            Click(w, 2);
        });
        job.EndJob(true);
    }

private slots:
    // Runs once before all tests; the fixed resolution makes every pixel value below exact.
    void initTestCase() {
        printer_.Choose(QString(), nullptr);  // the PDF entry, whatever is installed
        printer_.SetPdfResolution(kDpi);
        mainWindow_.setObjectName(u"mainWindow"_s);
    }
    // mainWindow_ is shown before each test so that the visibility checks after a preview prove
    // the job restored it.
    void init() {
        prompts_ = ScriptedPrompts();
        progress_.cancel = false;
        setup_ = PageSetup();
        pages_.clear();
        ClearNextFileNames();
        mainWindow_.show();
    }

    void pageMetricsOnThePrinter() {
        // Margins are read in millimetres: 25.4 mm is 1 inch, so 300 px at kDpi; 12.7 mm is 150
        // px.
        setup_.unitInches = 0;
        setup_.unitMillimetres = 1;
        setup_.leftMargin = "25.4";
        setup_.topMargin = "12.7";
        setup_.rightMargin = "abc";  // not a number: 0, raised to the printing offset
        PrintJob job(Host());
        const QString path = dir_.filePath(u"metrics.pdf"_s);
        SetNextFileName(path);
        QVERIFY(job.StartPrintJob("- Index"));
        QVERIFY(job.Active());
        QCOMPARE(job.ResolutionX(), kDpi);
        QCOMPARE(job.ResolutionY(), kDpi);
        QCOMPARE(job.OffsetX(), 0);
        QCOMPARE(job.MarginLeft(), 300);
        QCOMPARE(job.MarginTop(), 150);
        // The unparsable right margin reads as 0; the offset is 0 here, so raising it to the
        // offset leaves 0.
        QCOMPARE(job.MarginRight(), 0);
        QCOMPARE(job.CurrentY(), job.MarginTop());
        // Line height is text height times 1.4, rounded; for example a text height of 50 gives 70.
        QCOMPARE(job.LineHeight(), int(std::lround(job.TextHeight() * 1.4)));
        // Loose bounds: A4 at 300 dpi is about 2480 x 3508 and Letter is 2550 x 3300, so both
        // pass.
        QVERIFY(job.PageWidth() > 2000 && job.PageHeight() > 3000);
        job.ReportParagraph("one line");
        job.EndJob(true);
        QVERIFY(!job.Active());
        // An empty told list means the job reported no error.
        QVERIFY(prompts_.told.empty());
        const QByteArray pdf = ReadAll(path);
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(PdfPageCount(pdf), 1);
        // Only the finished PDF is there, with no temporary file left beside it.
        QCOMPARE(FilesIn(dir_.path()), QStringList{u"metrics.pdf"_s});
    }

    void wordsWrapAtTheRightMargin() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Wrap"));
        const std::string word = "wrapping ";
        std::string text;
        for (int i = 0; i < 30; ++i) text += word;
        // The 60-character word is cut to 50 characters (checked below); each word is drawn as its
        // own item with its trailing blank.
        text += std::string(60, 'x');  // longer than 50: loses its tail
        job.ReportParagraph(text);
        // Read before EndJob, while the job is still open.
        const int lastY = job.CurrentY();
        EndCapturingOnePage(job);
        QCOMPARE(pages_.size(), 1u);

        const int width = job.TextWidth(word);
        const int right = job.PageWidth() - job.MarginRight();
        // Words per line; for example 2200 px between the margins and a word 400 px wide give 5,
        // so word 7 sits on row 1 at column 2, that is MarginLeft + 2 * width.
        const int perLine = (right - job.MarginLeft()) / width;
        QVERIFY(perLine > 2 && perLine < 30);
        const std::vector<DrawnText> &drawn = pages_[0];
        // Thirty words plus the one cut word.
        QCOMPARE(drawn.size(), 31u);
        const double firstBaseline = drawn[0].at.y();
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(drawn[std::size_t(i)].text, u"wrapping "_s);
            QCOMPARE(int(drawn[std::size_t(i)].at.x()), job.MarginLeft() + (i % perLine) * width);
            QCOMPARE(int(drawn[std::size_t(i)].at.y() - firstBaseline), (i / perLine) * job.LineHeight());
        }
        QCOMPARE(drawn[30].text, QString(50, u'x'));
        // The first baseline lies inside the first text line below the top margin.
        QVERIFY(firstBaseline > job.MarginTop() && firstBaseline < job.MarginTop() + job.TextHeight());
        QVERIFY(lastY > job.MarginTop());
        // The preview window is gone once EndJob has finished.
        QVERIFY(!job.Window());
    }

    // Words are kept to 50 characters, not bytes; a paragraph with Hebrew
    // letters is drawn a line at a time, so that its words read from right
    // to left in their order, while other paragraphs are drawn word by word.
    void unicodeParagraphs() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Unicode"));
        // Each word is cut to 50 characters; Σ takes two bytes in UTF-8, so a limit counted in
        // bytes would leave only 25 of them.
        job.ReportParagraph(std::string(60, 'x') + " " + (QString(60, u'Σ') + u" 毛泽东"_s).toStdString());
        job.ReportParagraph("Σπύρος Παπαδόπουλος");
        job.ReportParagraph("דוד בן־גוריון [F1]");
        std::string long_;
        // Forty copies of two words give 80 words, enough to wrap across several lines.
        for (int i = 0; i < 40; ++i) long_ += "שלום עולם ";
        job.ReportParagraph(long_);
        EndCapturingOnePage(job);
        const std::vector<DrawnText> &drawn = pages_.at(0);
        QVERIFY(drawn.size() > 8);
        QCOMPARE(drawn[0].text, QString(50, u'x') + u' ');
        QCOMPARE(drawn[1].text, QString(50, u'Σ') + u' ');
        QCOMPARE(drawn[2].text, u"毛泽东"_s);
        QCOMPARE(drawn[3].text, u"Σπύρος "_s);
        QCOMPARE(drawn[4].text, u"Παπαδόπουλος"_s);
        // Read from the right: David first, at the right of Ben-Gurion,
        // which starts at the margin; the code after the name stands at its
        // right, as on a page laid out from the left.
        std::vector<DrawnText> hebrew;
        const DrawnText *code = nullptr;
        // From index 5 on, the items belong to the Hebrew paragraphs; only items that start with a
        // Hebrew letter are collected, and the [F1] item is kept apart.
        for (std::size_t i = 5; i < drawn.size(); ++i) {
            if (drawn[i].text.contains(u"F1"_s)) code = &drawn[i];
            if (!drawn[i].text.isEmpty() && drawn[i].text.front().script() == QChar::Script_Hebrew)
                hebrew.push_back(drawn[i]);
        }
        // The first two Hebrew items come from the short name: David is drawn first, then
        // Ben-Gurion.
        QCOMPARE(hebrew.at(0).text, u"דוד"_s);
        QCOMPARE(hebrew.at(1).text, u"בן־גוריון"_s);
        QCOMPARE(int(hebrew[1].at.x()), job.MarginLeft());
        QVERIFY(hebrew[0].at.x() > hebrew[1].at.x());
        QVERIFY(code && code->at.x() > hebrew[0].at.x());
        // The long paragraph: every word once in its order, each further to
        // the left than the one before on its line; several lines.
        QString words;
        int lines = 1;
        // Index 2 onward is the long paragraph; its first word only starts the text, because it
        // has no earlier word to compare with.
        for (std::size_t i = 2; i < hebrew.size(); ++i) {
            words += hebrew[i].text + u' ';
            if (i == 2) continue;
            // A y difference under half a line counts as the same line; there each word must lie
            // left of the one before, and otherwise it must lie exactly one line lower.
            if (std::abs(hebrew[i].at.y() - hebrew[i - 1].at.y()) < job.LineHeight() / 2.0) {
                QVERIFY(hebrew[i].at.x() < hebrew[i - 1].at.x());
            } else {
                QCOMPARE(int(std::lround(hebrew[i].at.y() - hebrew[i - 1].at.y())), job.LineHeight());
                ++lines;
            }
        }
        // Each word plus a blank rebuilds long_ exactly, because long_ also ends in a blank.
        QCOMPARE(words.toStdString(), long_);
        QVERIFY(lines > 2);
    }

    void paragraphEdgeCases() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Edges"));
        const int top = job.MarginTop(), line = job.LineHeight();
        // An empty paragraph still moves down one line.
        job.ReportParagraph("");
        QCOMPARE(job.CurrentY(), top + line);
        // A final line feed adds no second line.
        job.ReportParagraph("ends in a line feed\n");
        QCOMPARE(job.CurrentY(), top + 2 * line);
        // The carriage return and the tab are dropped, so "ab" is drawn.
        job.ReportParagraph("a\r\tb");  // controls print as if absent
        QCOMPARE(job.CurrentY(), top + 3 * line);
        // Text at a given x does not move CurrentY.
        job.ReportTextAt("beside", 1000);
        QCOMPARE(job.CurrentY(), top + 3 * line);
        job.ReportBlankLines(2);
        QCOMPARE(job.CurrentY(), top + 5 * line);
        // Stops are given in inches: 1.0 and 2.5 become 300 and 750 px at kDpi.
        const double tabs[] = {1.0, 2.5};
        job.SetTabs(tabs);
        QCOMPARE(job.Tabs(), (std::vector<int>{300, 750}));
        job.ReportTabbedLine("c1\tc2\tc3\tc4");
        EndCapturingOnePage(job);
        QStringList texts;
        for (const DrawnText &d : pages_.at(0)) texts << d.text;
        // The empty paragraph draws nothing, so the list starts with the words of the second
        // paragraph.
        QCOMPARE(texts, (QStringList{u"ends "_s, u"in "_s, u"a "_s, u"line "_s, u"feed"_s, u"ab"_s,
                                     u"beside"_s, u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s}));
        const std::vector<DrawnText> &drawn = pages_.at(0);
        QCOMPARE(int(drawn[6].at.x()), 1000);
        // Text at a position does not move down; two blank lines do.
        QCOMPARE(int(drawn[6].at.y() - drawn[5].at.y()), line);
        QCOMPARE(int(drawn[7].at.y() - drawn[6].at.y()), 2 * line);
        // After two blank lines, the tabbed line's first field starts at the margin.
        QCOMPARE(int(drawn[7].at.x()), job.MarginLeft());
        QCOMPARE(int(drawn[8].at.x()), job.MarginLeft() + 300);
        QCOMPARE(int(drawn[9].at.x()), job.MarginLeft() + 750);
        // Only as many fields as stops: c4 follows c3 in the last field.
        QVERIFY(drawn[10].at.x() > drawn[9].at.x() && drawn[10].at.x() < job.MarginLeft() + 1200);
        // EndJob finished the single page.
        QCOMPARE(job.PagesFinished(), 1);
    }

    void tabbedFieldsBeyondTheStops() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Tabs"));
        const double tabs[] = {1.0};
        job.SetTabs(tabs);
        job.ReportTabbedLine("a\tb\tc");
        EndCapturingOnePage(job);
        const std::vector<DrawnText> &drawn = pages_.at(0);
        // Drawn as one field from the stop on; the tab itself is not a stop.
        QCOMPARE(drawn.size(), 3u);
        QCOMPARE(drawn[0].text, u"a"_s);
        QCOMPARE(int(drawn[0].at.x()), job.MarginLeft());
        QCOMPARE(drawn[1].text, u"b"_s);
        QCOMPARE(int(drawn[1].at.x()), job.MarginLeft() + 300);
        QCOMPARE(drawn[2].text, u"c"_s);
        QVERIFY(drawn[2].at.x() > drawn[1].at.x() && drawn[2].at.x() < job.MarginLeft() + 600);
    }

    // The last field of a tabbed line wraps at the right margin under its
    // own stop, at blanks, with nothing lost; the first column stays free.
    // A word wider than the column is cut at the margin.
    void lastTabbedFieldWrapsUnderItsStop() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Tabs"));
        // A 1.5 inch stop is 450 px, so the last field's column begins at MarginLeft + 450.
        const double tabs[] = {1.5};
        job.SetTabs(tabs);
        std::string text = "1 May 1900\t";
        std::string words;
        for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
        // The 150 x's make one word wider than the column, so it must be cut into pieces at the
        // margin.
        words += "married at Heptonstall, Yorkshire " + std::string(150, 'x');
        const int top = job.CurrentY();
        job.ReportTabbedLine(text + words);
        // How many lines the tabbed line moved CurrentY down.
        const int linesDown = (job.CurrentY() - top) / job.LineHeight();
        EndCapturingOnePage(job);
        const std::vector<DrawnText> &drawn = pages_.at(0);
        // The date, plus at least three pieces of the wrapped field.
        QVERIFY2(drawn.size() >= 4, qPrintable(QString::number(drawn.size())));
        QCOMPARE(drawn[0].text, u"1 May 1900"_s);
        QCOMPARE(int(drawn[0].at.x()), job.MarginLeft());
        const int column = job.MarginLeft() + job.Tabs()[0];
        const int right = job.PageWidth() - job.MarginRight();
        QString joined;
        for (std::size_t i = 1; i < drawn.size(); ++i) {
            QCOMPARE(int(drawn[i].at.x()), column);
            QVERIFY2(column + job.TextWidth(drawn[i].text.toStdString()) <= right,
                     qPrintable(drawn[i].text));
            // The first piece shares the date's line; each later piece is exactly one line lower.
            QCOMPARE(int(drawn[i].at.y() - drawn[0].at.y()), int(i - 1) * job.LineHeight());
            // Pieces are rejoined with a blank, except after a piece ending in 'x', where the cut
            // word continues with no blank.
            if (i > 1 && !drawn[i - 1].text.endsWith(u'x')) joined += u' ';
            joined += drawn[i].text;
        }
        QCOMPARE(joined, QString::fromStdString(words).trimmed());
        QVERIFY(joined.contains(u"Heptonstall, Yorkshire"_s));
        // The line ends below its last piece.
        QCOMPARE(linesDown, int(drawn.size()) - 1);
    }

    // A word wider than the last column is cut between characters, also
    // between those that take two UTF-16 code units.
    void lastTabbedFieldCutsBetweenCharacters() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Tabs"));
        const double tabs[] = {1.5};
        job.SetTabs(tabs);
        QString word;
        // Letters from U+1D400 upward lie outside the Basic Multilingual Plane, so each is a
        // surrogate pair: 300 letters make 600 UTF-16 units.
        for (int i = 0; i < 300; ++i) word += QChar::fromUcs4(0x1D400 + i % 26);
        job.ReportTabbedLine("d\t" + word.toStdString());
        EndCapturingOnePage(job);
        const std::vector<DrawnText> &drawn = pages_.at(0);
        QVERIFY2(drawn.size() > 2, qPrintable(QString::number(drawn.size())));
        QString joined;
        for (std::size_t i = 1; i < drawn.size(); ++i) {
            // A cut between the two halves of a pair would leave a lone surrogate, and the piece
            // would fail this check.
            QVERIFY2(drawn[i].text.isValidUtf16(), qPrintable(QString::number(i)));
            joined += drawn[i].text;
        }
        // The pieces, in order, rebuild the word with nothing lost or doubled.
        QCOMPARE(joined, word);
    }

    // The document name is cut to 60 characters, never inside one.
    void documentNameCutByCharacters() {
        // The document title is read back with pdfinfo, so the test is skipped where that tool is
        // absent.
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty()) QSKIP("needs poppler-utils");
        QString title = u"- "_s;
        while (title.size() < 80) title += u"Παπαδόπουλος "_s;
        PrintJob job(Host());
        const QString path = dir_.filePath(u"named.pdf"_s);
        SetNextFileName(path);
        QVERIFY(job.StartPrintJob(title.toStdString()));
        job.ReportParagraph("x");
        job.EndJob(true);
        QProcess info;
        info.start(u"pdfinfo"_s, {path});
        QVERIFY(info.waitForFinished(30000));
        QString name;
        for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(u"Title:"_s)) name = line.mid(6).trimmed();
        // Expected: the "Tarvish " prefix plus the title, cut to 60 characters and trimmed, since
        // the cut may end on a blank.
        QCOMPARE(name, (u"Tarvish "_s + title).left(60).trimmed());
    }

    void pagesBreakAtTheBottomLimitWithFooter() {
        PrintJob job(Host());
        QVERIFY(job.StartPreview("- Pages"));
        QFont footerFont(u"Liberation Serif"_s);
        footerFont.setPixelSize(33);
        job.SetFooter(StyleFont{footerFont, Qt::black, true}, "Sample Rev: today");
        const int top = job.MarginTop(), line = job.LineHeight(), limit = job.BottomLimit();
        const int perPage = (limit - top) / line + 1;
        // 30 px is 0.1 inch at kDpi below the bottom margin.
        QCOMPARE(job.FooterY(), job.PageHeight() - job.MarginBottom() + 30);
        PreviewDriver driver(job);
        // The first three pages press Next (951); on the fourth, Next must be disabled and Close
        // ends the job.
        for (int p = 0; p < 3; ++p)
            driver.steps.push_back([&](PreviewWindow &w) {
                CapturePage(job);
                Click(w, 951);
            });
        driver.steps.push_back([&](PreviewWindow &w) {
            CapturePage(job);
            QVERIFY(!w.Button(951)->isEnabled());
            Click(w, 2);
        });
        // Three full pages plus 5 lines on a fourth page.
        const int lines = 3 * perPage + 5;
        for (int i = 0; i < lines && !job.CancelRequested(); ++i)
            job.ReportParagraph("line" + std::to_string(i));
        job.EndJob(true);
        QCOMPARE(pages_.size(), 4u);
        QCOMPARE(driver.waits, 4);
        int next = 0;
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            const std::vector<DrawnText> &drawn = pages_[p];
            const int expectedLines = p < 3 ? perPage : 5;
            // Each page holds its lines, with the footer as the last item.
            QCOMPARE(int(drawn.size()), expectedLines + 1);
            for (int k = 0; k < expectedLines; ++k) {
                QCOMPARE(drawn[std::size_t(k)].text, u"line%1"_s.arg(next++));
                // Line offsets are measured from the first line of each page, so every page
                // restarts at its top.
                QCOMPARE(int(drawn[std::size_t(k)].at.y() - drawn[0].at.y()), k * line);
            }
            // The footer: right-aligned at the right margin, 0.1 inch below the bottom one.
            const DrawnText &footer = drawn.back();
            QCOMPARE(footer.text, u"Sample Rev: today"_s);
            QCOMPARE(int(footer.at.x()), job.FooterX());
            QVERIFY(footer.at.y() > job.FooterY() && footer.at.y() < job.FooterY() + 40);
        }
        QVERIFY(!job.Window());
        QVERIFY(mainWindow_.isVisible());
    }

    void pdfSampleReport() {
        PrintJob job(Host());
        // An environment variable can direct the sample to a kept path for looking at.
        const QString path = qEnvironmentVariableIsSet("TARVISH_SAMPLE_PDF")
                                 ? qEnvironmentVariable("TARVISH_SAMPLE_PDF")
                                 : dir_.filePath(u"sample.pdf"_s);
        // Removing the file first means no question about replacing it is asked, and prompts_ has
        // no answer for one.
        QFile::remove(path);
        SetNextFileName(path);
        QVERIFY(job.StartPrintJob("- Sample"));
        SampleReport(job);
        // PagesFinished counts only completed pages; the page still open is finished by EndJob,
        // hence the + 1.
        const int pages = job.PagesFinished() + 1;
        job.EndJob(true);
        QVERIFY(prompts_.told.empty());
        QCOMPARE(PdfPageCount(ReadAll(path)), pages);
        QVERIFY(pages >= 3);
    }

    void trailingPageBreakLeavesNoEmptyPage() {
        PrintJob job(Host());
        const QString path = dir_.filePath(u"break.pdf"_s);
        SetNextFileName(path);
        QVERIFY(job.StartPrintJob("- Break"));
        job.ReportParagraph("first page");
        job.ReportPageBreak();
        job.ReportParagraph("second page");
        job.ReportPageBreak();
        // The second break leaves an empty page open; the job must not output it, so the file
        // holds 2 pages.
        job.EndJob(false);
        QCOMPARE(PdfPageCount(ReadAll(path)), 2);
    }

    void lineTallerThanThePage() {
        PrintJob job(Host());
        const QString path = dir_.filePath(u"tall.pdf"_s);
        SetNextFileName(path);
        QVERIFY(job.StartPrintJob("- Tall"));
        QFont huge(u"Liberation Sans"_s);
        // A font twice the page height makes one line taller than the printable area, so
        // BottomLimit drops above MarginTop.
        huge.setPixelSize(job.PageHeight() * 2);
        job.ReportSelectFont(StyleFont{huge, Qt::black, true});
        job.ReportRefreshMetrics();
        QVERIFY(job.BottomLimit() < job.MarginTop());
        job.ReportParagraph("a b c");
        job.ReportBlankLines(1000);
        // Each word takes a page of its own, and the thousand blank lines add none; 4 pages are
        // already finished before EndJob, and EndJob adds no empty one.
        job.ReportParagraph("d");
        // One page per word and no empty pages: a, b, c, d.
        QCOMPARE(job.PagesFinished(), 4);
        job.EndJob(true);
        QCOMPARE(PdfPageCount(ReadAll(path)), 4);
    }

    void invalidMarginsAreRefused_data() {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QByteArray>("bottom");
        QTest::addColumn<bool>("preview");
        // Values are in the page setup's default unit: wide and tall leave no room between
        // opposite margins, huge is too large to use, and the last row checks that a preview is
        // refused too.
        QTest::newRow("wide") << "5"_ba << "1"_ba << "5"_ba << "1"_ba << false;
        QTest::newRow("tall") << "1"_ba << "6"_ba << "1"_ba << "6"_ba << false;
        QTest::newRow("huge") << "1e300"_ba << "1"_ba << "1"_ba << "1"_ba << false;
        QTest::newRow("preview") << "1"_ba << "20"_ba << "1"_ba << "1"_ba << true;
    }
    void invalidMarginsAreRefused() {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, top);
        QFETCH(QByteArray, right);
        QFETCH(QByteArray, bottom);
        QFETCH(bool, preview);
        setup_.leftMargin.Set(left.toStdString());
        setup_.topMargin.Set(top.toStdString());
        setup_.rightMargin.Set(right.toStdString());
        setup_.bottomMargin.Set(bottom.toStdString());
        // A separate folder, so the test can check that nothing was written.
        QTemporaryDir folder;
        PrintJob job(Host());
        SetNextFileName(folder.filePath(u"margins.pdf"_s));
        // Whichever start is tried, it returns false and the job stays inactive.
        QVERIFY(!(preview ? job.StartPreview("- M") : job.StartPrintJob("- M")));
        QVERIFY(!job.Active());
        QCOMPARE(prompts_.told.size(), 1u);
        QCOMPARE(prompts_.told[0].text,
                 std::string("Margins are invalid for selected page size or printer."));
        QCOMPARE(prompts_.told[0].caption, std::string("Start print"));
        // The check happens before any file is created.
        QVERIFY(FilesIn(folder.path()).isEmpty());
        QVERIFY(mainWindow_.isVisible());
        QVERIFY(!job.Window());
    }

    void printerFailingMidJob() {
        QTemporaryDir folder;
        PrintJob job(Host());
        // The injected failure comes when page 2 is reached.
        job.SetPrinterFailureAtPage(2);
        SetNextFileName(folder.filePath(u"failed.pdf"_s));
        QVERIFY(job.StartPrintJob("- Failing"));
        for (int page = 0; page < 3; ++page) {
            job.ReportParagraph("page text");
            job.ReportPageBreak();
        }
        // A negative result records the failure.
        QVERIFY(job.LastResult() < 0);
        QCOMPARE(job.PagesFinished(), 1);  // no page started after the failure
        // Drawing after the failure must do nothing harmful.
        job.ReportParagraph("drawn harmlessly into the dead job");
        job.EndJob(true);
        QVERIFY(!job.Active());
        QCOMPARE(prompts_.told.size(), 1u);
        QCOMPARE(prompts_.told[0].text,
                 std::string("Printing failed. The document was not printed completely."));
        // The partial PDF is not left behind.
        QVERIFY(FilesIn(folder.path()).isEmpty());
    }

    void unwritablePdfSaysSo() {
        // A folder that has gone away: no temporary file can be made there.
        QTemporaryDir folder;
        PrintJob job(Host());
        // The "gone" folder does not exist, so the start fails on the file.
        const QString path = folder.filePath(u"gone/print.pdf"_s);
        SetNextFileName(path);
        QVERIFY(!job.StartPrintJob("- Nowhere"));
        QVERIFY(!job.Active());
        QCOMPARE(prompts_.told.size(), 1u);
        QCOMPARE(prompts_.told[0].text, "Unable to write the file " + path.toStdString() + ".");
        QCOMPARE(prompts_.told[0].caption, std::string("Print to PDF file"));
        QVERIFY(FilesIn(folder.path()).isEmpty());
    }

    // A new PDF is readable as any new file under the umask; a replaced one
    // keeps the permissions it had.
    void pdfTakesTheUsualPermissions() {
        QTemporaryDir folder;
        // With umask 022 a new file gets 0644; the old mask is restored after the loop.
        const mode_t mask = ::umask(022);
        const QString fresh = folder.filePath(u"fresh.pdf"_s);
        const QString kept = folder.filePath(u"kept.pdf"_s);
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        // The existing file is set to 0640, to check that replacing it keeps those bits.
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        for (const QString &path : {fresh, kept}) {
            PrintJob job(Host());
            // Yes answers the replace question for kept.pdf; fresh.pdf needs no question.
            prompts_.answers = {PromptAnswer::Yes};  // replace the existing one
            SetNextFileName(path);
            QVERIFY(job.StartPrintJob("- Modes"));
            job.ReportParagraph("text");
            job.EndJob(true);
        }
        ::umask(mask);
        QCOMPARE(PdfPageCount(ReadAll(kept)), 1);
        // 0x7777 keeps Qt's four permission nibbles (owner, user, group, other); 0666 with mask
        // 022 gives owner and user read and write, plus group and other read.
        QCOMPARE(QFileInfo(fresh).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ReadUser | QFile::WriteUser |
                                                              QFile::ReadGroup | QFile::ReadOther);
        // The replaced file keeps 0640, not the umask's 0644.
        QCOMPARE(QFileInfo(kept).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                     QFile::ReadGroup);
    }

    void abortedPdfLeavesTheOldFile() {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"kept.pdf"_s);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        PrintJob job(Host());
        prompts_.answers = {PromptAnswer::Yes};
        SetNextFileName(path);
        QVERIFY(job.StartPrintJob("- Aborted"));
        // The one question asked is whether to replace the existing file.
        QCOMPARE(prompts_.asked.size(), 1u);
        QCOMPARE(prompts_.asked[0].caption, std::string("Print to PDF file"));
        for (int i = 0; i < 200; ++i) job.ReportParagraph("text that will not be printed");
        job.AbortJob();
        QVERIFY(!job.Active());
        // After the abort, only the old file is there, with its old contents; no partial output is
        // left.
        QCOMPARE(FilesIn(folder.path()), QStringList{u"kept.pdf"_s});
        QCOMPARE(ReadAll(path), QByteArray("old"));
    }

    void oneJobAtATime() {
        PrintJob job(Host());
        SetNextFileName(dir_.filePath(u"first.pdf"_s));
        QVERIFY(job.StartPrintJob("- First"));
        // A second start is refused while a job is active, and the first job is left as it was.
        QVERIFY(!job.StartPreview("- Second"));
        QVERIFY(job.Active() && !job.Preview());
        // Aborting ends the open job before it is destroyed.
        job.AbortJob();
    }
};

// Creates the application and runs every slot of TestPrintEngine.
QTEST_MAIN(TestPrintEngine)
#include "test_print_engine.moc"
