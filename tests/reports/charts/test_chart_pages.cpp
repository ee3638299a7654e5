// The grid of pages a chart is printed on: how many, their margins, which
// items show on which page with and without inside margins, the refusal of
// charts that would need too many pages, and the clipping of lines.
#include "chart_fixture.h"

#include "reports/charts/chart_dump.h"
#include "reports/charts/chart_pages.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

ChartPaper Paper(bool inside) {
    ChartPaper paper;
    paper.pageWidth = 1000;
    paper.pageHeight = 1500;
    paper.margins = {100, 100, 100, 100};
    paper.insideMargins = inside;
    paper.insideX = 50;
    paper.insideY = 30;
    return paper;
}

ChartItemList ItemsReaching(std::int64_t right, std::int64_t bottom) {
    ChartItemList items;
    items.AddText(ChartFont::Names, "corner", right - 40, bottom - 20, right, bottom);
    return items;
}

}  // namespace

TEST(ChartPages, SmallChartPrintsOnOnePageWithAllMargins) {
    for (bool inside : {false, true}) {
        ChartPageGrid grid;
        std::int64_t needed = 0;
        ASSERT_EQ(PlanChartPages(ItemsReaching(800, 1300), Paper(inside), grid, needed), PagePlan::Ok);
        ASSERT_EQ(grid.pages.size(), 1u);
        const ChartMargins m = grid.pages[0].margins;
        EXPECT_EQ(m.left, 100);
        EXPECT_EQ(m.top, 100);
        EXPECT_EQ(m.right, 100);
        EXPECT_EQ(m.bottom, 100);
    }
}

// Without inside margins, sheets join edge to edge: only the outer edges of
// the whole grid keep the page setup's margins.
TEST(ChartPages, TwoByTwoWithoutInsideMarginsKeepsOnlyOuterMargins) {
    ChartPageGrid grid;
    std::int64_t needed = 0;
    ASSERT_EQ(PlanChartPages(ItemsReaching(1500, 2000), Paper(false), grid, needed), PagePlan::Ok);
    ASSERT_EQ(grid.columns, 2);
    ASSERT_EQ(grid.rows, 2);
    ASSERT_EQ(needed, 4);
    const struct {
        int column, row;
        std::int64_t x, y;
        int left, top, right, bottom;
    } expected[] = {
        {0, 0, 0, 0, 100, 100, 0, 0},
        {1, 0, 1000, 0, 0, 100, 100, 0},
        {0, 1, 0, 1500, 100, 0, 0, 100},
        {1, 1, 1000, 1500, 0, 0, 100, 100},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const ChartPage &p = grid.pages[i];
        const auto &e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.column, e.column);
        EXPECT_EQ(p.row, e.row);
        EXPECT_EQ(p.pageX, e.x);
        EXPECT_EQ(p.pageY, e.y);
        EXPECT_EQ(p.margins.left, e.left);
        EXPECT_EQ(p.margins.top, e.top);
        EXPECT_EQ(p.margins.right, e.right);
        EXPECT_EQ(p.margins.bottom, e.bottom);
    }
}

TEST(ChartPages, ItemsCrossingPageEdgesShowOnEveryPageTheyTouch) {
    ChartItemList items;
    items.AddText(ChartFont::Names, "across", 950, 200, 1050, 220);      // column edge
    items.AddText(ChartFont::Names, "inside", 960, 200, 999, 220);       // just left of it
    items.AddText(ChartFont::Names, "corner", 990, 1490, 1010, 1510);    // all four
    items.AddLine(500, 1400, 500, 1600);                                 // row edge, down
    items.AddLine(1200, 1700, 1200, 1600);                               // bottom-right only
    items.AddText(ChartFont::Names, "far", 1450, 1950, 1500, 2000);
    ChartPageGrid grid;
    std::int64_t needed = 0;
    const ChartPaper paper = Paper(false);
    ASSERT_EQ(PlanChartPages(items, paper, grid, needed), PagePlan::Ok);
    const std::vector<std::vector<int>> expected = {{0, 1}, {0}, {0, 1, 2, 3}, {0, 2}, {3}, {3}};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(PagesOfItem(items.Items()[i], grid, paper), expected[i]) << i;
}

