// tarvish-cli over the program's own files: info, dump, resave, options, timeline.
#include "../persist/tree_file_fixture.h"

#include "model/progress.h"
#include "objects/attached_object.h"
#include "objects/record_objects.h"
#include "persist/tree_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>

namespace {

// Only status and standard output are kept here. Standard error is read separately through Err,
// from the file that Cli writes.
struct CliRun {
    int status;
    std::string out;
};

// Runs the CLI with arguments; standard error goes to err.txt in the folder.
CliRun Cli(const TempFolder &folder, const std::string &args) {
    // No TARVISH_HOME is set, so the child inherits the test's environment.
    std::string command = std::string(TARVISH_CLI) + " " + args + " 2>" + (folder / "err.txt");
    FILE *pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // pclose returns the raw wait status. A child that did not exit normally gives -1.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Each Cli call truncates err.txt through the 2> redirection, so this returns only the most recent
// run's standard error.
std::string Err(const TempFolder &folder) {
    auto bytes = ReadBytes(folder / "err.txt");
    return std::string(bytes.begin(), bytes.end());
}

// Empty when the two dumps are equal, else their first differing lines: a
// whole-text difference of two large dumps would take more memory than the machine has.
std::string DumpDifference(const std::string &a, const std::string &b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    if (at == a.size() && at == b.size()) return "";
    // Searching from at - 1 means a difference right after a newline starts its own line. The at
    // == 0 case avoids unsigned underflow.
    const std::size_t line = a.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line == std::string::npos ? 0 : line + 1;
    // When no newline follows, find gives npos and substr clamps to the end. from never passes
    // either size, because from ≤ at ≤ both sizes.
    auto lineAt = [&](const std::string &s) { return s.substr(from, s.find('\n', from) - from); };
    return "line " + std::to_string(std::count(a.begin(), a.begin() + long(from), '\n') + 1) + ":\n" + lineAt(a) +
           "\n" + lineAt(b);
}

// Saves the sample tree with person 1 renamed to Jörg Müller, so the dump must carry non-ASCII
// text as UTF-8.
class CliFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ScratchObjectsFile scratch;
        ASSERT_TRUE(scratch.Create(folder.path.string()));
        FamilyTree tree(&scratch);
        ModelContext context = EnglishContext();
        FillSampleTree(tree, context);
        tree.FindPerson(1)->SetNames("M\u00FCller", "J\u00F6rg");
        ScriptedPrompts prompts;
        NoProgress progress;
        TreeFiles files(tree, scratch, prompts, progress);
        ASSERT_TRUE(files.SaveTreeTo(treePath, nullptr));
    }
    TempFolder folder;
    std::string treePath = folder / "sample.tre";
};

