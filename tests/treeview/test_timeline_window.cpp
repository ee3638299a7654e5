// The timeline window on its own: the line-height rule, the fonts of the
// lines, highlight by click and clear by right click, and scrolling.
#include "analysis/timeline_items.h"
#include "model/model_context.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"
#include "treeview/timeline_window.h"

#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Month and day names and report labels are loaded from the ini file named by TARVISH_SOURCE_INI,
// so the dates and labels are the English ones that tests compare against.
ModelContext EnglishContext() {
    ModelContext context;
    const std::string ini = TARVISH_SOURCE_INI;
    LoadMonthAndDayNames(context.dates, 0, 0, &ini);
    ReadReportLabels(context.labels, ini, nullptr);
    return context;
}

// Each text gets a day number 700000 plus its index, so the items stay in the order they were
// given. The window is sized 400 by 150, shown, and waited on. exposed is stored because a
// constructor cannot use QVERIFY, and each test checks it first.
struct WindowFixture {
    explicit WindowFixture(const std::vector<std::string> &texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            DateValue date;
            date.DayNumber = 700000 + std::int32_t(i);
            items.Append(&date, texts[i]);
        }
        // The context, options and items members are declared above window, so they exist before
        // this line runs. The window, declared last, is destroyed first, before the objects it was
        // handed.
        window = std::make_unique<TimelineWindow>(nullptr, u"Timeline"_s, items, options, context);
        window->resize(400, 150);
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
    }
    // The viewport point in the middle of line i as the window shows it now.
    QPoint LinePoint(int i) const {
        const int lh = window->LineHeight();
        return {20, (i - window->TopLine()) * lh + 3 + lh / 2};
    }
    // Pixels of the highlight colour's hue (reddish, not grey or black) in line i's band.
    int RedPixels(int i) const {
        // The band runs from (i - TopLine) * lh for one line height, clipped to the image. A pixel
        // counts when its red exceeds both green and blue by more than 40, which the highlight
        // colour (128, 0, 0) does.
        const QImage image = window->viewport()->grab().toImage();
        const int lh = window->LineHeight();
        int count = 0;
        for (int y = (i - window->TopLine()) * lh; y < (i - window->TopLine() + 1) * lh && y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > c.green() + 40 && c.red() > c.blue() + 40) ++count;
            }
        return count;
    }

    ModelContext context = EnglishContext();
    TreeOptions options;
    TimelineItemList items;
    std::unique_ptr<TimelineWindow> window;
    bool exposed = false;
};

}  // namespace

class TestTimelineWindow : public QObject {
    Q_OBJECT

private slots:
    // The inputs are the pixel heights of the normal, highlight and event fonts. Normal 20 alone
    // gives 22, an event font of 30 gives 33, and 19 * 1.1 = 20.9 comes out as 21. In the last
    // row, normal 10 rules and gives 11, although the other two fonts are 9.
    void lineHeightRule_data() {
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("highlight");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("lineHeight");
        // The highlight font passes the 1.2 test but sets 1.1 of its height.
        QTest::newRow("taller test, shorter line") << 20 << 19 << 10 << 21;
        QTest::newRow("normal rules") << 20 << 10 << 10 << 22;
        QTest::newRow("tall event font") << 10 << 10 << 30 << 33;
        QTest::newRow("both taller") << 10 << 20 << 30 << 33;
        QTest::newRow("just not taller") << 10 << 9 << 9 << 11;
    }
    void lineHeightRule() {
        QFETCH(int, normal);
        QFETCH(int, highlight);
        QFETCH(int, event);
        QFETCH(int, lineHeight);
        QCOMPARE(TimelineLineHeight(normal, highlight, event), lineHeight);
    }

    void windowTakesItsLineHeightFromTheThreeStyles() {
        WindowFixture f({"[P1] A born"});
        QVERIFY(f.exposed);
        QCOMPARE(f.window->windowTitle(), u"Timeline"_s);
        const int before = f.window->LineHeight();
        // A larger event font, made again as after the Fonts dialog.
        f.options.Style(kStyleTimelineEvent).pointSize = -20;
        f.window->LoadTimelineFonts();
        const auto height = [&](TimelineWindow::LineFont which) {
            // Heights are measured on the viewport, the same device the window paints on, so they
            // match what the window itself computes.
            return QFontMetrics(f.window->Font(which).font, f.window->viewport()).height();
        };
        const int normal = height(TimelineWindow::LineFont::Normal);
        const int event = height(TimelineWindow::LineFont::Event);
        QVERIFY(event > normal);
        QCOMPARE(f.window->LineHeight(),
                 TimelineLineHeight(normal, height(TimelineWindow::LineFont::Highlight), event));
        QVERIFY(f.window->LineHeight() > before);
        // The highlight text is dark red and the event text is mid grey. RedPixels depends on the
        // first being red and the second not.
        QCOMPARE(f.window->Font(TimelineWindow::LineFont::Highlight).colour, QColor(128, 0, 0));
        QCOMPARE(f.window->Font(TimelineWindow::LineFont::Event).colour, QColor(128, 128, 128));
    }

