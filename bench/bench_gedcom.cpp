// GEDCOM import and export of a generated file of 16,000 records: 11,000
// individuals and 5,000 families with dates, places, notes and aliases; in
// ANSI with ASCII names, and in UTF-8 with names of several scripts.
//   bench_gedcom --write-sample PATH   writes the file for measuring tarvish-cli.
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "model/family_tree.h"
#include "model/progress.h"
#include "model/user_prompts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace {

constexpr int kPersons = 11000;
// Their sum, 16,000, is the record count each import is checked against.
constexpr int kFamilies = 5000;

// Tell shows nothing and Ask always answers Cancel, so no import or export waits for a reply.
class QuietPrompts : public UserPrompts {
public:
    void Tell(std::string_view, std::string_view, PromptIcon) override {}
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer) override {
        return PromptAnswer::Cancel;
    }
};

// Counts steps the way the status bar would see them, so they are not optimised away.
class CountingProgress : public NoProgress {
public:
    // Keeps only the latest position.
    void Step(std::int64_t position) override { last = position; }
    std::int64_t last = 0;
};

// The generator is seeded with 7, so each call with the same flag builds the same text. Lines end
// in CRLF, and the header's CHAR is UTF-8 or ANSI to match.
std::string Sample(bool unicode = false) {
    static const char *const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    static const char *const kPlaces[5] = {"London, England", "Paris, France", "Bergen, Norway",
                                           "Boston, Massachusetts, USA", "Dublin, Ireland"};
    static const char *const kUnicodePlaces[5] = {"\u0141\u00f3d\u017a, Polska", "Praha, \u010cesko",
                                                  "\u0391\u03b8\u03ae\u03bd\u03b1", "\u041c\u043e\u0441\u043a\u0432\u0430",
                                                  "\u5317\u4eac"};
    static const char *const kGiven[4] = {"J\u00f3zef", "\u03a3\u03c0\u03cd\u03c1\u03bf\u03c2",
                                          "\u041f\u0451\u0442\u0440", "\u6cfd\u4e1c"};
    static const char *const kSurnames[4] = {"\u0141ukasiewicz", "Dvo\u0159\u00e1k", "Erd\u0151s",
                                             "\u0427\u0430\u0439\u043a\u043e\u0432\u0441\u043a\u0438\u0439"};
    const char *const *places = unicode ? kUnicodePlaces : kPlaces;
    std::mt19937 rng(7);
    std::string s = unicode ? "0 HEAD\r\n1 SOUR Bench\r\n1 CHAR UTF-8\r\n" : "0 HEAD\r\n1 SOUR Bench\r\n1 CHAR ANSI\r\n";
    // snprintf cuts any record longer than 199 bytes to fit this buffer.
    char line[200];
    for (int i = 1; i <= kPersons; ++i) {
        if (unicode)
            std::snprintf(line, sizeof line, "0 @I%d@ INDI\r\n1 NAME %s%d Middle /%s%d/\r\n", i, kGiven[i % 4],
                          i, kSurnames[i % 4], i % 700);
        else
            std::snprintf(line, sizeof line, "0 @I%d@ INDI\r\n1 NAME Given%d Middle /Surname%d/\r\n", i,
                          i, i % 700);
        s += line;
        // Every fourth person gets a second NAME with a DATE under it, even in the Unicode sample.
        if (i % 4 == 0) {
            std::snprintf(line, sizeof line, "1 NAME Given%d /Maiden%d/\r\n2 DATE %d\r\n", i, i % 300,
                          1700 + int(rng() % 250));
            s += line;
        }
        // Odd numbers are men, even numbers women.
        s += i % 2 ? "1 SEX M\r\n" : "1 SEX F\r\n";
        std::snprintf(line, sizeof line, "1 BIRT\r\n2 DATE %d %s %d\r\n2 PLAC %s\r\n", 1 + int(rng() % 28),
                      kMonths[rng() % 12], 1700 + int(rng() % 250), places[rng() % 5]);
        s += line;
        if (i % 3 == 0) {
            std::snprintf(line, sizeof line, "1 DEAT\r\n2 DATE ABT %d\r\n2 PLAC %s\r\n",
                          1760 + int(rng() % 250), places[rng() % 5]);
            s += line;
        }
        if (i % 5 == 0)
            s += "1 NOTE A note about this person that runs on for a while, as notes do.\r\n"
                 "2 CONT And a second line of it.\r\n";
        if (i % 7 == 0) s += "1 OCCU Farmer\r\n";
        // 2 * kFamilies / 2 is 5000, so only I5001 to I11000 get a FAMC line. I5001 gives (5000 /
        // 2) % 5000 + 1 = 2501.
        const int parent = (i - 1) / 2 % kFamilies + 1;
        if (i > 2 * kFamilies / 2) {
            std::snprintf(line, sizeof line, "1 FAMC @F%d@\r\n", parent);
            s += line;
        }
    }
    for (int f = 1; f <= kFamilies; ++f) {
        // Family f joins I(2f - 1) and I(2f): F1 is I1 and I2, and F5000 is I9999 and I10000.
        std::snprintf(line, sizeof line, "0 @F%d@ FAM\r\n1 HUSB @I%d@\r\n1 WIFE @I%d@\r\n", f, 2 * f - 1,
                      2 * f);
        s += line;
        for (int c = 0; c < 2; ++c) {
            // F1 lists I5002 and I5003. From F3000 on, children past I11000 are left out.
            const int child = kFamilies + 2 * (f - 1) + c + 1 + 1000;
            if (child <= kPersons) {
                std::snprintf(line, sizeof line, "1 CHIL @I%d@\r\n", child);
                s += line;
            }
        }
        std::snprintf(line, sizeof line, "1 MARR\r\n2 DATE %d %s %d\r\n2 PLAC %s\r\n", 1 + int(rng() % 28),
                      kMonths[rng() % 12], 1720 + int(rng() % 250), places[rng() % 5]);
        s += line;
        if (f % 6 == 0) s += "1 NOTE Family note.\r\n";
    }
    s += "0 TRLR\r\n";
    return s;
}