TEST_F(CliFiles, InfoAndDump) {
    CliRun info = Cli(folder, "info " + treePath);
    ASSERT_EQ(info.status, 0) << Err(folder);
    // info prints key, tab, value lines. Only selected lines are checked, so other keys may come
    // and go.
    EXPECT_NE(info.out.find("version\t3.02\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("persons\t4\nfamilies\t2\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("startupFamily\t1\n"), std::string::npos) << info.out;

    CliRun dump = Cli(folder, "dump " + treePath);
    ASSERT_EQ(dump.status, 0) << Err(folder);
    auto j = nlohmann::json::parse(dump.out);
    // With texts that fit Windows-1252, the tree is saved as 3.02. A tree beyond that range is
    // saved as 4.0 below.
    EXPECT_EQ(j["version"], 3.02);
    EXPECT_EQ(j["lastPersonCode"], 4);
    ASSERT_EQ(j["persons"].size(), 4u);
    ASSERT_EQ(j["families"].size(), 2u);
    const auto &p1 = j["persons"][0];
    EXPECT_EQ(p1["code"], "P1");
    EXPECT_EQ(p1["surname"], "M\xC3\xBCller");  // UTF-8 in the dump
    EXPECT_EQ(p1["birth"]["date"]["text"], "ABT 5 Jan 1850");
    EXPECT_EQ(p1["birth"]["date"]["qualifier"], 0);
    EXPECT_EQ(p1["birth"]["place"], "Leeds");
    EXPECT_EQ(p1["death"]["date"]["phrase"], "after the war");
    // A phrase date appears twice: as the bare phrase, and as text prefixed with an apostrophe.
    EXPECT_EQ(p1["death"]["date"]["text"], "'after the war");
    EXPECT_EQ(p1["marriages"], nlohmann::json::array({"F1"}));
    // Absent links are dumped as JSON null, not left out.
    EXPECT_TRUE(p1["parentFamily"].is_null());
    EXPECT_TRUE(p1["childPoint"].is_null());
    EXPECT_EQ(p1["aliases"][0]["surname"], "Smyth");
    // childPoint and boxRect are integer coordinate arrays, two and four values long.
    EXPECT_EQ(j["persons"][2]["childPoint"], nlohmann::json::array({120, 340}));
    EXPECT_EQ(j["persons"][2]["parentFamily"], "F1");
    const auto &f1 = j["families"][0];
    EXPECT_EQ(f1["father"], "P1");
    EXPECT_EQ(f1["mother"], "P2");
    EXPECT_EQ(f1["children"], nlohmann::json::array({"P3"}));
    EXPECT_EQ(f1["boxRect"], nlohmann::json::array({90, 280, 260, 360}));
    EXPECT_FALSE(f1["hasObjects"]);
    EXPECT_NE(f1["text"].get<std::string>().find("M\xC3\xBCller"), std::string::npos);
    EXPECT_TRUE(j["families"][1]["father"].is_null());
}

TEST_F(CliFiles, DumpListsTheAttachedObjects) {
    const std::string path = folder / "objects.tre";
    {
        ScratchObjectsFile scratch;
        ASSERT_TRUE(scratch.Create(folder.path.string()));
        FamilyTree tree(&scratch);
        ModelContext context = EnglishContext();
        FillSampleTree(tree, context);
        ScriptedPrompts prompts;
        NoProgress progress;
        TreeFiles files(tree, scratch, prompts, progress);
        ObjectListData list;
        AttachedObject photo;
        photo.description = "Portrait \u00E9t\u00E9";
        photo.name = "Object1";
        photo.mimeType = "image/png";
        photo.fileName = "portrait.png";
        // The dump reports only the byte count of an embedded object (763), never its content.
        photo.bytes = std::string(763, '\x89');
        AttachedObject census;
        census.description = "Census";
        census.name = "Object2";
        census.printWithNotes = 0;
        // A linked object is dumped with kind "linked" and its path and no byte count. An embedded
        // one gets "bytes" and no path.
        census.kind = std::uint8_t(ObjectKind::Linked);
        census.mimeType = "application/pdf";
        census.fileName = "census.pdf";
        census.path = "/srv/scans/census.pdf";
        list.objects = {photo, census};
        // Attaches the list to person 2 through TreeFiles. This must happen before SaveTreeTo, or
        // the objects are not in the file.
        ASSERT_TRUE(CloseRecordObjects(files, *tree.FindPerson(2), list));
        ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    }
    CliRun dump = Cli(folder, "dump " + path);
    ASSERT_EQ(dump.status, 0) << Err(folder);
    auto j = nlohmann::json::parse(dump.out);
    // Records without objects get an empty array rather than a missing key.
    EXPECT_EQ(j["persons"][0]["objects"], nlohmann::json::array());
    EXPECT_EQ(j["families"][0]["objects"], nlohmann::json::array());
    const auto &objects = j["persons"][1]["objects"];
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], nlohmann::json::parse(R"({"name": "Object1", "description": "Portrait \u00e9t\u00e9",
        "printWithNotes": 1, "kind": "embedded", "mimeType": "image/png", "fileName": "portrait.png",
        "bytes": 763})"));
    EXPECT_EQ(objects[1], nlohmann::json::parse(R"({"name": "Object2", "description": "Census",
        "printWithNotes": 0, "kind": "linked", "mimeType": "application/pdf", "fileName": "census.pdf",
        "path": "/srv/scans/census.pdf"})"));
}

