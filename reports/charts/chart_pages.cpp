#include "reports/charts/chart_pages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// One direction of the sheet: its size, the margins of an outer page edge
// (the chart's first or last page) and of an inner one, and how much
// neighbouring pages share.
struct Axis {
    std::int64_t size = 0;
    std::int64_t outerNear = 0, outerFar = 0, innerNear = 0, innerFar = 0;
    std::int64_t overlap = 0;
};

struct Span {
    std::int64_t from = 0, to = 0;  // to excluded
};

// Where the pages along one direction start (the chart point at the sheet's
// edge). A page is the last when the chart ends inside it; otherwise the
// next one starts where this one stops showing, less the overlap, or
// earlier, at the start of a block this one cuts, so the block shows whole
// there. Past the page limit the rest is only counted.
bool PageOrigins(const Axis &a, std::int64_t most, const std::vector<Span> &blocks,
                 std::vector<std::int64_t> &origins, std::int64_t &count) {
    origins.clear();
    count = 0;
    std::int64_t origin = 0;
    for (;;) {
        const std::int64_t shownFrom = origin + (count == 0 ? a.outerNear : a.innerNear);
        ++count;
        if (count <= kChartPagesMax) origins.push_back(origin);
        if (most <= origin + a.size - a.outerFar) return true;
        const std::int64_t shownTo = origin + a.size - a.innerFar;
        const std::int64_t step = shownTo - a.overlap - shownFrom;
        if (step <= 0) return false;
        if (count > kChartPagesMax) {
            // Far too many already: the rest at the plain step.
            count += (most - shownTo + step - 1) / step;
            return true;
        }
        std::int64_t next = shownTo - a.overlap;
        for (const Span &b : blocks)
            if (b.from > shownFrom && b.from < next && b.to > shownTo) next = b.from;
        origin = next - a.innerNear;
    }
}

ChartMargins PageMargins(const ChartPaper &paper, int column, int row, int columns, int rows) {
    ChartMargins m = paper.margins;
    if (!paper.insideMargins) {
        // Sheets side by side join without a gap: only the outer edges keep margins.
        if (column > 0) m.left = 0;
        if (row > 0) m.top = 0;
        if (column < columns - 1) m.right = 0;
        if (row < rows - 1) m.bottom = 0;
    }
    m.left = std::max(m.left, paper.offsetX);
    m.right = std::max(m.right, paper.offsetX);
    m.top = std::max(m.top, paper.offsetY);
    m.bottom = std::max(m.bottom, paper.offsetY);
    return m;
}

enum : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

unsigned OutCode(double x, double y, const ClipBox &box) {
    unsigned code = 0;
    if (x < double(box.left)) code |= kLeft;
    else if (x > double(box.right)) code |= kRight;
    if (y < double(box.top)) code |= kAbove;
    else if (y > double(box.bottom)) code |= kBelow;
    return code;
}

}  // namespace

bool ReadPagesWide(std::string_view text, int &pages) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < 1 ||
        value > kFitPagesWideMax)
        return false;
    pages = value;
    return true;
}

PagePlan PlanChartPages(const ChartItemList &items, const ChartPaper &paper, ChartPageGrid &grid,
                        std::int64_t &pagesNeeded, const std::vector<ChartBlock> &blocks) {
    grid = ChartPageGrid();
    pagesNeeded = 0;
    grid.rightMost = items.RightMost();
    grid.bottomMost = items.BottomMost();
    const ChartMargins &m = paper.margins;
    Axis across{paper.pageWidth, m.left, m.right, m.left, m.right, paper.insideX};
    Axis down{paper.pageHeight, m.top, m.bottom, m.top, m.bottom, paper.insideY};
    if (!paper.insideMargins) {
        // Sheets side by side join without a gap: only the outer edges keep margins.
        across = {paper.pageWidth, m.left, m.right, 0, 0, 0};
        down = {paper.pageHeight, m.top, m.bottom, 0, 0, 0};
    }
    for (Axis *a : {&across, &down}) {
        const std::int64_t offset = a == &across ? paper.offsetX : paper.offsetY;
        a->outerNear = std::max(a->outerNear, offset);
        a->outerFar = std::max(a->outerFar, offset);
        a->innerNear = std::max(a->innerNear, offset);
        a->innerFar = std::max(a->innerFar, offset);
    }
    // A sheet that shows nothing would print the same part of the chart for ever.
    if (across.size - across.outerNear - across.outerFar - across.overlap <= 0 ||
        across.size - across.innerNear - across.innerFar - across.overlap <= 0 ||
        down.size - down.outerNear - down.outerFar - down.overlap <= 0 ||
        down.size - down.innerNear - down.innerFar - down.overlap <= 0)
        return PagePlan::NoRoom;
    std::vector<Span> spansX, spansY;
    spansX.reserve(blocks.size());
    spansY.reserve(blocks.size());
    for (const ChartBlock &b : blocks) {
        spansX.push_back({b.left, b.right});
        spansY.push_back({b.top, b.bottom});
    }
    std::vector<std::int64_t> originsX, originsY;
    std::int64_t columns = 0, rows = 0;
    if (!PageOrigins(across, grid.rightMost, spansX, originsX, columns) ||
        !PageOrigins(down, grid.bottomMost, spansY, originsY, rows))
        return PagePlan::NoRoom;
    pagesNeeded = columns * rows;
    // Told even when refused, so that a chart can be scaled to fewer columns.
    grid.columns = int(std::min<std::int64_t>(columns, std::numeric_limits<int>::max()));
    grid.rows = int(std::min<std::int64_t>(rows, std::numeric_limits<int>::max()));
    if (columns > kChartPagesMax || rows > kChartPagesMax || pagesNeeded > kChartPagesMax)
        return PagePlan::TooManyPages;
    grid.pages.reserve(std::size_t(pagesNeeded));
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            ChartPage page;
            page.column = column;
            page.row = row;
            page.pageX = originsX[std::size_t(column)];
            page.pageY = originsY[std::size_t(row)];
            page.margins = PageMargins(paper, column, row, grid.columns, grid.rows);
            grid.pages.push_back(page);
        }
    return PagePlan::Ok;
}

