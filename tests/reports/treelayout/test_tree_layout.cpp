// The tree layout without a printer: scaling to the page grid, page
// assignment of items crossing page edges, the box texts each option gives,
// the lines and markers, and the layouts that must be refused.
#include "reports/treelayout/tree_layout.h"
#include "reports/treelayout/tree_layout_arguments.h"

#include "persist/tree_options.h"
#include "tree_fixture.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace {

// A page with a printable width and height of exactly 1000 pixels
// (the layout leaves 2 pixels of the margin box unused).
LayoutPage Page1000() {
    LayoutPage page;
    // A width of 1202 with margins of 100 on each side leaves 1002 pixels between the margins; the
    // tests below expect boxes to lie within 100 to 1102.
    page.pageWidth = 1202;
    page.pageHeight = 1202;
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 100;
    // With equal resolutions across and down, the magnification cap is the same both ways unless a
    // test changes one of them.
    page.resolutionX = page.resolutionY = 100;
    page.lineHeight = 20;
    return page;
}

// Builds settings for a grid of pages; everything else keeps the TreeLayoutSettings defaults,
// which the option tests rely on (family code and father's surname shown).
TreeLayoutSettings Grid(int wide, int tall, bool keepAspect) {
    TreeLayoutSettings settings;
    settings.pagesWide = wide;
    settings.pagesTall = tall;
    settings.keepAspect = keepAspect;
    return settings;
}

using PageSet = std::set<std::pair<int, int>>;

}  // namespace

struct TreeLayoutTest : TreeTest {
    // Creates a family through NewFamily and gives it a canvas box; the casts mean every
    // coordinate passed in must fit a signed 16-bit value.
    Family *Placed(int left, int top, int right, int bottom, Person *father = nullptr,
                   Person *mother = nullptr) {
        Family *f = NewFamily(father, mother);
        f->boxRect = BoxRect{std::int16_t(left), std::int16_t(top), std::int16_t(right),
                             std::int16_t(bottom)};
        // Each placed box gets the code text "F" plus its number, so under default settings every
        // box has a code line to find.
        std::string code = "F";
        code += std::to_string(f->code.number);
        f->SetBoxCodeText(code);
        return f;
    }
    // Builds a new layout from the tree as it is at the moment of the call, so links or points
    // added after an earlier call show up only in later layouts.
    TreeLayout Layout(const TreeLayoutSettings &settings, const LayoutPage &page = Page1000()) {
        return TreeLayout(tree, settings, page, context);
    }
    // The pages on which the item of this kind and code appears.
    static PageSet PagesOf(const TreeLayout &layout, LayoutItem::Kind kind, int code) {
        // Visits every page of the grid, with columns and rows counted from 1, and records each
        // page on which a matching item appears; a layout that was refused has 0 columns and gives
        // an empty set.
        PageSet pages;
        for (int r = 1; r <= layout.Rows(); ++r)
            for (int c = 1; c <= layout.Columns(); ++c)
                for (const LayoutItem &item : layout.PageItems(c, r))
                    if (item.kind == kind && item.code == code) pages.insert({c, r});
        return pages;
    }
    static const LayoutItem *Find(const std::vector<LayoutItem> &items, LayoutItem::Kind kind,
                                  int code) {
        // Returns a pointer into the vector passed in, so callers keep the page items in a named
        // vector for as long as they use the result.
        for (const LayoutItem &item : items)
            if (item.kind == kind && item.code == code) return &item;
        return nullptr;
    }
    static std::vector<LayoutItem> Texts(const TreeLayout &layout, int family) {
        // Looks only at page (1, 1), so it suits only one-page layouts; texts keep the order in
        // which the layout emits them.
        std::vector<LayoutItem> texts;
        for (const LayoutItem &item : layout.PageItems(1, 1))
            if (item.kind == LayoutItem::Text && item.code == family) texts.push_back(item);
        return texts;
    }
};

