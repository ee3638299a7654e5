// The options file: block sizes, defaults, round trips and damaged files.
#include "persist/byte_io.h"
#include "persist/options_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Serialises the options into memory instead of a file, so tests can look at the exact bytes. A
// failed write is recorded as a test failure, but the bytes written so far are still returned.
std::vector<uint8_t> Bytes(const ProgramOptions &o) {
    MemorySink sink;
    EXPECT_TRUE(WriteOptionsTo(sink, o));
    return sink.Bytes();
}

// Reads the whole file. A missing file gives an empty vector, because the stream fails and the
// iterator starts at its end.
std::vector<uint8_t> FileBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncating matters when a shorter damaged copy replaces a longer file, such as the truncated or
// magic-only cases.
void WriteFile(const fs::path &p, const std::vector<uint8_t> &bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Each test gets its own folder with one options file in it. The folder name carries the process
// id and the test name, so tests running side by side never share a file.
class OptionsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvish-opt-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left under the same name by an earlier run that stopped before TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "TARVISH.OPT").string();
    }
    // Write permission on the folder is given back first, because the read-only test leaves it at
    // 0555, and then remove_all could not delete the file inside.
    void TearDown() override {
        ::chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
};

// The thirteen blocks add up to 2384 bytes. With 39 bytes before the blocks and 15 after them, the
// default options (empty startup text) come to 2438 bytes.
TEST(TreeOptionsLayout, BlockSizes) {
    const size_t sizes[13] = {62, 87, 54, 20, 79, 113, 45, 12, 534, 81, 100, 77, 1120};
    for (int b = 1; b <= 13; ++b) EXPECT_EQ(TreeOptionsBlockSize(b), sizes[b - 1]) << "block " << b;
    size_t total = 0;
    for (size_t s : sizes) total += s;
    // magic, version, reserved text, 12 reserved, type word, blocks, startup text, formats, window, snap
    ProgramOptions o;
    // An empty text takes 2 bytes, which is just its length word. The version takes 6 bytes, the
    // size of a Real48.
    EXPECT_EQ(Bytes(o).size(), 17 + 6 + 2 + 12 + 2 + total + 2 + 4 + 8 + 1);
}

TEST(TreeOptionsLayout, DefaultsAtTheirOffsets) {
    ProgramOptions o;
    SetDefaultOptions(o);
    EXPECT_FALSE(o.ReadFromFile());
    EXPECT_EQ(o.dateInputFormat.FormatCode, 1);
    EXPECT_EQ(o.dateInputFormat.Separator, ' ');
    EXPECT_EQ(o.dateOutputFormat.FormatCode, 6);
    EXPECT_EQ(o.timelineX, 30);
    EXPECT_EQ(o.timelineY, 60);
    EXPECT_EQ(o.timelineWidth, 400);
    EXPECT_EQ(o.timelineHeight, 150);
    EXPECT_EQ(o.snapToGrid, 0);
    EXPECT_DOUBLE_EQ(o.textThreshold, 0.5);

    std::vector<uint8_t> b = Bytes(o);
    // Block 1 starts at byte 39, just after the 2-byte type word that sits at offset 37.
    const size_t body = 17 + 6 + 2 + 12 + 2;
    // Block 1: three checks 0,1,1 then "50" in 4 bytes.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + body, b.begin() + body + 10),
              (std::vector<uint8_t>{0, 0, 1, 0, 1, 0, '5', '0', 0, 0}));
    // Block 6 (page setup) starts after blocks 1-5; its footer text is last.
    size_t page = body + 62 + 87 + 54 + 20 + 79;
    // Block 6 starts at 39 + 302 = 341. Its first text and its footer text 92 bytes further on are
    // each read up to their terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[page])), "1");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[page + 92])), "Rev:");
    // Text style 13: Small Fonts, -7, colour RGB(128,0,0) stored red first.
    size_t styles = body + 62 + 87 + 54 + 20 + 79 + 113 + 45 + 12 + 534 + 81 + 100 + 77;
    // Block 13, 1120 bytes long, holds 20 style records of 56 bytes each. The record at index 13
    // starts 728 bytes into the block.
    size_t s13 = styles + 13 * 56;
    EXPECT_EQ(b[s13 + 8], 0x90);  // weight 400
    EXPECT_EQ(b[s13 + 16], 2);    // proof quality
    EXPECT_EQ(b[s13 + 17], 0x22);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[s13 + 18])), "Small Fonts");
    // The point size is a little-endian signed 16-bit value at byte 50 of the record.
    EXPECT_EQ(int16_t(b[s13 + 50] | (b[s13 + 51] << 8)), -7);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + long(s13) + 52, b.begin() + long(s13) + 56),
              (std::vector<uint8_t>{128, 0, 0, 0}));

    struct StyleCase {
        int index;
        const char *face;
        int16_t size, weight;
        uint8_t italic, pitch;
        uint32_t colour;
    } cases[] = {
        {100, "Arial", -18, 700, 0, 0x22, 0},
        {103, "Times New Roman", -10, 700, 0, 0x12, 0},
        {108, "MS Sans Serif", -4, 400, 0, 0x22, 0},
        {109, "Arial Narrow", -8, 400, 0, 0x22, 0},
        {114, "Small Fonts", -7, 400, 0, 0x22, 0x808080},
        {115, "Small Fonts", -7, 400, 0, 0x22, 0x800000},
        {116, "Arial", -8, 700, 0, 0x22, 0},
        {118, "Times New Roman", -10, 400, 1, 0x12, 0},
    };
    // These styles are looked up through the Style accessor, by an index that is independent of
    // the byte offsets checked above.
    for (const StyleCase &c : cases) {
        const TextStyle &s = o.tree.Style(c.index);
        EXPECT_EQ(s.lfFaceName.Get(), c.face) << c.index;
        EXPECT_EQ(s.pointSize, c.size) << c.index;
        EXPECT_EQ(s.lfWeight, c.weight) << c.index;
        EXPECT_EQ(s.lfItalic, c.italic) << c.index;
        EXPECT_EQ(s.lfPitchAndFamily, c.pitch) << c.index;
        EXPECT_EQ(s.colour, c.colour) << c.index;
    }
    EXPECT_EQ(o.tree.dateErrors.maxAgeYears.Get(), "150");
    EXPECT_EQ(o.tree.treeLayout.lineSpacing.Get(), "0.7");
    EXPECT_EQ(o.tree.gedcomImport.convertInvalidDates, 1);
}

