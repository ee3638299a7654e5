// The INI reader, the delivered TARVISH.INI, the report labels and where data files are found.
#include "model/data_paths.h"
#include "model/ini_file.h"
#include "model/report_labels.h"

#include "model_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

struct LookupCase {
    const char *name;
    const char *content;
    const char *section;
    const char *key;
    // The limit counts characters, not bytes, and it also applies to the default. With max 2,
    // "*ERR*" becomes "*E", and three two-byte characters keep two of them, which is four bytes.
    std::size_t max;
    const char *expected;
};

// Each row parses into a fresh IniFile, so no row sees another row's sections. Together the rows
// show the lookup rules. Section and key ignore case. Only the first matching key in the first
// matching section counts, so `k=1` beats both `k=2` and the second `[A]`. Blanks around the key
// and value are trimmed unless the value is quoted. Keys before any header, lines starting with
// ';' and lines without '=' are skipped. Only the first '=' splits a line, so `k=a=b` yields
// "a=b".
TEST(IniFile, Lookups) {
    const LookupCase cases[] = {
        {"plain", "[A]\nk=v\n", "A", "k", 50, "v"},
        {"section and key ignore case", "[Reports]\nBORN=b.\n", "reports", "born", 50, "b."},
        {"blanks around key and value", "[A]\n  k  =  some value  \n", "A", "k", 50, "some value"},
        {"quotes keep inner blanks", "[A]\nk=\" x \"\n", "A", "k", 50, " x "},
        {"first occurrence wins", "[A]\nk=1\nk=2\n[A]\nk=3\n", "A", "k", 50, "1"},
        {"key of another section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", 50, "*ERR*"},
        {"missing section", "[A]\nk=1\n", "C", "k", 50, "*ERR*"},
        {"key before any section", "k=1\n[A]\n", "A", "k", 50, "*ERR*"},
        {"comment lines", "[A]\n;k=1\nk=2\n", "A", "k", 50, "2"},
        {"windows line ends", "[A]\r\nk=v\r\nj=w\r\n", "A", "j", 50, "w"},
        {"empty value is not missing", "[A]\nk=\n", "A", "k", 50, ""},
        {"value cut at the maximum", "[A]\nk=abcdefgh\n", "A", "k", 3, "abc"},
        {"default cut at the maximum", "[A]\n", "A", "k", 2, "*E"},
        {"no end of line at the end", "[A]\nk=v", "A", "k", 50, "v"},
        {"byte order mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", 50, "v"},
        {"line without equals sign", "[A]\nnonsense\nk=v\n", "A", "k", 50, "v"},
        {"equals sign in the value", "[A]\nk=a=b\n", "A", "k", 50, "a=b"},
        {"Windows-1252 file read as UTF-8", "[A]\nk=M\xE4rz\n", "A", "k", 50, "M\xC3\xA4rz"},
        {"UTF-8 file kept", "[A]\nk=M\xC3\xA4rz \xCE\xA3\n", "A", "k", 50, "M\xC3\xA4rz \xCE\xA3"},
        {"cut by characters", "[A]\nk=\xCE\xA3\xCE\xA3\xCE\xA3\n", "A", "k", 2, "\xCE\xA3\xCE\xA3"},
    };
    for (const LookupCase &c : cases) {
        IniFile ini;
        ini.Parse(c.content);
        // The default "*ERR*" is what every missing-key row expects; an empty value is a found
        // value and comes back as "".
        EXPECT_EQ(ini.GetString(c.section, c.key, "*ERR*", c.max), c.expected) << c.name;
    }
}

// A failed Load discards what an earlier Parse stored, so afterwards IsLoaded is false and lookups
// fall back to the default.
TEST(IniFile, MissingFileHoldsNothing) {
    IniFile ini;
    ini.Parse("[A]\nk=v\n");
    EXPECT_FALSE(ini.Load("/nonexistent/dir/TARVISH.INI"));
    EXPECT_FALSE(ini.IsLoaded());
    EXPECT_EQ(ini.GetString("A", "k", "*ERR*", 50), "*ERR*");
}

