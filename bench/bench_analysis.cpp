// The searches and analyses on a tree at full size (16,380 records: persons
// with names, places, notes and aliases; families with children), and the
// relationship across a 200-generation line.
#include "analysis/date_checks.h"
#include "analysis/on_this_day.h"
#include "analysis/relationship.h"
#include "analysis/statistics.h"
#include "analysis/text_search.h"
#include "model/data_paths.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "persist/tree_options.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Twice kFamilies, so families 0 to 5459 take persons 0 to 10919 as their parents, each person
// once.
constexpr int kPersons = 10920;
constexpr int kFamilies = 5460;  // 16,380 records in all
// Persons per generation: each 200 births shift 9131 days later, and the children of family k sit
// 200 indices after its parents, one generation on.
constexpr int kGenerationSize = 200;

const char *const kSurnames[] = {"Smith", "Hollins", "Waddington", "Fairbank", "Barraclough",
                                 "Sutcliffe", "Holdsworth", "Marsden", "Ackroyd", "Pickles"};
const char *const kPlaces[] = {"Halifax, Yorkshire", "Leeds, Yorkshire", "Hebden Bridge",
                               "Todmorden", "Keighley", "Bradford", "Skipton", "Huddersfield"};

// Only the day number and the three unknown flags are set.
DateValue DayDate(std::int32_t dayNumber) {
    DateValue d;
    d.DayNumber = dayNumber;
    d.DayUnknown = d.MonthUnknown = d.YearUnknown = 0;
    return d;
}

// Reads month and day names and report labels from TARVISH.INI. User field 1 is named Occupation,
// matching the text every person gets in that field.
ModelContext LoadContext() {
    ModelContext context;
    const std::string ini = FindDataFile("TARVISH.INI");
    LoadMonthAndDayNames(context.dates, 0, 0, &ini);
    ReadReportLabels(context.labels, ini, nullptr);
    context.userField1Name = "Occupation";
    return context;
}

const ModelContext &Context() {
    // Built on first call and shared by every benchmark.
    static const ModelContext context = LoadContext();
    return context;
}

// Family k has persons 2k and 2k+1 as parents and persons 2k+200 and 2k+201
// as children; every twentieth person is linked to nothing.
const FamilyTree &FullTree() {
    // Built once with seed 7, so every run and every benchmark sees the same tree.
    static std::unique_ptr<FamilyTree> tree = [] {
        auto t = std::make_unique<FamilyTree>();
        std::mt19937 rng(7);
        const std::int32_t year1500 = 4383003 + 1499 * 365 + 363;
        std::vector<Person *> persons;
        for (int i = 0; i < kPersons; ++i) {
            Person *p = t->AddPerson();
            p->SetSex(std::uint8_t(1 + i % 2));
            p->SetNames(kSurnames[rng() % 10], "Given" + std::to_string(i));
            // For example, person 450 is in generation 2, born between 18262 and 21911 days after
            // year1500.
            const std::int32_t born = year1500 + (i / kGenerationSize) * 9131 + std::int32_t(rng() % 3650);
            // One in fifty is baptised before the recorded birth.
            DateValue birth = DayDate(born), baptism = DayDate(i % 50 ? born + 20 : born - 5);
            // Death falls 20000 to 34999 days after birth; events 3 and 4 share it.
            DateValue death = DayDate(born + 20000 + std::int32_t(rng() % 15000));
            p->SetEvent(1, &birth, kPlaces[rng() % 8]);
            p->SetEvent(2, &baptism, kPlaces[rng() % 8]);
            p->SetEvent(3, &death, kPlaces[rng() % 8]);
            p->SetEvent(4, &death, kPlaces[rng() % 8]);
            p->SetUserField(1, "Weaver at the mill");
            p->SetNotes("Lived all his life in the valley and worked at the mill.\r\n"
                        "Mentioned in the parish records and in the census of the town.");
            // Every third person (0, 3, 6 and so on) gets an alias.
            if (i % 3 == 0) p->AddAlias("Alias" + std::to_string(i), "Known", nullptr);
            persons.push_back(p);
        }
        for (int k = 0; k < kFamilies; ++k) {
            Family *f = t->AddFamily();
            const int father = 2 * k, mother = 2 * k + 1;
            // Fathers are even, so none is 19 mod 20. Mothers are skipped for k = 9, 19, 29 and so
            // on, where 2k+1 is 19 mod 20.
            if (father % 20 != 19) t->LinkParent(persons[father], f, kAppendPosition);
            if (mother % 20 != 19) t->LinkParent(persons[mother], f, kAppendPosition);
            // From k = 5360 on, 2k+200 reaches kPersons, so the last 100 families have no
            // children.
            for (int c = 2 * k + kGenerationSize; c <= 2 * k + kGenerationSize + 1 && c < kPersons; ++c)
                if (c % 20 != 19) t->LinkChild(f, persons[c], kAppendPosition);
            // Married in the parents' generation, 7000 days after that generation's earliest
            // possible birth; for k = 150 that is generation 1.
            DateValue married = DayDate(year1500 + (k * 2 / kGenerationSize) * 9131 + 7000);
            f->SetEvent(1, &married, kPlaces[rng() % 8]);
            f->SetNotes("Married in the parish church; banns read three times.");
        }
        return t;
    }();
    return *tree;
}

