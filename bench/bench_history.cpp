// The undo history on the full-size tree: the memory of 100 steps of person
// edits beyond the tree itself, the time of one step (the whole-tree
// comparison after a command), of its undo and redo, and of a whole-tree
// import step and its undo.
#include "model/tree_history.h"

#include "full_tree.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

using namespace full_tree;

constexpr double kMegabyte = 1024.0 * 1024.0;

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// One person dialog's worth of change: names, a dated event with a place, notes.
void EditPerson(Person &person, int i) {
    person.SetNames("Edited" + std::to_string(i), person.firstNames);
    DateValue d = DayDate(4383003 + 1700 * 365 + i);
    person.SetEvent(3, &d, "Somewhere far away from home " + std::to_string(i));
    person.notes = "Notes written in edit " + std::to_string(i);
}

void BM_HundredPersonEditSteps(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t empty = HeapInUse();
        Built b = BuildTree(11);
        const std::size_t withTree = HeapInUse();
        std::mt19937 rng(3);
        state.ResumeTiming();
        TreeHistory history;
        history.Reset(*b.tree);
        const std::size_t withImages = HeapInUse();
        for (int i = 0; i < 100; ++i) {
            EditPerson(*b.persons[rng() % b.persons.size()], i);
            history.Record(*b.tree, "Edit person");
        }
        const std::size_t withSteps = HeapInUse();
        state.counters["tree_MB"] = double(withTree - empty) / kMegabyte;
        state.counters["images_MB"] = double(withImages - withTree) / kMegabyte;
        state.counters["steps_MB"] = double(withSteps - withImages) / kMegabyte;
        state.counters["beyond_tree_MB"] = double(withSteps - withTree) / kMegabyte;
        state.counters["steps"] = double(history.StepCount());
        state.PauseTiming();
        b.tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HundredPersonEditSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The comparison after one command: what every command pays once.
void BM_OnePersonEditStep(benchmark::State &state) {
    Built b = BuildTree(12);
    TreeHistory history;
    history.Reset(*b.tree);
    int i = 0;
    for (auto _ : state) {
        EditPerson(*b.persons[std::size_t(i) % b.persons.size()], i);
        ++i;
        history.Record(*b.tree, "Edit person");
    }
}
BENCHMARK(BM_OnePersonEditStep)->Unit(benchmark::kMillisecond);

void BM_UndoRedoPersonEdit(benchmark::State &state) {
    Built b = BuildTree(13);
    TreeHistory history;
    history.Reset(*b.tree);
    EditPerson(*b.persons[5000], 1);
    history.Record(*b.tree, "Edit person");
    for (auto _ : state) {
        history.Undo(*b.tree);
        history.Redo(*b.tree);
    }
}
BENCHMARK(BM_UndoRedoPersonEdit)->Unit(benchmark::kMicrosecond);

// An import that fills an empty tree: the step holds every record.
void BM_WholeTreeStepAndUndo(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        TreeHistory history;
        Built b = BuildTree(14);
        FamilyTree empty;
        history.Reset(empty);
        state.ResumeTiming();
        history.Record(*b.tree, "Import GEDCOM file");
        history.Undo(*b.tree);
        benchmark::DoNotOptimize(b.tree->RecordCount());
        history.Redo(*b.tree);
        state.counters["records"] = double(b.tree->RecordCount());
    }
}
BENCHMARK(BM_WholeTreeStepAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
