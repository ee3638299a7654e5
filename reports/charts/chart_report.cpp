/*
 * Runs the descendant and ancestor chart reports, either from the dialog or from batch arguments.
 * askOptions or ReadChartArguments fills the chart options and a ChartRunState with the person,
 * title, paging and items path. WriteChart then makes the fonts, lays out and pages the chart, and
 * may lay it out again at smaller scales to fit a page width. It reports truncation and refusals,
 * writes the items JSON when asked, and prints the pages with footers that give each page's place.
 * RegisterChartsReports registers two entries, each with a state shared by its callbacks.
 */
#include "reports/charts/chart_report.h"

#include "dialogs/select_record.h"
#include "guicommon/message_box.h"
#include "guicommon/qt_text.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "persist/safe_save.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/report_registry.h"
#include "reports/charts/chart_dialog.h"
#include "reports/charts/chart_dump.h"
#include "reports/charts/chart_print.h"

#include <QFile>
#include <QPrinter>

#include <charconv>
#include <cmath>
#include <memory>

namespace {

const char kTruncated[] = "Chart is too big and has been truncated.";
const char kBuildChart[] = "Build chart";
const char kInvalidLimit[] = "Invalid generation limit.";

// The label that leads titles and footers, chosen by the chart's direction.
const char *Lead(const ReportInput &input, bool descendants) {
    return input.model->labels.Get(descendants ? ReportLabel::Desc : ReportLabel::Anc).c_str();
}

void Tell(PrintJob &job, const std::string &text) {
    // When the host provides a prompts object the message goes there; otherwise it is shown in a
    // modal message box over the main window.
    if (UserPrompts *prompts = job.Host().prompts)
        prompts->Tell(text, kBuildChart, PromptIcon::Exclamation);
    else
        MessageBox(job.Host().mainWindow, FromCore(text), QString::fromLatin1(kBuildChart),
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
}

// "12" or "P12".
bool ReadPersonCode(std::string_view text, std::uint16_t &code) {
    // Only one leading P or p is dropped; a lone "P" then reads as empty and fails.
    if (!text.empty() && (text.front() == 'P' || text.front() == 'p')) text.remove_prefix(1);
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything else fails: blanks, signs, trailing characters, 0 and values above 65535. For
    // example, "p7" gives 7, while "P0" and "70000" fail.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value == 0 ||
        value > 65535)
        return false;
    code = std::uint16_t(value);
    return true;
}

bool WriteTextFile(const std::string &path, const std::string &text) {
    return SafeWriteFile(path, text);
}

}  // namespace

std::string DefaultChartTitle(const ReportInput &input, std::uint16_t person, bool descendants) {
    // Gives an empty title when the code names no person.
    const Person *p = input.tree->FindPerson(person);
    if (!p) return std::string();
    std::string title = std::string(Lead(input, descendants)) + " " + p->firstNames + " " + p->surname;
    // The person's code is added only when the chart option to show codes is on.
    if (input.options->chart.codes) (title += ' ') += CodeText(p->code, true);
    return title;
}