// The item list holds texts as UTF-8; a malformed one is repaired rather
// than stopping the list.
TEST_F(TreeLayoutTest, ItemListKeepsUtf8AndRepairsMalformedTexts) {
    // Greek and CJK text must come through in the JSON as the same UTF-8 characters.
    Placed(0, 0, 200, 40)->SetBoxCodeText("Σπύρος 毛泽东");
    // 0xE9 on its own is not valid UTF-8; the dump is expected to replace it with U+FFFD and not
    // throw.
    Placed(300, 0, 500, 40)->SetBoxCodeText("F\xe9");
    std::string json;
    ASSERT_NO_THROW(json = TreeLayoutJson(Layout(Grid(1, 1, false))));
    EXPECT_NE(json.find("\"Σπύρος 毛泽东\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"F\uFFFD\""), std::string::npos) << json;
}

TEST_F(TreeLayoutTest, OnePageScalesEachDirectionOnItsOwnUnlessAspectIsKept) {
    Placed(100, 200, 300, 250);
    Family *far = Placed(900, 600, 1100, 700);
    // Extent 1000 x 500 onto 1000 x 1000 pixels.
    TreeLayout free = Layout(Grid(1, 1, false));
    ASSERT_EQ(free.Problem(), TreeLayoutProblem::None);
    // A pixel is margin + (canvas - extent start) / scale: the last box's top, 600, becomes 100 +
    // (600 - 200) / 0.5 = 900, and its right edge, 1100, becomes 100 + 1000 / 1.0 = 1100.
    EXPECT_DOUBLE_EQ(free.ScaleX(), 1.0);
    EXPECT_DOUBLE_EQ(free.ScaleY(), 0.5);
    EXPECT_EQ(free.Columns(), 1);
    EXPECT_EQ(free.Rows(), 1);
    std::vector<LayoutItem> items = free.PageItems(1, 1);
    const LayoutItem *first = Find(items, LayoutItem::Box, 1);
    ASSERT_NE(first, nullptr);
    // The top-left of the extent lands on the top-left of the margin box.
    EXPECT_EQ(std::vector<int>({first->left, first->top, first->right, first->bottom}),
              std::vector<int>({100, 100, 300, 200}));
    const LayoutItem *last = Find(items, LayoutItem::Box, far->code.number);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::vector<int>({last->left, last->top, last->right, last->bottom}),
              std::vector<int>({900, 900, 1100, 1100}));
    // The corner ellipse is 16 canvas units in each direction.
    EXPECT_EQ(first->cornerWidth, 16);
    // Down, the same 16 units divide by ScaleY 0.5 to give 32 pixels.
    EXPECT_EQ(first->cornerHeight, 32);

    // With the aspect kept, both directions take the larger scale, 1.0, so the 500 units down fill
    // only half the page: the last box lands at 100 + 400 = 500 to 600.
    TreeLayout kept = Layout(Grid(1, 1, true));
    EXPECT_DOUBLE_EQ(kept.ScaleX(), 1.0);
    EXPECT_DOUBLE_EQ(kept.ScaleY(), 1.0);
    items = kept.PageItems(1, 1);
    last = Find(items, LayoutItem::Box, far->code.number);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::vector<int>({last->left, last->top, last->right, last->bottom}),
              std::vector<int>({900, 500, 1100, 600}));
}