// With inside margins every sheet keeps its margins and neighbours share a
// strip as wide as the widest character, so a text cut at one sheet's edge
// is whole on the next.
TEST(ChartPages, InsideMarginsOverlapSoCutTextsAreWholeOnANeighbour) {
    const ChartPaper paper = Paper(true);
    ChartPageGrid grid;
    std::int64_t needed = 0;
    ASSERT_EQ(PlanChartPages(ItemsReaching(1700, 2900), paper, grid, needed), PagePlan::Ok);
    // Steps of 1000 - 200 - 50 and 1500 - 200 - 30.
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.pages[1].pageX, 750);
    EXPECT_EQ(grid.pages[3].pageY, 1270);
    for (const ChartPage &p : grid.pages) {
        EXPECT_EQ(p.margins.left, 100);
        EXPECT_EQ(p.margins.bottom, 100);
    }
    const ChartArea first = VisibleArea(grid.pages[0], paper);
    const ChartArea second = VisibleArea(grid.pages[1], paper);
    EXPECT_EQ(first.right - second.left, 50);

    // Page assignment: the shared strip [850, 900) shows on both sheets.
    const struct {
        std::int32_t left, right;
        std::vector<int> pages;
    } strip[] = {{800, 840, {0}}, {860, 890, {0, 1}}, {880, 920, {0, 1}}, {905, 950, {1}},
                 {1550, 1640, {1, 2}}};
    for (const auto &c : strip) {
        ChartItem item;
        item.x1 = c.left;
        item.x2 = c.right;
        item.y1 = 300;
        item.y2 = 320;
        EXPECT_EQ(PagesOfItem(item, grid, paper), c.pages) << c.left;
    }

    // Every text up to the overlap's size, wherever it stands, is whole on a page.
    for (std::int64_t x = 700; x < 1000; x += 7) {
        ChartItem item;
        item.x1 = std::int32_t(x);
        item.x2 = std::int32_t(x + 45);
        item.y1 = 300;
        item.y2 = 320;
        bool whole = false;
        for (const ChartPage &p : grid.pages) {
            const ChartArea a = VisibleArea(p, paper);
            whole = whole || (item.x1 >= a.left && item.x2 <= a.right && item.y1 >= a.top &&
                              item.y2 <= a.bottom);
        }
        EXPECT_TRUE(whole) << x;
    }
    // Without the overlap some of them are cut on both sheets.
    ChartPaper joined = Paper(false);
    ASSERT_EQ(PlanChartPages(ItemsReaching(1700, 2900), joined, grid, needed), PagePlan::Ok);
    ChartItem cut;
    cut.x1 = 980;
    cut.x2 = 1020;
    cut.y1 = 300;
    cut.y2 = 320;
    EXPECT_EQ(PagesOfItem(cut, grid, joined).size(), 2u);
}

// A wide family of long names on narrow sheets: the seams move back to the
// start of a block they would cut, so every person shows whole on a page,
// with and without inside margins.
TEST_F(ChartTree, EveryBlockShowsWholeOnSomePage) {
    Person *root = AddPerson(1, "Root", "Wide");
    Family *f = AddFamily(root, nullptr, {});
    for (int i = 0; i < 40; ++i)
        tree.LinkChild(f, AddPerson(1, "Child with a long name " + std::to_string(i), "Wide"),
                       kAppendPosition);
    const ChartLayout layout = Layout(*root, Request(true));
    ASSERT_GT(layout.blocks.size(), 40u);
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside);
        ChartPaper paper = Paper(inside);
        paper.pageWidth = 777;
        paper.pageHeight = 333;
        ChartPageGrid grid;
        std::int64_t needed = 0;
        ASSERT_EQ(PlanChartPages(layout.items, paper, grid, needed, layout.blocks), PagePlan::Ok);
        ASSERT_GT(grid.columns, 3);
        for (const ChartBlock &b : layout.blocks) {
            bool whole = false;
            for (const ChartPage &page : grid.pages) {
                const ChartArea a = VisibleArea(page, paper);
                whole = whole || (a.left <= b.left && b.right <= a.right && a.top <= b.top &&
                                  b.bottom <= a.bottom);
            }
            EXPECT_TRUE(whole) << b.left << "," << b.top << " to " << b.right << "," << b.bottom;
        }
        // Nothing of the chart is left off the pages.
        for (const ChartItem &item : layout.items.Items())
            EXPECT_FALSE(PagesOfItem(item, grid, paper).empty());
    }
}