bool ReadChartArguments(const std::vector<std::string> &arguments, bool descendants,
                        ReportInput &input, ChartRunState &state, std::string &message) {
    ChartOptions &options = input.options->chart;
    // Both the options and the state are reset, so every switch not named in the arguments takes
    // its default value.
    options = ChartOptions();
    state = ChartRunState();
    bool havePerson = false, haveTitle = false;
    struct Flag {
        const char *name;
        std::uint16_t ChartOptions::*field;
        std::uint16_t value;
    };
    // A value of 0 turns off a switch that is on by default, and 1 turns on a user field. The
    // names are all different, so at most one entry matches an argument.
    static const Flag kFlags[] = {
        {"--no-codes", &ChartOptions::codes, 0},
        {"--no-child-surnames", &ChartOptions::childSurnames, 0},
        {"--no-birth", &ChartOptions::birth, 0},
        {"--no-baptism", &ChartOptions::baptism, 0},
        {"--no-death", &ChartOptions::death, 0},
        {"--no-burial", &ChartOptions::burial, 0},
        {"--user1", &ChartOptions::userField1, 1},
        {"--user2", &ChartOptions::userField2, 1},
        {"--no-marriage", &ChartOptions::marriage, 0},
        {"--no-divorce", &ChartOptions::divorce, 0},
        {"--no-wrap-surnames", &ChartOptions::wrapSurnames, 0},
        {"--no-inside-margins", &ChartOptions::insideMargins, 0},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        bool matched = false;
        for (const Flag &flag : kFlags)
            if (argument == flag.name) {
                options.*flag.field = flag.value;
                matched = true;
            }
        if (matched) continue;
        if (argument == "--keep-empty-pages") {
            state.paging.leaveOutEmpty = false;
            continue;
        }
        // Every remaining argument must be one of these, since each of them consumes the argument
        // that follows it.
        const bool takesValue = argument == "--person" || argument == "--generations" ||
                                argument == "--title" || argument == "--items" ||
                                argument == "--fit-pages-wide";
        if (!takesValue) {
            message = std::string("unexpected argument '") + argument + "'";
            return false;
        }
        if (i + 1 >= arguments.size()) {
            message = argument + " needs a value";
            return false;
        }
        // The ++i makes the value consumed here, so it is not read again as an argument.
        const std::string &value = arguments[++i];
        if (argument == "--person") {
            if (!ReadPersonCode(value, state.person)) {
                message = std::string("'") + value + "' is not a person code";
                return false;
            }
            havePerson = true;
        } else if (argument == "--generations") {
            // The number is read only to check it; the text itself is stored, and ChartRequestFrom
            // reads it again later.
            int limit = 0;
            if (!ReadGenerationLimit(value, limit)) {
                message = kInvalidLimit;
                return false;
            }
            options.generations.Set(value);
        } else if (argument == "--fit-pages-wide") {
            if (!ReadPagesWide(value, state.paging.pagesWide)) {
                message = "--fit-pages-wide needs a whole number of pages from 1 to " +
                          std::to_string(kFitPagesWideMax);
                return false;
            }
            state.paging.fit = true;
        } else if (argument == "--title") {
            // The title is cut to 200 characters by FirstChars after ValidUtf8.
            state.title = std::string(FirstChars(ValidUtf8(value), 200));
            haveTitle = true;
        } else {
            // This branch is --items: the path the laid-out items are written to.
            state.itemsPath = value;
        }
    }
    // The person is checked only after every argument is read, so --person may come anywhere. The
    // default title is built only when no --title was given.
    if (!havePerson) {
        message = "the chart needs --person CODE";
        return false;
    }
    if (!input.tree->FindPerson(state.person)) {
        message = std::string("there is no person ") + CodeText({PersonKind, state.person}, false) +
                  " in the tree";
        return false;
    }
    if (!haveTitle) state.title = DefaultChartTitle(input, state.person, descendants);
    return true;
}

namespace {

// One try at laying the chart out and cutting it into pages, at a scale of
// its fonts.
struct ChartAttempt {
    // One attempt at a given font scale. It keeps its own fonts and measure because the pages are
    // printed with the same ones the layout was measured with.
    double scale = 1;
    ChartFonts fonts;
    std::unique_ptr<PrinterChartMeasure> measure;
    ChartLayout layout;
    ChartPaper paper;
    ChartPageGrid grid;
    // This stays Ok when the layout was cancelled or its positions overflowed, since no planning
    // is done then; WriteChart checks those cases first.
    PagePlan plan = PagePlan::Ok;
    std::int64_t pagesNeeded = 0;
};

// printed is 0-based, while row and column give the sheet's place in the full grid. For example,
// printed 2 of 7 in row 1, column 3 reads "Page 3 of 7, row 2, column 4".
std::string PagePlace(const ChartPage &page, int printed, int total) {
    return "Page " + std::to_string(printed + 1) + " of " + std::to_string(total) + ", row " +
           std::to_string(page.row + 1) + ", column " + std::to_string(page.column + 1);
}

}  // namespace