TEST_F(TreeLayoutTest, ThreeByTwoPagesCutLinesAtThePageEdges) {
    Person *son = NewPerson(1, "Smith", "John");
    Family *parents = Placed(0, 0, 200, 40);
    tree.LinkChild(parents, son, kAppendPosition);
    son->childPoint = CanvasPoint{1500, 500};
    Family *inner = Placed(700, 700, 900, 900, son);
    inner->fatherPoint = CanvasPoint{2500, 1500};
    Family *far = Placed(2800, 1960, 3000, 2000);

    // The canvas spans 0 to 3000 across and 0 to 2000 down, so each page covers 1000 units each
    // way at one pixel per unit.
    TreeLayout layout = Layout(Grid(3, 2, false));
    ASSERT_EQ(layout.Problem(), TreeLayoutProblem::None);
    EXPECT_EQ(layout.Columns(), 3);
    EXPECT_EQ(layout.Rows(), 2);
    EXPECT_EQ(layout.PageUnitsX(), 1000);
    EXPECT_EQ(layout.PageUnitsY(), 1000);

    EXPECT_EQ(PagesOf(layout, LayoutItem::Box, inner->code.number), PageSet({{1, 1}}));
    const std::vector<LayoutItem> first = layout.PageItems(1, 1);
    const LayoutItem *box = Find(first, LayoutItem::Box, inner->code.number);
    ASSERT_NE(box, nullptr);
    // The inner box, 700 to 900 on the canvas, ends at x 900, short of the seam at 1000, so it
    // appears only on the first page, shifted by the margin of 100.
    EXPECT_EQ(std::vector<int>({box->left, box->top, box->right, box->bottom}),
              std::vector<int>({800, 800, 1000, 1000}));

    // The line runs from (1500, 500) to (2500, 1500): over four pages.
    EXPECT_EQ(PagesOf(layout, LayoutItem::Line, son->code.number),
              PageSet({{2, 1}, {3, 1}, {2, 2}, {3, 2}}));
    const std::vector<LayoutItem> items = layout.PageItems(3, 2);
    const LayoutItem *line = Find(items, LayoutItem::Line, son->code.number);
    ASSERT_NE(line, nullptr);
    // Page (3, 2) starts at canvas (2000, 1000): the line's start becomes 100 + (1500 - 2000) =
    // -400 and its end 100 + 500 = 600; line coordinates may fall outside the page.
    EXPECT_EQ(std::vector<int>({line->left, line->top, line->right, line->bottom}),
              std::vector<int>({-400, -400, 600, 600}));
    // Nothing of the far corner's box reaches the first page.
    EXPECT_EQ(PagesOf(layout, LayoutItem::Box, far->code.number), PageSet({{3, 2}}));
}

// Boxes across the seams, one over the corner where four pages meet: the
// seams move back to their edges (the tree drawn a little smaller to stay
// on the pages asked for), so that each box shows whole on some page.
TEST_F(TreeLayoutTest, EveryBoxShowsWholeOnSomePage) {
    // The second box crosses both seams at x 1000 and y 1000, the third crosses the seam at x
    // 2000, and the fourth sits at the far corner.
    const std::vector<int> codes = {
        Placed(0, 0, 200, 40)->code.number, Placed(950, 900, 1150, 1100)->code.number,
        Placed(1900, 300, 2100, 340)->code.number, Placed(2800, 1960, 3000, 2000)->code.number};
    // Both scaling modes must satisfy the same rule, and the grid must stay at 3 x 2.
    for (bool keepAspect : {false, true}) {
        SCOPED_TRACE(keepAspect);
        TreeLayout layout = Layout(Grid(3, 2, keepAspect));
        ASSERT_EQ(layout.Problem(), TreeLayoutProblem::None);
        EXPECT_EQ(layout.Columns(), 3);
        EXPECT_EQ(layout.Rows(), 2);
        for (int code : codes) {
            bool whole = false;
            for (int r = 1; r <= layout.Rows(); ++r)
                for (int c = 1; c <= layout.Columns(); ++c) {
                    const std::vector<LayoutItem> items = layout.PageItems(c, r);
                    if (const LayoutItem *box = Find(items, LayoutItem::Box, code))
                        whole = whole || (box->left >= 100 && box->top >= 100 &&
                                          box->right <= 1102 && box->bottom <= 1102);
                }
            EXPECT_TRUE(whole) << "F" << code;
        }
    }
}

TEST_F(TreeLayoutTest, KeepAspectWithAWideTreeNeedsFewerRows) {
    Placed(0, 0, 4000, 1000);
    // Free scales would be 4000 / 2000 = 2 across and 1000 / 2000 = 0.5 down; keeping the aspect
    // takes 2.0 both ways, so the 1000 units down need only 500 pixels, which is one row.
    TreeLayout kept = Layout(Grid(2, 2, true));
    EXPECT_EQ(kept.Columns(), 2);
    EXPECT_EQ(kept.Rows(), 1);
    EXPECT_DOUBLE_EQ(kept.ScaleY(), 2.0);
    TreeLayout free = Layout(Grid(2, 2, false));
    EXPECT_EQ(free.Columns(), 2);
    EXPECT_EQ(free.Rows(), 2);
}

