// tarvish-cli over the searches and analyses: search, limbo, date-errors,
// relationship, statistics, on-this-day.
#include "../persist/tree_file_fixture.h"

#include "model/progress.h"
#include "persist/options_file.h"
#include "persist/tree_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace {

// Exit code of the CLI, or -1 when the child did not exit normally, such as when killed by a
// signal; also its standard output and its standard error text.
struct CliRun {
    int status;
    std::string out, err;
};

// Each test gets a fresh temporary folder holding the label file, and a saved four-person tree.
// The CLI runs with TARVISH_HOME set to that folder, so it reads its per-user files from there.
class CliAnalysis : public ::testing::Test {
protected:
    void SetUp() override {
        // The per-user folder holds the labels and, when a test writes one, the options.
        fs::copy_file(TARVISH_SOURCE_INI, folder / "TARVISH.INI");
        // The tree keeps a pointer to the scratch objects file. Because locals are destroyed in
        // reverse order, the scratch file outlives the tree.
        ScratchObjectsFile scratch;
        ASSERT_TRUE(scratch.Create(folder.path.string()));
        FamilyTree tree(&scratch);
        // People take codes in the order they are added: John P1, Mary P2, Tom P3, Jörg P4. Every
        // expected output below relies on this order.
        Person *john = Add(tree, 1, "John", "Smith");
        john->SetEvent(1, MakeDate(context, "12 Mar 1800").get(), "Leeds");
        // John's event 3 in 1990 is what makes him 189.8 years old in the date-errors test and 190
        // in statistics.
        john->SetEvent(3, MakeDate(context, "1 Jan 1990").get(), "");
        // This user field is why the search with user1 reports John on two fields, "Name/User
        // field 1".
        john->SetUserField(1, "smith by trade");
        Person *mary = Add(tree, 2, "Mary", "Jones");
        mary->SetEvent(1, MakeDate(context, "12 Mar 1810").get(), "");
        Person *tom = Add(tree, 1, "Tom", "Smith");
        // Event 2 prints as "bap.". Using 29 Feb gives on-this-day a leap-day case. A baptism in
        // 1804, before Mary's 1810 birth, raises "Child b. mother too young" for the family.
        tom->SetEvent(2, MakeDate(context, "29 Feb 1804").get(), "");
        // Jörg is linked to no family, so limbo lists only him. His non-ASCII name checks UTF-8
        // input and output.
        Add(tree, 1, "J\u00F6rg", "M\u00FCller");
        Family *f = tree.AddFamily();
        tree.LinkParent(john, f, kAppendPosition);
        tree.LinkParent(mary, f, kAppendPosition);
        tree.LinkChild(f, tom, kAppendPosition);
        // Family event 1 prints as "married". Its place, York, is the only place the family-field
        // search can match. Its date adds a third 12 March entry to on-this-day.
        f->SetEvent(1, MakeDate(context, "12 Mar 1830").get(), "York");
        ScriptedPrompts prompts;
        NoProgress progress;
        TreeFiles files(tree, scratch, prompts, progress);
        ASSERT_TRUE(files.SaveTreeTo(treePath, nullptr));
    }
    // The statistics expect Male 3 and Female 1, so sex 1 counts as male and 2 as female. SetNames
    // takes the surname first.
    static Person *Add(FamilyTree &tree, std::uint8_t sex, const std::string &first,
                       const std::string &surname) {
        Person *p = tree.AddPerson();
        p->SetSex(sex);
        p->SetNames(surname, first);
        return p;
    }
    // The arguments pass through the shell unquoted, so tests quote empty or non-ASCII values
    // themselves. TARVISH_HOME is set for this one child only. Standard error goes to err.txt and
    // is read back after pclose, so it reflects only this run.
    CliRun Cli(const std::string &args) {
        const std::string err = folder / "err.txt";
        const std::string command = "TARVISH_HOME='" + folder.path.string() + "' " + TARVISH_CLI +
                                    " " + args + " 2>" + err;
        FILE *pipe = popen(command.c_str(), "r");
        std::string out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
        const int status = pclose(pipe);
        const auto bytes = ReadBytes(err);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out,
                std::string(bytes.begin(), bytes.end())};
    }
    // Writes a version 3.02 options file whose user field captions replace "User field 1" and
    // "User field 2" in search output.
    void WriteCaptions(const std::string &first, const std::string &second) {
        ProgramOptions options;
        SetDefaultOptions(options);
        options.version = kVersion302;
        options.tree.preferences.userField1Name.Set(first);
        options.tree.preferences.userField2Name.Set(second);
        ASSERT_EQ(WriteOptions(folder / "TARVISH.OPT", options), WriteOptionsResult::Written);
    }

    // Members are initialised in declaration order. treePath is built from folder, so it must stay
    // declared after folder.
    ModelContext context = EnglishContext();
    TempFolder folder;
    std::string treePath = folder / "tree.tre";
};

