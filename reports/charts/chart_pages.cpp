#include "reports/charts/chart_pages.h"

#include <algorithm>
#include <cmath>

namespace {

// Pages along one direction: the first always; then one more for every
// step while the next page's first shown point is still inside the chart.
std::int64_t PagesAlong(std::int64_t most, std::int64_t firstShown, std::int64_t step) {
    if (most < firstShown) return 1;
    return 1 + (most - firstShown) / step;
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

PagePlan PlanChartPages(const ChartItemList &items, const ChartPaper &paper, ChartPageGrid &grid,
                        std::int64_t &pagesNeeded) {
    grid = ChartPageGrid();
    pagesNeeded = 0;
    grid.rightMost = items.RightMost();
    grid.bottomMost = items.BottomMost();
    const ChartMargins &m = paper.margins;
    std::int64_t stepX = paper.pageWidth, stepY = paper.pageHeight;
    std::int64_t firstX = 0, firstY = 0;
    if (paper.insideMargins) {
        stepX = std::int64_t(paper.pageWidth) - m.left - m.right - paper.insideX;
        stepY = std::int64_t(paper.pageHeight) - m.top - m.bottom - paper.insideY;
        firstX = m.left;
        firstY = m.top;
    }
    // A step of nothing would print the same sheet for ever.
    if (stepX <= 0 || stepY <= 0) return PagePlan::NoRoom;
    const std::int64_t columns = PagesAlong(grid.rightMost, firstX, stepX);
    const std::int64_t rows = PagesAlong(grid.bottomMost, firstY, stepY);
    pagesNeeded = columns * rows;
    if (columns > kChartPagesMax || rows > kChartPagesMax || pagesNeeded > kChartPagesMax)
        return PagePlan::TooManyPages;
    grid.columns = int(columns);
    grid.rows = int(rows);
    grid.pages.reserve(std::size_t(pagesNeeded));
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            ChartPage page;
            page.column = column;
            page.row = row;
            page.pageX = column * stepX;
            page.pageY = row * stepY;
            page.margins = PageMargins(paper, column, row, grid.columns, grid.rows);
            grid.pages.push_back(page);
        }
    return PagePlan::Ok;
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