TEST_F(TreeLayoutTest, ATinyTreeIsMagnifiedAtMostTenPixelsPerUnit) {
    Placed(10, 10, 60, 40);
    LayoutPage page = Page1000();
    // The cap on magnification follows the resolution: ten pixels per unit across (scale 0.1),
    // twenty down (0.05). The extent, 50 x 30 units, would otherwise scale to 0.05 and 0.03.
    page.resolutionY = 200;  // a printer twice as fine down as across
    TreeLayout layout = Layout(Grid(1, 1, false), page);
    EXPECT_DOUBLE_EQ(layout.ScaleX(), 0.1);
    EXPECT_DOUBLE_EQ(layout.ScaleY(), 0.05);
    const std::vector<LayoutItem> items = layout.PageItems(1, 1);
    const LayoutItem *box = Find(items, LayoutItem::Box, 1);
    ASSERT_NE(box, nullptr);
    // 50 units / 0.1 = 500 pixels across, and 30 units / 0.05 = 600 pixels down.
    EXPECT_EQ(box->right - box->left, 500);
    EXPECT_EQ(box->bottom - box->top, 600);
}

// Rounding the units of a page down must not add a sliver of a fourth page
// when three were asked for.
TEST_F(TreeLayoutTest, RoundingNeverAddsAPageBeyondThoseAsked) {
    Placed(0, 0, 1000, 40);
    TreeLayout layout = Layout(Grid(3, 1, false));
    EXPECT_EQ(layout.Columns(), 3);
    // 1000 units over three pages is 333.3 a page; 334 a page covers 1002 units, so the box's
    // right edge at 1000 still falls on the third page, where 333 a page would need a fourth page
    // for the last unit.
    EXPECT_EQ(layout.PageUnitsX(), 334);
    // The last box edge is still on the last page.
    EXPECT_EQ(PagesOf(layout, LayoutItem::Box, 1), PageSet({{1, 1}, {2, 1}, {3, 1}}));
}

TEST_F(TreeLayoutTest, EachOptionGivesItsBoxTexts) {
    Person *father = NewPerson(1, "Smith", "John");
    Person *mother = NewPerson(2, "Jones", "Mary Ann");
    // Together with the lone family below, the extent is 1000 x 1000, so the pages map one pixel
    // to each unit and the box fills 100 to 1100 across and 100 to 600 down.
    Family *f = Placed(0, 0, 1000, 500, father, mother);
    f->SetBoxNamesText("Smith = Jones");
    f->SetEvent(1, MakeDate(context, "1 Jan 1900").get(), "Leeds");
    // The expected marriage line is built from the context's own output format and label, so the
    // test does not depend on their wording.
    const std::string date = DateValueToText(f->marriage.date.get(), context.dates.dateOutputFormat,
                                             false, kDateTextMax, context.dates);
    // An empty date would make the marriage case compare against a line with no date in it.
    ASSERT_FALSE(date.empty());
    const std::string married = context.labels.Get(ReportLabel::Married2) + " " + date + ", Leeds.";
    Family *lone = Placed(0, 600, 400, 1000, nullptr, mother);

    struct Case {
        const char *name;
        void (*set)(TreeLayoutSettings &);
        std::vector<std::pair<std::string, bool>> texts;  // text, centred
    };
    // Each case changes the defaults with its own function and lists the expected texts in order,
    // each with its centring flag.
    const std::vector<Case> cases = {
        {"defaults", [](TreeLayoutSettings &) {}, {{"F1", true}, {"Smith", true}}},
        {"no code", [](TreeLayoutSettings &s) { s.familyCode = false; }, {{"Smith", true}}},
        {"both surnames",
         [](TreeLayoutSettings &s) { s.fatherSurname = false, s.bothSurnames = true; },
         {{"F1", true}, {"Smith = Jones", true}}},
        {"full names",
         [](TreeLayoutSettings &s) { s.fatherSurname = false, s.fullNames = true; },
         {{"F1", true}, {"John Smith", false}, {"= Mary Ann Jones", false}}},
        {"marriage", [](TreeLayoutSettings &s) { s.marriageDetails = true; },
         {{"F1", true}, {"Smith", true}, {married, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TreeLayoutSettings settings = Grid(1, 1, false);
        c.set(settings);
        TreeLayout layout = Layout(settings);
        const std::vector<LayoutItem> texts = Texts(layout, 1);
        ASSERT_EQ(texts.size(), c.texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k].text, c.texts[k].first);
            EXPECT_EQ(texts[k].centred, c.texts[k].second);
            // Lines step down from the top of the text area, 0.7 x 20 apart;
            // centred ones at its middle, the others at its left.
            EXPECT_EQ(texts[k].y, 100 + 2 + int(k) * 14);
            EXPECT_EQ(texts[k].x, c.texts[k].second ? 100 + 3 + (994 / 2) : 103);
            EXPECT_EQ(std::vector<int>({texts[k].left, texts[k].top, texts[k].right,
                                        texts[k].bottom}),
                      std::vector<int>({103, 102, 1097, 598}));
        }
    }

    // Without a father: no surname line; full names leave his names empty.
    TreeLayoutSettings settings = Grid(1, 1, false);
    // The family has no father, so there is no surname line, and no marriage is recorded, so no
    // marriage line either: only the code remains.
    settings.marriageDetails = true;  // no marriage recorded: no line
    std::vector<LayoutItem> texts = Texts(Layout(settings), lone->code.number);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "F2");
    settings.fatherSurname = false, settings.fullNames = true;
    texts = Texts(Layout(settings), lone->code.number);
    ASSERT_EQ(texts.size(), 3u);
    // The father's line is a single space and is kept, so the mother's line stays third.
    EXPECT_EQ(texts[1].text, " ");
    EXPECT_EQ(texts[2].text, "= Mary Ann Jones");
}

