// Laying out 5,000 placed families for a grid of 3 x 2 pages: the scaled
// items of the whole canvas and the items of every page.
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "reports/treelayout/tree_layout.h"

#include <benchmark/benchmark.h>

namespace {

// Rows of families; each family's child founds a family of the next row, so
// every row is joined to the one above by lines.
struct PlacedTree {
    FamilyTree tree;
    ModelContext context;

    PlacedTree() {
        constexpr int kFamilies = 5000, kPerRow = 70;
        std::vector<Person *> founders;
        for (int i = 0; i < kFamilies; ++i) {
            Family *f = tree.AddFamily();
            Person *father = i >= kPerRow ? founders[std::size_t(i - kPerRow)] : tree.AddPerson();
            father->SetSex(1);
            father->SetNames("Surname" + std::to_string(i % 97), "Forename");
            Person *mother = tree.AddPerson();
            mother->SetSex(2);
            mother->SetNames("Maiden" + std::to_string(i % 89), "Forename");
            tree.LinkParent(father, f, 0);
            tree.LinkParent(mother, f, 1);
            const int left = 10 + (i % kPerRow) * 220, top = 10 + (i / kPerRow) * 200;
            f->boxRect = BoxRect{std::int16_t(left), std::int16_t(top), std::int16_t(left + 190),
                                 std::int16_t(top + 34)};
            f->fatherPoint = CanvasPoint{std::int16_t(left + 47), std::int16_t(top + 10)};
            f->motherPoint = CanvasPoint{std::int16_t(left + 141), std::int16_t(top + 10)};
            std::string code = "F";
            code += std::to_string(f->code.number);
            f->SetBoxCodeText(code);
            f->SetBoxNamesText(father->surname + " = " + mother->surname);
            // One child each: with the mothers, 15,070 people and families
            // of the 16,380 records a tree holds.
            Person *child = tree.AddPerson();
            child->SetSex(1);
            tree.LinkChild(f, child, 0);
            child->childPoint = CanvasPoint{std::int16_t(left + 95), std::int16_t(top + 33)};
            founders.push_back(child);
        }
    }
};

void BM_TreeLayout5000Families3x2(benchmark::State &state) {
    static PlacedTree placed;
    TreeLayoutSettings settings;
    settings.pagesWide = 3;
    settings.pagesTall = 2;
    settings.keepAspect = false;
    settings.childrenIcons = true;
    settings.marriageDetails = true;
    // A letter page at 600 dots per inch with one-inch margins.
    LayoutPage page{5100, 6600, 600, 600, 600, 600, 600, 600, 60};
    std::size_t items = 0;
    for (auto _ : state) {
        TreeLayout layout(placed.tree, settings, page, placed.context);
        items = 0;
        for (int row = 1; row <= layout.Rows(); ++row)
            for (int column = 1; column <= layout.Columns(); ++column)
                items += layout.PageItems(column, row).size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = double(items);
}
BENCHMARK(BM_TreeLayout5000Families3x2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