void LeaveOutEmptyPages(ChartPageGrid &grid, const ChartItemList &items, const ChartPaper &paper) {
    if (grid.pages.empty()) return;
    // The columns' and rows' shown parts (pages of one column share them),
    // so an item is tested only against the pages its box meets.
    const std::size_t columns = std::size_t(grid.columns), rows = std::size_t(grid.rows);
    std::vector<ChartArea> columnAreas(columns), rowAreas(rows);
    for (std::size_t c = 0; c < columns; ++c) columnAreas[c] = VisibleArea(grid.pages[c], paper);
    for (std::size_t r = 0; r < rows; ++r) rowAreas[r] = VisibleArea(grid.pages[r * columns], paper);
    std::vector<bool> used(grid.pages.size(), false);
    std::vector<std::size_t> shown, whole;
    for (const ChartItem &item : items.Items()) {
        // A piece of a connecting line alone tells nothing: such a sheet
        // counts as empty.
        if (!item.IsText()) continue;
        const std::int64_t left = item.Left(), right = item.Right();
        const std::int64_t top = item.Top(), bottom = item.Bottom();
        auto firstColumn = std::partition_point(columnAreas.begin(), columnAreas.end(),
                                                [&](const ChartArea &a) { return a.right <= left; });
        auto firstRow = std::partition_point(rowAreas.begin(), rowAreas.end(),
                                             [&](const ChartArea &a) { return a.bottom <= top; });
        shown.clear();
        whole.clear();
        for (auto r = firstRow; r != rowAreas.end() && r->top <= bottom; ++r)
            for (auto c = firstColumn; c != columnAreas.end() && c->left <= right; ++c) {
                const std::size_t index = std::size_t(r - rowAreas.begin()) * columns +
                                          std::size_t(c - columnAreas.begin());
                if (!ItemOnPage(item, grid.pages[index], paper)) continue;
                shown.push_back(index);
                if (c->left <= left && right <= c->right && r->top <= top && bottom <= r->bottom)
                    whole.push_back(index);
            }
        // A text cut at a seam keeps a sheet only when it is whole on none.
        for (std::size_t index : whole.empty() ? shown : whole) used[index] = true;
    }
    std::vector<ChartPage> kept;
    kept.reserve(grid.pages.size());
    for (std::size_t i = 0; i < grid.pages.size(); ++i)
        if (used[i]) kept.push_back(grid.pages[i]);
    grid.pages = std::move(kept);
}

ChartArea VisibleArea(const ChartPage &page, const ChartPaper &paper) {
    return {page.pageX + page.margins.left, page.pageY + page.margins.top,
            page.pageX + paper.pageWidth - page.margins.right,
            page.pageY + paper.pageHeight - page.margins.bottom};
}

bool ItemOnPage(const ChartItem &item, const ChartPage &page, const ChartPaper &paper) {
    const ChartArea area = VisibleArea(page, paper);
    if (area.right <= area.left || area.bottom <= area.top) return false;
    if (item.IsText())
        return item.x1 < area.right && item.x2 > area.left && item.y1 < area.bottom &&
               item.y2 > area.top;
    return ClipSegment(item.x1, item.y1, item.x2, item.y2,
                       {area.left, area.top, area.right - 1, area.bottom - 1})
        .has_value();
}

std::vector<int> PagesOfItem(const ChartItem &item, const ChartPageGrid &grid,
                             const ChartPaper &paper) {
    std::vector<int> pages;
    for (std::size_t i = 0; i < grid.pages.size(); ++i)
        if (ItemOnPage(item, grid.pages[i], paper)) pages.push_back(int(i));
    return pages;
}

std::optional<std::array<std::int64_t, 4>> ClipSegment(std::int64_t x1, std::int64_t y1,
                                                       std::int64_t x2, std::int64_t y2,
                                                       const ClipBox &box) {
    double ax = double(x1), ay = double(y1), bx = double(x2), by = double(y2);
    unsigned codeA = OutCode(ax, ay, box), codeB = OutCode(bx, by, box);
    // Each pass moves one outside end onto an edge, so four passes per end suffice.
    for (int pass = 0; pass < 8; ++pass) {
        if ((codeA | codeB) == 0) {
            return std::array<std::int64_t, 4>{std::llround(ax), std::llround(ay),
                                               std::llround(bx), std::llround(by)};
        }
        if (codeA & codeB) return std::nullopt;
        const unsigned out = codeA ? codeA : codeB;
        double x = 0, y = 0;
        if (out & kAbove) {
            y = double(box.top);
            x = ax + (bx - ax) * (y - ay) / (by - ay);
        } else if (out & kBelow) {
            y = double(box.bottom);
            x = ax + (bx - ax) * (y - ay) / (by - ay);
        } else if (out & kLeft) {
            x = double(box.left);
            y = ay + (by - ay) * (x - ax) / (bx - ax);
        } else {
            x = double(box.right);
            y = ay + (by - ay) * (x - ax) / (bx - ax);
        }
        if (out == codeA) {
            ax = x;
            ay = y;
            codeA = OutCode(ax, ay, box);
        } else {
            bx = x;
            by = y;
            codeB = OutCode(bx, by, box);
        }
    }
    return std::nullopt;
}
