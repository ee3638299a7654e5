// The timeline window in the main window: hidden at start-up, command 241
// and the button bar show and hide it, the list follows the canvas
// selection and edits, busy mode disables it, and its place is kept at exit.
#include "analysis/timeline_items.h"
#include "app/button_bar.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app_fixture.h"
#include "model/record_text.h"
#include "model/records.h"
#include "persist/tree_options.h"
#include "printing/text_styles.h"
#include "reports/timeline/timeline_collect.h"
#include "treeview/timeline_window.h"
#include "treeview/tree_view.h"

#include <QAction>
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace fixture;

namespace {

// The viewport point on a family's box, scrolled into view.
QPoint BoxPoint(TreeView &canvas, const Family &family) {
    // Scrolls the family's box into view first, because ToViewport converts to the viewport's
    // coordinates. The point is 6 units in from the box's left edge, at its vertical middle: a box
    // with left 100, top 40 and bottom 80 gives (106, 60) before conversion.
    canvas.ScrollToFamily(family.code.number);
    const BoxRect &box = *family.boxRect;
    return canvas.ToViewport(QPoint(box.left + 6, (box.top + box.bottom) / 2));
}

// Returns the window's drawn text for each index from 0 to items.Size() - 1, one line per item.
std::vector<std::string> WindowLines(const TimelineWindow &window, const TimelineItemList &items) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < items.Size(); ++i) lines.push_back(window.LineText(i));
    return lines;
}

// Returns the item texts straight from the list, so two lists can be compared without the window's
// formatting.
std::vector<std::string> Texts(const TimelineItemList &items) {
    std::vector<std::string> texts;
    for (const TimelineItem &item : items.Items()) texts.push_back(item.text);
    return texts;
}