// MIME types, file names and paths are file-system bytes: UTF-8 stays as it
// is, any other byte is written as \xNN, and the dump never fails on them.
TEST_F(CliFiles, DumpEscapesBytesOfObjectNamesThatAreNotUtf8) {
    struct Case {
        // pathOut is null for embedded cases, where no path is checked.
        std::string mimeType, fileName, path;  // path empty: embedded
        const char *mimeOut, *fileOut, *pathOut;
    } cases[] = {
        {"image/\xFFpng", "caf\xE9.png", "", "image/\\xFFpng", "caf\\xE9.png", nullptr},
        {"image/png", "caf\xC3\xA9 \xE2\x82\xAC.png", "", "image/png", "caf\xC3\xA9 \xE2\x82\xAC.png", nullptr},
        // Cut, overlong and surrogate forms are no UTF-8 either.
        {"text/plain", "a\xE2\x82.txt", "/srv/\xC0\xAF/\xED\xA0\x80.txt", "text/plain", "a\\xE2\\x82.txt",
         "/srv/\\xC0\\xAF/\\xED\\xA0\\x80.txt"},
    };
    const std::string path = folder / "names.tre";
    {
        ScratchObjectsFile scratch;
        ASSERT_TRUE(scratch.Create(folder.path.string()));
        FamilyTree tree(&scratch);
        ModelContext context = EnglishContext();
        FillSampleTree(tree, context);
        ScriptedPrompts prompts;
        NoProgress progress;
        TreeFiles files(tree, scratch, prompts, progress);
        ObjectListData list;
        for (const Case &c : cases) {
            AttachedObject object;
            object.description = "Scan";
            // Names become Object1, Object2 and Object3, following the list size before each push.
            object.name = "Object" + std::to_string(list.objects.size() + 1);
            object.mimeType = c.mimeType;
            object.fileName = c.fileName;
            if (c.path.empty()) {
                object.bytes = "abc";
            } else {
                object.kind = std::uint8_t(ObjectKind::Linked);
                object.path = c.path;
            }
            list.objects.push_back(object);
        }
        ASSERT_TRUE(CloseRecordObjects(files, *tree.FindPerson(1), list));
        ASSERT_TRUE(files.SaveTreeTo(path, nullptr));
    }
    CliRun dump = Cli(folder, "dump " + path);
    ASSERT_EQ(dump.status, 0) << Err(folder);
    const auto j = nlohmann::json::parse(dump.out);
    const auto &objects = j["persons"][0]["objects"];
    // Objects come out in the order they were attached, so index i matches cases[i].
    ASSERT_EQ(objects.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i]["mimeType"], cases[i].mimeOut);
        EXPECT_EQ(objects[i]["fileName"], cases[i].fileOut);
        if (cases[i].pathOut) {
            EXPECT_EQ(objects[i]["path"], cases[i].pathOut);
        }
    }
}

TEST_F(CliFiles, ResaveIsByteForByte) {
    // The fixture tree and the shipped sample tree are both resaved into the same output file,
    // which the second pass overwrites.
    for (const std::string &tree : {treePath, std::string(TARVISH_SAMPLE_TREE)}) {
        SCOPED_TRACE(tree);
        const std::string out = folder / "again.TRE";
        CliRun r = Cli(folder, "resave " + tree + " " + out);
        ASSERT_EQ(r.status, 0) << Err(folder);
        // A clean resave writes nothing to standard error, not even a warning.
        EXPECT_EQ(Err(folder), "");
        EXPECT_EQ(ReadBytes(out), ReadBytes(tree));
    }
}

