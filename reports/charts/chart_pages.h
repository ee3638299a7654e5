// Cutting a laid-out chart into a grid of pages: where each page starts in
// the chart, its margins, which items show on it, and the clipping of lines
// to a page.
#pragma once

#include "reports/charts/chart_items.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct ChartMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The sheet as the print job measured it, in printer pixels.
struct ChartPaper {
    int pageWidth = 0, pageHeight = 0;
    int offsetX = 0, offsetY = 0;  // the unprintable strip; margins never go below it
    ChartMargins margins;          // the page setup's
    bool insideMargins = true;
    int insideX = 0, insideY = 0;  // how much neighbouring pages share
};

struct ChartPage {
    int column = 0, row = 0;
    std::int64_t pageX = 0, pageY = 0;  // the chart point at the sheet's top-left corner
    ChartMargins margins;               // as in force on this sheet
};

struct ChartPageGrid {
    int columns = 0, rows = 0;  // also when there are too many to print
    std::int64_t rightMost = 0, bottomMost = 0;
    std::vector<ChartPage> pages;  // in printing order: rows from the top, each left to right
};

// How the pages of a chart are chosen, besides the page setup: kept for the
// session, not stored with the tree.
struct ChartPaging {
    bool leaveOutEmpty = true;  // pages with no text of the chart on them
    bool fit = false;           // scale the chart down to pagesWide pages across
    int pagesWide = 1;
};
inline constexpr int kFitPagesWideMax = 999;
// A page count for "Fit to N pages wide": a whole number from 1 to the most.
bool ReadPagesWide(std::string_view text, int &pages);
// Text is never scaled below this size.
inline constexpr double kChartSmallestPoints = 4.0;

// More pages than this are not printed: such a chart is refused.
inline constexpr std::int64_t kChartPagesMax = 5000;

enum class PagePlan {
    Ok,
    TooManyPages,  // pagesNeeded says how many
    NoRoom,        // margins and overlap leave no room for the chart on a sheet
};

// The grid of sheets covering the chart. Pages overlap by the paper's inside
// margins; a seam that would cut one of the blocks is moved back to the
// block's start, so each block no wider than a sheet shows whole on a page.
PagePlan PlanChartPages(const ChartItemList &items, const ChartPaper &paper, ChartPageGrid &grid,
                        std::int64_t &pagesNeeded, const std::vector<ChartBlock> &blocks = {});
// Drops the pages on which no text of the chart shows (nothing, or only
// pieces of connecting lines, or only the cut edges of texts shown whole on
// another page); the others keep their place in the grid (column and row).
void LeaveOutEmptyPages(ChartPageGrid &grid, const ChartItemList &items, const ChartPaper &paper);

// The part of the chart a page shows, in chart coordinates: left and top
// included, right and bottom excluded.
struct ChartArea {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};
ChartArea VisibleArea(const ChartPage &page, const ChartPaper &paper);

// Whether any of the item shows on the page.
bool ItemOnPage(const ChartItem &item, const ChartPage &page, const ChartPaper &paper);
// The indexes (into grid.pages) of the pages an item shows on.
std::vector<int> PagesOfItem(const ChartItem &item, const ChartPageGrid &grid,
                             const ChartPaper &paper);

// Cohen-Sutherland: the part of the segment inside the box (edges included),
// crossings computed in real arithmetic and rounded; nothing when none of
// it is inside.
struct ClipBox {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<std::array<std::int64_t, 4>> ClipSegment(std::int64_t x1, std::int64_t y1,
                                                       std::int64_t x2, std::int64_t y2,
                                                       const ClipBox &box);
