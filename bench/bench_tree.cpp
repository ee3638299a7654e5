// A tree at full size: build it linked into generations, sort every family's
// children and every person's marriages, delete a tenth of the records.
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/records.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPersons = 11000;
constexpr int kFamilies = 5380;
constexpr int kGenerationSize = 200;  // persons per generation

struct Built {
    std::unique_ptr<FamilyTree> tree;
    std::vector<Person *> persons;
    std::vector<Family *> families;
};

DateValue DayDate(std::int32_t dayNumber) {
    DateValue d;
    d.DayNumber = dayNumber;
    d.DayUnknown = d.MonthUnknown = d.YearUnknown = 0;
    return d;
}

// Family k has persons 2k and 2k+1 as parents and persons 2k+200 and 2k+201
// as children, so each generation's children found the next one's families.
// Every tenth family is a second marriage of the previous family's father.
Built BuildTree(unsigned seed) {
    std::mt19937 rng(seed);
    Built b;
    b.tree = std::make_unique<FamilyTree>();
    const std::int32_t year1500 = 4383003 + 1499 * 365 + 363;  // about 1 January 1500
    DateValue phrase;
    phrase.AdoptPhrase(strdup("in the spring"));
    for (int i = 0; i < kPersons; ++i) {
        Person *p = b.tree->AddPerson();
        p->SetSex(std::uint8_t(1 + i % 2));
        p->SetNames("Surname" + std::to_string(i % 700), "Given" + std::to_string(i));
        int generation = i / kGenerationSize;
        std::int32_t born = year1500 + generation * 9131 + std::int32_t(rng() % 3650);
        switch (rng() % 10) {
        case 0: break;                                            // undated
        case 1: p->SetEvent(1, &phrase, ""); break;               // phrase
        case 2: { DateValue d = DayDate(born + 30); p->SetEvent(2, &d, "Church"); break; }
        default: { DateValue d = DayDate(born); p->SetEvent(1, &d, "Town"); break; }
        }
        b.persons.push_back(p);
    }
    for (int k = 0; k < kFamilies; ++k) {
        Family *f = b.tree->AddFamily();
        Person *father = b.persons[std::size_t(2 * k)];
        if (k % 10 == 5) father = b.families.back()->father;
        b.tree->LinkParent(father, f, 0);  // at the front, so sorting has work to do
        b.tree->LinkParent(b.persons[std::size_t(2 * k + 1)], f, kAppendPosition);
        if (rng() % 5) {
            DateValue d = DayDate(year1500 + (k / 100) * 9131 + 7000 + std::int32_t(rng() % 2000));
            f->SetEvent(1, &d, "Parish");
        }
        for (int c : {2 * k + kGenerationSize + 1, 2 * k + kGenerationSize}) {
            if (c < kPersons) b.tree->LinkChild(f, b.persons[std::size_t(c)], 0);
        }
        b.families.push_back(f);
    }
    return b;
}

void SortAll(FamilyTree &tree, const Built &b) {
    for (Family *f : b.families) tree.SortChildren(f);
    for (Person *p : b.persons) tree.SortMarriages(p);
}

void DeleteTenth(Built &b, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<TreeRecord *> all(b.persons.begin(), b.persons.end());
    all.insert(all.end(), b.families.begin(), b.families.end());
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(all.size() / 10);
    for (TreeRecord *r : all) {
        if (r->IsPerson()) b.tree->DeletePerson(static_cast<Person *>(r));
        else b.tree->DeleteFamily(static_cast<Family *>(r));
    }
}

void BM_BuildFullTree(benchmark::State &state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::size_t before = mallinfo2().uordblks;
        Built b = BuildTree(1);
        bytes = mallinfo2().uordblks - before;
        if (b.tree->RecordCount() != kMaxTreeRecords) state.SkipWithError("tree not full");
        state.PauseTiming();
        b.tree.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = kPersons + kFamilies;
    state.counters["sizeof_person"] = sizeof(Person);
    state.counters["sizeof_family"] = sizeof(Family);
    state.counters["bytes_per_record"] = double(bytes) / (kPersons + kFamilies);
}
BENCHMARK(BM_BuildFullTree)->Unit(benchmark::kMillisecond);

void BM_SortEveryFamilyAndPerson(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        Built b = BuildTree(2);
        state.ResumeTiming();
        SortAll(*b.tree, b);
        benchmark::DoNotOptimize(b.families.front()->children.data());
        state.PauseTiming();
        b.tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortEveryFamilyAndPerson)->Unit(benchmark::kMillisecond);

void BM_DeleteTenthOfFullTree(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        Built b = BuildTree(3);
        state.ResumeTiming();
        DeleteTenth(b, 4);
        benchmark::DoNotOptimize(b.tree->RecordCount());
        state.PauseTiming();
        b.tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteTenthOfFullTree)->Unit(benchmark::kMillisecond);

void BM_WholeScenario(benchmark::State &state) {
    for (auto _ : state) {
        Built b = BuildTree(5);
        SortAll(*b.tree, b);
        DeleteTenth(b, 6);
        benchmark::DoNotOptimize(b.tree->RecordCount());
    }
}
BENCHMARK(BM_WholeScenario)->Unit(benchmark::kMillisecond);

void BM_FindInFullTree(benchmark::State &state) {
    Built b = BuildTree(7);
    std::mt19937 rng(8);
    std::vector<std::uint16_t> numbers(4096);
    for (auto &n : numbers) n = std::uint16_t(1 + rng() % kPersons);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.tree->Find(PersonKind, numbers[i++ & 4095]));
    }
}
BENCHMARK(BM_FindInFullTree);

}  // namespace

BENCHMARK_MAIN();