// TARVISH_SOURCE_INI is the file from the source tree. Every report label key must be present in
// [Reports] and non-empty. Both checks are needed, since an empty value would pass the default
// check alone.
TEST(DeliveredIni, HasEveryReportLabelAndName) {
    IniFile ini;
    ASSERT_TRUE(ini.Load(TARVISH_SOURCE_INI));
    for (int i = 0; i < kReportLabelCount; ++i) {
        std::string v = ini.GetString("Reports", ReportLabelKey(ReportLabel(i)), "*ERR*", 50);
        EXPECT_NE(v, "*ERR*") << ReportLabelKey(ReportLabel(i));
        EXPECT_FALSE(v.empty()) << ReportLabelKey(ReportLabel(i));
    }
    // Month keys are the numbers 1 to 12 written as text, and day keys 1 to 7, each read with a
    // limit of 19 characters.
    for (int i = 1; i <= 12; ++i)
        EXPECT_NE(ini.GetString("Months", std::to_string(i), "*ERR*", 19), "*ERR*") << i;
    for (int i = 1; i <= 7; ++i)
        EXPECT_NE(ini.GetString("Days", std::to_string(i), "*ERR*", 19), "*ERR*") << i;
}

// ReportLabelKey maps each enum position to its INI key. The table must follow the enum order, so
// inserting a label anywhere but at the end shifts every later key.
TEST(ReportLabels, KeysInTableOrder) {
    const char *expected[kReportLabelCount] = {
        "Born", "Baptised", "Died", "Buried", "Married", "Divorced", "Born2", "Baptised2",
        "Died2", "Buried2", "Married2", "Divorced2", "At", "Parents", "Children", "Family",
        "Desc", "Anc", "Tree", "Index", "IndexF", "IndexP", "Census", "Timeline", "Unknown",
        "Alias"};
    for (int i = 0; i < kReportLabelCount; ++i)
        EXPECT_STREQ(ReportLabelKey(ReportLabel(i)), expected[i]);
}

TEST(ReportLabels, ShortEventLabelsFollowTheEventNumbers) {
    ReportLabels labels;
    // Each label is set to its own key, so the returned text names which label ShortEventLabel
    // picked.
    for (int i = 0; i < kReportLabelCount; ++i) labels.labels[i] = ReportLabelKey(ReportLabel(i));
    // Person events 1 to 4 map to Born2 through Buried2, and family events 1 and 2 to Married2 and
    // Divorced2. A number outside those ranges (family 3, person 0) falls back to Unknown.
    EXPECT_EQ(labels.ShortEventLabel(false, 1), "Born2");
    EXPECT_EQ(labels.ShortEventLabel(false, 4), "Buried2");
    EXPECT_EQ(labels.ShortEventLabel(true, 1), "Married2");
    EXPECT_EQ(labels.ShortEventLabel(true, 2), "Divorced2");
    EXPECT_EQ(labels.ShortEventLabel(true, 3), "Unknown");
    EXPECT_EQ(labels.ShortEventLabel(false, 0), "Unknown");
}

// Label 0 starts as "old" to show that a failed read overwrites earlier labels with "*ERR*" rather
// than keeping them. Exactly one message is told, with fixed text, caption and icon.
TEST(ReportLabels, MissingFileTellsAndLeavesErr) {
    ReportLabels labels;
    labels.labels[0] = "old";
    ScriptedPrompts prompts;
    EXPECT_FALSE(ReadReportLabels(labels, "/nonexistent/TARVISH.INI", &prompts));
    ASSERT_EQ(prompts.told.size(), 1u);
    EXPECT_EQ(prompts.told[0].text, "Unable to find file TARVISH.INI");
    EXPECT_EQ(prompts.told[0].caption, "Tarvish");
    EXPECT_EQ(prompts.told[0].icon, PromptIcon::Exclamation);
    for (const std::string &l : labels.labels) EXPECT_EQ(l, "*ERR*");
}

// When the file is found, nothing is told, and each label is found and no longer than
// kReportLabelMax bytes (size() counts bytes).
TEST(ReportLabels, ReadFromTheDeliveredFileWithoutMessage) {
    ReportLabels labels;
    ScriptedPrompts prompts;
    EXPECT_TRUE(ReadReportLabels(labels, TARVISH_SOURCE_INI, &prompts));
    EXPECT_TRUE(prompts.told.empty());
    for (const std::string &l : labels.labels) {
        EXPECT_NE(l, "*ERR*");
        EXPECT_LE(l.size(), kReportLabelMax);
    }
}

