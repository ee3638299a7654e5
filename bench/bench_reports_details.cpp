// Family details and the index of a full tree (16,380 records) exported as
// text, and the family details of 5,000 families printed into a PDF file.
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "model/user_prompts.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "printing/report_command.h"
#include "printing/report_registry.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// Each registry is filled by this call before registry.Find(kind) is dereferenced without a check,
// so every kind used here must be registered by it.
void RegisterDetailsReports(ReportRegistry &registry);

namespace {

// Drops every Tell and answers every Ask with the default it is given, so a report run inside the
// timed loop never stops for a user.
class QuietPrompts : public UserPrompts {
public:
    void Tell(std::string_view, std::string_view, PromptIcon) override {}
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer d) override {
        return d;
    }
};

// 5,460 families and 10,920 people: each family a new couple, the husband a
// child of an earlier family, with dates, places, an alias and notes.
struct BigTree {
    // A date like "2 Nov 1729" is built from f, with f = 29 giving day 1 + 29 % 28 = 2, month
    // index 29 % 6 = 5 and year 1729. Days stay within 1 to 28, so every month has them, and years
    // run from 1700 to 1949. Every family after the first links its husband as a child of family
    // number 1 + (f - 1) / 2, so f = 1 and 2 both ask for number 1, and f = 3 and 4 both ask for
    // number 2.
    BigTree() {
        model.labels = ReportLabels();
        tree.sortChildrenMarriages = false;
        DateValue date;
        std::string message;
        const char *months[] = {"Jan", "Mar", "May", "Jul", "Sep", "Nov"};
        for (int f = 0; f < 5460; ++f) {
            Person *father = tree.AddPerson();
            father->SetNames("SURNAME" + std::to_string(f % 700), "Given" + std::to_string(f));
            Person *mother = tree.AddPerson();
            mother->SetSex(2);
            mother->SetNames("MAIDEN" + std::to_string(f % 900), "Name" + std::to_string(f));
            const std::string born = std::to_string(1 + f % 28) + " " + months[f % 6] + " " +
                                     std::to_string(1700 + f % 250);
            // The parse message is ignored. This one parsed date is passed to the father's,
            // mother's and family's event 1 in the same pass and is overwritten on the next pass.
            TextToDateValue(date, born, model.dates.dateInputFormat, message, true, model.dates);
            father->SetEvent(1, &date, "Parish of St Michael");
            mother->SetEvent(1, &date, "");
            mother->AddAlias("OTHER" + std::to_string(f % 50), "Name", nullptr);
            father->SetNotes("A farmer all his life.\r\nMoved to the town in his old age.");
            Family *family = tree.AddFamily();
            tree.LinkParent(father, family, kAppendPosition);
            tree.LinkParent(mother, family, kAppendPosition);
            family->SetEvent(1, &date, "Parish church");
            if (f > 0) tree.LinkChild(tree.FindFamily(std::uint16_t(1 + (f - 1) / 2)), father, kAppendPosition);
        }
    }
    ModelContext model;
    FamilyTree tree;
    TreeOptions options;
};

// Is a function-local static, so the tree is built once, on first use, outside any timed loop, and
// shared by all three benchmarks. Option changes made by one benchmark are still there in the
// next.
BigTree &Tree() {
    static BigTree tree;
    return tree;
}

// Setup happens once, before the loop. Each iteration makes a new PrintJob that writes the same
// bench.txt in the temporary directory. The bytes counter reports the file size after the last
// iteration.
void RunText(benchmark::State &state, ReportKind kind) {
    BigTree &t = Tree();
    ReportRegistry registry;
    RegisterDetailsReports(registry);
    QTemporaryDir dir;
    QuietPrompts prompts;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Only the prompts and the shared page setup are set. The slot that the PDF benchmark
        // fills with a printer selection stays null here.
        PrintJob job({nullptr, &prompts, nullptr, nullptr, &t.options.pageSetup});
        job.SetTextExportEnabled(true);
        job.OpenTextFile(dir.filePath(QStringLiteral("bench.txt")));
        RunReport(job, KindInfo(kind), *registry.Find(kind), ReportInput{&t.tree, &t.options, &t.model},
                  ReportDestination::TextFile);
        bytes = QFileInfo(dir.filePath(QStringLiteral("bench.txt"))).size();
    }
    state.counters["bytes"] = double(bytes);
}

void BM_FamilyDetailsText(benchmark::State &state) { RunText(state, ReportKind::FamilyDetails); }
BENCHMARK(BM_FamilyDetailsText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Both index options are set on the shared options and are never reset, so they stay on for any
// later benchmark in the same process. Every mother in the tree carries one alias.
void BM_IndexText(benchmark::State &state) {
    Tree().options.index.aliases = 1;
    Tree().options.index.birthDetails = 1;
    RunText(state, ReportKind::Index);
}
BENCHMARK(BM_IndexText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Limits the details report to the range "1" to "5000" out of 5,460 families. Iterations(1) makes
// each of the three repetitions a single print. After the loop, DetailsOptions goes back to its
// defaults so the shared options are not left limited to that range.
void BM_FamilyDetailsPdf5000(benchmark::State &state) {
    BigTree &t = Tree();
    t.options.details.all = 0;
    t.options.details.range = 1;
    t.options.details.from.Set("1");
    t.options.details.to.Set("5000");
    ReportRegistry registry;
    RegisterDetailsReports(registry);
    QTemporaryDir dir;
    QuietPrompts prompts;
    PrinterSelection printer;
    printer.Choose(QString(), nullptr);
    for (auto _ : state) {
        PrintJob job({nullptr, &prompts, nullptr, &printer, &t.options.pageSetup});
        // Output goes to bench.pdf in the temporary directory, while the destination passed is
        // Printer rather than TextFile.
        job.SetPdfOutputFile(dir.filePath(QStringLiteral("bench.pdf")));
        RunReport(job, KindInfo(ReportKind::FamilyDetails), *registry.Find(ReportKind::FamilyDetails),
                  ReportInput{&t.tree, &t.options, &t.model}, ReportDestination::Printer);
    }
    t.options.details = DetailsOptions{};
}
BENCHMARK(BM_FamilyDetailsPdf5000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
