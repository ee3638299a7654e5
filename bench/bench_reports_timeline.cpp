// The timeline: the window's list for 500 selected families (collect and
// nearby general events, run on every selection change), and the timeline
// report of a full tree as text.
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "model/user_prompts.h"
#include "persist/timeline_events.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/report_command.h"
#include "printing/report_registry.h"
#include "reports/timeline/timeline_collect.h"
#include "reports/timeline/timeline_report.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

// Month and day names and report labels come from the ini path fixed at build time. Both
// benchmarks call this before their timed loop.
ModelContext Context() {
    ModelContext context;
    const std::string ini = TARVISH_SOURCE_INI;
    LoadMonthAndDayNames(context.dates, 0, 0, &ini);
    ReadReportLabels(context.labels, ini, nullptr);
    return context;
}

// The delivered general events.
TimelineEvents Events(const ModelContext &context) {
    // The whole source file is read into one string and then parsed. If parsing fails, the lists
    // come back empty and the benchmark runs with no general events, which shows as a zero
    // "events" counter.
    std::ifstream in(TARVISH_TIMELINE_SOURCE);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<TimelineEvent> events;
    std::string error;
    TimelineEvents lists;
    if (!ParseTimelineSource(text.str(), context.dates, events, error)) return lists;
    // Only events with a nonzero from become points, so points can hold fewer entries than were
    // parsed.
    for (const TimelineEvent &event : events)
        if (event.from) lists.points.push_back({event.from, event.text});
    return lists;
}

// The month runs from 1 to 12 and indexes months[month - 1], so Day(context, 5, 3, 1650) parses "5
// Mar 1650". The parse message is ignored.
DateValue Day(const ModelContext &context, int day, int month, int year) {
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    DateValue date;
    std::string message;
    TextToDateValue(date, std::to_string(day) + " " + months[month - 1] + " " + std::to_string(year),
                    context.dates.dateInputFormat, message, true, context.dates);
    return date;
}

// Families of a couple and four children, every person born and died at a
// place, each marriage dated, until the tree holds `records` records.
void Fill(FamilyTree &tree, const ModelContext &context, std::size_t records) {
    // n counts the persons made so far. The lambda shares it and uses it for names, days, months
    // and places.
    int n = 0;
    auto person = [&](std::uint8_t sex, int year) {
        Person *p = tree.AddPerson();
        p->SetSex(sex);
        p->SetNames("Surname" + std::to_string(n % 97), "First" + std::to_string(n));
        const DateValue born = Day(context, 1 + n % 28, 1 + n % 12, year);
        // The death month is shifted five months from the birth month, so for n = 0 the person is
        // born on 1 Jan and dies on 1 Jun sixty years later.
        const DateValue died = Day(context, 1 + n % 27, 1 + (n + 5) % 12, year + 60);
        p->SetEvent(1, &born, "Town " + std::to_string(n % 50));
        p->SetEvent(3, &died, "");
        ++n;
        return p;
    };
    // Each pass adds one family and six persons, seven records in all. A pass starts only while
    // seven more still fit under records, so the tree never exceeds that number.
    while (tree.RecordCount() + 7 <= records) {
        // On the first pass, n = 0 gives 1600: the father is born in 1600, the mother in 1602, the
        // marriage is in 1625 and the four children are born from 1626 to 1629. Years stay within
        // 1600 to 1899.
        const int year = 1600 + (n / 7) % 300;
        Family *f = tree.AddFamily();
        tree.LinkParent(person(1, year), f, kAppendPosition);
        tree.LinkParent(person(2, year + 2), f, kAppendPosition);
        const DateValue married = Day(context, 1 + n % 28, 6, year + 25);
        f->SetEvent(1, &married, "Church " + std::to_string(n % 30));
        for (int c = 0; c < 4; ++c) tree.LinkChild(f, person(std::uint8_t(1 + c % 2), year + 26 + c), kAppendPosition);
    }
}

void BM_RefreshTimeline500(benchmark::State &state) {
    const ModelContext context = Context();
    const TimelineEvents events = Events(context);
    FamilyTree tree;
    Fill(tree, context, 500 * 7);
    // ForEach hands out const records, but the selection holds non-const Family pointers, so every
    // family is cast back before it is selected.
    tree.ForEach([&](const TreeRecord &record) {
        if (record.IsFamily()) tree.selection.push_back(&const_cast<Family &>(static_cast<const Family &>(record)));
    });
    TimelineItemList items;
    for (auto _ : state) {
        // Only this rebuild is timed. The same items list is passed on every call, and
        // DoNotOptimize keeps its size in use.
        BuildSelectionTimeline(tree.selection, &events, context, items);
        benchmark::DoNotOptimize(items.Size());
    }
    state.counters["families"] = double(tree.selection.size());
    state.counters["items"] = double(items.Size());
    state.counters["events"] = double(events.points.size());
}
BENCHMARK(BM_RefreshTimeline500)->Unit(benchmark::kMillisecond);

// Behaves like the prompts in the other report benchmarks: Tell prints nothing and Ask returns its
// default.
class QuietPrompts : public UserPrompts {
public:
    void Tell(std::string_view, std::string_view, PromptIcon) override {}
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer d) override { return d; }
};

// Fills the tree up to kMaxTreeRecords. Options are set once through the report's own argument
// reader with "--dates all", and the events go into the input alongside the tree. Any run whose
// outcome is not Done marks the benchmark as failed.
void BM_TimelineReportTextFullTree(benchmark::State &state) {
    const ModelContext context = Context();
    const TimelineEvents events = Events(context);
    FamilyTree tree;
    Fill(tree, context, kMaxTreeRecords);
    TreeOptions options;
    ReportRegistry registry;
    RegisterTimelineReports(registry);
    const ReportEntry &entry = *registry.Find(ReportKind::Timeline);
    ReportInput input{&tree, &options, &context, &events};
    std::string message;
    entry.readOptions({"--dates", "all"}, input, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("timeline.txt"));
    QuietPrompts prompts;
    for (auto _ : state) {
        // Unlike the details text benchmark, no page setup is passed, only the prompts.
        PrintJob job({nullptr, &prompts, nullptr, nullptr, nullptr});
        job.SetTextExportEnabled(true);
        job.OpenTextFile(path);
        if (RunReport(job, KindInfo(ReportKind::Timeline), entry, input, ReportDestination::TextFile) !=
            ReportOutcome::Done)
            state.SkipWithError("report failed");
    }
    state.counters["records"] = double(tree.RecordCount());
    state.counters["bytes"] = double(QFile(path).size());
}
BENCHMARK(BM_TimelineReportTextFullTree)->Unit(benchmark::kMillisecond);

}  // namespace
