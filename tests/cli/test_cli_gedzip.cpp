// tarvish-cli import of a GEDZIP package: the media of persons and families
// in the dump, the rest in the log, and a bad package refused whole.
#include "../gedcom/zip_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A folder of this test alone, removed afterwards.
struct TempFolder {
    // Builds <temp>/tarvish-<pid>-<test name>/package, so no two processes or tests share it; the
    // package folder sits one level down, so a package entry climbing out with ".." would land in
    // the parent, where the test looks for it.
    TempFolder() {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("tarvish-" + std::to_string(::getpid()) + "-" + info->name()) / "package";
        // Clears what an earlier run with the same pid and test name may have left before creating
        // the folder afresh.
        std::filesystem::remove_all(path.parent_path());
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form keeps a failing removal from throwing out of a destructor.
        std::filesystem::remove_all(path.parent_path(), ec);
    }
    // Joins a name onto the package folder and returns a string, ready to paste into a command
    // line.
    std::string operator/(const std::string &name) const { return (path / name).string(); }
    std::filesystem::path path;
};

struct CliRun {
    int status;
    std::string out;
};

// Runs the built CLI through the shell with args appended as they are, collects standard output
// through the pipe, and sends standard error to err.txt so a failed assertion can print it.
CliRun Cli(const TempFolder &folder, const std::string &args) {
    std::string command = std::string(TARVISH_CLI) + " " + args + " 2>" + (folder / "err.txt");
    FILE *pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    int status = pclose(pipe);
    // A process ended by a signal reports -1, which no expected status equals.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// I1 holds one object by pointer to @O1@, whose file is in the package, and one inline file that
// is not; I2 holds only a URL; F1 holds an inline PDF with its own FORM and TITL.
const char *const kGedcom =
    "0 HEAD\n1 GEDC\n2 VERS 7.0\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 OBJE @O1@\n1 OBJE\n2 FILE media/lost.jpg\n"
    "0 @I2@ INDI\n1 NAME Tom /Lee/\n1 OBJE\n2 FILE https://example.com/tom.jpg\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 OBJE\n2 FILE media/wedding.pdf\n3 FORM application/pdf\n"
    "3 TITL Wedding certificate\n"
    "0 @O1@ OBJE\n1 FILE media/ann.png\n2 FORM image/png\n"
    "0 TRLR\n";

TEST(CliGedzip, ImportAttachesTheMediaAndLogsTheRest) {
    TempFolder folder;
    // The name ends in upper-case .GDZ, so the import must take a package extension in any letter
    // case.
    const std::string gdz = folder / "Lee.GDZ";  // any letter case
    // 8 leading bytes plus 2000 filler bytes give the 2008 that the dump must report for ann.png.
    const std::string png = "\x89PNG\r\n\x1A\n" + std::string(2000, '\x42');
    // The last two entries name paths leaving the package, one by "..", one absolute; the import
    // must refuse them and write neither.
    ASSERT_TRUE(WriteZip(gdz, {{"gedcom.ged", kGedcom},
                               {"media/ann.png", png},
                               {"media/wedding.pdf", "%PDF-1.4 wedding"},
                               {"../escaped.txt", "must not be written"},
                               {"/tmp/absolute.txt", "must not be written"}}));
    CliRun import = Cli(folder, "import " + gdz + " " + (folder / "lee.tre") + " --log " + (folder / "log.txt"));
    ASSERT_EQ(import.status, 0) << FileBytes(folder / "err.txt");
    // Only the first 21 characters are compared: "persons\t2\n" is 10 and "families\t1\n" is 11,
    // so anything printed after them does not matter.
    EXPECT_EQ(import.out.substr(0, 21), "persons\t2\nfamilies\t1\n");
    // Nothing of the package was put on disk.
    EXPECT_FALSE(std::filesystem::exists(folder.path.parent_path() / "escaped.txt"));

    CliRun dump = Cli(folder, "dump " + (folder / "lee.tre"));
    ASSERT_EQ(dump.status, 0);
    const auto j = nlohmann::json::parse(dump.out);
    // Without a TITL the description is the file name; objects are numbered across the whole tree,
    // so the family's object is Object2.
    EXPECT_EQ(j["persons"][0]["objects"], nlohmann::json::parse(R"([{"name": "Object1",
        "description": "ann.png", "printWithNotes": 1, "kind": "embedded", "mimeType": "image/png",
        "fileName": "ann.png", "bytes": 2008}])"));
    // Tom's only media is a URL, so his list is present but empty.
    EXPECT_EQ(j["persons"][1]["objects"], nlohmann::json::array());
    // 16 is the length of "%PDF-1.4 wedding"; the description comes from TITL and the MIME type
    // from FORM.
    EXPECT_EQ(j["families"][0]["objects"], nlohmann::json::parse(R"([{"name": "Object2",
        "description": "Wedding certificate", "printWithNotes": 1, "kind": "embedded",
        "mimeType": "application/pdf", "fileName": "wedding.pdf", "bytes": 16}])"));

    const std::string log = FileBytes(folder / "log.txt");
    // Log lines end in CRLF; the last expected line has none, so it still matches as the final
    // line of the log.
    for (const char *line : {
             "Record = @I1@ INDI\r\n** Media file media/lost.jpg is not in the package: not attached\r\n",
             "Record = @I2@ INDI\r\n** Media file https://example.com/tom.jpg is a URL: not fetched, not attached\r\n",
             "** Package entry ../escaped.txt refused: a link or a path leaving the package, not read\r\n",
             "** Package entry /tmp/absolute.txt refused: a link or a path leaving the package, not read"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(CliGedzip, BadPackageIsToldAndNoTreeWritten) {
    TempFolder folder;
    const std::string noGedcom = folder / "nogedcom.gdz";
    // A valid zip whose GEDCOM sits under a name other than gedcom.ged.
    ASSERT_TRUE(WriteZip(noGedcom, {{"family.ged", kGedcom}}));
    const std::string damaged = folder / "damaged.gdz";
    {
        std::string bytes = FileBytes(noGedcom);
        // Keeping only the first half of a valid zip cuts off its end, which is what makes this
        // package damaged.
        WriteFileBytes(damaged, bytes.substr(0, bytes.size() / 2));
    }
    // Each message is a prefix; the damaged case stops at "(" because the reason that follows is
    // not fixed here.
    const std::pair<std::string, std::string> cases[] = {
        {noGedcom, "tarvish-cli: The GEDZIP package holds no gedcom.ged. Nothing was imported.\n"},
        {damaged, "tarvish-cli: The GEDZIP package is damaged ("},
    };
    for (const auto &[path, told] : cases) {
        SCOPED_TRACE(path);
        CliRun import = Cli(folder, "import " + path + " " + (folder / "out.tre"));
        EXPECT_EQ(import.status, 1);
        // rfind(told, 0) == 0 is a starts-with test on the error file this run wrote.
        EXPECT_EQ(FileBytes(folder / "err.txt").rfind(told, 0), 0u) << FileBytes(folder / "err.txt");
        // Both cases share out.tre, so this also shows that the first case left nothing behind.
        EXPECT_FALSE(std::filesystem::exists(folder / "out.tre"));
    }
}

}  // namespace
