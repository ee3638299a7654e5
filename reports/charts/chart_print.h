// The chart on the print job: its fonts measured on the job's printer, and
// the pages of the grid drawn one after the other (printer, preview, PDF).
#pragma once

#include "printing/text_styles.h"
#include "reports/charts/chart_layout.h"
#include "reports/charts/chart_pages.h"

#include <QFontMetrics>

#include <array>
#include <memory>

class PrintJob;
class QPaintDevice;

// The three chart fonts made for the job's printer.
struct ChartFonts {
    std::array<StyleFont, 3> fonts;  // by ChartFont
    const StyleFont &Of(ChartFont font) const { return fonts[std::size_t(font)]; }
};

// Measures with the fonts on the printer, as every chart metric must be.
class PrinterChartMeasure : public ChartMeasure {
public:
    PrinterChartMeasure(const ChartFonts &fonts, const QPaintDevice *printer);
    int TextWidth(ChartFont font, std::string_view text) const override;
    int TextHeight(ChartFont font) const override;
    int MaxCharWidth(ChartFont font) const override;
    int Ascent(ChartFont font) const;

private:
    std::array<std::unique_ptr<QFontMetrics>, 3> metrics_;
};

// The paper of the open job, with the chart's overlap between pages.
ChartPaper PaperOfJob(const PrintJob &job, const ChartMargins &setupMargins,
                      const ChartMetrics &metrics, bool insideMargins);

// A copy of the fonts scaled, none below the given pixel height (unless it
// already was).
ChartFonts ScaledChartFonts(const ChartFonts &fonts, double scale, int smallestPixels);
// The pixel height of the smallest of the three fonts.
int SmallestChartFontPixels(const ChartFonts &fonts);

// Prints every page of the grid: margins for the sheet, the footer (told
// the page and its place in the printed order), the items on it, a page
// break. Stops at the next check when cancelled.
void PrintChartPages(PrintJob &job, const ChartLayout &layout, const ChartPageGrid &grid,
                     const ChartPaper &paper, const ChartFonts &fonts,
                     const PrinterChartMeasure &measure, const std::function<void(int)> &step,
                     const std::function<void(const ChartPage &, int)> &footer = {});
