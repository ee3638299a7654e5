// Saving, reading and re-saving a full tree file: 16,380 linked records with
// notes and canvas places, every fiftieth record carrying an attached object.
//   bench_tree_file --write-tree PATH   writes that tree for measuring tarvish-cli.
//   bench_tree_file --write-plain-tree PATH   the same records with short notes
//   and no objects (2.4 MB, the size of a typical tree of that many records).
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/scratch_objects_file.h"
#include "model/user_prompts.h"
#include "persist/byte_io.h"
#include "persist/stream.h"
#include "persist/tree_file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Prints nothing and answers every question with the default it is given.
struct SilentPrompts : UserPrompts {
    void Tell(std::string_view, std::string_view, PromptIcon) override {}
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer d) override { return d; }
};

// Members are initialized in declaration order, so scratch exists before tree takes its address,
// and files binds to all of them. The process id in the directory name keeps separate runs apart.
struct Fixture {
    fs::path dir = fs::temp_directory_path() / ("tarvish-bench-" + std::to_string(::getpid()));
    ScratchObjectsFile scratch;
    FamilyTree tree{&scratch};
    SilentPrompts prompts;
    NoProgress progress;
    TreeFiles files{tree, scratch, prompts, progress};
    // Set from the unsuffixed directory. The constructor recomputes it once "-plain" is appended.
    std::string path = (dir / "full.tre").string();

    explicit Fixture(bool plain = false) {
        if (plain) {
            dir += "-plain";
            path = (dir / "full.tre").string();
        }
        fs::create_directories(dir);
        scratch.Create(dir.string());
        std::string object(6000, 'o');  // a small picture's worth of bytes
        std::string list;
        {
            // Builds one serialized object list: a type tag, a header and one attached object with
            // two texts, a flag and a length-prefixed payload of 6,000 bytes. Flush runs before
            // the sink's bytes are copied out.
            MemorySink sink;
            StreamWriter out(sink);
            out.U16(kTypeObjectList);
            out.Header({1, 5, 1});
            out.U16(kTypeAttachedObject);
            out.Text("Photograph");
            out.Text("Object1");
            out.U8(1);
            out.U32(uint32_t(object.size()));
            out.Bytes(object.data(), object.size());
            out.Flush();
            list.assign(sink.Bytes().begin(), sink.Bytes().end());
        }
        DateValue born;
        born.DayNumber = 5076602;
        born.DayUnknown = born.MonthUnknown = born.YearUnknown = 0;
        std::vector<Person *> persons;
        for (int i = 0; i < 11000; ++i) {
            Person *p = tree.AddPerson();
            p->SetSex(uint8_t(1 + i % 2));
            p->SetNames("Surname" + std::to_string(i % 700), "Given names " + std::to_string(i));
            p->SetEvent(1, &born, "Some town, some county");
            // Plain trees get 60-character notes; otherwise a note has 200 to 599 characters
            // depending on i.
            p->SetNotes(std::string(plain ? 60 : 200 + i % 400, 'n'));
            // Every fiftieth person, 220 of the 11,000, gets the object list unless the tree is
            // plain.
            if (i % 50 == 0 && !plain) files.CloseObjects(*p, list, 1);
            persons.push_back(p);
        }
        for (int k = 0; k < 5380; ++k) {
            Family *f = tree.AddFamily();
            // Family k has persons 2k and 2k+1 as parents and 2k+200 and 2k+201 as children. Even
            // k = 5379 gets both children, persons 10958 and 10959, and 108 families carry
            // objects.
            tree.LinkParent(persons[size_t(2 * k)], f, kAppendPosition);
            tree.LinkParent(persons[size_t(2 * k + 1)], f, kAppendPosition);
            for (int c : {2 * k + 200, 2 * k + 201})
                if (c < 11000) tree.LinkChild(f, persons[size_t(c)], kAppendPosition);
            f->SetNotes(std::string(plain ? 60 : 100, 'f'));
            // Places boxes 100 to a row, 150 apart across and 100 apart down, so k = 250 gets left
            // 7500, top 200, right 7620 and bottom 260.
            f->boxRect = BoxRect{int16_t(k % 100 * 150), int16_t(k / 100 * 100), int16_t(k % 100 * 150 + 120), int16_t(k / 100 * 100 + 60)};
            f->fatherPoint = CanvasPoint{1, 2};
            f->motherPoint = CanvasPoint{3, 4};
            if (k % 50 == 0 && !plain) files.CloseObjects(*f, list, 1);
        }
        // Saved once during construction, so the read, open and copy benchmarks find a file even
        // when the save benchmark is not selected.
        files.SaveTreeTo(path, nullptr);
    }
    // Removes the whole directory, including the scratch file and every copy written into it.
    ~Fixture() { fs::remove_all(dir); }
};

Fixture &Shared() {
    static Fixture f;
    return f;
}

void BM_SaveFullTree(benchmark::State &state) {
    Fixture &f = Shared();
    for (auto _ : state) {
        if (!f.files.SaveTreeTo(f.path, nullptr)) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(fs::file_size(f.path));
}
BENCHMARK(BM_SaveFullTree)->Unit(benchmark::kMillisecond);

// Each iteration reads into a fresh tree with no scratch objects file and fails the benchmark
// unless ReadTree returns kTreeRead.
void BM_ReadFullTree(benchmark::State &state) {
    Fixture &f = Shared();
    for (auto _ : state) {
        FileSource file;
        file.Open(f.path);
        StreamReader in(file);
        FamilyTree tree;
        if (ReadTree(in, tree, nullptr, nullptr) != kTreeRead) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(tree.RecordCount());
    }
}
BENCHMARK(BM_ReadFullTree)->Unit(benchmark::kMillisecond);

// What the user waits for on Open and then Save As.
void BM_OpenAndResave(benchmark::State &state) {
    // Each iteration builds a new tree, scratch file and TreeFiles in the fixture directory. The
    // save to copy.tre runs only after the open returns Installed.
    Fixture &f = Shared();
    const std::string copy = (f.dir / "copy.tre").string();
    for (auto _ : state) {
        FamilyTree tree;
        ScratchObjectsFile scratch;
        scratch.Create(f.dir.string());
        TreeFiles files(tree, scratch, f.prompts, f.progress);
        if (files.OpenTreeFile(f.path, "Open File", nullptr) != TreeFiles::OpenResult::Installed ||
            !files.SaveTreeTo(copy, nullptr))
            state.SkipWithError("open or save failed");
    }
}
BENCHMARK(BM_OpenAndResave)->Unit(benchmark::kMillisecond);

// The floor: copying the same file with the system's copy.
void BM_CopyFileOnly(benchmark::State &state) {
    Fixture &f = Shared();
    const fs::path copy = f.dir / "plain-copy.tre";
    // overwrite_existing is needed because, without it, copy_file reports an error on the second
    // iteration when the target already exists.
    for (auto _ : state) fs::copy_file(f.path, copy, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_CopyFileOnly)->Unit(benchmark::kMillisecond);

}  // namespace

// Takes exactly two arguments for the two write modes. The error_code form of copy_file turns a
// failed copy into exit status 1 rather than an exception. The plain fixture lives in its own
// directory, which is removed when it goes out of scope after the copy. Any other arguments go to
// the benchmark library.
int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-tree") == 0) {
        std::error_code error;
        fs::copy_file(Shared().path, argv[2], fs::copy_options::overwrite_existing, error);
        return error ? 1 : 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-plain-tree") == 0) {
        Fixture plain(true);
        std::error_code error;
        fs::copy_file(plain.path, argv[2], fs::copy_options::overwrite_existing, error);
        return error ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