// Every value is set away from its default, so the read-back proves each one was stored rather
// than defaulted.
TEST_F(OptionsFile, RoundTripKeepsEveryValueAndTheVersion) {
    ProgramOptions o;
    o.version = kVersion300;
    o.tree.preferences.displayTextPercent.Set("75");
    o.tree.textSearch.searchText.Set("Smith");
    o.tree.textSearch.searchName = 1;
    o.tree.gedcomExport.address.Set(std::string(300, 'a'));  // cut to 200
    o.tree.Style(116).pointSize = -11;
    o.tree.startupFile = "/home/someone/trees/" + std::string(100, 'f');
    o.dateInputFormat = {4, '-'};
    o.dateOutputFormat = {9, ' '};
    o.timelineX = -5;
    o.snapToGrid = 1;
    ASSERT_EQ(WriteOptions(path, o), WriteOptionsResult::Written);

    ProgramOptions r;
    ASSERT_EQ(ReadOptions(path, r), kOptionsRead);
    EXPECT_TRUE(r.version == kVersion300);
    // The percentage text "75", set as a string, comes back as the number 0.75 after reading.
    EXPECT_DOUBLE_EQ(r.textThreshold, 0.75);
    EXPECT_EQ(r.tree.textSearch.searchText.Get(), "Smith");
    EXPECT_EQ(r.tree.textSearch.searchName, 1);
    EXPECT_EQ(r.tree.gedcomExport.address.Get(), std::string(200, 'a'));
    EXPECT_EQ(r.tree.Style(116).pointSize, -11);
    EXPECT_EQ(r.tree.startupFile.size(), kStartupFileMax);
    EXPECT_EQ(r.dateInputFormat.FormatCode, 4);
    EXPECT_EQ(r.dateInputFormat.Separator, '-');
    EXPECT_EQ(r.dateOutputFormat.FormatCode, 9);
    EXPECT_EQ(r.timelineX, -5);
    EXPECT_EQ(r.snapToGrid, 1);
    // Written back, the file is the same bytes.
    EXPECT_EQ(Bytes(r), FileBytes(path));

    // Short texts do not change the length; only the startup file does.
    ProgramOptions shortTexts;
    // The search text is a fixed-size field in its block, so a 60-character text gives the same
    // length as an empty one.
    ProgramOptions longTexts;
    longTexts.tree.textSearch.searchText.Set(std::string(60, 'z'));
    EXPECT_EQ(Bytes(shortTexts).size(), Bytes(longTexts).size());
}