// Sets or clears environment variables for one test and restores them after.
class ScopedEnv {
public:
    // The old value is copied into a std::string at once, because the pointer getenv returns may
    // not survive a later setenv. A null optional unsets the variable instead of setting it; the
    // final 1 makes setenv overwrite.
    ScopedEnv(const char *name, std::optional<std::string> value) : name_(name) {
        if (const char *old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // Restores the value seen at construction, or removes the variable if it was unset then, so
    // nothing a test sets leaks into later tests.
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller passes a string
    // literal.
    const char *name_;
    std::optional<std::string> old_;
};

struct DataPathsTest : ::testing::Test {
    // The process id in the folder name keeps test processes running at the same time from sharing
    // one folder. TearDown removes the folder with every file a test wrote into it.
    fs::path dir = fs::temp_directory_path() / ("tarvish_paths_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir / "config" / "tarvish"); }
    void TearDown() override { fs::remove_all(dir); }
};

// With TARVISH_HOME set, FindDataFile returns the path inside it even though SetUp never creates
// TARVISH.INI there. It does not fall back to the executable's folder.
TEST_F(DataPathsTest, TarvishHomeReplacesBothFolders) {
    ScopedEnv home("TARVISH_HOME", dir.string());
    EXPECT_EQ(UserDataDirectory(), dir.string());
    EXPECT_EQ(FindDataFile("TARVISH.INI"), (dir / "TARVISH.INI").string());
}

// With TARVISH_HOME unset, the user folder is $XDG_CONFIG_HOME/tarvish. FindDataFile prefers a
// copy there and otherwise uses the executable's folder.
TEST_F(DataPathsTest, UserCopyWinsOverTheDeliveredFile) {
    ScopedEnv home("TARVISH_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
    EXPECT_EQ(UserDataDirectory(), (dir / "config" / "tarvish").string());
    // No user copy: beside the executable (where the build puts TARVISH.INI).
    EXPECT_EQ(FindDataFile("TARVISH.INI"), (fs::path(ExecutableDirectory()) / "TARVISH.INI").string());
    // The temporary stream is closed at the end of the statement, so the file exists on disk
    // before the next lookup.
    std::ofstream(dir / "config" / "tarvish" / "TARVISH.INI") << "[Reports]\n";
    EXPECT_EQ(FindDataFile("TARVISH.INI"), (dir / "config" / "tarvish" / "TARVISH.INI").string());
}

// With neither TARVISH_HOME nor XDG_CONFIG_HOME set, the user folder is $HOME/.config/tarvish.
TEST_F(DataPathsTest, ConfigDefaultsToHome) {
    ScopedEnv home("TARVISH_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv user("HOME", dir.string());
    EXPECT_EQ(UserDataDirectory(), (dir / ".config" / "tarvish").string());
}

// An installed file is looked up in ../share/tarvish relative to the executable. The name carries
// the process id so it matches no real data file. The expectation uses lexically_normal, so the
// ".." in the found path is collapsed.
TEST_F(DataPathsTest, InstalledDataIsFoundInShare) {
    ScopedEnv home("TARVISH_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
    fs::path share = fs::path(ExecutableDirectory()) / ".." / "share" / "tarvish";
    const std::string name = "TARVISH_PATHS_TEST_" + std::to_string(::getpid()) + ".DAT";
    fs::create_directories(share);
    std::ofstream(share / name) << "x";
    std::string found = FindDataFile(name);
    // Removed before the comparison, so the file is gone even when the expectation fails.
    fs::remove(share / name);
    EXPECT_EQ(found, (share / name).lexically_normal().string());
}

// Reads the INI copied beside the test executables and checks a known English month name.
TEST_F(DataPathsTest, BuildPutsTheIniBesideTheExecutables) {
    IniFile ini;
    ASSERT_TRUE(ini.Load((fs::path(ExecutableDirectory()) / "TARVISH.INI").string()));
    EXPECT_EQ(ini.GetString("Months", "1", "*ERR*", 19), "January");
}

}  // namespace
