// Box layout, snapping, metrics, placement levels and the group shift.
#include "canvas_fixture.h"

#include "gedcom/gedcom_import.h"
#include "model/progress.h"
#include "model/user_prompts.h"
#include "treeview/canvas_layout.h"

#include <QtTest>

namespace {

// The import needs prompts. This one drops every message and answers each question with the
// default it was offered, so the import never stops to ask.
struct QuietPrompts : UserPrompts {
    void Tell(std::string_view, std::string_view, PromptIcon) override {}
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer d) override {
        return d;
    }
};

// Builds rules from metrics for the numbers 10 and 13, as tested in metricsFollowTheLetterW.
// textWidth returns namesWidth for any text, so box widths depend on the test's chosen width and
// not on fonts.
BoxLayoutRules Rules(const ModelContext &context, bool snap = false, int namesWidth = 20) {
    BoxLayoutRules rules;
    rules.metrics = BoxMetricsFrom(10, 13);
    rules.snapToGrid = snap;
    rules.context = &context;
    rules.textWidth = [namesWidth](std::string_view) { return namesWidth; };
    return rules;
}

}  // namespace

class TestCanvasLayout : public QObject {
    Q_OBJECT

private slots:
    // In both sets the line height is the second number times 0.8, rounded, and the grid step is
    // four line heights plus 28. For 10 and 13 that gives 4 x 10 + 28 = 68.
    void metricsFollowTheLetterW() {
        const BoxMetrics m = BoxMetricsFrom(10, 13);
        QCOMPARE(m.lineHeight, 10);  // round(10.4)
        QCOMPARE(m.boxHeight, 34);
        QCOMPARE(m.minBoxWidth, 70);
        QCOMPARE(m.gridStep, 68);
        const BoxMetrics n = BoxMetricsFrom(7, 16);
        QCOMPARE(n.lineHeight, 13);  // round(12.8)
        QCOMPARE(n.gridStep, 4 * 13 + 28);
    }

    // With snapping on, y goes to the nearest multiple of the step, 60 here, and halves move away
    // from zero. 89 is 1.48 steps and gives 60; 90 is 1.5 steps and gives 120; -30 is -0.5 steps
    // and gives -60. With snapping off, y is returned unchanged.
    void snapY_data() {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expected");
        QTest::newRow("off") << false << 89 << 89;
        QTest::newRow("89 down") << true << 89 << 60;
        QTest::newRow("90 half up") << true << 90 << 120;
        QTest::newRow("zero") << true << 0 << 0;
        QTest::newRow("on grid") << true << 120 << 120;
        QTest::newRow("negative half away") << true << -30 << -60;
    }
    void snapY() {
        QFETCH(bool, snap);
        QFETCH(int, y);
        QFETCH(int, expected);
        QCOMPARE(SnapY(y, snap, 60), expected);
    }

    // In these rows the width never falls below 70, and names add 10 to their measured width (150
    // gives 160). Ten children alone give 138, and names of width 200 outweigh that with 210.
    void widths_data() {
        QTest::addColumn<int>("children");
        QTest::addColumn<int>("namesWidth");
        QTest::addColumn<int>("expected");
        QTest::newRow("short names, no children: minimum") << 0 << 20 << 70;
        QTest::newRow("ten children") << 10 << 20 << 138;
        QTest::newRow("long names") << 2 << 150 << 160;
        QTest::newRow("names beat children") << 10 << 200 << 210;
    }
    void widths() {
        QFETCH(int, children);
        QFETCH(int, namesWidth);
        QFETCH(int, expected);
        CanvasFixture fx;
        Family *f = fx.AddFamily(fx.AddPerson(1, "Smith"), nullptr, children);
        LayoutFamilyBox(*f, 100, 200, false, Rules(fx.context, false, namesWidth));
        QCOMPARE(f->boxRect->right - f->boxRect->left, expected);
        QCOMPARE(f->boxRect->left, 100);
        QCOMPARE(f->boxRect->top, 200);
        // The bottom is the top plus the box height of 34: 200 + 34 = 234.
        QCOMPARE(f->boxRect->bottom, 234);
    }