// A tree with texts beyond Windows-1252, saved in version 4.0, is shown and
// saved again by the batch tool as it is.
TEST(CliUnicode, ATreeInManyScriptsComesBackAsItWas) {
    TempFolder folder;
    const std::vector<std::pair<std::string, std::string>> names = {
        {"\u0141ukasiewicz", "Jan"},  {"Dvo\u0159\u00E1k", "Anton\u00EDn"}, {"\u010Capek", "Karel"},
        {"Erd\u0151s", "P\u00E1l"},   {"\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2", "\u03A3\u03C0\u03CD\u03C1\u03BF\u03C2"},
        {"\u0427\u0430\u0439\u043A\u043E\u0432\u0441\u043A\u0438\u0439", "\u041F\u0451\u0442\u0440"},
        {"\u05D1\u05DF\u05BE\u05D2\u05D5\u05E8\u05D9\u05D5\u05DF", "\u05D3\u05D5\u05D3"},
        {"\u6BDB", "\u6CFD\u4E1C"}, {"\u00C1lvarez", "Jos\u00E9"},
    };
    const std::string tree = folder / "scripts.tre", again = folder / "again.tre";
    {
        ScratchObjectsFile scratch;
        ASSERT_TRUE(scratch.Create(folder.path.string()));
        FamilyTree t(&scratch);
        Family *family = t.AddFamily();
        for (const auto &[surname, given] : names) {
            Person *p = t.AddPerson();
            p->SetNames(surname, given);
            // Event 1 gets a place but a null date. The place text repeats the names in the same
            // script.
            p->SetEvent(1, nullptr, surname + ", " + given);
            // CRLF inside notes must come back unchanged in the dump.
            p->SetNotes(given + "\r\n" + surname);
            t.LinkChild(family, p, kAppendPosition);
        }
        ObjectListData list;
        AttachedObject photo;
        photo.description = names[4].second;
        photo.name = "Object1";
        photo.mimeType = "image/png";
        photo.fileName = "photo.png";
        photo.bytes = "PNG";
        list.objects = {photo};
        ScriptedPrompts prompts;
        NoProgress progress;
        TreeFiles files(t, scratch, prompts, progress);
        ASSERT_TRUE(CloseRecordObjects(files, *family, list));
        ASSERT_TRUE(files.SaveTreeTo(tree, nullptr));
        // Saving this tree asks exactly one scripted question.
        ASSERT_EQ(prompts.asked.size(), 1u);
    }
    CliRun info = Cli(folder, "info " + tree);
    EXPECT_NE(info.out.find("version\t4.0\n"), std::string::npos) << info.out;

    const CliRun dump = Cli(folder, "dump " + tree);
    ASSERT_EQ(dump.status, 0) << Err(folder);
    const auto j = nlohmann::json::parse(dump.out);
    EXPECT_EQ(j["version"], 4.0);
    ASSERT_EQ(j["persons"].size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].first);
        EXPECT_EQ(j["persons"][i]["surname"], names[i].first);
        EXPECT_EQ(j["persons"][i]["firstNames"], names[i].second);
        EXPECT_EQ(j["persons"][i]["notes"], names[i].second + "\r\n" + names[i].first);
        EXPECT_NE(dump.out.find(names[i].first), std::string::npos);  // as it is, not escaped
    }
    // names[4] is the Greek pair, so the object description carries Greek text through the 4.0
    // file.
    EXPECT_EQ(j["families"][0]["objects"][0]["description"], names[4].second);

    // A tree read as 4.0 is saved so without a word, byte for byte.
    ASSERT_EQ(Cli(folder, "resave " + tree + " " + again).status, 0) << Err(folder);
    EXPECT_EQ(Err(folder), "");
    EXPECT_EQ(ReadBytes(again), ReadBytes(tree));
    // DumpDifference keeps a failure message to one line from each dump, instead of two full
    // dumps.
    EXPECT_EQ(DumpDifference(Cli(folder, "dump " + again).out, dump.out), "");
}

