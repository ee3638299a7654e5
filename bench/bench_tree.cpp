// A tree at full size: build it linked into generations, sort every family's
// children and every person's marriages, delete a tenth of the records.
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/records.h"

#include "full_tree.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace full_tree;

// Sorts the children of every family first, then the marriages of every person, each in the order
// BuildTree created them.
void SortAll(FamilyTree &tree, const Built &b) {
    for (Family *f : b.families) tree.SortChildren(f);
    for (Person *p : b.persons) tree.SortMarriages(p);
}

// With a fixed seed, the same records are shuffled into the same order on every run. Keeping the
// first tenth deletes 16,380 / 10 = 1,638 records. IsPerson picks the matching delete call.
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
        // The change in glibc's in-use heap bytes across BuildTree is the memory the built tree
        // still holds, divided per record in the counter below.
        std::size_t before = mallinfo2().uordblks;
        Built b = BuildTree(1);
        bytes = mallinfo2().uordblks - before;
        if (b.tree->RecordCount() != kMaxTreeRecords) state.SkipWithError("tree not full");
        // Destroying the tree is left out of the timing.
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
        // Only the sorting is timed, not the build.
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

// Everything is timed here, including the tree's destruction when b leaves scope at the end of
// each iteration.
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
    // 4,096 random person numbers from 1 to kPersons are drawn before timing. Because 4,096 is a
    // power of two, i & 4095 cycles through them without running past the end.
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