bool WriteChart(ReportRun &run, bool descendants, const ChartRunState &state) {
    PrintJob &job = run.Job();
    const ReportInput &input = run.Input();
    const Person *person = input.tree->FindPerson(state.person);
    // A chart needs the chosen person and a printer to measure with.
    if (!person || !job.MeasuringPrinter()) return false;
    // The progress starts with no count, since the number of pages is known only after planning.
    run.StartProgress(0);
    TreeOptions &options = *input.options;

    ChartFonts fonts;
    fonts.fonts[std::size_t(ChartFont::Title)] = job.CreateFont(options, kStyleChartTitle);
    fonts.fonts[std::size_t(ChartFont::Names)] = job.CreateFont(options, kStyleChartNames);
    fonts.fonts[std::size_t(ChartFont::Details)] = job.CreateFont(options, kStyleChartDetails);
    StyleFont footer = job.CreateFont(options, kStyleRevisionFooter);
    job.ReportSelectFont(footer);
    // A footer is made only when the page setup's footerInclude is 1. It holds the direction
    // label, the person's code and the revision text.
    const std::string footerText =
        options.pageSetup.footerInclude == 1
            ? std::string(Lead(input, descendants)) + " " + CodeText(person->code, true) + " " +
                  RevisionText(options.pageSetup, input.model->dates)
            : std::string();
    if (!footerText.empty()) job.SetFooter(footer, footerText);

    // The stored options are combined with the job's margins and the title chosen for this run.
    ChartRequest request = ChartRequestFrom(options.chart, descendants);
    request.marginLeft = job.MarginLeft();
    request.marginTop = job.MarginTop();
    request.title = state.title;
    const ChartMargins setupMargins{job.MarginLeft(), job.MarginTop(), job.MarginRight(),
                                    job.MarginBottom()};
    const ChartPaging &paging = state.paging;
    // The floor for scaled text is 4 points in printer pixels, rounded up. The small epsilon keeps
    // an exact product from being rounded up by floating-point error. At 600 dpi this gives 34,
    // and at 720 dpi it gives 40.
    const int smallestPixels =
        int(std::ceil(job.ResolutionY() * kChartSmallestPoints / 72.0 - 1e-9));
    // Each call lays the chart out again at the given scale. Scale 1 uses the fonts unchanged, and
    // planning is skipped when the layout was cancelled or its positions overflow.
    auto attempt = [&](double scale) {
        ChartAttempt a;
        a.scale = scale;
        a.fonts = scale == 1 ? fonts : ScaledChartFonts(fonts, scale, smallestPixels);
        a.measure = std::make_unique<PrinterChartMeasure>(a.fonts, job.MeasuringPrinter());
        a.layout = LayoutChart(*person, request, *a.measure, *input.model,
                               [&run] { return run.Cancelled(); });
        a.paper = PaperOfJob(job, setupMargins, a.layout.metrics, request.insideMargins);
        if (!a.layout.cancelled && !a.layout.items.OutOfRange())
            a.plan = PlanChartPages(a.layout.items, a.paper, a.grid, a.pagesNeeded,
                                    a.layout.blocks);
        return a;
    };
    ChartAttempt chart = attempt(1);
    if (chart.layout.cancelled) return false;
    // Rescaling happens only when fitting was asked for, the sheets have room, and the grid is
    // wider than the requested number of pages.
    if (paging.fit && chart.plan != PagePlan::NoRoom && !chart.layout.items.OutOfRange() &&
        chart.grid.columns > paging.pagesWide) {
        // Scaled down with its aspect kept, never below the smallest
        // readable text: first by the width the pages offer, then in small
        // steps while the moved seams still ask for a page more.
        const int smallest = SmallestChartFontPixels(fonts);
        // leastScale brings the smallest font down to the floor; for example, 50 px with a floor
        // of 34 gives 0.68. When the smallest font is already at or below the floor, leastScale is
        // 1 and the loop below does not run.
        const double leastScale =
            smallest > smallestPixels ? double(smallestPixels) / smallest : 1.0;
        const ChartMargins &m = chart.paper.margins;
        const double span = double(chart.paper.pageWidth) - m.left - m.right;
        // The first sheet's printable width, plus one more for each additional page less the
        // overlap. With a 5000 px sheet, 300 px margins, an overlap of 200 and 3 pages, this is
        // 4400 + 2 × 4200 = 12800. A chart 25600 px wide then starts at scale 0.5.
        const double offered =
            span + (paging.pagesWide - 1) * (span - double(chart.paper.insideX));
        const double width = double(chart.grid.rightMost) - request.marginLeft;
        double scale = width > 0 ? std::min(1.0, offered / width) : 1.0;
        // At most 40 tries, each 3% smaller and never below leastScale. The last attempt is kept
        // even when it still does not fit.
        for (int tries = 0; tries < 40 && leastScale < 1; ++tries) {
            scale = std::max(scale, leastScale);
            ChartAttempt next = attempt(scale);
            // Cancelling during the rescaling ends the report.
            if (next.layout.cancelled) return false;
            const bool fits = next.plan == PagePlan::Ok && next.grid.columns <= paging.pagesWide;
            chart = std::move(next);
            if (fits || scale <= leastScale) break;
            scale *= 0.97;
        }
        // This tells that the chart is printed wider than asked, at the smallest text size, when
        // even that was not enough.
        if (chart.plan == PagePlan::Ok && chart.grid.columns > paging.pagesWide)
            Tell(job, "The chart does not fit " + std::to_string(paging.pagesWide) +
                          (paging.pagesWide == 1 ? " page" : " pages") +
                          " wide with text of at least 4 points; it is printed with 4-point "
                          "text, " +
                          std::to_string(chart.grid.columns) + " pages wide.");
    }
    const ChartLayout &layout = chart.layout;
    // Overflowing positions leave no plan, so the job is aborted before anything is printed.
    if (layout.items.OutOfRange()) {
        Tell(job, "Chart is too big to print: its positions pass the range of page coordinates.");
        job.AbortJob();
        return false;
    }
    // A cut at a known generation is reported in place of the general truncation message.
    if (layout.truncatedAt > 0)
        Tell(job, "Chart is too big and has been truncated at generation " +
                      std::to_string(layout.truncatedAt) + ". Choose a generation limit of " +
                      std::to_string(layout.truncatedAt) + " or less.");
    else if (layout.items.Truncated())
        Tell(job, kTruncated);

    const ChartPaper &paper = chart.paper;
    ChartPageGrid &grid = chart.grid;
    const PagePlan plan = chart.plan;
    // Empty pages are dropped only after a successful plan, and only when the paging asks for it.
    if (plan == PagePlan::Ok && paging.leaveOutEmpty) LeaveOutEmptyPages(grid, layout.items, paper);
    // The items file is written before the refusals below are handled, so a chart that cannot be
    // printed can still be written out; its grid is left out unless the plan is Ok.
    if (!state.itemsPath.empty() &&
        !WriteTextFile(state.itemsPath,
                       ChartItemsJson(layout, plan == PagePlan::Ok ? &grid : nullptr, &paper))) {
        // The items were asked for: no pages without them.
        Tell(job, std::string("Unable to write the file ") + state.itemsPath + ".");
        job.AbortJob();
        return false;
    }
    if (plan == PagePlan::NoRoom) {
        Tell(job, "Chart cannot be printed: the margins leave no room on the page.");
        job.AbortJob();
        return false;
    }
    if (plan == PagePlan::TooManyPages) {
        Tell(job, std::string("Chart is too big to print: it would need ") +
                      std::to_string(chart.pagesNeeded) + " pages, more than " +
                      std::to_string(kChartPagesMax) + ".");
        job.AbortJob();
        return false;
    }
    // The progress now counts the pages that will actually print.
    run.StartProgress(std::int64_t(grid.pages.size()));
    // Pages are numbered and placed in the grid, so that the sheets can be
    // laid side by side even with the empty ones left out.
    const int total = int(grid.pages.size());
    // A single-sheet chart keeps the plain footer; larger grids add each page's place.
    const bool placed = grid.columns * grid.rows > 1;
    PrintChartPages(job, layout, grid, paper, chart.fonts, *chart.measure,
                    [&run](int page) { run.Step(page); },
                    [&](const ChartPage &page, int printed) {
                        // The page's place is appended to the revision footer when there is one.
                        if (!placed) return;
                        std::string text = PagePlace(page, printed, total);
                        if (!footerText.empty()) text = footerText + "   " + text;
                        job.SetFooter(footer, text);
                    });
    return false;
}

