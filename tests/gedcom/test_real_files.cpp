// Every public GEDCOM file of the shared data folder imports with the
// persons and families it defines, or a log that says what was left out.
#include "gedcom/gedcom_import.h"
#include "gedcom_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// When the environment variable of the same name is set, it overrides the folder compiled in
// through the macro.
std::string DataDir() {
    if (const char *env = std::getenv("TARVISH_GEDCOM_DATA")) return env;
    return TARVISH_GEDCOM_DATA;
}

// One manifest line: the file's path relative to the data folder, and the numbers of persons and
// families it should import.
struct ManifestRow {
    std::string file;
    std::size_t persons = 0, families = 0;
};

// Reads MANIFEST.txt as tab-separated lines. A manifest that cannot be opened gives an empty list,
// which the test then rejects.
std::vector<ManifestRow> ReadManifest(const std::string &dir) {
    std::vector<ManifestRow> rows;
    std::ifstream in(dir + "/MANIFEST.txt");
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' are skipped.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream s(line);
        std::string col;
        while (std::getline(s, col, '\t')) cols.push_back(col);
        // Lines with fewer than seven columns are skipped. Columns 5 and 6, counted from 0, give
        // the persons and the families.
        if (cols.size() < 7) continue;
        const std::string &name = cols[0];
        // Only names ending in ".ged" or ".GED" are kept. A name of four characters or fewer gets
        // an empty suffix and is skipped, and so is a mixed-case suffix.
        const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        if (ext != ".ged" && ext != ".GED") continue;
        rows.push_back({name, std::stoul(cols[5]), std::stoul(cols[6])});
    }
    return rows;
}

// Files that do not begin with a header; they are refused as a whole.
bool IsRefused(const std::string &file) {
    // Matched on the exact paths the manifest uses.
    return file == "charset/mdf_not_ged.ged" || file == "malformed/gg_missing-header.ged" ||
           file == "malformed/mdf_no_head.ged";
}

// A note that is nothing but a pointer was a NOTE record left unresolved.
bool HasBarePointerNote(const FamilyTree &tree) {
    // Checks each record's notes line by line and reports whether any line in any record is a bare
    // pointer.
    bool found = false;
    tree.ForEach([&](const TreeRecord &r) {
        std::size_t start = 0;
        // Lines are split on CR LF. The test start <= size also visits the empty line after a
        // trailing CR LF and the single empty line of empty notes; once start is end + 2 past the
        // last line, the loop ends.
        while (start <= r.notes.size()) {
            std::size_t end = r.notes.find("\r\n", start);
            if (end == std::string::npos) end = r.notes.size();
            const std::string line = r.notes.substr(start, end - start);
            // A match is a line such as "@N1@": at least three characters, '@' at both ends, and
            // no blank.
            if (line.size() > 2 && line.front() == '@' && line.back() == '@' &&
                line.find(' ') == std::string::npos)
                found = true;
            start = end + 2;
        }
    });
    return found;
}

// Imports every .ged file the manifest lists and checks the result code, the tree's invariants and
// the counts. Refused files and malformed files are handled separately.
TEST(RealFiles, CountsMatchTheManifestOrTheLogExplains) {
    const std::string dir = DataDir();
    // Without the data folder the test is skipped, not failed.
    if (!std::filesystem::exists(dir + "/MANIFEST.txt")) GTEST_SKIP() << "no GEDCOM data at " << dir;
    const ModelContext context = TestContext();
    const std::vector<ManifestRow> rows = ReadManifest(dir);
    ASSERT_FALSE(rows.empty());
    for (const ManifestRow &row : rows) {
        SCOPED_TRACE(row.file);
        FamilyTree tree;
        GedcomImportRequest request;
        request.path = dir + "/" + row.file;
        std::string log;
        request.logText = &log;
        request.context = &context;
        request.options.displayHeaderAndSubmitter = false;
        ScriptedPrompts prompts;
        NoProgress progress;
        ImportSummary summary;
        const int result = ImportGedcom(request, tree, prompts, progress, &summary);
        // Refused files must give kImportNotGedcom and add no record.
        if (IsRefused(row.file)) {
            EXPECT_EQ(result, kImportNotGedcom);
            EXPECT_EQ(tree.RecordCount(), 0u);
            continue;
        }
        ASSERT_EQ(result, kImportDone);
        EXPECT_EQ(tree.CheckInvariants(), "");
        EXPECT_FALSE(HasBarePointerNote(tree));
        // Paths under "malformed/" are the broken files; rfind at position 0 tests only the
        // prefix.
        const bool malformed = row.file.rfind("malformed/", 0) == 0;
        if (!malformed) {
            EXPECT_EQ(summary.persons, row.persons);
            EXPECT_EQ(summary.families, row.families);
            continue;
        }
        // Broken files: whatever is missing is accounted for in the log.
        if (summary.persons < row.persons || summary.families < row.families) {
            // A shortfall must be explained by an "ignored" or "** Invalid level" line in the log.
            const bool explained = log.find("ignored") != std::string::npos ||
                                   log.find("** Invalid level") != std::string::npos;
            EXPECT_TRUE(explained) << log;
        }
        // A broken file may yield at most one person more than the manifest lists.
        EXPECT_LE(summary.persons, row.persons + 1);
    }
}

// Imports two forms of a torture file that differ in their line ends, and expects the same
// surnames in the same order.
TEST(RealFiles, TortureFilesInEveryLineEndGiveTheSameNames) {
    const std::string dir = DataDir() + "/torture";
    if (!std::filesystem::exists(dir + "/TGC551.ged")) GTEST_SKIP() << "no torture files";
    std::vector<std::string> names[2];
    const char *files[2] = {"TGC551.ged", "TGC551LF.ged"};
    for (int i = 0; i < 2; ++i) {
        FamilyTree tree;
        GedcomImportRequest request;
        request.path = dir + "/" + files[i];
        std::string log;
        request.logText = &log;
        request.options.displayHeaderAndSubmitter = false;
        ScriptedPrompts prompts;
        NoProgress progress;
        ASSERT_EQ(ImportGedcom(request, tree, prompts, progress, nullptr), kImportDone);
        // ForEach visits records in the tree's order, so equal lists also mean equal order.
        tree.ForEach([&](const TreeRecord &r) {
            if (r.IsPerson()) names[i].push_back(static_cast<const Person &>(r).surname);
        });
    }
    EXPECT_EQ(names[0], names[1]);
    // Guards against both imports giving nothing, which would also compare equal.
    EXPECT_FALSE(names[0].empty());
}

}  // namespace
