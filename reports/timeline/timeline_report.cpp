/*
 * Prints the timeline report and registers it. WriteTimelineReport collects items through
 * CollectReportItems, formats each item's date and sets one tab stop past the widest date. It then
 * prints the title and one date, tab, text line per item, switching between the text and events
 * fonts for items that carry kEventMarker. ReadTimelineArguments builds options from batch flags.
 * RegisterTimelineReports wires the dialog, the batch reader, a has-pages probe and the writer
 * around a shared title slot.
 */
#include "reports/timeline/timeline_report.h"

#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/progress.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/report_registry.h"
#include "printing/text_styles.h"
#include "reports/timeline/timeline_collect.h"
#include "reports/timeline/timeline_dialog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Events-file items are told apart only by the marker CollectReportItems puts in front of their
// text, and PrintedText cuts the marker off.
bool IsEvent(const TimelineItem &item) { return std::string_view(item.text).starts_with(kEventMarker); }

std::string_view PrintedText(const TimelineItem &item) {
    std::string_view text(item.text);
    if (IsEvent(item)) text.remove_prefix(std::string_view(kEventMarker).size());
    return text;
}

}  // namespace

bool WriteTimelineReport(ReportRun &run, const std::string &title) {
    PrintJob &job = run.Job();
    const ReportInput &input = run.Input();
    TreeOptions &options = *input.options;
    const ModelContext &model = *input.model;
    const TimelinePrintOptions &settings = options.timelinePrint;
    const bool text = job.IsTextExport();

    StyleFont titleFont = job.CreateFont(options, kStyleTimelineTitle);
    StyleFont textFont = job.CreateFont(options, kStyleTimelineText);
    StyleFont eventsFont = job.CreateFont(options, kStyleTimelineEvents);
    StyleFont footerFont = job.CreateFont(options, kStyleRevisionFooter);
    job.ReportSelectFont(footerFont);
    job.ReportSetIndent(0, 0);
    // The footer is set only when footerInclude is exactly 1.
    if (options.pageSetup.footerInclude == 1)
        job.SetFooter(footerFont, model.labels.Get(ReportLabel::Timeline) + " " +
                                      RevisionText(options.pageSetup, model.dates));

    // Collecting: the families and the events file, half again as many steps
    // reserved for printing.
    const std::int64_t count = CollectSteps(*input.tree, settings, input.timeline);
    // Progress starts at one and a half times the collecting steps; e.g. 10 families and 20
    // events-file entries give 30 steps and a total of 45.
    run.StartProgress(std::llround(1.5 * double(count)));
    std::int64_t position = 0;
    TimelineItemList list;
    CollectReportItems(*input.tree, settings, input.timeline, model, list,
                       [&] { run.Step(++position); });
    const std::vector<TimelineItem> &items = list.Items();
    // Printing continues from there over twice the number of items.
    if (run.ProgressStarted()) job.Host().progress->SetTotal(position + 2 * std::int64_t(items.size()));
    if (run.Cancelled()) return false;

    // The date column: one tab stop past the longest date.
    std::vector<std::string> dates;
    dates.reserve(items.size());
    // Dates are formatted once here and reused for both measuring and printing.
    for (const TimelineItem &item : items)
        dates.push_back(DateValueToText(item.Date(), model.dates.dateOutputFormat, false,
                                        kDateTextMax, model.dates));
    // A text export counts characters and puts the stop 3 columns past the longest date; e.g. 11
    // characters give a stop at 14.
    if (text) {
        std::size_t longest = 0;
        for (const std::string &date : dates) {
            longest = std::max(longest, CharCount(date));
            run.Step(++position);
        }
        const int stops[] = {int(longest) + 3};
        job.SetTextTabs(stops);
    } else {
        int widest = 0;
        // Each date is measured in the font it will be printed in, events first, and each item
        // steps once across the two passes.
        for (bool events : {true, false}) {
            job.ReportSelectFont(events ? eventsFont : textFont);
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (IsEvent(items[i]) != events) continue;
                widest = std::max(widest, job.TextWidth(dates[i]));
                run.Step(++position);
            }
        }
        job.ReportRefreshMetrics();
        // The stop is the widest date plus one widest character, divided by the horizontal
        // resolution, which is never taken as less than 1.
        const double stops[] = {double(widest + job.MaxCharWidth()) / std::max(1, job.ResolutionX())};
        job.SetTabs(stops);
    }

    job.ReportSelectFont(titleFont);
    job.ReportRefreshMetrics();
    job.ReportSetIndent(0, 0);
    job.ReportParagraph(title);
    job.ReportBlankLines(1);

    // Starting at -1 makes the first item select its font; after that, the font and metrics change
    // only when an item switches between event and family text.
    int current = -1;  // 1: the events font is selected, 0: the text font
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A cancel stops printing midway, and the fonts are still freed below.
        if (run.Cancelled()) break;
        run.Step(++position);
        const bool events = IsEvent(items[i]);
        if (int(events) != current) {
            job.ReportSelectFont(events ? eventsFont : textFont);
            job.ReportRefreshMetrics();
            current = int(events);
        }
        std::string line = dates[i];
        line += '\t';
        line += PrintedText(items[i]);
        job.ReportTabbedLine(line);
    }
    for (StyleFont *font : {&titleFont, &textFont, &eventsFont, &footerFont}) DeleteStyleFont(*font);
    // A last line at the foot of a page has begun an empty one: no page of
    // its own for the footer.
    return !run.Cancelled() && (text || job.PageHasContent());
}