void BM_TextSearchEveryField(benchmark::State &state) {
    const FamilyTree &tree = FullTree();
    TextSearchOptions options;
    options.searchText.Set("sutcliffe");
    // All the field flags are turned on.
    options.searchMarriage = options.searchDivorce = options.searchFamilyNotes = 1;
    options.searchName = options.searchAliases = options.searchBirth = options.searchBaptism = 1;
    options.searchDeath = options.searchBurial = options.searchUserField1 = 1;
    options.searchUserField2 = options.searchPersonNotes = 1;
    std::size_t lines = 0;
    for (auto _ : state) {
        ResultLines list;
        // A fresh ResultLines each run, so lines do not accumulate across iterations.
        SearchText(tree, options, Context(), list);
        lines = list.lines.size();
        benchmark::DoNotOptimize(list.lines.data());
    }
    // The counter records the result count of the last run.
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_TextSearchEveryField)->Unit(benchmark::kMillisecond);

void BM_PeopleInLimbo(benchmark::State &state) {
    // In this tree, only persons whose index is 19 mod 20 belong to no family, 546 in all.
    const FamilyTree &tree = FullTree();
    std::size_t lines = 0;
    for (auto _ : state) {
        ResultLines list;
        SearchPeopleInLimbo(tree, Context(), list);
        lines = list.lines.size();
        benchmark::DoNotOptimize(list.lines.data());
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_PeopleInLimbo)->Unit(benchmark::kMillisecond);

void BM_DateErrors(benchmark::State &state) {
    const FamilyTree &tree = FullTree();
    // Default rules; one in fifty persons has a baptism five days before birth.
    const DateRules rules;
    std::size_t lines = 0;
    for (auto _ : state) {
        ResultLines list;
        SearchDateErrors(tree, rules, Context(), list);
        lines = list.lines.size();
        benchmark::DoNotOptimize(list.lines.data());
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_DateErrors)->Unit(benchmark::kMillisecond);

void BM_Statistics(benchmark::State &state) {
    const FamilyTree &tree = FullTree();
    for (auto _ : state) {
        TreeStatistics s = ComputeStatistics(tree, Context(), 7400000);
        benchmark::DoNotOptimize(s.generations.data());
    }
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

void BM_OnThisDay(benchmark::State &state) {
    const FamilyTree &tree = FullTree();
    std::size_t lines = 0;
    for (auto _ : state) {
        auto result = OnThisDay(tree, 12, 3, Context());
        lines = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_OnThisDay)->Unit(benchmark::kMillisecond);

// The first and the last person of a 200-generation line.
void BM_RelationshipChain200(benchmark::State &state) {
    // Builds 200 persons and 199 one-parent families outside the timing loop, so only
    // FindRelationship is timed.
    FamilyTree tree;
    Person *top = tree.AddPerson();
    Person *parent = top;
    for (int i = 1; i < 200; ++i) {
        Person *child = tree.AddPerson();
        Family *f = tree.AddFamily();
        tree.LinkParent(parent, f, kAppendPosition);
        tree.LinkChild(f, child, kAppendPosition);
        parent = child;
    }
    for (auto _ : state) {
        Relationship r = FindRelationship(*top, *parent);
        benchmark::DoNotOptimize(r.phrase.data());
    }
}
BENCHMARK(BM_RelationshipChain200)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