TEST_F(TreeLayoutTest, LineSpacingZeroStacksTheLinesAndAHugeOneStaysInRange) {
    Person *father = NewPerson(1, "Smith", "John");
    Placed(0, 0, 1000, 500, father);
    TreeLayoutSettings settings = Grid(1, 1, false);
    // A spacing of 0 gives a step of 0 pixels, so both lines share the first line's y.
    settings.lineSpacing = 0;
    std::vector<LayoutItem> texts = Texts(Layout(settings), 1);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].y, texts[1].y);
    // 1e300 times the 20-pixel line height is far beyond any int; the layout must still succeed
    // and keep the first line at the top of the text area.
    settings.lineSpacing = 1e300;
    TreeLayout layout = Layout(settings);
    ASSERT_EQ(layout.Problem(), TreeLayoutProblem::None);
    texts = Texts(layout, 1);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].y, 102);
    EXPECT_GT(texts[1].y, texts[0].y);  // far below the box, clipped away
}

TEST_F(TreeLayoutTest, LinesFollowSexAndTheDottedOption) {
    Person *son = NewPerson(1, "Smith", "John");
    Person *daughter = NewPerson(2, "Smith", "Ann");
    // Sex 0: the checks below expect neither a line nor a marker for this child.
    Person *other = NewPerson(0, "Smith", "Pat");
    Family *parents = Placed(0, 0, 300, 40);
    for (Person *child : {son, daughter, other}) tree.LinkChild(parents, child, kAppendPosition);
    son->childPoint = CanvasPoint{75, 39};
    daughter->childPoint = CanvasPoint{150, 39};
    other->childPoint = CanvasPoint{225, 39};
    Family *his = Placed(0, 200, 200, 240, son);
    his->fatherPoint = CanvasPoint{50, 210};
    // Her family has no box, but its point still takes her line.
    Family *hers = NewFamily(nullptr, daughter);
    hers->motherPoint = CanvasPoint{400, 410};
    Family *theirs = Placed(500, 200, 700, 240);
    tree.LinkParent(other, theirs, kAppendPosition);
    // This box stretches the extent to 1000 x 1000, so canvas units map directly to pixels plus
    // the margin of 100.
    Placed(900, 900, 1000, 1000);  // an extent of 1000 x 1000: one pixel a unit

    for (bool dotted : {true, false}) {
        TreeLayoutSettings settings = Grid(1, 1, false);
        settings.femaleLinesDotted = dotted;
        const std::vector<LayoutItem> items = Layout(settings).PageItems(1, 1);
        const LayoutItem *his = Find(items, LayoutItem::Line, son->code.number);
        const LayoutItem *her = Find(items, LayoutItem::Line, daughter->code.number);
        ASSERT_NE(his, nullptr);
        ASSERT_NE(her, nullptr);
        EXPECT_FALSE(his->dotted);
        EXPECT_EQ(her->dotted, dotted);
        // Pat is linked as a parent of a placed family whose father and mother points are both
        // unset, and Pat's sex is 0; no line is expected for Pat.
        EXPECT_EQ(Find(items, LayoutItem::Line, other->code.number), nullptr);
        // From the child's mark to the father's mark of his family.
        EXPECT_EQ(std::vector<int>({his->left, his->top, his->right, his->bottom}),
                  std::vector<int>({100 + 75, 100 + 39, 100 + 50, 100 + 210}));
        // Lines come first, so that the boxes cover their ends.
        EXPECT_EQ(items.front().kind, LayoutItem::Line);
    }
}