// Both interactive and batch runs fill the same state, and write reads from it.
ReportEntry ChartReportEntry(bool descendants, std::shared_ptr<ChartRunState> state) {
    ReportEntry entry;
    entry.askOptions = [descendants, state](QWidget *parent, const QString &caption, bool,
                                            ReportInput &input, bool &exportText) {
        exportText = false;
        TreeRecord *record = SelectRecord(
            parent, *input.tree, *input.model, PersonKind,
            descendants ? QStringLiteral("Print Descendants of") : QStringLiteral("Print Ancestors of"));
        // Ends the run when no record is chosen or the chosen record is not a person.
        if (!record || !record->IsPerson()) return false;
        QString title =
            FromCore(DefaultChartTitle(input, record->code.number, descendants));
        if (!AskChartOptions(parent, caption, descendants, input.options->chart, *input.model,
                             title, state->paging))
            return false;
        state->person = record->code.number;
        state->title = ToCore(title);
        // The interactive path writes no items file, even if an earlier batch run set one.
        state->itemsPath.clear();
        return true;
    };
    entry.readOptions = [descendants, state](const std::vector<std::string> &arguments,
                                             ReportInput &input, std::string &message) {
        return ReadChartArguments(arguments, descendants, input, *state, message);
    };
    entry.batchUsage =
        "--person CODE [--generations N] [--title TEXT] [--items OUT.json] [--no-codes] "
        "[--no-child-surnames] [--no-birth] [--no-baptism] [--no-death] [--no-burial] [--user1] "
        "[--user2] [--no-marriage] [--no-divorce] [--no-wrap-surnames] [--no-inside-margins] "
        "[--keep-empty-pages] [--fit-pages-wide N]";
    entry.write = [descendants, state](ReportRun &run) {
        // Prints with whatever the last askOptions or readOptions call stored.
        return WriteChart(run, descendants, *state);
    };
    return entry;
}

void RegisterChartsReports(ReportRegistry &registry) {
    // Each report kind gets its own state, shared by the three callbacks of its entry.
    registry.Register(ReportKind::Descendants,
                      ChartReportEntry(true, std::make_shared<ChartRunState>()));
    registry.Register(ReportKind::Ancestors,
                      ChartReportEntry(false, std::make_shared<ChartRunState>()));
}