TEST_F(CliAnalysis, Search) {
    CliRun r = Cli("search " + treePath + " --text smith --fields name,user1,marriage");
    ASSERT_EQ(r.status, 0) << r.err;
    // John matches on his name and user field 1, and Tom on his name. Mary does not match. The
    // marriage field does not contain "smith", so no family line appears.
    EXPECT_EQ(r.out, "[P1] John Smith {Name/User field 1}\n[P3] Tom Smith {Name}\n");

    // The captions come from the user's options file.
    WriteCaptions("Occupation", "");
    // The search is case-insensitive unless --case-sensitive is given, so SMITH still matches.
    r = Cli("search " + treePath + " --text SMITH --fields name,user1");
    EXPECT_EQ(r.out, "[P1] John Smith {Name/Occupation}\n[P3] Tom Smith {Name}\n");
    // An options file that does not read leaves every option at its default.
    WriteBytes(folder / "TARVISH.OPT", {'#', '#', 'x'});
    r = Cli("search " + treePath + " --text SMITH --fields name,user1");
    EXPECT_EQ(r.out, "[P1] John Smith {Name/User field 1}\n[P3] Tom Smith {Name}\n");
    r = Cli("search " + treePath + " --text SMITH --fields name,user1 --case-sensitive");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "NO MATCHES FOUND\n");

    // Text goes in and out as UTF-8.
    r = Cli("search " + treePath + " --text 'm\xC3\xBC' --fields name");
    EXPECT_EQ(r.out, "[P4] J\xC3\xB6rg M\xC3\xBCller {Name}\n");
    r = Cli("search " + treePath + " --text york --fields marriage,divorce,family-notes");
    EXPECT_EQ(r.out, "[F1] - [P1] John Smith = [P2] Mary Jones {Marriage}\n");
    // An empty field list still exits 0 and reports no matches. An empty search text instead fails
    // with status 1, as in the failure table.
    r = Cli("search " + treePath + " --text smith --fields ''");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "NO MATCHES FOUND\n");
}

TEST_F(CliAnalysis, LimboAndDateErrors) {
    CliRun r = Cli("limbo " + treePath);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "[P4] J\xC3\xB6rg M\xC3\xBCller\n");

    r = Cli("date-errors " + treePath);
    ASSERT_EQ(r.status, 0) << r.err;
    // With the default limits, both the age check and the mother-age check fire.
    EXPECT_EQ(r.out,
              "[P1] John Smith {Too old}\n"
              "[F1] - [P1] John Smith = [P2] Mary Jones {Child b. mother too young}\n");
    r = Cli("date-errors " + treePath + " --off 3,7");
    EXPECT_EQ(r.out, "NO DATE ERRORS\n");
    // John lived 189.8 years; Tom was baptised before his mother was born.
    r = Cli("date-errors " + treePath + " --max-age 189 --min-mother-age 0");
    EXPECT_EQ(r.out, "[P1] John Smith {Too old}\n[F1] - [P1] John Smith = [P2] Mary Jones {Child b. mother too young}\n");
    r = Cli("date-errors " + treePath + " --max-age 190 --min-mother-age 0");
    EXPECT_EQ(r.out, "[F1] - [P1] John Smith = [P2] Mary Jones {Child b. mother too young}\n");
    r = Cli("date-errors " + treePath + " --max-age 190 --off 7 --max-weeks 0");
    EXPECT_EQ(r.out, "NO DATE ERRORS\n");
}

