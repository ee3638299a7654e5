/*
 * Prints the tree layout report. It validates the stored settings, measures the job's page and
 * builds a TreeLayout. It then walks the layout's grid of pages, drawing each page's items with
 * PageDrawer and breaking the page after it. Each exit before drawing tells the user through the
 * host's prompts, if any, and closes the unused preview or print job. The optional inspect
 * callback runs between building the layout and the problem check. Progress is counted in families
 * times pages, so its total and its steps share one scale.
 */
#include "reports/treelayout/tree_layout_report.h"

#include "guicommon/qt_text.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "model/user_prompts.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/report_registry.h"
#include "printing/text_styles.h"
#include "reports/treelayout/tree_layout.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <algorithm>

namespace {

const char *const kCaption = "Print tree layout";

// The printed child markers: a figure in black on white, 7 x 9 pixels, the
// same figures the canvas shows on a monochrome display.
QImage MarkerImage(bool female) {
    static const char *const kMale[9] = {
        "..###..", "..###..", "...#...", ".#####.", "#.###.#",
        "..###..", "..#.#..", "..#.#..", ".##.##.",
    };
    static const char *const kFemale[9] = {
        "..###..", "..###..", "...#...", ".#####.", "#.###.#",
        "..###..", ".#####.", "#######", "..#.#..",
    };
    const char *const *rows = female ? kFemale : kMale;
    // Every pixel of the 7 x 9 image is set from the row strings: '#' black and any other
    // character white.
    QImage image(7, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixelColor(x, y, rows[y][x] == '#' ? QColor(Qt::black) : QColor(Qt::white));
    return image;
}

// Silent when the host has no prompts object, so a run without one fails without a message.
void Tell(PrintJob &job, const std::string &text, PromptIcon icon) {
    if (UserPrompts *prompts = job.Host().prompts) prompts->Tell(text, kCaption, icon);
}

// Nothing is printed: the open destination is closed again.
void CloseUnused(PrintJob &job) {
    // A preview is closed and a real job aborted, so neither is left open after an early exit.
    if (job.Preview())
        job.ClosePreview();
    else
        job.AbortJob();
}

class PageDrawer {
public:
    // textFont is held by reference and must outlive the drawer; metrics_ measures with the job's
    // measuring printer, and both marker images are built once here for every page.
    PageDrawer(PrintJob &job, const StyleFont &textFont)
        : job_(job), textFont_(textFont),
          metrics_(textFont.font, job.MeasuringPrinter()),
          markers_{MarkerImage(false), MarkerImage(true)} {
        // Lines are a pixel of a 300-dot printer wide on any printer, and
        // scale with the page in the preview; a dot of one pixel of a fine
        // printer would vanish into a solid line, so dots and gaps are three
        // widths (a hundredth of an inch) long.
        const qreal width = std::max(1, job.ResolutionX() / 300);
        // For example, a 600 dpi printer gives 2-pixel lines, and 300 dpi or less gives 1.
        solid_ = QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        dotted_ = QPen(Qt::black, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt measures dash lengths in pen widths, so {3, 3} is three widths of dash and three of
        // gap at any resolution; at 600 dpi that is 6 pixels each.
        dotted_.setDashPattern({3, 3});
    }

    void Draw(QPainter &painter, const std::vector<LayoutItem> &items) {
        painter.save();
        // Transparent background mode leaves the gaps of dotted lines and the space behind text
        // unfilled, so items drawn earlier still show there.
        painter.setBackgroundMode(Qt::TransparentMode);
        // Without antialiasing, one-pixel lines come out as solid black pixels rather than grey
        // blends.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(textFont_.font);
        // Items are painted in list order, so a later item covers an earlier one where they
        // overlap.
        for (const LayoutItem &item : items) {
            switch (item.kind) {
            case LayoutItem::Line:
                painter.setPen(item.dotted ? dotted_ : solid_);
                painter.drawLine(At(item.left, item.top), At(item.right, item.bottom));
                break;
            case LayoutItem::Box:
                painter.setPen(solid_);
                // The white fill hides earlier items that lie under the box. Shrinking by one
                // keeps the right and bottom edges inside the area, and Qt takes the halved corner
                // sizes as radii.
                painter.setBrush(Qt::white);
                painter.drawRoundedRect(Area(item).adjusted(0, 0, -1, -1),
                                        item.cornerWidth / 2.0, item.cornerHeight / 2.0);
                break;
            case LayoutItem::Marker:
                // The 7 x 9 figure is scaled to whatever area the layout gives the marker.
                painter.drawImage(Area(item), markers_[item.female ? 1 : 0]);
                break;
            case LayoutItem::Text: {
                const QString text = FromCore(item.text);
                // Centred text is shifted left by half its measured width, so a 40-unit text at x
                // 100 starts at 80. y is the text's top, so the ascent is added to reach the
                // baseline.
                const int width = item.centred ? metrics_.horizontalAdvance(text) : 0;
                painter.save();
                // The inner save and restore undo this clip and pen, so each text is clipped only
                // to its own area.
                painter.setClipRect(Area(item), Qt::IntersectClip);
                painter.setPen(textFont_.colour);
                painter.drawText(At(item.x - width / 2, item.y + metrics_.ascent()),
                                 LeftToRightLine(text));
                painter.restore();
                break;
            }
            }
        }
        painter.restore();
    }

private:
    // Maps layout coordinates onto the job's printable area; every point drawn goes through it.
    QPoint At(int x, int y) const { return job_.ToPrintable(x, y); }
    QRectF Area(const LayoutItem &item) const {
        return QRectF(At(item.left, item.top), At(item.right, item.bottom));
    }

    PrintJob &job_;
    const StyleFont &textFont_;
    QFontMetrics metrics_;
    QImage markers_[2];
    QPen solid_, dotted_;
};

}  // namespace

bool WriteTreeLayoutReport(ReportRun &run, const std::function<bool(const TreeLayout &)> &inspect) {
    PrintJob &job = run.Job();
    const ReportInput &input = run.Input();
    TreeOptions &options = *input.options;

    TreeLayoutSettings settings;
    // Uses the same two messages as the dialog's checks; any field other than the line spacing is
    // reported as a bad page count.
    const TreeLayoutField bad = ReadTreeLayoutSettings(options.treeLayout, settings);
    if (bad != TreeLayoutField::None) {
        Tell(job, bad == TreeLayoutField::LineSpacing ? "Invalid line spacing."
                                                       : "Invalid number of pages.",
             PromptIcon::Exclamation);
        CloseUnused(job);
        return false;
    }

    StyleFont textFont = job.CreateFont(options, kStyleTreeLayoutText);
    StyleFont footerFont = job.CreateFont(options, kStyleRevisionFooter);
    // The text font is selected and the metrics refreshed before LineHeight is read, so the
    // layout's line height is that of the text font.
    job.ReportSelectFont(textFont);
    job.ReportRefreshMetrics();

    LayoutPage page;
    page.pageWidth = job.PageWidth();
    page.pageHeight = job.PageHeight();
    page.marginLeft = job.MarginLeft();
    page.marginTop = job.MarginTop();
    page.marginRight = job.MarginRight();
    page.marginBottom = job.MarginBottom();
    page.resolutionX = job.ResolutionX();
    page.resolutionY = job.ResolutionY();
    page.lineHeight = job.LineHeight();
    // The layout is built from the page size, margins, resolution and line height copied above, so
    // it fits this job's actual page.
    const TreeLayout layout(*input.tree, settings, page, *input.model);
    if (inspect && !inspect(layout)) {
        CloseUnused(job);
        return false;
    }
    // A tree with no families or with nothing placed gets an information icon; any other problem
    // gets a warning.
    if (layout.Problem() != TreeLayoutProblem::None) {
        Tell(job, layout.ProblemText(),
             layout.Problem() == TreeLayoutProblem::NoFamilies ||
                     layout.Problem() == TreeLayoutProblem::NotPlaced
                 ? PromptIcon::Information
                 : PromptIcon::Exclamation);
        CloseUnused(job);
        return false;
    }

    // IsFamily adds 1 or 0 per record. With 3 families and a 2 x 2 grid, the total is 12 and the
    // steps run 3, 6, 9, 12.
    std::int64_t families = 0;
    input.tree->ForEach([&](const TreeRecord &record) { families += record.IsFamily(); });
    run.StartProgress(families * layout.Columns() * layout.Rows());
    // The footer is set only when the page setup's include flag is exactly 1.
    if (options.pageSetup.footerInclude == 1)
        job.SetFooter(footerFont, input.model->labels.Get(ReportLabel::Tree) + " " +
                                      RevisionText(options.pageSetup, input.model->dates));

    PageDrawer drawer(job, textFont);
    std::int64_t pageNumber = 0;
    for (int row = 1; row <= layout.Rows(); ++row) {
        for (int column = 1; column <= layout.Columns(); ++column) {
            // Cancelling stops between pages and returns without closing the job.
            if (run.Cancelled()) return false;
            // A missing painter skips drawing, but the page still counts for progress and still
            // gets its break.
            if (QPainter *painter = job.Painter()) drawer.Draw(*painter, layout.PageItems(column, row));
            run.Step(++pageNumber * families);
            job.ReportPageBreak();
        }
    }
    // Always false, as the header describes: the loop has ended on a page break.
    return false;
}