// Pages on which no text shows, or only the cut edge of a text whole on
// another page, are dropped; the others keep their place.
TEST(ChartPages, EmptyPagesAreLeftOut) {
    ChartItemList items;
    // An L of texts: the top row and the left column of a 3 x 3 grid.
    items.AddText(ChartFont::Names, "top", 100, 100, 2300, 130);
    items.AddText(ChartFont::Names, "left", 100, 1000, 130, 3900);
    items.AddLine(150, 150, 150, 3000);
    // A line alone on pages of the middle row: they count as empty.
    items.AddLine(150, 1500, 2300, 1500);
    // Across the seam of the middle row's second and third pages: whole on
    // the third only.
    items.AddText(ChartFont::Names, "cut", 1620, 2000, 1700, 2020);
    const ChartPaper paper = Paper(true);
    ChartPageGrid grid;
    std::int64_t needed = 0;
    ASSERT_EQ(PlanChartPages(items, paper, grid, needed), PagePlan::Ok);
    ASSERT_EQ(grid.columns, 3);
    ASSERT_EQ(grid.rows, 3);
    const ChartPageGrid whole = grid;
    ASSERT_TRUE(ItemOnPage(items.Items()[4], whole.pages[4], paper));
    LeaveOutEmptyPages(grid, items, paper);
    std::vector<std::pair<int, int>> kept;
    for (const ChartPage &page : grid.pages) kept.push_back({page.row, page.column});
    EXPECT_EQ(kept, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}}));
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows, 3);
    // Every text still shows on a page printed.
    for (const ChartItem &item : items.Items())
        if (item.IsText()) {
            EXPECT_FALSE(PagesOfItem(item, grid, paper).empty()) << item.text;
        }
}

TEST(ChartPages, PagesWideReadsWholeNumbersInRange) {
    const struct {
        const char *text;
        bool ok;
        int pages;
    } cases[] = {{"1", true, 1}, {" 12 ", true, 12}, {"999", true, 999}, {"0", false, 0},
                 {"1000", false, 0}, {"-3", false, 0}, {"2.5", false, 0}, {"", false, 0},
                 {"two", false, 0}, {"99999999999", false, 0}};
    for (const auto &c : cases) {
        int pages = -1;
        EXPECT_EQ(ReadPagesWide(c.text, pages), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(pages, c.pages) << c.text;
        }
    }
}

TEST(ChartPages, TooManyPagesOrNoRoomAreRefused) {
    ChartPageGrid grid;
    std::int64_t needed = 0;
    // 3000 sheets wide and 2 high.
    EXPECT_EQ(PlanChartPages(ItemsReaching(2'999'500, 2000), Paper(false), grid, needed),
              PagePlan::TooManyPages);
    EXPECT_EQ(needed, 6000);
    EXPECT_TRUE(grid.pages.empty());
    EXPECT_EQ(grid.columns, 3000);
    EXPECT_EQ(grid.rows, 2);
    EXPECT_EQ(PlanChartPages(ItemsReaching(2'147'000'000, 2'147'000'000), Paper(true), grid, needed),
              PagePlan::TooManyPages);
    EXPECT_EQ(PlanChartPages(ItemsReaching(4'999'500, 1000), Paper(false), grid, needed), PagePlan::Ok);
    EXPECT_EQ(needed, 5000);

    // An overlap as wide as the room left would step by nothing.
    ChartPaper paper = Paper(true);
    paper.insideX = 800;
    EXPECT_EQ(PlanChartPages(ItemsReaching(1500, 1000), paper, grid, needed), PagePlan::NoRoom);
}

TEST(ChartPages, MarginsNeverGoBelowThePrintingOffset) {
    ChartPaper paper = Paper(false);
    paper.offsetX = 30;
    paper.offsetY = 40;
    ChartPageGrid grid;
    std::int64_t needed = 0;
    ASSERT_EQ(PlanChartPages(ItemsReaching(1500, 2000), paper, grid, needed), PagePlan::Ok);
    const ChartMargins m = grid.pages[3].margins;
    EXPECT_EQ(m.left, 30);
    EXPECT_EQ(m.top, 40);
    EXPECT_EQ(m.right, 100);
}

