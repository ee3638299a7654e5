/*
 * Draws a laid-out chart onto a print job and measures chart text with the fonts as the job's
 * printer sees them. PrinterChartMeasure keeps one QFontMetrics per chart font, made on the
 * printer. LayoutChart measures through it, and DrawItems reuses its ascents to place text
 * baselines. PrintChartPages walks the grid's pages in printing order: sheet margins, footer,
 * items, page break, progress step, with cancellation checked between these steps.
 * ScaledChartFonts and SmallestChartFontPixels serve the fit-to-width rescaling done by the
 * report.
 */
#include "reports/charts/chart_print.h"

#include "guicommon/qt_text.h"
#include "printing/print_job.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Chart coordinates are 64-bit; this clamps instead of wrapping, so 3,000,000,000 becomes
// 2,147,483,647.
int ToInt(std::int64_t value) {
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

void DrawItems(PrintJob &job, QPainter &painter, const ChartLayout &layout,
               const ChartPage &page, const ChartPaper &paper, const ChartFonts &fonts,
               const PrinterChartMeasure &measure) {
    const ChartArea area = VisibleArea(page, paper);
    // ClipBox edges count as inside while the area's right and bottom are excluded, so a visible
    // area from 100 to 500 becomes a box from 100 to 499.
    const ClipBox box{area.left, area.top, area.right - 1, area.bottom - 1};
    // The font index last set on the painter; -1 forces setFont and setPen on the next text, which
    // is needed after a line because drawing one replaces the pen.
    int selected = -1;
    for (const ChartItem &item : layout.items.Items()) {
        // Checked per item, so a very large chart can stop partway through a page.
        if (job.CancelRequested()) return;
        if (item.IsText()) {
            // Only what meets the sheet: items elsewhere on the chart cost nothing here.
            if (!ItemOnPage(item, page, paper)) continue;
            if (selected != int(item.font)) {
                selected = int(item.font);
                const StyleFont &font = fonts.Of(item.font);
                painter.setFont(font.font);
                painter.setPen(font.colour);
            }
            // Item positions are made relative to the sheet's top-left corner; item.y1 is the top
            // of the text, and drawText wants the baseline, hence the added ascent.
            const QPoint at = job.ToPrintable(ToInt(item.x1 - page.pageX),
                                              ToInt(item.y1 - page.pageY) +
                                                  measure.Ascent(item.font));
            painter.drawText(at, LeftToRightLine(FromCore(item.text)));
        } else {
            // Lines are clipped to the sheet's box, and a segment wholly outside it is skipped.
            const auto clipped = ClipSegment(item.x1, item.y1, item.x2, item.y2, box);
            if (!clipped) continue;
            selected = -1;
            // A width of 0 is Qt's cosmetic pen, one device pixel wide at any scale.
            painter.setPen(QPen(Qt::black, 0));
            const auto &c = *clipped;
            painter.drawLine(job.ToPrintable(ToInt(c[0] - page.pageX), ToInt(c[1] - page.pageY)),
                             job.ToPrintable(ToInt(c[2] - page.pageX), ToInt(c[3] - page.pageY)));
        }
    }
}

}  // namespace

PrinterChartMeasure::PrinterChartMeasure(const ChartFonts &fonts, const QPaintDevice *printer) {
    // One QFontMetrics per ChartFont index; both arrays hold three entries.
    for (std::size_t i = 0; i < metrics_.size(); ++i)
        metrics_[i] = std::make_unique<QFontMetrics>(fonts.fonts[i].font,
                                                     printer);
}

int PrinterChartMeasure::TextWidth(ChartFont font, std::string_view text) const {
    return metrics_[std::size_t(font)]->horizontalAdvance(FromCore(text));
}

int PrinterChartMeasure::TextHeight(ChartFont font) const {
    return metrics_[std::size_t(font)]->height();
}

int PrinterChartMeasure::MaxCharWidth(ChartFont font) const {
    return metrics_[std::size_t(font)]->maxWidth();
}

int PrinterChartMeasure::Ascent(ChartFont font) const {
    return metrics_[std::size_t(font)]->ascent();
}

ChartFonts ScaledChartFonts(const ChartFonts &fonts, double scale, int smallestPixels) {
    ChartFonts scaled = fonts;
    for (StyleFont &f : scaled.fonts) {
        // Fonts sized in points report a pixel size of 0 or less and are left unscaled.
        const int pixels = f.font.pixelSize();
        if (pixels <= 0) continue;
        const int wanted = int(std::lround(pixels * scale));
        // The floor is the smaller of the font's own size and smallestPixels, so a font that is
        // already small is never enlarged. Examples: 40 px at scale 0.5 with a floor of 17 gives
        // 20; at 0.3 it gives 17; a 10 px font stays at 10.
        f.font.setPixelSize(std::max({1, std::min(pixels, smallestPixels), wanted}));
    }
    return scaled;
}

int SmallestChartFontPixels(const ChartFonts &fonts) {
    int smallest = std::numeric_limits<int>::max();
    for (const StyleFont &f : fonts.fonts)
        if (f.font.pixelSize() > 0) smallest = std::min(smallest, f.font.pixelSize());
    // Gives 0 when no font has a pixel size.
    return smallest == std::numeric_limits<int>::max() ? 0 : smallest;
}

ChartPaper PaperOfJob(const PrintJob &job, const ChartMargins &setupMargins,
                      const ChartMetrics &metrics, bool insideMargins) {
    ChartPaper paper;
    paper.pageWidth = job.PageWidth();
    paper.pageHeight = job.PageHeight();
    paper.offsetX = job.OffsetX();
    paper.offsetY = job.OffsetY();
    paper.margins = setupMargins;
    paper.insideMargins = insideMargins;
    // The overlap between pages comes from the layout's metrics, because it depends on the
    // measured fonts.
    paper.insideX = metrics.insideX;
    paper.insideY = metrics.insideY;
    return paper;
}

void PrintChartPages(PrintJob &job, const ChartLayout &layout, const ChartPageGrid &grid,
                     const ChartPaper &paper, const ChartFonts &fonts,
                     const PrinterChartMeasure &measure, const std::function<void(int)> &step,
                     const std::function<void(const ChartPage &, int)> &footer) {
    int done = 0;
    for (const ChartPage &page : grid.pages) {
        // Without inside margins each sheet has its own margins (only the outer edges keep them),
        // so they are set per page.
        if (!paper.insideMargins)
            job.SetMargins(page.margins.left, page.margins.top, page.margins.right,
                           page.margins.bottom);
        // The footer is called before drawing; done is the page's 0-based place in the printed
        // order.
        if (footer) footer(page, done);
        if (!job.CancelRequested())
            if (QPainter *painter = job.Painter()) {
                // save and restore keep DrawItems' font and pen from leaking into the next page.
                painter->save();
                DrawItems(job, *painter, layout, page, paper, fonts, measure);
                painter->restore();
            }
        // A page cancelled while drawing gets no page break.
        if (job.CancelRequested()) return;
        job.ReportPageBreak();
        if (job.CancelRequested()) return;
        // step receives the number of pages finished so far.
        if (step) step(++done);
    }
}