TEST_F(CliFiles, OptionsDefaultsAndDump) {
    const std::string opt = folder / "TARVISH.OPT";
    // --defaults writes a fresh options file, and --dump reads it back as JSON.
    ASSERT_EQ(Cli(folder, "options --defaults " + opt).status, 0) << Err(folder);
    CliRun dump = Cli(folder, "options --dump " + opt);
    ASSERT_EQ(dump.status, 0) << Err(folder);
    auto j = nlohmann::json::parse(dump.out);
    EXPECT_EQ(j["version"], 3.02);
    // Preferences are dumped as strings, not numbers.
    EXPECT_EQ(j["preferences"][3], "50");
    EXPECT_EQ(j["textStyles"].size(), 20u);
    EXPECT_EQ(j["dateOutputFormat"][0], 6);
    EXPECT_EQ(j["timelineWindow"], nlohmann::json::array({30, 60, 400, 150}));
}

TEST_F(CliFiles, ErrorsAndUsage) {
    // Three arbitrary bytes serve both as an invalid tree and as an unreadable options file.
    WriteBytes(folder / "bad.tre", {1, 2, 3});
    struct Case {
        std::string args;
        int status;
        std::string error;
    } cases[] = {
        {"info " + (folder / "missing.tre"), 1, "tarvish-cli: File error... Cannot open this file.\n"},
        {"dump " + (folder / "bad.tre"), 1, "tarvish-cli: File error... Not a valid Tarvish tree file.\n"},
        {"resave " + (folder / "bad.tre") + " " + (folder / "out.tre"), 1,
         "tarvish-cli: File error... Not a valid Tarvish tree file.\n"},
        {"options --dump " + (folder / "bad.tre"), 1,
         "tarvish-cli: Error reading file... Options have been reset to defaults.\n"},
        {"info", 2, ""},
        {"resave " + treePath, 2, ""},
        {"options --frobnicate x", 2, ""},
        {"timeline list", 2, ""},
    };
    for (const Case &c : cases) {
        CliRun r = Cli(folder, c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        const std::string err = Err(folder);
        if (!c.error.empty()) {
            EXPECT_EQ(err, c.error) << c.args;
        } else {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args;
        }
        // out.tre must not exist after any case, including the resave of a bad tree.
        EXPECT_FALSE(fs::exists(folder / "out.tre"));
    }
}

// UTF-8 by default; ANSI on request, read back to the same tree.
TEST_F(CliFiles, ExportCharsets) {
    auto text = [](const std::string &path) {
        auto bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string ansi = folder / "ansi.ged", utf8 = folder / "utf8.ged";
    ASSERT_EQ(Cli(folder, "export " + treePath + " " + ansi + " --charset ANSI").status, 0) << Err(folder);
    // ANSI output is Windows-1252, so ö and ü are single bytes \xF6 and \xFC. The default output
    // uses their two-byte UTF-8 forms.
    EXPECT_NE(text(ansi).find("1 CHAR ANSI\r\n"), std::string::npos);
    EXPECT_NE(text(ansi).find("1 NAME J\xF6rg /M\xFCller/\r\n"), std::string::npos);
    ASSERT_EQ(Cli(folder, "export " + treePath + " " + utf8).status, 0) << Err(folder);
    EXPECT_NE(text(utf8).find("1 CHAR UTF-8\r\n"), std::string::npos);
    EXPECT_NE(text(utf8).find("1 NAME J\xC3\xB6rg /M\xC3\xBCller/\r\n"), std::string::npos);
    // The charset name is accepted in lower case too.
    ASSERT_EQ(Cli(folder, "export " + treePath + " " + (folder / "u2.ged") + " --charset utf-8").status, 0);
    // Only text from the first "1 SCHEMA" line on is compared, so header lines before it may
    // differ. If it is absent from both, each side yields an empty string.
    auto fromSchema = [](const std::string &t) { return t.substr(std::min(t.find("1 SCHEMA"), t.size())); };
    EXPECT_EQ(fromSchema(text(folder / "u2.ged")), fromSchema(text(utf8)));

    ASSERT_EQ(Cli(folder, "import " + ansi + " " + (folder / "a.tre")).status, 0) << Err(folder);
    ASSERT_EQ(Cli(folder, "import " + utf8 + " " + (folder / "u.tre")).status, 0) << Err(folder);
    const std::string a = Cli(folder, "dump " + (folder / "a.tre")).out;
    EXPECT_NE(a.find("J\xC3\xB6rg"), std::string::npos);  // the dump is UTF-8: the letter came back
    // Both charsets must import back to the same tree.
    EXPECT_EQ(DumpDifference(a, Cli(folder, "dump " + (folder / "u.tre")).out), "");

    // An unknown charset, or one with no value, is a usage error, and no output file is left
    // behind.
    for (const char *bad : {"--charset latin1", "--charset"}) {
        EXPECT_EQ(Cli(folder, "export " + treePath + " " + (folder / "x.ged") + " " + bad).status, 2) << bad;
        EXPECT_FALSE(fs::exists(folder / "x.ged")) << bad;
    }
}

}  // namespace

namespace {

void WriteText(const std::string &path, const std::string &text) {
    // Writes the string's bytes as they are, with no line-ending conversion, so the CRLF in the
    // texts reaches the file.
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(CliGedcom, ImportExportAndImportAgain) {
    TempFolder folder;
    // The input declares ANSEL but uses only ASCII, so the charset does not affect the expected
    // names.
    WriteText(folder / "in.ged",
              "0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 SEX M\r\n"
              "1 BIRT\r\n2 DATE 5 JAN 1850\r\n2 PLAC Leeds\r\n1 FAMS @F1@\r\n"
              "0 @I2@ INDI\r\n1 NAME Mary /Brown/\r\n1 SEX F\r\n1 FAMS @F1@\r\n"
              "0 @I3@ INDI\r\n1 NAME Will /Smith/\r\n1 SEX M\r\n1 FAMC @F1@\r\n"
              "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n1 MARR\r\n2 DATE ABT 1872\r\n"
              "0 TRLR\r\n");
    const std::string tree = folder / "out.tre", log = folder / "log.txt";
    CliRun r = Cli(folder, "import " + (folder / "in.ged") + " " + tree + " --log " + log);
    ASSERT_EQ(r.status, 0) << Err(folder);
    // import prints the counts of what it read on standard output.
    EXPECT_NE(r.out.find("persons\t3\nfamilies\t1\n"), std::string::npos) << r.out;

    r = Cli(folder, "export " + tree + " " + (folder / "out.ged"));
    ASSERT_EQ(r.status, 0) << Err(folder);
    r = Cli(folder, "import " + (folder / "out.ged") + " " + (folder / "again.tre") + " --log " + log);
    ASSERT_EQ(r.status, 0) << Err(folder);

    // The tree that went out as GEDCOM and came back is the same tree.
    auto first = nlohmann::json::parse(Cli(folder, "dump " + tree).out);
    auto again = nlohmann::json::parse(Cli(folder, "dump " + (folder / "again.tre")).out);
    EXPECT_EQ(first["persons"], again["persons"]);
    EXPECT_EQ(first["families"], again["families"]);
    EXPECT_EQ(first["persons"][0]["birth"]["place"], "Leeds");
    EXPECT_EQ(first["families"][0]["marriage"]["date"]["text"], "ABT ?? ??? 1872");
    EXPECT_EQ(first["families"][0]["children"], nlohmann::json::array({"P3"}));

    // Errors: a missing input, and usage.
    EXPECT_EQ(Cli(folder, "import " + (folder / "missing.ged") + " " + (folder / "x.tre")).status, 1);
    EXPECT_FALSE(fs::exists(folder / "x.tre"));
    EXPECT_EQ(Cli(folder, "export " + tree).status, 2);
}

// --version 7.0 writes GEDCOM 7.0; 5.5.1 stays the default. What went out as
// 7.0 comes back to the same dump, for the sample tree and real files.
TEST(CliGedcom, Export7ComesBackToTheSameDump) {
    TempFolder folder;
    auto text = [](const std::string &path) {
        auto bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string sample = TARVISH_SAMPLE_TREE;
    ASSERT_EQ(Cli(folder, "export " + sample + " " + (folder / "d.ged")).status, 0) << Err(folder);
    ASSERT_EQ(Cli(folder, "export " + sample + " " + (folder / "5.ged") + " --version 5.5.1").status, 0);
    ASSERT_EQ(Cli(folder, "export " + sample + " " + (folder / "7.ged") + " --version 7.0").status, 0);
    EXPECT_NE(text(folder / "d.ged").find("2 VERS 5.5.1\r\n"), std::string::npos);
    EXPECT_NE(text(folder / "5.ged").find("2 VERS 5.5.1\r\n"), std::string::npos);
    // rfind at position 0 is a starts-with test: a 7.0 file opens with exactly these three header
    // lines.
    EXPECT_EQ(text(folder / "7.ged").rfind("0 HEAD\r\n1 GEDC\r\n2 VERS 7.0\r\n", 0), 0u);
    // Only 5.5.1 and 7.0 are accepted, and 7.0 cannot be combined with --charset.
    for (const char *bad : {"--version 5.5", "--version", "--version 7.0 --charset ansi"}) {
        EXPECT_EQ(Cli(folder, "export " + sample + " " + (folder / "x.ged") + " " + bad).status, 2) << bad;
        EXPECT_FALSE(fs::exists(folder / "x.ged")) << bad;
    }

    std::vector<std::pair<std::string, std::string>> trees = {{"sample", sample}};
    const fs::path data = TARVISH_GEDCOM_DATA;
    // The large real GEDCOM files are tested only where the data folder exists. Otherwise only the
    // sample tree runs.
    if (fs::exists(data)) {
        for (const char *name : {"large/pres2020.ged", "large/gramps_sample.ged"}) {
            const std::string t = folder / (fs::path(name).stem().string() + ".tre");
            ASSERT_EQ(Cli(folder, "import " + (data / name).string() + " " + t + " --log " + (folder / "l.txt")).status, 0)
                << name << Err(folder);
            trees.emplace_back(name, t);
        }
    }
    for (const auto &[name, tree] : trees) {
        SCOPED_TRACE(name);
        const std::string ged = folder / "seven.ged", back = folder / "back.tre";
        ASSERT_EQ(Cli(folder, "export " + tree + " " + ged + " --version 7.0").status, 0) << Err(folder);
        ASSERT_EQ(Cli(folder, "import " + ged + " " + back + " --log " + (folder / "l.txt")).status, 0) << Err(folder);
        const std::string first = Cli(folder, "dump " + tree).out;
        // A dump longer than 1000 bytes ensures two empty or failed dumps cannot pass as equal.
        ASSERT_GT(first.size(), 1000u);
        EXPECT_EQ(DumpDifference(Cli(folder, "dump " + back).out, first), "");
    }
}

// A file without GEDCOM structure fails with status 1. Neither the tree nor the log file is
// created.
TEST(CliGedcom, ImportRefusesAFileThatIsNoGedcom) {
    TempFolder folder;
    WriteText(folder / "hello.ged", "Hello, world!\r\n");
    const std::string log = folder / "log.txt";
    CliRun r = Cli(folder, "import " + (folder / "hello.ged") + " " + (folder / "x.tre") + " --log " + log);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Err(folder), "tarvish-cli: This is not a GEDCOM file.\n");
    EXPECT_FALSE(fs::exists(folder / "x.tre"));
    EXPECT_FALSE(fs::exists(log));
}

}  // namespace