TEST_F(TreeLayoutTest, ChildrenIconsStandOnTheChildMarks) {
    Person *son = NewPerson(1, "Smith", "John");
    Person *daughter = NewPerson(2, "Smith", "Ann");
    Person *other = NewPerson(0, "Smith", "Pat");
    Family *parents = Placed(0, 0, 700, 400);
    for (Person *child : {son, daughter, other}) tree.LinkChild(parents, child, kAppendPosition);
    son->childPoint = CanvasPoint{100, 399};
    daughter->childPoint = CanvasPoint{200, 399};
    other->childPoint = CanvasPoint{300, 399};

    TreeLayoutSettings settings = Grid(1, 1, false);  // 0.7 across, 0.4 down
    // Markers are drawn only when childrenIcons is set.
    EXPECT_EQ(Find(Layout(settings).PageItems(1, 1), LayoutItem::Marker, son->code.number),
              nullptr);
    settings.childrenIcons = true;
    TreeLayout layout = Layout(settings);
    EXPECT_DOUBLE_EQ(layout.ScaleX(), 0.7);
    EXPECT_DOUBLE_EQ(layout.ScaleY(), 0.4);
    const std::vector<LayoutItem> items = layout.PageItems(1, 1);
    const LayoutItem *male = Find(items, LayoutItem::Marker, son->code.number);
    const LayoutItem *female = Find(items, LayoutItem::Marker, daughter->code.number);
    ASSERT_NE(male, nullptr);
    ASSERT_NE(female, nullptr);
    EXPECT_FALSE(male->female);
    EXPECT_TRUE(female->female);
    // A child of sex 0 gets no marker.
    EXPECT_EQ(Find(items, LayoutItem::Marker, other->code.number), nullptr);
    // 7 x 9 units: 10 x 23 pixels, bottom centre on the mark at (143, 998).
    EXPECT_EQ(std::vector<int>({male->left, male->top, male->right, male->bottom}),
              std::vector<int>({100 + 143 - 5, 100 + 998 - 23, 100 + 143 + 5, 100 + 998}));
}

TEST_F(TreeLayoutTest, NoPlacedFamilyIsRefused) {
    // An empty tree and a tree of unplaced families are different refusals with different texts.
    TreeLayout empty = Layout(Grid(1, 1, true));
    EXPECT_EQ(empty.Problem(), TreeLayoutProblem::NoFamilies);
    EXPECT_EQ(empty.ProblemText(), "No families in tree.");
    NewFamily(NewPerson(1, "Smith"));
    TreeLayout unplaced = Layout(Grid(1, 1, true));
    // Families that only wait for their boxes: the text says how to place them.
    EXPECT_EQ(unplaced.Problem(), TreeLayoutProblem::NotPlaced);
    EXPECT_EQ(unplaced.ProblemText(),
              "No family has been placed on the canvas yet. Open the tree in the program and "
              "click on the canvas to place the families.");
    // A refused layout has no grid, and asking it for a page gives no items.
    EXPECT_EQ(unplaced.Columns(), 0);
    EXPECT_TRUE(unplaced.PageItems(1, 1).empty());
}

// A box of no width (a damaged file) with the aspect not kept: its scale
// would be 0 and every coordinate infinite.
TEST_F(TreeLayoutTest, ABoxOfNoWidthStillLaysOut) {
    // The box is 0 wide, so the extent is 0 across while 3000 down.
    Placed(500, 0, 500, 3000);
    TreeLayout layout = Layout(Grid(1, 1, false));
    ASSERT_EQ(layout.Problem(), TreeLayoutProblem::None);
    EXPECT_EQ(layout.Columns(), 1);
    EXPECT_EQ(layout.Rows(), 1);
    // The box must still land on the single page asked for, with finite coordinates.
    EXPECT_EQ(PagesOf(layout, LayoutItem::Box, 1), PageSet({{1, 1}}));
}