// The version is 3.02 here. A separator byte above 0x7F is read back as a blank, while an ASCII
// separator such as '.' survives.
TEST_F(OptionsFile, ASeparatorBeyondAsciiBecomesTheBlank) {
    ProgramOptions o;
    SetDefaultOptions(o);
    o.version = kVersion302;
    o.dateInputFormat = {0, char(0xB7)};  // "·" as an older file holds it
    o.dateOutputFormat = {1, '.'};
    ASSERT_EQ(WriteOptions(path, o), WriteOptionsResult::Written);
    ProgramOptions r;
    ASSERT_EQ(ReadOptions(path, r), kOptionsRead);
    EXPECT_EQ(r.dateInputFormat.Separator, ' ');
    EXPECT_EQ(r.dateOutputFormat.Separator, '.');
}

// Each damaged copy starts from the same good bytes and changes one thing. Every read must return
// its own result and must not touch the options it was given.
TEST_F(OptionsFile, DamagedFilesGiveTheirResultAndLeaveOptionsAlone) {
    ProgramOptions good;
    good.version = kVersion302;
    std::vector<uint8_t> bytes = Bytes(good);

    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        int result;
    };
    std::vector<Case> cases;
    cases.push_back({"missing", {}, kOptionsUnreadable});
    auto wrongMagic = bytes;
    // Byte 3 lies inside the 17-byte magic.
    wrongMagic[3] = 'X';
    cases.push_back({"wrong magic", wrongMagic, kOptionsWrongMagic});
    auto old = bytes;
    // The version sits at offsets 17 to 22. The 3.0 bytes are copied in, and then their first byte
    // is overwritten.
    std::copy(kVersion300.bytes, kVersion300.bytes + 6, old.begin() + 17);
    old[17] = 0x81;  // 1.5
    cases.push_back({"old version", old, kOptionsOldVersion});
    cases.push_back({"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), kOptionsUnreadable});
    cases.push_back({"only the magic", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 17), kOptionsUnreadable});
    auto wrongType = bytes;
    // Offset 37 is the type word that comes just before block 1.
    wrongType[37] = 107;
    cases.push_back({"wrong object type", wrongType, kOptionsUnreadable});
    auto badFormat = bytes;
    // Counting from the end: 1 snap byte, 8 window bytes, then 4 format bytes. So size − 13 is the
    // first format byte, the input format code.
    badFormat[bytes.size() - 13] = 7;  // input format code
    cases.push_back({"input format not parsable", badFormat, kOptionsUnreadable});
    auto longStartup = bytes;
    // The startup text length word sits at size − 15 and size − 14. Setting the high byte to 0xFF
    // makes the length at least 0xFF00, far past the end.
    longStartup[bytes.size() - 14] = 0xFF;  // startup text length beyond the end
    cases.push_back({"startup text beyond the end", longStartup, kOptionsUnreadable});

    for (const Case &c : cases) {
        if (c.bytes.empty()) fs::remove(path);
        else WriteFile(path, c.bytes);
        ProgramOptions o;
        // Set away from its default, so a read that changed the options even on failure would show
        // here.
        o.snapToGrid = 1;
        EXPECT_EQ(ReadOptions(path, o), c.result) << c.what;
        EXPECT_EQ(o.snapToGrid, 1) << c.what;
        // Every failure result must have a non-empty message to show the user.
        EXPECT_NE(std::string(ReadOptionsMessage(c.result)), "") << c.what;
    }
    // The good bytes still read after all those cases, which proves the damage alone caused each
    // failure.
    WriteFile(path, bytes);
    ProgramOptions o;
    EXPECT_EQ(ReadOptions(path, o), kOptionsRead);
    // A folder in place of the file is unreadable too.
    EXPECT_EQ(ReadOptions(dir.string(), o), kOptionsUnreadable);
}

