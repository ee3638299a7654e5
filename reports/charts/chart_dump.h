// The chart's items as JSON, with each item's position, extent and the
// pages it shows on: what the batch tool's --items writes and what tests read.
#pragma once

#include <string>

struct ChartLayout;
struct ChartPageGrid;
struct ChartPaper;

// grid and paper may be null (no pages planned): items then list no pages.
std::string ChartItemsJson(const ChartLayout &layout, const ChartPageGrid *grid,
                           const ChartPaper *paper);