std::string WriteSample(bool unicode) {
    // One file in the temp directory for each flag; the path is returned for the import and the
    // size counters.
    std::string p = (std::filesystem::temp_directory_path() /
                     (unicode ? "bench_gedcom_sample_utf8.ged" : "bench_gedcom_sample.ged"))
                        .string();
    const std::string text = Sample(unicode);
    std::FILE *f = std::fopen(p.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return p;
}

// Each written when first used, so one benchmark's sample leaves the heap of
// another as it was.
const std::string &SamplePath(bool unicode = false) {
    if (unicode) {
        static const std::string unicodePath = WriteSample(true);
        return unicodePath;
    }
    static const std::string path = WriteSample(false);
    return path;
}

// The error log goes to the temp directory and the header dialog is turned off. Any result other
// than kImportDone ends the program.
void Import(FamilyTree &tree, CountingProgress &progress, bool unicode = false) {
    QuietPrompts prompts;
    GedcomImportRequest request;
    request.path = SamplePath(unicode);
    request.logPath = (std::filesystem::temp_directory_path() / "bench_GEDERR.TXT").string();
    request.options.displayHeaderAndSubmitter = false;
    if (ImportGedcom(request, tree, prompts, progress, nullptr) != kImportDone) std::abort();
}

void BM_ImportGedcom(benchmark::State &state) {
    for (auto _ : state) {
        FamilyTree tree;
        CountingProgress progress;
        Import(tree, progress);
        benchmark::DoNotOptimize(progress.last);
        if (tree.RecordCount() != kPersons + kFamilies) state.SkipWithError("wrong record count");
    }
    // Bytes per iteration are the sample's file size, so the report shows a throughput.
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(SamplePath())));
}
BENCHMARK(BM_ImportGedcom)->Unit(benchmark::kMillisecond);

// The same records with names and places beyond ASCII, which take the
// decoding path rather than the plain runs.
void BM_ImportGedcomUnicode(benchmark::State &state) {
    for (auto _ : state) {
        FamilyTree tree;
        CountingProgress progress;
        Import(tree, progress, true);
        benchmark::DoNotOptimize(progress.last);
        if (tree.RecordCount() != kPersons + kFamilies) state.SkipWithError("wrong record count");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(SamplePath(true))));
}
BENCHMARK(BM_ImportGedcomUnicode)->Unit(benchmark::kMillisecond);

void BM_ExportGedcom(benchmark::State &state) {
    // Imported once outside the loop; each iteration writes the same tree over the same file.
    // Success is a return of 1.
    FamilyTree tree;
    CountingProgress progress;
    Import(tree, progress);
    QuietPrompts prompts;
    GedcomExportRequest request;
    request.path = (std::filesystem::temp_directory_path() / "bench_export.ged").string();
    for (auto _ : state) {
        if (ExportGedcom(request, tree, prompts, progress) != 1) state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportGedcom)->Unit(benchmark::kMillisecond);

// ANSI from a tree whose names Windows-1252 partly lacks: each such
// character replaced, each such record logged.
void BM_ExportGedcomUnicodeAsAnsi(benchmark::State &state) {
    FamilyTree tree;
    CountingProgress progress;
    Import(tree, progress, true);
    QuietPrompts prompts;
    GedcomExportRequest request;
    request.path = (std::filesystem::temp_directory_path() / "bench_export_ansi.ged").string();
    request.options.writeUtf8 = false;
    std::string log;
    request.logText = &log;
    for (auto _ : state) {
        // Cleared each time, so the log holds one export's lines instead of growing across
        // iterations.
        log.clear();
        if (ExportGedcom(request, tree, prompts, progress) != 1) state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportGedcomUnicodeAsAnsi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    // Writes the ANSI sample to the given path and exits without running benchmarks. It returns 1
    // if the file cannot be opened or closed.
    if (argc == 3 && std::strcmp(argv[1], "--write-sample") == 0) {
        const std::string text = Sample();
        std::FILE *f = std::fopen(argv[2], "wb");
        if (!f) return 1;
        std::fwrite(text.data(), 1, text.size(), f);
        return std::fclose(f) == 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