namespace {

// Splits at the first separator; e.g. "3-10" gives "3" and "10", and "1900..1950" with ".." gives
// "1900" and "1950". An empty part is left to the option check.
bool ReadRange(const std::string &value, std::string &from, std::string &to, std::string_view separator) {
    const std::size_t at = value.find(separator);
    if (at == std::string::npos) return false;
    from = value.substr(0, at);
    to = value.substr(at + separator.size());
    return true;
}

}  // namespace

bool ReadTimelineArguments(const std::vector<std::string> &arguments, ReportInput &input,
                           std::string &title, std::string &message) {
    TimelinePrintOptions options;  // the dialog's defaults, not the stored ones
    title = input.model->labels.Get(ReportLabel::Timeline);
    // Flags apply from left to right, so a later family or date choice overrides an earlier one; a
    // flag that takes a value uses up the next argument.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &flag = arguments[i];
        const bool takesValue = flag == "--range" || flag == "--dates" || flag == "--title";
        if (takesValue && i + 1 >= arguments.size()) {
            message = flag + " needs a value";
            return false;
        }
        if (flag == "--all") {
            options.familiesAll = 1, options.familiesSelection = 0, options.familiesRange = 0;
        } else if (flag == "--range") {
            std::string from, to;
            if (!ReadRange(arguments[++i], from, to, "-")) {
                message = "--range needs FROM-TO";
                return false;
            }
            options.familiesAll = 0, options.familiesSelection = 0, options.familiesRange = 1;
            options.familiesFrom.Set(from);
            options.familiesTo.Set(to);
        } else if (flag == "--dates") {
            const std::string &value = arguments[++i];
            // all and within must match exactly; any other value must contain ".." and becomes a
            // range.
            options.eventsAll = value == "all";
            options.eventsWithinFamilies = value == "within";
            options.eventsRange = 0;
            if (!options.eventsAll && !options.eventsWithinFamilies) {
                std::string from, to;
                if (!ReadRange(value, from, to, "..")) {
                    message = "--dates needs all, within or FROM..TO";
                    return false;
                }
                options.eventsRange = 1;
                options.eventsFrom.Set(from);
                options.eventsTo.Set(to);
            }
        } else if (flag == "--no-codes") {
            options.includeCodes = 0;
        } else if (flag == "--no-events") {
            options.includeEvents = 0;
        } else if (flag == "--title") {
            title = FirstChars(arguments[++i], kTimelineTitleMax);
        } else {
            message = "unexpected argument '" + flag + "'";
            return false;
        }
    }
    // This is the same check as the dialog's OK, and only options that pass replace the stored
    // timeline options.
    if (const std::optional<OptionsFault> fault = CheckTimelineOptions(options, *input.tree, *input.model)) {
        message = fault->message;
        return false;
    }
    input.options->timelinePrint = options;
    return true;
}

void RegisterTimelineReports(ReportRegistry &registry) {
    // The title is not kept in the options: each run asks for it or takes the label.
    auto title = std::make_shared<std::optional<std::string>>();
    // askOptions and readOptions store the chosen title in the shared slot, and write uses it once
    // and then clears it, so a run with neither before it falls back to the Timeline label.
    ReportEntry entry;
    entry.askOptions = [title](QWidget *parent, const QString &caption, bool preview,
                               ReportInput &input, bool &exportText) {
        std::string chosen = input.model->labels.Get(ReportLabel::Timeline);
        if (!AskTimelineOptions(parent, caption, preview, input, chosen, exportText)) return false;
        *title = chosen;
        return true;
    };
    entry.readOptions = [title](const std::vector<std::string> &arguments, ReportInput &input,
                                std::string &message) {
        std::string chosen;
        if (!ReadTimelineArguments(arguments, input, chosen, message)) return false;
        *title = chosen;
        return true;
    };
    entry.batchUsage =
        "[--all | --range FROM-TO] [--dates all|within|FROM..TO] [--no-codes] [--no-events] "
        "[--title TEXT]";
    // Collects with no step callback only to learn whether any item would print.
    entry.hasPages = [](const ReportInput &input) {
        TimelineItemList list;
        CollectReportItems(*input.tree, input.options->timelinePrint, input.timeline,
                           *input.model, list, {});
        return !list.Items().empty();
    };
    entry.write = [title](ReportRun &run) {
        const std::string chosen =
            title->value_or(run.Input().model->labels.Get(ReportLabel::Timeline));
        title->reset();
        return WriteTimelineReport(run, chosen);
    };
    registry.Register(ReportKind::Timeline, std::move(entry));
}
