// Laying out the descendant chart of the root of a 10,000-person tree of 12
// generations, and the ancestral chart over 20 generations, before anything
// is printed: with a fixed measure (the layout alone) and with the chart
// fonts measured on the PDF printer, as the program measures them.
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "reports/charts/chart_layout.h"
#include "reports/charts/chart_print.h"

#include <QPrinter>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

class FixedMeasure : public ChartMeasure {
public:
    int TextWidth(ChartFont, std::string_view text) const override { return int(text.size()) * 40; }
    int TextHeight(ChartFont font) const override { return font == ChartFont::Title ? 200 : 100; }
    int MaxCharWidth(ChartFont) const override { return 90; }
};

Person *AddPerson(FamilyTree &tree, std::uint8_t sex, const std::string &first) {
    Person *p = tree.AddPerson();
    p->SetSex(sex);
    p->SetNames("Surname", first);
    return p;
}

// Generation by generation from one man: everyone but the last generation
// marries, and the couples have two children, every tenth couple three,
// until the tree holds 10,000 people in 12 generations.
struct DescendantTree {
    DescendantTree() {
        root = AddPerson(tree, 1, "Root");
        std::vector<Person *> generation{root};
        int persons = 1;
        for (generations = 1; generations < 12 && persons < 10000; ++generations) {
            std::vector<Person *> next;
            int couple = 0;
            for (Person *p : generation) {
                if (persons >= 10000) break;
                Family *f = tree.AddFamily();
                Person *spouse = AddPerson(tree, p->sex == 1 ? 2 : 1, "Spouse");
                ++persons;
                tree.LinkParent(p, f, kAppendPosition);
                tree.LinkParent(spouse, f, kAppendPosition);
                const int children = couple++ % 10 == 0 ? 3 : 2;
                for (int c = 0; c < children && persons < 10000; ++c, ++persons) {
                    Person *child = AddPerson(tree, std::uint8_t(1 + (c % 2)), std::string("Child") + std::to_string(persons));
                    tree.LinkChild(f, child, kAppendPosition);
                    next.push_back(child);
                }
            }
            generation = std::move(next);
        }
        this->persons = persons;
    }
    FamilyTree tree;
    Person *root = nullptr;
    int persons = 0, generations = 0;
};

// Twenty generations of ancestors with pedigree collapse: generation g has
// at most 256 distinct people, so the tree stays within its record limit
// while the chart still has every one of its 2^20 places to fill.
struct AncestralTree {
    AncestralTree() {
        std::vector<Person *> generation{AddPerson(tree, 1, "Root")};
        root = generation.front();
        for (int g = 1; g <= 20; ++g) {
            const std::size_t size = std::min<std::size_t>(std::size_t(1) << g, 256);
            std::vector<Person *> parents;
            for (std::size_t i = 0; i < size; ++i)
                parents.push_back(AddPerson(tree, std::uint8_t(1 + i % 2), std::string("A") + std::to_string(g)));
            for (std::size_t i = 0; i < generation.size(); ++i) {
                if (generation[i]->parentFamily) continue;
                Family *f = tree.AddFamily();
                tree.LinkParent(parents[(2 * i) % size], f, kAppendPosition);
                tree.LinkParent(parents[(2 * i + 1) % size], f, kAppendPosition);
                tree.LinkChild(f, generation[i], kAppendPosition);
            }
            generation = std::move(parents);
        }
    }
    FamilyTree tree;
    Person *root = nullptr;
};

ModelContext &Context() {
    static ModelContext context;
    return context;
}

void Run(benchmark::State &state, const Person &root, bool descendants, const ChartMeasure &measure) {
    ChartRequest request;
    request.descendants = descendants;
    request.marginLeft = request.marginTop = 300;
    std::size_t items = 0;
    bool truncated = false;
    for (auto _ : state) {
        const ChartLayout layout = LayoutChart(root, request, measure, Context());
        items = layout.items.Size();
        truncated = layout.items.Truncated();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = double(items);
    state.counters["truncated"] = truncated ? 1 : 0;
}

DescendantTree &Descendants() {
    static DescendantTree tree;
    return tree;
}

AncestralTree &Ancestors() {
    static AncestralTree tree;
    return tree;
}

// The chart fonts made for the PDF printer, as a print job makes them.
struct PrinterFonts {
    PrinterFonts() {
        printer = PrinterSelection::MakePrinter(QString());
        for (int i = 0; i < 3; ++i) {
            static const int styles[] = {kStyleChartTitle, kStyleChartNames, kStyleChartDetails};
            fonts.fonts[std::size_t(i)] = CreateStyleFont(options, styles[i], *printer);
        }
        measure = std::make_unique<PrinterChartMeasure>(fonts, printer.get());
    }
    TreeOptions options;
    std::unique_ptr<QPrinter> printer;
    ChartFonts fonts;
    std::unique_ptr<PrinterChartMeasure> measure;
};

void BM_DescendantChartLayout(benchmark::State &state) {
    Run(state, *Descendants().root, true, FixedMeasure());
    state.counters["persons"] = Descendants().persons;
    state.counters["generations"] = Descendants().generations;
}
BENCHMARK(BM_DescendantChartLayout)->Unit(benchmark::kMillisecond);

void BM_AncestralChartLayout(benchmark::State &state) {
    Run(state, *Ancestors().root, false, FixedMeasure());
}
BENCHMARK(BM_AncestralChartLayout)->Unit(benchmark::kMillisecond);

void BM_DescendantChartLayoutPrinterFonts(benchmark::State &state) {
    PrinterFonts fonts;
    Run(state, *Descendants().root, true, *fonts.measure);
}
BENCHMARK(BM_DescendantChartLayoutPrinterFonts)->Unit(benchmark::kMillisecond);

void BM_AncestralChartLayoutPrinterFonts(benchmark::State &state) {
    PrinterFonts fonts;
    Run(state, *Ancestors().root, false, *fonts.measure);
}
BENCHMARK(BM_AncestralChartLayoutPrinterFonts)->Unit(benchmark::kMillisecond);

}  // namespace
