// The layout of a descendant or ancestral chart of one person: every name,
// detail line and connector as chart items in page coordinates, measured
// through an interface (the printer's fonts in the program, a fixed fake in
// tests), so that the layout needs no device.
#pragma once

#include "reports/charts/chart_items.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Person;
struct ChartOptions;
struct ModelContext;

class ChartMeasure {
public:
    virtual ~ChartMeasure() = default;
    virtual int TextWidth(ChartFont font, std::string_view text) const = 0;
    virtual int TextHeight(ChartFont font) const = 0;
    virtual int MaxCharWidth(ChartFont font) const = 0;
};

struct ChartRequest {
    bool descendants = true;
    bool codes = true, childSurnames = true, birth = true, baptism = true, death = true,
         burial = true, userField1 = false, userField2 = false, marriage = true, divorce = true,
         wrapSurnames = true, insideMargins = true;
    int generationLimit = 0;  // 0: no limit
    int marginLeft = 0, marginTop = 0;
    std::string title;  // empty: no title line
};

// The request's switches from the stored options; the generation limit is
// the "Expand to" text read as a number (0 when it does not read).
ChartRequest ChartRequestFrom(const ChartOptions &options, bool descendants);
// "Expand to" as typed: a whole number, blanks around it allowed. False for
// anything else, negative numbers and numbers beyond the int range.
bool ReadGenerationLimit(std::string_view text, int &limit);

// The metrics a chart is laid out with, all in printer pixels.
struct ChartMetrics {
    int namesHeight = 0, detailsHeight = 0, titleHeight = 0;
    int namesLineHeight = 0, detailsLineHeight = 0;
    int gap = 0;
    int charWidth = 0;
    int insideX = 0, insideY = 0;
};
ChartMetrics MeasureChart(const ChartMeasure &measure, bool insideMargins);

// Generations further than this below (or above) the chosen person are not drawn.
inline constexpr int kChartDepthMax = 80;

struct ChartLayout {
    ChartItemList items;
    ChartMetrics metrics;
    // The texts that belong together (a person's lines, a marriage with the
    // spouse's lines, the title): page seams are moved so that each shows
    // whole on some page.
    std::vector<ChartBlock> blocks;
    std::int64_t titleOffset = 0;  // already taken off every item and block
    // The chart did not fit the item list and was cut at this generation
    // limit instead; 0 when it was not cut (or could not be cut so).
    int truncatedAt = 0;
    bool cancelled = false;
};

// Lays the chart out from the chosen person, adds the title and moves the
// whole chart up by the title offset, so the items stand where the pages
// print them. A chart too big for the item list is laid out again down to
// the deepest generation limit that fits, so that every line is cut at the
// same generation and the title always has its place. A person met again on his own line of descent or ascent (a
// wrong link) is shown once more but not followed, so a loop ends there.
// The layout stops when the list cannot take more items.
ChartLayout LayoutChart(const Person &root, const ChartRequest &request,
                        const ChartMeasure &measure, const ModelContext &context,
                        const std::function<bool()> &cancelled = {});