    // With true as the fourth argument, the box keeps its existing width of 100 and only moves to
    // (500, 300). Three children split 100 into steps of 25, so their marks sit at 525, 550 and
    // 575, on y = 300 + 34 - 1 = 333. The father's point is at a quarter (525, 310) and the
    // mother's at three quarters (575, 310).
    void childMarksAndParentPoints() {
        CanvasFixture fx;
        Family *f = fx.AddFamily(fx.AddPerson(1, "Smith"), fx.AddPerson(2, "Jones"), 3);
        f->boxRect = BoxRect{0, 0, 100, 34};
        LayoutFamilyBox(*f, 500, 300, true, Rules(fx.context));
        QCOMPARE(f->boxRect->right - f->boxRect->left, 100);  // kept
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(int(f->children[std::size_t(k)]->childPoint->x), 500 + 25 * (k + 1));
            QCOMPARE(int(f->children[std::size_t(k)]->childPoint->y), 300 + 34 - 1);
        }
        QCOMPARE(f->fatherPoint, (CanvasPoint{525, 310}));
        QCOMPARE(f->motherPoint, (CanvasPoint{575, 310}));
    }

    // With no parents, only the child marks are placed and neither parent point is set.
    void oddWidthsRoundTheStep() {
        CanvasFixture fx;
        Family *f = fx.AddFamily(nullptr, nullptr, 2);
        f->boxRect = BoxRect{0, 0, 101, 34};
        LayoutFamilyBox(*f, 0, 0, true, Rules(fx.context));
        // trunc(101 / 3 + 0.5) = 34; mother's point uses integer quarters.
        QCOMPARE(int(f->children[0]->childPoint->x), 34);
        QCOMPARE(int(f->children[1]->childPoint->x), 68);
        QVERIFY(!f->fatherPoint && !f->motherPoint);
    }

    // The names text is the father's surname, " = ", then the mother's. A missing parent leaves
    // that side empty. The first family's code text is "F1", and each parent point exists only
    // when that parent does.
    void boxTexts_data() {
        QTest::addColumn<QString>("father");
        QTest::addColumn<QString>("mother");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << "Smith" << "Jones" << "Smith = Jones";
        QTest::newRow("no mother") << "Smith" << QString() << "Smith = ";
        QTest::newRow("no father") << QString() << "Jones" << " = Jones";
        QTest::newRow("none") << QString() << QString() << " = ";
    }
    void boxTexts() {
        QFETCH(QString, father);
        QFETCH(QString, mother);
        QFETCH(QString, expected);
        CanvasFixture fx;
        Person *dad = father.isNull() ? nullptr : fx.AddPerson(1, father.toLatin1().constData());
        Person *mum = mother.isNull() ? nullptr : fx.AddPerson(2, mother.toLatin1().constData());
        Family *f = fx.AddFamily(dad, mum);
        LayoutFamilyBox(*f, 0, 0, false, Rules(fx.context));
        QCOMPARE(QString::fromStdString(f->boxNamesText), expected);
        QCOMPARE(QString::fromStdString(f->boxCodeText), QStringLiteral("F1"));
        QCOMPARE(bool(f->fatherPoint), dad != nullptr);
        QCOMPARE(bool(f->motherPoint), mum != nullptr);
    }

    // Snapping moves only the top: the left edge stays at 89. With a grid step of 60, a top of 89
    // goes to 60 and a top of 90 goes to 120.
    void snappedTopsNeverSnapX() {
        CanvasFixture fx;
        Family *f = fx.AddFamily(nullptr, nullptr);
        BoxLayoutRules rules = Rules(fx.context, true);
        rules.metrics.gridStep = 60;
        LayoutFamilyBox(*f, 89, 89, false, rules);
        QCOMPARE(f->boxRect->left, 89);
        QCOMPARE(f->boxRect->top, 60);
        LayoutFamilyBox(*f, 90, 90, false, rules);
        QCOMPARE(f->boxRect->top, 120);
    }

    // The shift moves the whole group just far enough to enter the canvas. In "past the right end"
    // the second box spans 15660 to 15730, so dx -230 puts its right edge at 15500. In "past the
    // bottom" the second box's bottom is 15530 + 34 = 15564, so dy -64 brings it to 15500.
    void groupShift_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("inside") << 100 << 100 << 0 << 0;
        QTest::newRow("left by 40") << -40 << 100 << 40 << 0;
        QTest::newRow("above") << 100 << -7 << 0 << 7;
        QTest::newRow("past the right end") << 15460 << 100 << -230 << 0;
        QTest::newRow("past the bottom") << 100 << 15480 << 0 << -64;
    }
    void groupShift() {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, dx);
        QFETCH(int, dy);
        // Two boxes 200 apart moving as one group: the first at (left, top).
        const std::vector<ProposedBox> group = {{left, top, 100, 34}, {left + 200, top + 50, 70, 34}};
        GroupShift s = ShiftIntoCanvas(group);
        QCOMPARE(s.dx, dx);
        QCOMPARE(s.dy, dy);
    }

    // The group spans -10 to 15580, which cannot fit inside the canvas. The shift of 10 brings the
    // left edge to 0 and leaves the right end past the limit.
    void groupWiderThanCanvasKeepsLeftEdge() {
        const std::vector<ProposedBox> group = {{-10, 0, 100, 34}, {15480, 0, 100, 34}};
        GroupShift s = ShiftIntoCanvas(group);
        QCOMPARE(s.dx, 10);
    }

    void placementLevelsOfImportedTree() {
        CanvasFixture fx;
        // Grandparents F1 with son I3; I3 and I4 found F2 with child I5; I5
        // and I6 found F3. F4 is a separate couple.
        const std::string ged =
            "0 HEAD\n1 CHAR ANSI\n"
            "0 @I1@ INDI\n1 NAME John /Old/\n1 SEX M\n1 FAMS @F1@\n"
            "0 @I2@ INDI\n1 NAME Mary /Gray/\n1 SEX F\n1 FAMS @F1@\n"
            "0 @I3@ INDI\n1 NAME Tom /Old/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
            "0 @I4@ INDI\n1 NAME Ann /Field/\n1 SEX F\n1 FAMS @F2@\n"
            "0 @I5@ INDI\n1 NAME Bob /Old/\n1 SEX M\n1 FAMC @F2@\n1 FAMS @F3@\n"
            "0 @I6@ INDI\n1 NAME Sue /Lake/\n1 SEX F\n1 FAMS @F3@\n"
            "0 @I7@ INDI\n1 NAME Sam /Apart/\n1 SEX M\n1 FAMS @F4@\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
            "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 CHIL @I5@\n"
            "0 @F3@ FAM\n1 HUSB @I5@\n1 WIFE @I6@\n"
            "0 @F4@ FAM\n1 HUSB @I7@\n"
            "0 TRLR\n";
        std::string_view bytes(ged);
        GedcomImportRequest request;
        // The import reads the text from bytes. The path names no real file, yet the import
        // completes.
        request.path = "/nonexistent/SMALL.GED";
        request.bytes = &bytes;
        request.options.displayHeaderAndSubmitter = false;
        std::string log;
        request.logText = &log;
        request.context = &fx.context;
        QuietPrompts prompts;
        NoProgress progress;
        QCOMPARE(ImportGedcom(request, fx.tree, prompts, progress, nullptr), int(kImportDone));

        TreeView &view = fx.View();
        // PlaceNewFamilies queues every unplaced family and enters Placing mode. The next press on
        // the canvas places the whole queue at that point and returns the view to Idle.
        view.PlaceNewFamilies();
        QCOMPARE(view.Mode(), CanvasMode::Placing);
        // Descending code order: F4, F3, F2, F1.
        QCOMPARE(view.PlacementQueue(), (std::vector<std::uint16_t>{4, 3, 2, 1}));
        fx.Press(QPoint(100, 50));
        QCOMPARE(view.Mode(), CanvasMode::Idle);

        Family *f[5] = {nullptr};
        for (std::uint16_t n = 1; n <= 4; ++n) {
            f[n] = fx.tree.FindFamily(n);
            QVERIFY(f[n]->boxRect);
            QVERIFY(!f[n]->isUnplaced);
        }
        // F4 is queued first and starts at level 0; F3 starts its own group
        // at level 0, its parents' family F2 at -1 and F1 at -2.
        QCOMPARE(int(f[4]->layoutLevel), 0);
        QCOMPARE(int(f[3]->layoutLevel), 0);
        QCOMPARE(int(f[2]->layoutLevel), -1);
        QCOMPARE(int(f[1]->layoutLevel), -2);
        // Rows 120 apart from the click, boxes 30 apart in queue order.
        QCOMPARE(int(f[1]->boxRect->top), 50);
        QCOMPARE(int(f[2]->boxRect->top), 170);
        QCOMPARE(int(f[4]->boxRect->top), 290);
        QCOMPARE(int(f[3]->boxRect->top), 290);
        QCOMPARE(int(f[4]->boxRect->left), 100);
        QCOMPARE(int(f[3]->boxRect->left), f[4]->boxRect->right + 30);
        QCOMPARE(int(f[1]->boxRect->left), 100);
        // The line of Tom runs from his mark in F1 to his point in F2.
        QVERIFY(f[2]->fatherPoint);
        // Tom's child mark in F1 sits one unit above F1's bottom edge.
        QCOMPARE(fx.tree.FindPerson(3)->childPoint->y, std::int16_t(f[1]->boxRect->bottom - 1));
    }

    void placementWrapsAtTheCanvasEnd() {
        CanvasFixture fx;
        std::vector<Family *> queue;
        for (int i = 0; i < 3; ++i) {
            Family *f = fx.AddFamily(nullptr, nullptr);
            f->layoutLevel = kLevelUnassigned;
            queue.push_back(f);
        }
        // Each box here is the minimum 70 wide. After the first box the next x would be 15420 + 70
        // + 30 = 15520, past the end of the canvas. The second box therefore wraps to x 10 on a
        // new row at 280, and the third follows at 10 + 70 + 30 = 110.
        PlaceQueuedFamilies(queue, 15420, 200, Rules(fx.context));
        QCOMPARE(int(queue[0]->boxRect->left), 15420);  // next x 15520 passes the end
        QCOMPARE(int(queue[1]->boxRect->left), 10);
        QCOMPARE(int(queue[1]->boxRect->top), 280);
        QCOMPARE(int(queue[2]->boxRect->left), 10 + 70 + 30);
    }

    void aLongLineOfGenerationsIsLevelledWithoutRecursion() {
        CanvasFixture fx;
        // 3000 generations, each family's son founding the next.
        Family *previous = nullptr;
        std::vector<Family *> queue;
        for (int g = 0; g < 3000; ++g) {
            Person *father = nullptr;
            if (previous) father = previous->children.front();
            Family *f = fx.AddFamily(father ? father : fx.AddPerson(1, "A"), nullptr, 1);
            f->layoutLevel = kLevelUnassigned;
            // Each new family goes to the front of the queue, so the last-created family is at the
            // front and the first-created one at the back.
            queue.insert(queue.begin(), f);
            previous = f;
        }
        int lo = 0, hi = 0;
        // The front family gets level 0 and each generation above it one less, so the chain of
        // 3000 families spans from -2999 to 0.
        QVERIFY(AssignPlacementLevels(queue, &lo, &hi));
        QCOMPARE(hi - lo, 2999);
        QCOMPARE(int(queue.front()->layoutLevel), 0);
        QCOMPARE(int(queue.back()->layoutLevel), -2999);
    }
};

QTEST_MAIN(TestCanvasLayout)
#include "test_canvas_layout.moc"