TEST_F(TreeLayoutTest, TooManyPagesAreRefusedWithTheCount) {
    Placed(0, 0, 15000, 15000);
    // At scale 0.15, each 1000-pixel page covers 150 units, so 15000 units need all 100 x 100
    // pages, 10000 in all, which is over the limit of 4000.
    TreeLayout layout = Layout(Grid(100, 100, false));
    EXPECT_EQ(layout.Problem(), TreeLayoutProblem::TooManyPages);
    EXPECT_EQ(layout.PagesNeeded(), 10000);
    EXPECT_EQ(layout.ProblemText(),
              "The tree layout would need 10000 pages; at most 4000 can be printed. "
              "Choose fewer pages.");
    // On refusal the grid is 0 x 0 and no items are kept, though PagesNeeded still reports the
    // count.
    EXPECT_EQ(layout.Columns(), 0);
    EXPECT_TRUE(layout.Items().empty());
    // Asking for pages past 32 bits each way: magnified ten times at most,
    // the canvas still needs 150 x 150 pages, refused the same way.
    TreeLayoutSettings settings = Grid(1, 1, false);
    // 1 << 40 does not fit in 32 bits; the page counts must carry it without wrapping.
    settings.pagesTall = settings.pagesWide = std::int64_t(1) << 40;
    TreeLayout huge = Layout(settings);
    EXPECT_EQ(huge.Problem(), TreeLayoutProblem::TooManyPages);
    EXPECT_EQ(huge.PagesNeeded(), 150 * 150);
}

// A narrow canvas stretched over thousands of pages across: points far
// outside the boxes would land beyond 32 bits.
TEST_F(TreeLayoutTest, CoordinatesBeyondThirtyTwoBitsAreRefused) {
    Person *son = NewPerson(1, "Smith", "John");
    // The boxes span only one unit across, while both of the son's marks sit at x 15000, far
    // outside them.
    Family *parents = Placed(0, 0, 1, 15000);
    tree.LinkChild(parents, son, kAppendPosition);
    son->childPoint = CanvasPoint{15000, 100};
    Family *his = NewFamily(son);
    his->fatherPoint = CanvasPoint{15000, 200};
    TreeLayout layout = Layout(Grid(4000, 1, false));
    EXPECT_EQ(layout.Problem(), TreeLayoutProblem::TooLarge);
    EXPECT_EQ(layout.ProblemText(),
              "The tree layout is too large to print at this scale. Choose fewer pages.");
    EXPECT_TRUE(layout.Items().empty());
    // Refusal keeps no items at all, not even those for the first page.
    EXPECT_TRUE(layout.PageItems(1, 1).empty());
}

TEST(TreeLayoutFields, NumbersReadAsTheDialogRequires) {
    // Spacing accepts a plain non-negative decimal with surrounding spaces or a leading plus;
    // negatives, empty text, a comma as the decimal mark, nan and inf are rejected.
    const std::vector<std::pair<const char *, bool>> spacing = {
        {"0.7", true}, {"0", true}, {" 1.5 ", true}, {"+2", true}, {"-0.1", false},
        {"", false},   {"abc", false}, {"1,5", false}, {"nan", false}, {"inf", false}};
    for (const auto &[text, ok] : spacing) EXPECT_EQ(ReadLineSpacing(text).has_value(), ok) << text;
    // Page counts must be positive whole numbers; zero, negatives, fractions, trailing text, empty
    // text and values too large to hold are rejected.
    const std::vector<std::pair<const char *, bool>> pages = {
        {"1", true},    {" 3 ", true},  {"4000", true}, {"0", false}, {"-2", false},
        {"1.5", false}, {"3x", false},  {"", false},
        {"99999999999999999999", false}};
    for (const auto &[text, ok] : pages) EXPECT_EQ(ReadPageCount(text).has_value(), ok) << text;

    TreeLayoutOptions options;
    TreeLayoutSettings settings;
    // The default options read without error, and line spacing defaults to 0.7.
    EXPECT_EQ(ReadTreeLayoutSettings(options, settings), TreeLayoutField::None);
    EXPECT_DOUBLE_EQ(settings.lineSpacing, 0.7);
    options.pagesTall.Set("0");
    EXPECT_EQ(ReadTreeLayoutSettings(options, settings), TreeLayoutField::PagesTall);
    options.lineSpacing.Set("-1");
    // pagesTall is still "0" here, yet line spacing is the field reported, so it takes precedence.
    EXPECT_EQ(ReadTreeLayoutSettings(options, settings), TreeLayoutField::LineSpacing);
}