// The checks of a read-only file and folder; 0 when all hold, else the
// number of the first that failed.
int CheckReadOnlyPlaces(const fs::path &dir, const std::string &path) {
    // Returns step numbers instead of using gtest assertions. That lets the same checks run in a
    // forked child, which can only report back through its exit status.
    ProgramOptions o;
    o.version = kVersion302;
    if (WriteOptions(path, o) != WriteOptionsResult::Written) return 1;
    const std::vector<uint8_t> before = FileBytes(path);
    o.snapToGrid = 1;
    ::chmod(path.c_str(), 0444);
    if (WriteOptions(path, o) != WriteOptionsResult::ReadOnly) return 2;
    if (FileBytes(path) != before) return 3;
    ::chmod(path.c_str(), 0644);
    ::chmod(dir.c_str(), 0555);
    // With the file writable but the folder at 0555, the write is still ReadOnly and the file is
    // unchanged.
    if (WriteOptions(path, o) != WriteOptionsResult::ReadOnly) return 4;
    if (FileBytes(path) != before) return 5;
    // The folder still holds exactly one entry, so a failed write leaves no other file behind.
    if (std::distance(fs::directory_iterator(dir), fs::directory_iterator()) != 1) return 6;
    // A missing parent folder gives Failed, not ReadOnly. WriteOptions does not create it, unlike
    // SaveOptionsAtExit further down.
    if (WriteOptions((dir / "missing-folder" / "TARVISH.OPT").string(), o) != WriteOptionsResult::Failed)
        return 7;
    return 0;
}

TEST_F(OptionsFile, ReadOnlyPlacesAreReportedAndLeftAlone) {
    if (::geteuid() != 0) {
        EXPECT_EQ(CheckReadOnlyPlaces(dir, path), 0);
        return;
    }
    // Modes do not bind root, so the checks run as an unprivileged user.
    const uid_t nobody = 65534;
    // The folder is handed to uid 65534 so that the unprivileged child can write the file in step
    // 1.
    ASSERT_EQ(::chown(dir.c_str(), nobody, nobody), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child exits with the step number. Exit code 100 is kept for failing to drop privileges,
    // which no step returns.
    if (child == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(100);
        ::_exit(CheckReadOnlyPlaces(dir, path));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // When the child could not become unprivileged, the test is skipped rather than failed.
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

#include "../model/model_fixture.h"

namespace {

TEST_F(OptionsFile, FirstRunAsksAtExitAndLaterRunsDoNot) {
    // The scripted prompts hand out the answers queued in answers and record what was asked and
    // what was told.
    ScriptedPrompts prompts;
    ProgramOptions options;
    options.snapToGrid = 1;
    const std::string nested = (dir / "new-folder" / "TARVISH.OPT").string();
    // No file yet: the defaults, without a word.
    LoadOptionsAtStart(nested, options, prompts);
    EXPECT_TRUE(prompts.told.empty());
    EXPECT_EQ(options.snapToGrid, 0);  // defaults

    // No: nothing written.
    prompts.answers = {PromptAnswer::No};
    // Options that were not loaded from a file cause a question at exit. Answering No writes
    // nothing.
    SaveOptionsAtExit(nested, options, prompts);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "The options were not loaded from TARVISH.OPT. Do you want to save the "
                                     "current options in a new file?");
    EXPECT_FALSE(fs::exists(nested));
    // Yes: written with 3.02, the folder made on the way.
    prompts.answers = {PromptAnswer::Yes};
    // Answering Yes writes version 3.02 and creates the missing new-folder on the way.
    SaveOptionsAtExit(nested, options, prompts);
    ProgramOptions read;
    ASSERT_EQ(ReadOptions(nested, read), kOptionsRead);
    EXPECT_TRUE(read.version == kVersion302);

    // Read from the file, a version 3.0 file is written back silently as 3.0.
    read.version = kVersion300;
    read.snapToGrid = 1;
    ASSERT_EQ(WriteOptions(nested, read), WriteOptionsResult::Written);
    ProgramOptions loaded;
    prompts.told.clear();
    LoadOptionsAtStart(nested, loaded, prompts);
    EXPECT_TRUE(prompts.told.empty());
    loaded.timelineWidth = 500;
    SaveOptionsAtExit(nested, loaded, prompts);
    // The two questions are the earlier No and Yes. Options read from a file are saved without
    // asking, keep their 3.0 version and carry the changed width.
    EXPECT_EQ(prompts.asked.size(), 2u);  // no new question
    ProgramOptions again;
    ASSERT_EQ(ReadOptions(nested, again), kOptionsRead);
    EXPECT_TRUE(again.version == kVersion300);
    EXPECT_EQ(again.timelineWidth, 500);
}

}  // namespace
