// The GEDCOM 7.0 validator itself: a valid file passes, and each kind of
// fault is found where it is.
#include "gedcom7_validator.h"

#include <gtest/gtest.h>

namespace {

// One fault per line: an empty list gives "", and a failure prints every fault found.
std::string Joined(const std::vector<std::string> &faults) {
    std::string s;
    for (const std::string &f : faults) s += f + "\n";
    return s;
}

class Gedcom7Validator : public ::testing::Test {
protected:
    // The grammar is loaded before each test. An empty folder name skips the test instead of
    // failing it.
    void SetUp() override {
        const std::string folder = Gedcom7GrammarFolder();
        if (folder.empty()) GTEST_SKIP() << "no GEDCOM 7 grammar beside the source tree";
        ASSERT_TRUE(grammar.Load(folder));
    }
    Gedcom7Grammar grammar;
};

const char *const kHead = "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SCHMA\n2 TAG _XYZ https://example.org/_XYZ\n";

TEST_F(Gedcom7Validator, AValidFilePasses) {
    // The valid file uses TYPE under NAME, SEX U, a calendar keyword, DEAT Y, an empty DATE with a
    // PHRASE, a @VOID@ pointer, a leading @@ in a note, a single @ inside CONT, an empty CONT, the
    // declared extension with any substructure, FACT with TYPE, and a BCE range.
    const std::string file = std::string(kHead) +
                             "0 @I1@ INDI\n1 NAME Ann /Lee/\n2 TYPE AKA\n1 SEX U\n1 BIRT\n2 DATE JULIAN 1 JAN 1700\n"
                             "1 DEAT Y\n1 BURI\n2 DATE\n3 PHRASE after the war\n1 FAMC @VOID@\n"
                             "1 NOTE @@home\n2 CONT a@b\n2 CONT\n1 _XYZ 5\n2 ANY thing\n"
                             "1 FACT Navy\n2 TYPE Service\n"
                             "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE BET 1 JAN 1700 BCE AND 1701\n"
                             "0 TRLR\n";
    EXPECT_EQ(Joined(grammar.Check(file)), "");
}

TEST_F(Gedcom7Validator, EachKindOfFaultIsFound) {
    struct Case {
        const char *what;
        const char *body;  // between the header and TRLR
        const char *fault;
    };
    // Counts appear in "too many": it is reported at the INDI line (6), not at the second SEX. "A
    // required one missing" is reported at FACT's line.
    const Case cases[] = {
        {"wrong parent", "0 @I1@ INDI\n1 BIRT\n2 SEX M\n", "line 8: SEX may not stand under BIRT"},
        {"not a record", "0 @I1@ NAME x\n", "line 6: NAME may not stand as a record"},
        {"too many", "0 @I1@ INDI\n1 SEX M\n1 SEX F\n", "line 6: INDI has 2 SEX"},
        {"a required one missing", "0 @I1@ INDI\n1 FACT x\n", "line 7: FACT lacks TYPE"},
        {"bad enumeration", "0 @I1@ INDI\n1 SEX Q\n", "line 7: SEX payload is not one of its enumeration: Q"},
        {"5.5.1 calendar escape", "0 @I1@ INDI\n1 BIRT\n2 DATE @#DJULIAN@ 1700\n",
         "line 8: value starts with one @: @#DJULIAN@ 1700"},
        {"5.5.1 epoch", "0 @I1@ INDI\n1 BIRT\n2 DATE 50 B.C.\n", "line 8: DATE payload is not a date: 50 B.C."},
        {"lower case month", "0 @I1@ INDI\n1 BIRT\n2 DATE 5 Mar 1901\n", "line 8: DATE payload is not a date"},
        {"from the wrong way", "0 @I1@ INDI\n1 BIRT\n2 DATE TO 1700 FROM 1600\n", "line 8: DATE payload is not a date"},
        {"Y on a text", "0 @I1@ INDI\n1 DEAT Maybe\n", "line 7: DEAT payload is not Y or empty: Maybe"},
        {"CONC", "0 @I1@ INDI\n1 NOTE abc\n2 CONC def\n", "line 8: CONC may not stand under NOTE"},
        {"CHAR", "0 @I1@ INDI\n", "CHAR may not stand under HEAD"},
        {"undeclared extension", "0 @I1@ INDI\n1 _ABC 1\n", "line 7: undeclared extension tag _ABC"},
        {"pointer to nothing", "0 @I1@ INDI\n1 FAMS @F9@\n", "line 7: no record @F9@"},
        {"pointer to the wrong kind", "0 @I1@ INDI\n1 FAMS @I1@\n", "line 7: @I1@ is no FAM"},
        {"a pointer as text", "0 @I1@ INDI\n1 NOTE @N1@\n", "line 7: NOTE has a pointer where its payload is XMLSchema#string"},
        {"level skipped", "0 @I1@ INDI\n2 DATE 1700\n", "line 7: level skipped"},
        {"a name of three slashes", "0 @I1@ INDI\n1 NAME a/b/c/\n", "line 7: NAME payload is not a name"},
        {"two records of one id", "0 @I1@ INDI\n0 @I1@ INDI\n", "line 7: duplicate @I1@"},
    };
    for (const Case &c : cases) {
        std::string head = kHead;
        // Only the CHAR case adds a header line. Its fault is matched without a line number.
        if (std::string(c.what) == "CHAR") head += "1 CHAR UTF-8\n";
        // Each fault is found by substring, so other faults may be reported in the same case.
        const std::string faults = Joined(grammar.Check(head + c.body + "0 TRLR\n"));
        EXPECT_NE(faults.find(c.fault), std::string::npos) << c.what << ":\n" << faults;
    }
}

TEST_F(Gedcom7Validator, TheFileAsAWhole) {
    // Faults of the file as a whole carry no line number: a wrong version, a missing TRLR or HEAD,
    // and a HEAD without GEDC.
    EXPECT_NE(Joined(grammar.Check("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n0 TRLR\n")).find("no HEAD.GEDC.VERS 7.x"),
              std::string::npos);
    EXPECT_NE(Joined(grammar.Check("0 HEAD\n1 GEDC\n2 VERS 7.0\n")).find("does not end with TRLR"),
              std::string::npos);
    EXPECT_NE(Joined(grammar.Check("0 @I1@ INDI\n0 TRLR\n")).find("does not start with HEAD"), std::string::npos);
    EXPECT_NE(Joined(grammar.Check("0 HEAD\n0 TRLR\n")).find("HEAD lacks GEDC"), std::string::npos);
    // A lone high byte followed by plain letters is not valid UTF-8.
    EXPECT_NE(Joined(grammar.Check(std::string(kHead) + "0 @I1@ INDI\n1 NOTE M\xE9ller\n0 TRLR\n"))
                  .find("not UTF-8"),
              std::string::npos);
}

}  // namespace