TEST(TreeLayoutArguments, FlagsStartFromTheDefaults) {
    TreeLayoutOptions options;
    options.pagesWide.Set("9");  // a stored value the run must not see
    std::string items, message;
    // With no arguments, every option returns to its default and the stored 9 is dropped.
    ASSERT_TRUE(ReadTreeLayoutArguments({}, options, items, message));
    EXPECT_EQ(options.pagesWide.Get(), "1");
    EXPECT_EQ(options.familyCode, 1);
    EXPECT_EQ(options.keepAspectRatio, 1);

    ASSERT_TRUE(ReadTreeLayoutArguments(
        {"--pages-wide", "3", "--pages-tall", "2", "--no-keep-aspect-ratio", "--no-family-code",
         "--marriage-details", "--children-icons", "--no-female-lines-dotted", "--line-spacing",
         "1.2", "--names", "full-names", "--items", "out.json"},
        options, items, message))
        << message;
    EXPECT_EQ(options.pagesWide.Get(), "3");
    EXPECT_EQ(options.pagesTall.Get(), "2");
    EXPECT_EQ(options.keepAspectRatio, 0);
    EXPECT_EQ(options.familyCode, 0);
    EXPECT_EQ(options.marriageDetails, 1);
    EXPECT_EQ(options.childrenIcons, 1);
    EXPECT_EQ(options.femaleLinesDotted, 0);
    EXPECT_EQ(options.lineSpacing.Get(), "1.2");
    // Choosing full-names clears the other two name choices.
    EXPECT_EQ(std::vector<int>({options.fatherSurname, options.bothSurnames, options.fullNames}),
              std::vector<int>({0, 0, 1}));
    EXPECT_EQ(items, "out.json");

    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--pages-wide", "0"}, "Invalid number of pages."},
        {{"--pages-tall", "123456789012345678901"}, "Invalid number of pages."},
        {{"--line-spacing", "-1"}, "Invalid line spacing."},
        {{"--names", "first"}, "--names takes father-surname, both-surnames or full-names"},
        {{"--pages-wide"}, "--pages-wide needs a value"},
        {{"--person", "1"}, "unexpected argument '--person' (tree-layout takes"},
    };
    // The same options object is reused across the bad cases; only the start of each message is
    // compared.
    for (const auto &[arguments, expected] : bad) {
        EXPECT_FALSE(ReadTreeLayoutArguments(arguments, options, items, message));
        EXPECT_EQ(message.substr(0, expected.size()), expected);
    }
}

TEST_F(TreeLayoutTest, TheDumpListsEveryPageWithItsItems) {
    // A box 3000 units wide over three pages: 1000 units a page, one pixel per unit.
    Placed(0, 0, 3000, 40);
    TreeLayout layout = Layout(Grid(3, 1, false));
    const nlohmann::json j = nlohmann::json::parse(TreeLayoutJson(layout));
    EXPECT_EQ(j["columns"], 3);
    EXPECT_EQ(j["rows"], 1);
    ASSERT_EQ(j["pages"].size(), 3u);
    for (int c = 0; c < 3; ++c) {
        const nlohmann::json &page = j["pages"][std::size_t(c)];
        EXPECT_EQ(page["column"], c + 1);
        ASSERT_FALSE(page["items"].empty());
        EXPECT_EQ(page["items"][0]["kind"], "box");
        // Page c starts at canvas x 1000 * c, so the box's left edge at 0 becomes 100 - 1000 * c:
        // negative on the later pages.
        EXPECT_EQ(page["items"][0]["left"], 100 - 1000 * c);
    }
    // On the first page the box comes first and its code text next.
    EXPECT_EQ(j["pages"][0]["items"][1]["text"], "F1");
}