bool AnyContains(const std::vector<std::string> &lines, const std::string &part) {
    for (const std::string &line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

class TestMainWindowTimeline : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with message boxes quieted.
    void init() { QuietBoxes(); }
    // Drops any unused dialog answers, so they cannot reach the next test.
    void cleanup() { ClearDialogActions(); }

    void commandShowsAndHidesTheWindow() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVERIFY(s.started);
        TimelineWindow *timeline = s.window->Timeline();
        QVERIFY(timeline);
        // The window already exists at start-up, even though it is hidden.
        QVERIFY(!timeline->isVisible());
        QCOMPARE(timeline->windowTitle(), QStringLiteral("Timeline"));
        QCOMPARE(timeline->size(), QSize(400, 150));
        QAction *command = s.window->Commands().Action(CmTimeline);
        // The hint follows visibility: "Show timeline" while hidden and "Hide timeline" while
        // shown. The button's tooltip follows the same rule.
        QCOMPARE(s.window->HintFor(CmTimeline), QStringLiteral("Show timeline"));
        command->trigger();
        QVERIFY(timeline->isVisible());
        QVERIFY(command->isChecked());
        QVERIFY(s.window->TimelineVisible());
        QCOMPARE(s.window->HintFor(CmTimeline), QStringLiteral("Hide timeline"));
        // The button bar's button works the same command.
        QAbstractButton *button = s.window->Buttons()->ButtonFor(CmTimeline);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Hide timeline"));
        QTest::mouseClick(button, Qt::LeftButton);
        // QTRY_VERIFY keeps processing events until the condition holds or it times out, so a hide
        // that happens later still passes.
        QTRY_VERIFY(!timeline->isVisible());
        QVERIFY(!command->isChecked());
        QCOMPARE(button->toolTip(), QStringLiteral("Show timeline"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(timeline->isVisible());
        // Closing the window is its "&Hide": the command runs, the check mark goes.
        QVERIFY(!timeline->close());
        QTRY_VERIFY(!timeline->isVisible());
        QVERIFY(!command->isChecked());
        QVERIFY(!s.window->TimelineVisible());
    }

    void listFollowsTheCanvasSelection() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        QVERIFY(s.started);
        s.window->Commands().Action(CmTimeline)->trigger();
        TimelineWindow &timeline = *s.window->Timeline();
        // items is a reference to the main window's live list, so it is checked again after each
        // change without being fetched again.
        const TimelineItemList &items = s.window->TimelineItems();
        QVERIFY(items.Empty());  // nothing selected yet
        TreeView *canvas = s.window->Canvas();

        // Two families with dated events.
        std::vector<Family *> dated;
        // Collects the first two families that have at least one dated event of their own and a
        // box on the canvas. The size check stops adding once two are found.
        s.app.tree.ForEach([&](const TreeRecord &record) {
            if (!record.IsFamily() || dated.size() == 2) return;
            auto &family = const_cast<Family &>(static_cast<const Family &>(record));
            TimelineItemList own;
            CollectFamilyItems(family, own, {}, true, s.app.model);
            if (!own.Empty() && family.boxRect) dated.push_back(&family);
        });
        QCOMPARE(dated.size(), std::size_t(2));
        const std::string first = CodeText(dated[0]->code, true).substr(0, CodeText(dated[0]->code, true).size() - 1);
        const std::string second = CodeText(dated[1]->code, true).substr(0, CodeText(dated[1]->code, true).size() - 1);

        // A plain click replaces the selection with just the first family.
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, BoxPoint(*canvas, *dated[0]));
        QCOMPARE(s.app.tree.selection, std::vector<Family *>{dated[0]});
        QVERIFY(!items.Empty());
        std::vector<std::string> lines = WindowLines(timeline, items);
        QVERIFY(AnyContains(lines, first));
        QVERIFY(!AnyContains(lines, second));
        // The window shows exactly the list of the selection with the nearby general events.
        TimelineItemList expected;
        // Builds the list the window should hold from the same inputs: the selection, the general
        // timeline and the model.
        BuildSelectionTimeline(s.app.tree.selection, &s.app.timeline, s.app.model, expected);
        QCOMPARE(Texts(items), Texts(expected));
        // The scroll range is the item count minus one page, never below 0. For example, 30 items
        // with a page of 8 gives 22, and 5 items gives 0.
        QCOMPARE(timeline.verticalScrollBar()->maximum(), std::max(0, int(items.Size()) - timeline.Page()));

        // Shift adds the second family.
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::ShiftModifier, BoxPoint(*canvas, *dated[1]));
        QCOMPARE(s.app.tree.selection.size(), std::size_t(2));
        lines = WindowLines(timeline, items);
        QVERIFY(AnyContains(lines, first));
        QVERIFY(AnyContains(lines, second));

        // The select-all command reaches the list too.
        s.window->Commands().Action(CmSelectAll)->trigger();
        TimelineItemList all;
        BuildSelectionTimeline(s.app.tree.selection, &s.app.timeline, s.app.model, all);
        QCOMPARE(Texts(items), Texts(all));
        // Select all has to give a longer list than the one for the first family alone.
        QVERIFY(all.Size() > expected.Size());

        // A new tree leaves nothing selected and an empty list.
        s.window->Commands().Action(CmNew)->trigger();
        QVERIFY(s.app.tree.selection.empty());
        QVERIFY(items.Empty());
    }

    void editingAFamilyRebuildsTheList() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        QVERIFY(s.started);
        Family *family = nullptr;
        // Takes the first family that has a box on the canvas.
        s.app.tree.ForEach([&](const TreeRecord &record) {
            if (!family && record.IsFamily() && static_cast<const Family &>(record).boxRect)
                family = &const_cast<Family &>(static_cast<const Family &>(record));
        });
        QVERIFY(family);
        TreeView *canvas = s.window->Canvas();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, BoxPoint(*canvas, *family));
        QCOMPARE(s.app.tree.selection.size(), std::size_t(1));
        const std::size_t before = s.window->TimelineItems().Size();
        // The family dialog on the selected family gives it a new divorce date.
        SetNextDialogAction([](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edit109"))->setText(QStringLiteral("2 Feb 1901"));
            dialog.findChild<QPushButton *>(QStringLiteral("button1"))->click();
        });
        s.window->Commands().Action(CmEditFamily)->trigger();
        QVERIFY(!HasPendingDialogAction());
        QVERIFY(family->divorce.date);
        bool found = false;
        // Looks for an item mentioning " divorced" on the same day number as the date just stored.
        for (const TimelineItem &item : s.window->TimelineItems().Items())
            found = found || (item.text.find(" divorced") != std::string::npos &&
                              item.date.DayNumber == family->divorce.date->DayNumber);
        QVERIFY(found);
        QVERIFY(s.window->TimelineItems().Size() > before);
    }

    // A shown timeline window must not keep the program running once the
    // main window has closed.
    void exitLeavesNoTimelineWindowOpen() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVERIFY(s.started);
        s.window->Commands().Action(CmTimeline)->trigger();
        QVERIFY(s.window->Timeline()->isVisible());
        // With WA_QuitOnClose off, a timeline window still shown cannot keep the application
        // running by itself.
        QVERIFY(!s.window->Timeline()->testAttribute(Qt::WA_QuitOnClose));
        // The main window accepts the close, and the timeline window is hidden along with it.
        QVERIFY(s.window->close());
        QVERIFY(!s.window->Timeline()->isVisible());
    }

    void fontsAreMadeAgainAfterTheFontsDialog() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVERIFY(s.started);
        const int before = s.window->Timeline()->LineHeight();
        // The dialog changes the styles in place, as a font chosen there does.
        SetNextDialogAction([&](QDialog &d) {
            QCOMPARE(d.objectName(), QStringLiteral("dialog2003"));
            // Changes the style in place and then rejects. The timeline still has to make its
            // fonts again, so its line height grows.
            s.app.options.tree.Style(kStyleTimelineNormal).pointSize = -24;
            d.reject();
        });
        s.window->Commands().Action(CmFonts)->trigger();
        QVERIFY(!HasPendingDialogAction());
        QVERIFY(s.window->Timeline()->LineHeight() > before);
    }

    void busyDisablesTheWindow() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVERIFY(s.started);
        // Busy mode disables the timeline window, and leaving busy mode enables it again.
        s.window->SetBusy(true);
        QVERIFY(!s.window->Timeline()->isEnabled());
        s.window->SetBusy(false);
        QVERIFY(s.window->Timeline()->isEnabled());
    }

    void placeComesFromTheOptionsAndIsKeptAtExit() {
        UserFolder folder;
        ProgramOptions options;
        SetDefaultOptions(options);
        options.version = kVersion302;
        // Writes a place and size into the options file before start-up. The window must come up
        // with exactly these values.
        options.timelineX = 50, options.timelineY = 70, options.timelineWidth = 300, options.timelineHeight = 200;
        folder.WriteOptionsFile(options);
        Started s;
        QVERIFY(s.started);
        TimelineWindow *timeline = s.window->Timeline();
        QCOMPARE(timeline->size(), QSize(300, 200));
        QCOMPARE(timeline->pos(), QPoint(50, 70));
        s.window->Commands().Action(CmTimeline)->trigger();
        timeline->resize(320, 180);
        timeline->move(60, 80);
        // The position is read back after the move, and the saved position is compared with this
        // read-back value. The saved size is compared with the exact 320 by 180 that was asked
        // for.
        const QPoint place = timeline->pos();
        QVERIFY(s.window->close());
        ProgramOptions reread;
        // Reads the options file written when the window closed, and requires the read to succeed.
        QCOMPARE(ReadOptions(folder.Path(QStringLiteral("TARVISH.OPT")).toStdString(), reread), int(kOptionsRead));
        QCOMPARE(int(reread.timelineWidth), 320);
        QCOMPARE(int(reread.timelineHeight), 180);
        QCOMPARE(int(reread.timelineX), place.x());
        QCOMPARE(int(reread.timelineY), place.y());
    }
};

QTEST_MAIN(TestMainWindowTimeline)
#include "test_main_window_timeline.moc"