    void clickHighlightsTheCodeAndRightClickClearsIt() {
        WindowFixture f({"[P12] Anne born", "[F3] - [P12] Anne = [P13] Bob married", "General event",
                         "[P14] Carl born", "[F3] - [P12] Anne = [P13] Bob divorced"});
        QVERIFY(f.exposed);
        TimelineWindow &w = *f.window;
        // The first part of the line is the date, and the item text follows " : ". A line with a
        // bracketed code uses the normal font, while the bracketless general event uses the event
        // font.
        QCOMPARE(w.FontOf(w.LineText(0)), TimelineWindow::LineFont::Normal);
        QCOMPARE(w.FontOf(w.LineText(2)), TimelineWindow::LineFont::Event);
        QCOMPARE(f.RedPixels(0), 0);

        // A general event has no bracket: nothing starts.
        QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, f.LinePoint(2));
        QVERIFY(!w.HighlightOn());
        // The top three pixels and below the last line change nothing.
        QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, QPoint(20, 2));
        QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, f.LinePoint(7));
        QVERIFY(!w.HighlightOn());

        QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, f.LinePoint(0));
        QVERIFY(w.HighlightOn());
        QCOMPARE(w.HighlightText(), std::string("[P12]"));
        QCOMPARE(w.LineText(0).substr(w.LineText(0).find(" : ")), std::string(" : [P12] Anne born"));
        for (int i : {0, 1, 4}) QCOMPARE(w.FontOf(w.LineText(std::size_t(i))), TimelineWindow::LineFont::Highlight);
        QCOMPARE(w.FontOf(w.LineText(3)), TimelineWindow::LineFont::Normal);
        // QTRY_VERIFY polls, because the highlight is painted on a later repaint and not during
        // the click.
        QTRY_VERIFY(f.RedPixels(0) > 0);
        QVERIFY(f.RedPixels(1) > 0);
        QCOMPARE(f.RedPixels(3), 0);

        // The family line picks its own code, the first bracketed part.
        QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, f.LinePoint(1));
        QCOMPARE(w.HighlightText(), std::string("[F3]"));
        QCOMPARE(w.FontOf(w.LineText(0)), TimelineWindow::LineFont::Normal);

        // A right click clears the highlight wherever it lands. Here it lands on a line that was
        // never highlighted.
        QTest::mouseClick(w.viewport(), Qt::RightButton, {}, f.LinePoint(3));
        QVERIFY(!w.HighlightOn());
        QTRY_COMPARE(f.RedPixels(1), 0);
    }

    void longBracketedPartIsCutToTwentyCharacters() {
        // "[A very long bracket" is exactly 20 characters, so the first line's code, once cut, has
        // no closing bracket. The second line contains that cut text and is highlighted too.
        WindowFixture f({"[A very long bracketed part] here", "[A very long bracket"});
        QVERIFY(f.exposed);
        QTest::mouseClick(f.window->viewport(), Qt::LeftButton, {}, f.LinePoint(0));
        QCOMPARE(f.window->HighlightText(), std::string("[A very long bracket"));
        QCOMPARE(f.window->FontOf(f.window->LineText(1)), TimelineWindow::LineFont::Highlight);
    }

    void linesAndHighlightAreCutBetweenCharacters() {
        // The Greek, Cyrillic and Chinese text take several UTF-8 bytes per character. Cutting
        // must count characters: the lines stop at kLineMax characters and stay valid UTF-8.
        std::string longLine = "[Σπύρος Παπαδόπουλος] ";
        for (int i = 0; i < 30; ++i) longLine += "Пётр Чайковский 毛泽东 ";
        WindowFixture f({"[Σπύρος Παπαδόπουλος] born", longLine});
        QVERIFY(f.exposed);
        const std::string line = f.window->LineText(1);
        QVERIFY(IsValidUtf8(line));
        QCOMPARE(CharCount(line), TimelineWindow::kLineMax);
        QTest::mouseClick(f.window->viewport(), Qt::LeftButton, {}, f.LinePoint(0));
        // "[Σπύρος Παπαδόπουλος" is 20 characters but far more bytes, so the cut is made by
        // character count.
        QCOMPARE(f.window->HighlightText(), std::string("[Σπύρος Παπαδόπουλος"));
        QCOMPARE(f.window->FontOf(f.window->LineText(1)), TimelineWindow::LineFont::Highlight);
    }

    void scrollsByLinesOnlyWhenTheyDoNotFit() {
        std::vector<std::string> texts;
        for (int i = 0; i < 60; ++i) texts.push_back("[P" + std::to_string(i + 1) + "] person");
        WindowFixture f(texts);
        QVERIFY(f.exposed);
        TimelineWindow &w = *f.window;
        // The page is the number of whole lines below the 3-pixel top margin. The scroll bar moves
        // by lines, so its maximum is the item count minus one page.
        const int page = (w.viewport()->height() - 3) / w.LineHeight();
        QCOMPARE(w.Page(), page);
        QCOMPARE(w.verticalScrollBar()->maximum(), 60 - page);
        w.verticalScrollBar()->setValue(10);
        QCOMPARE(w.TopLine(), 10);
        // With TopLine 10, LinePoint already accounts for the offset, so the click lands on item
        // 12, whose text is "[P13]".
        QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, f.LinePoint(12));
        QCOMPARE(w.HighlightText(), std::string("[P13]"));

        // Fewer items than the page holds: nothing to scroll.
        WindowFixture few({"[P1] a", "[P2] b"});
        QVERIFY(few.exposed);
        QCOMPARE(few.window->verticalScrollBar()->maximum(), 0);
    }

    void closingOnlyAsksToHide() {
        WindowFixture f({"[P1] a"});
        QVERIFY(f.exposed);
        int asked = 0;
        f.window->SetHideHandler([&] { ++asked; });
        // close() returns false because the close is refused. The window stays visible, and only
        // the hide handler is called.
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());
        // QTRY_COMPARE polls, so the handler may also run after close() returns.
        QTRY_COMPARE(asked, 1);
    }
};

QTEST_MAIN(TestTimelineWindow)
#include "test_timeline_window.moc"