TEST(ChartPages, CohenSutherlandClipsToTheBox) {
    const ClipBox box{0, 0, 99, 49};
    using Ends = std::array<std::int64_t, 4>;
    const struct {
        Ends in;
        std::optional<Ends> out;
    } cases[] = {
        {{10, 10, 20, 20}, Ends{10, 10, 20, 20}},                 // inside: accepted whole
        {{-50, 10, 150, 10}, Ends{0, 10, 99, 10}},                // through both sides
        {{50, -100, 50, 100}, Ends{50, 0, 50, 49}},               // top to bottom
        {{-10, -10, -5, 100}, std::nullopt},                      // all left
        {{200, 0, 300, 0}, std::nullopt},                         // all right
        {{-20, 0, 100, 60}, Ends{0, 10, 78, 49}},                 // crosses left and bottom
        {{150, 60, 250, 70}, std::nullopt},                       // right and below
        {{-4'000'000'000, 20, 4'000'000'000, 20}, Ends{0, 20, 99, 20}},  // far beyond 32 bits
    };
    for (const auto &c : cases) {
        const auto clipped = ClipSegment(c.in[0], c.in[1], c.in[2], c.in[3], box);
        EXPECT_EQ(clipped, c.out) << c.in[0] << "," << c.in[1] << " " << c.in[2] << "," << c.in[3];
    }
}

// A malformed sequence in a text is dumped as U+FFFD, so the dump stays JSON.
TEST_F(ChartTree, ItemDumpRepairsMalformedText) {
    Person *root = AddPerson(1, "Σπύρος", "Παπαδόπουλος");
    ChartRequest request = Request(true);
    request.title = "T\xe9st";
    const ChartLayout layout = Layout(*root, request);
    const std::string dump = ChartItemsJson(layout, nullptr, nullptr);
    ASSERT_TRUE(nlohmann::json::accept(dump)) << dump;
    const auto json = nlohmann::json::parse(dump);
    EXPECT_EQ(json["items"].back()["text"], "T\uFFFDst");
    EXPECT_NE(dump.find("Σπύρος"), std::string::npos);
}

TEST_F(ChartTree, ItemDumpListsPositionsExtentsAndPages) {
    Person *root = AddPerson(1, "Root", "A");
    AddFamily(root, nullptr, {AddPerson(1, "Kid", "A")});
    ChartRequest request = Request(true);
    request.title = "Tést \"q\"";
    const ChartLayout layout = Layout(*root, request);
    ChartPaper paper = Paper(false);
    paper.margins.top = 50;  // as the layout was given
    ChartPageGrid grid;
    std::int64_t needed = 0;
    ASSERT_EQ(PlanChartPages(layout.items, paper, grid, needed), PagePlan::Ok);
    const std::string dump = ChartItemsJson(layout, &grid, &paper);
    // Texts go out as UTF-8, quotes escaped, letters as they are.
    EXPECT_NE(dump.find("\"text\": \"Tést \\\"q\\\"\""), std::string::npos) << dump;
    const auto json = nlohmann::json::parse(dump);
    EXPECT_EQ(json["truncated"], false);
    EXPECT_EQ(json["pages"].size(), 1u);
    ASSERT_EQ(json["items"].size(), layout.items.Size());
    const auto &title = json["items"].back();
    EXPECT_EQ(title["text"], "Tést \"q\"");
    EXPECT_EQ(title["font"], "title");
    EXPECT_EQ(title["x"], 100);
    EXPECT_EQ(title["y"], 50);
    EXPECT_EQ(title["right"], 100 + 10 * 8);
    EXPECT_EQ(title["pages"], nlohmann::json::array({0}));
    std::size_t firstLine = 0;
    while (layout.items.Items()[firstLine].IsText()) ++firstLine;
    const auto &line = json["items"][firstLine];
    EXPECT_EQ(line["kind"], "line");
    EXPECT_EQ(line["x1"], layout.items.Items()[firstLine].x1);
    EXPECT_EQ(line["y2"], layout.items.Items()[firstLine].y2);
}