TEST_F(CliAnalysis, RelationshipStatisticsOnThisDay) {
    CliRun r = Cli("relationship " + treePath + " P1 P3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "[P3] Tom Smith bap. 29 Feb 1804\nis the son of\n[P1] John Smith b. 12 Mar 1800, Leeds\n");
    // Codes are matched without regard to case ("p2"). A person with no family link is reported as
    // no blood relation.
    r = Cli("relationship " + treePath + " p2 P4");
    EXPECT_EQ(r.out, "[P2] Mary Jones b. 12 Mar 1810\nis not a blood relation of\n[P4] J\xC3\xB6rg M\xC3\xBCller\n");

    r = Cli("statistics " + treePath);
    ASSERT_EQ(r.status, 0) << r.err;
    // The expected size is taken from the file itself, so the test does not pin the byte count of
    // the saved tree.
    const std::string size = std::to_string(fs::file_size(treePath));
    EXPECT_EQ(r.out, "Filename\t" + treePath + "\nFile size\t" + size +
                         " bytes\nPeople\t4\nMale\t3\nFemale\t1\nFamilies\t1\n"
                         "Generations\t2 from [P1] John Smith\n"
                         "Earliest date\t[P1]  born 12 March 1800\n"
                         "Biggest family\t1 children in [F1] \n"
                         "Oldest person\t190 years [P1] John Smith\n");

    // The arguments are day, then month. Person and family events on that day are listed together,
    // earliest year first.
    r = Cli("on-this-day " + treePath + " 12 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "12 March 1800 : [P1] John Smith born at Leeds\n"
              "12 March 1810 : [P2] Mary Jones born\n"
              "12 March 1830 : [F1] - [P1] John Smith = [P2] Mary Jones married at York\n");
    r = Cli("on-this-day " + treePath + " 29 2");
    EXPECT_EQ(r.out, "29 February 1804 : [P3] Tom Smith baptised\n");
    r = Cli("on-this-day " + treePath + " 123 3");  // the first two characters count
    EXPECT_EQ(r.out.substr(0, 14), "12 March 1800 ");
    r = Cli("on-this-day " + treePath + " 13 3");
    // No match is not an error: the message goes to standard output with status 0.
    EXPECT_EQ(r.out, "No matching dates found\n");
    EXPECT_EQ(r.status, 0);
}

// Status 1 means the command ran and failed, and status 2 means wrong usage. Standard output stays
// empty in every case. An empty expected error only requires standard error to be exactly one
// line.
TEST_F(CliAnalysis, FailuresAndUsage) {
    const std::string missing = folder / "missing.tre";
    struct Case {
        std::string args;
        int status;
        std::string error;  // empty: any one line
    } cases[] = {
        {"limbo " + missing, 1, "tarvish-cli: File error... Cannot open this file.\n"},
        {"statistics " + missing, 1, "tarvish-cli: File error... Cannot open this file.\n"},
        {"search " + missing + " --text a --fields name", 1,
         "tarvish-cli: File error... Cannot open this file.\n"},
        {"relationship " + treePath + " P1 P99", 1, "tarvish-cli: This code does not exist: P99\n"},
        {"relationship " + treePath + " F1 P1", 1, "tarvish-cli: This code does not exist: F1\n"},
        {"relationship " + treePath + " P1 P1x", 1, "tarvish-cli: This code does not exist: P1x\n"},
        {"on-this-day " + treePath + " 30 2", 1,
         "tarvish-cli: Day must be a number between 1 and 29\n"},
        {"on-this-day " + treePath + " x 4", 1,
         "tarvish-cli: Day must be a number between 1 and 30\n"},
        {"on-this-day " + treePath + " 1 13", 1, ""},
        {"date-errors " + treePath + " --max-age -5", 1, ""},
        {"date-errors " + treePath + " --min-mother-age 1.5", 1, ""},
        {"date-errors " + treePath + " --off 10", 1, ""},
        {"search " + treePath + " --text '' --fields name", 1,
         "tarvish-cli: You must specify text to search for.\n"},
        {"search " + treePath + " --text a --fields name,hair", 2, ""},
        {"search " + treePath + " --fields name", 2, ""},
        {"search " + treePath + " --text a", 2, ""},
        {"limbo", 2, ""},
        {"relationship " + treePath + " P1", 2, ""},
        {"statistics " + treePath + " extra", 2, ""},
        {"on-this-day " + treePath + " 1", 2, ""},
        {"date-errors " + treePath + " --frobnicate", 2, ""},
    };
    // The day limit depends on the month: 29 for February, 30 for April, even when the day given
    // is not a number.
    for (const Case &c : cases) {
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        if (!c.error.empty()) EXPECT_EQ(r.err, c.error) << c.args;
        else EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
}

}  // namespace
