// Single records: names, sex, events and dates, notes, extra data, levels,
// and the log's texts.
#include "gedcom/gedcom_import.h"
#include "gedcom_fixture.h"
#include "model/date_value.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Every log check in this file uses this function, so a case passes when its expected lines appear
// anywhere in the log, with other entries before or after them.
bool Contains(const std::string &log, const std::string &text) {
    return log.find(text) != std::string::npos;
}

// One NAME value and the given names and surname the import is expected to derive from it.
struct NameCase {
    const char *value;
    const char *firstNames;
    const char *surname;
};

class Names : public ::testing::TestWithParam<NameCase> {};

// The value is put after "1 NAME " in a lone INDI record. For example, "John /smith/ Jr" is
// expected to give "John Jr" and "SMITH": the text between the slashes is the surname in capitals,
// and the text after the closing slash joins the given names.
TEST_P(Names, SplitCleanedAndSurnameInCapitals) {
    FamilyTree tree;
    std::string line = std::string("1 NAME ") + GetParam().value;
    ImportText(Gedcom({"0 @I1@ INDI", line.c_str()}), tree);
    ASSERT_NE(Only(tree), nullptr);
    EXPECT_EQ(Only(tree)->firstNames, GetParam().firstNames);
    EXPECT_EQ(Only(tree)->surname, GetParam().surname);
}

// Underscores and runs of blanks are expected to become single blanks. An unclosed slash still
// yields a surname ("One /slash" gives "SLASH"), and a backslash inside the surname comes out as
// "/". Letters outside ASCII are expected in capitals too.
INSTANTIATE_TEST_SUITE_P(
    Values, Names,
    ::testing::Values(NameCase{"John /smith/ Jr", "John Jr", "SMITH"}, NameCase{"Mary", "Mary", ""},
                      NameCase{"", "", ""}, NameCase{"Anna_Maria  /van_der  berg/", "Anna Maria", "VAN DER BERG"},
                      NameCase{" /\xE9lan\\x/", "", "\u00c9LAN/X"},
                      NameCase{"One /slash", "One", "SLASH"},
                      NameCase{"Jos\xE9 /m\xFCller/", "Jos\u00e9", "M\u00dcLLER"}));

// The header's SOUR value makes this one of the program's own files. Here each NAME except the
// last becomes an alias, in file order, with its DATE as the date of change, and the last NAME
// fills the person's own names.
TEST(ImportNames, InOwnFilesEarlierNamesBecomeAliasesWithTheirDates) {
    FamilyTree tree;
    ImportText("0 HEAD\n1 SOUR Tarvish V3.02\n" +
                   Lines({"0 @I1@ INDI", "1 NAME Mary /Smith/", "2 DATE 1900", "1 NAME Mary /Jones/",
                          "2 DATE ABT 1920", "1 NAME Molly /Brown/"}) +
                   "0 TRLR\n",
               tree);
    Person *p = Only(tree);
    ASSERT_EQ(p->aliases.size(), 2u);
    EXPECT_EQ(p->aliases[0]->surname, "SMITH");
    ASSERT_TRUE(p->aliases[0]->dateOfChange);
    // A plain year "1900" leaves the year known, so YearUnknown is 0.
    EXPECT_EQ(p->aliases[0]->dateOfChange->YearUnknown, 0);
    EXPECT_EQ(p->aliases[1]->surname, "JONES");
    ASSERT_TRUE(p->aliases[1]->dateOfChange);
    // "ABT" is expected to be kept as the date's qualifier.
    EXPECT_EQ(p->aliases[1]->dateOfChange->Qualifier, QL_QUALIFIER_ABT);
    EXPECT_EQ(p->surname, "BROWN");
    EXPECT_EQ(p->firstNames, "Molly");
}

// In a file without that header, the first NAME stays the person's name and later ones become
// aliases. A DATE that is not a date gives the alias no dateOfChange, and the SOUR under it is
// logged as unused together with its value.
TEST(ImportNames, PhraseDateOfAnAliasGivesNoDateOfChange) {
    FamilyTree tree;
    Imported r = ImportText(
        Gedcom({"0 @I1@ INDI", "1 NAME A /B/", "1 NAME C /D/", "2 DATE sometime", "2 SOUR x"}), tree);
    EXPECT_EQ(Only(tree)->surname, "B");
    EXPECT_EQ(Only(tree)->aliases.at(0)->surname, "D");
    ASSERT_EQ(Only(tree)->aliases.size(), 1u);
    EXPECT_FALSE(Only(tree)->aliases[0]->dateOfChange);
    EXPECT_TRUE(Contains(r.log, "** SubTag SOUR unused: x\r\n"));
}

struct SexCase {
    const char *line;
    int sex;
    bool logged;
};

// M, F and U are expected as 1, 2 and 0. A SEX line with no value is expected to give 1 and the
// "Sex unknown" entry under the record header; "female" gives 2 with no entry.
TEST(ImportSex, ValuesAndTheUnknownOne) {
    const SexCase cases[] = {{"1 SEX M", 1, false}, {"1 SEX F", 2, false}, {"1 SEX U", 0, false},
                             {"1 SEX", 1, true},    {"1 SEX female", 2, false}};
    // A fresh tree and log for each case keep one case's sex or log entry out of the next.
    for (const SexCase &c : cases) {
        FamilyTree tree;
        Imported r = ImportText(Gedcom({"0 @I1@ INDI", c.line}), tree);
        EXPECT_EQ(Only(tree)->sex, c.sex) << c.line;
        EXPECT_EQ(Contains(r.log, "\r\nRecord = @I1@ INDI\r\n** Sex unknown\r\n"), c.logged) << c.line;
    }
}

struct RewriteCase {
    const char *value;
    const char *text;
};

TEST(DateRewriting, TheLibrarysTextIsBuiltFromTheGedcomValue) {
    const RewriteCase cases[] = {
        {"1900", "?? ??? 1900"},          {"JAN 1900", "?? JAN 1900"},
        {"12 MAR 1900", "12 MAR 1900"},   {"ABT JAN 1900", "ABT ?? JAN 1900"},
        {"abt 1900", "abt ?? ??? 1900"},  {"BEF   5 MAY 1800  ", "BEF 5 MAY 1800"},
        {"12 MAR 45 B.C.", "12 MAR 45 BC"}, {"45 B.C.", "?? ??? 45 BC"},
        {"EST 45 B.C.", "EST ?? ??? 45 BC"}, {"'a phrase", "'a phrase"},
        {"1 FEB 1750/51", "1 FEB 1750/51"}, {"BET 1900 AND 1910", "BET 1900 AND 1910"},
    };
    for (const RewriteCase &c : cases) EXPECT_EQ(RewriteGedcomDate(c.value), c.text) << c.value;
}

struct EventCase {
    const char *tag;
    int event;  // 1 birth, 2 baptism, 3 death, 4 burial
};

// Each event line is followed by two DATE and PLAC pairs. The first pair is expected to win, so
// the date decodes starting with "5 " (from 5 MAR 1901) and the place is London. CHR, BAPM and
// BAPL all fill event 2.
TEST(ImportEvents, EachTagFillsItsEventOnlyOnce) {
    const EventCase cases[] = {{"BIRT", 1}, {"CHR", 2}, {"BAPM", 2}, {"BAPL", 2}, {"DEAT", 3}, {"BURI", 4}};
    for (const EventCase &c : cases) {
        FamilyTree tree;
        const std::string tag = std::string("1 ") + c.tag + " Y";
        ImportText(Gedcom({"0 @I1@ INDI", tag.c_str(), "2 DATE 5 MAR 1901", "2 PLAC London",
                           "2 DATE 1 JAN 1800", "2 PLAC Paris"}),
                   tree);
        const Event *e = Only(tree)->EventAt(c.event);
        ASSERT_TRUE(e->date) << c.tag;
        // Only the first two characters are compared, which is enough to tell day 5 from day 1 in
        // this format.
        EXPECT_EQ(DecodeDateValue(*e->date, DateFormat{1, ' '}, DateSettings()).substr(0, 2), "5 ")
            << c.tag;
        EXPECT_EQ(e->place, "London") << c.tag;
    }
}

// With default options, a BET range and a bracketed text are both stored as phrase dates. Each one
// logs "<value> : invalid date was imported as text", and both lines fall under a single record
// header.
TEST(ImportDates, InvalidDateBecomesAPhraseAndIsLogged) {
    FamilyTree tree;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 BIRT", "2 DATE BET 1900 AND 1910", "1 DEAT",
                                    "2 DATE (unknown)"}),
                            tree);
    const Person *p = Only(tree);
    ASSERT_TRUE(p->birth.date && p->birth.date->IsPhrase());
    EXPECT_STREQ(p->birth.date->Phrase, "BET 1900 AND 1910");
    // The phrase is the value as given, without the "?? ???" of the rewriting.
    ASSERT_TRUE(p->death.date && p->death.date->IsPhrase());
    EXPECT_STREQ(p->death.date->Phrase, "(unknown)");
    EXPECT_TRUE(Contains(r.log, "\r\nRecord = @I1@ INDI\r\nBET 1900 AND 1910 : invalid date was "
                                "imported as text\r\n(unknown) : invalid date was imported as text\r\n"))
        << r.log;
}

// With convertInvalidDates off, the range's phrase is expected to be "unknown" rather than its
// value. Each problem is logged with the event's label and a reason: "Date entry invalid." for the
// range and "Invalid day." for day 32.
TEST(ImportDates, WithoutConversionTheDateIsDroppedTheEventKeptAndTheLabelLogged) {
    FamilyTree tree;
    ImportOptions o;
    o.convertInvalidDates = false;
    Imported r = ImportText(Gedcom({"0 @F1@ FAM", "1 MARR", "2 DATE BET 1900 AND 1910", "1 DIV Y",
                                    "2 DATE 32 JAN 1900"}),
                            tree, o);
    // @F1@ is expected to be found as family 1.
    const Family *f = tree.FindFamily(1);
    // The events themselves stay known.
    ASSERT_TRUE(f->marriage.date && f->marriage.date->IsPhrase());
    EXPECT_STREQ(f->marriage.date->Phrase, "unknown");
    ASSERT_TRUE(f->divorce.date && f->divorce.date->IsPhrase());
    EXPECT_TRUE(Contains(r.log, "Married: Date entry invalid.\r\n")) << r.log;
    EXPECT_TRUE(Contains(r.log, "Divorced: Invalid day.\r\n")) << r.log;
}

// GETDMY reports day, month, year and an AD flag. ad starts at 1, so the expected 0 shows that
// B.C. was stored. "AFT 1900" is expected to keep the qualifier AFT and to mark the day unknown.
TEST(ImportDates, BcAndQualifiersAreCoded) {
    FamilyTree tree;
    ImportText(Gedcom({"0 @I1@ INDI", "1 BIRT", "2 DATE 12 MAR 45 B.C.", "1 DEAT", "2 DATE AFT 1900"}), tree);
    const Person *p = Only(tree);
    std::uint16_t d, m, y;
    std::uint8_t ad = 1;
    ASSERT_TRUE(GETDMY(p->birth.date.get(), &d, &m, &y, &ad));
    EXPECT_EQ(d, 12);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(y, 45);
    EXPECT_EQ(ad, 0);
    EXPECT_EQ(p->death.date->Qualifier, QL_QUALIFIER_AFT);
    EXPECT_EQ(p->death.date->DayUnknown, 1);
}

// A DIV line with a DATE, or with a lower-case "y" and a PLAC, fills the divorce. "DIV N" with
// nothing below it leaves the divorce empty.
TEST(ImportFamilies, DivorceWithYOrADateOrPlace) {
    FamilyTree tree;
    ImportText(Gedcom({"0 @F1@ FAM", "1 DIV", "2 DATE 1900", "0 @F2@ FAM", "1 DIV y", "2 PLAC Rome",
                       "0 @F3@ FAM", "1 DIV N"}),
               tree);
    EXPECT_TRUE(tree.FindFamily(1)->divorce.date);
    EXPECT_EQ(tree.FindFamily(2)->divorce.place, "Rome");
    EXPECT_FALSE(tree.FindFamily(3)->divorce.HasValue());
}

// CONT starts a new line joined with CR LF. CONC appends directly, so " half" keeps its leading
// blank and "way" follows it, giving "second halfway". A second NOTE is joined with CR LF as well,
// and a SOUR under the note is logged as unused.
TEST(ImportNotes, ContJoinsWithLineEndsAndConcContinuesTheLine) {
    FamilyTree tree;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 NOTE first", "2 CONT second", "2 CONC  half",
                                    "2 CONC way", "2 SOUR x", "1 NOTE other"}),
                            tree);
    EXPECT_EQ(Only(tree)->notes, "first\r\nsecond halfway\r\nother");
    EXPECT_TRUE(Contains(r.log, "** SubTag SOUR unused"));
}

// In the program's own files, CONT is expected to join with a single blank instead of CR LF.
TEST(ImportNotes, OwnFilesJoinContinuationsWithABlank) {
    FamilyTree tree;
    ImportText("0 HEAD\n1 SOUR Tarvish V3.02\n0 @I1@ INDI\n1 NOTE long\n2 CONT text\n0 TRLR\n", tree);
    EXPECT_EQ(Only(tree)->notes, "long text");
}

// OCCU, TITL and CAST are expected as labelled lines. TITL's DATE, in rewritten form, and its PLAC
// follow on the same line after two blanks. RELI with no value adds nothing.
TEST(ImportExtraData, GoesToNotesAndLogAsChosen) {
    const char *const body[] = {"0 @I1@ INDI", "1 OCCU Smith", "1 TITL Sir", "2 DATE 1900",
                                "2 PLAC York", "1 RELI", "1 CAST x"};
    std::string text = "0 HEAD\n";
    for (const char *l : body) text += std::string(l) + "\n";
    text += "0 TRLR\n";
    // mode runs through both options in every combination: bit 0 sets storing in notes and bit 1
    // sets listing in the log.
    for (int mode = 0; mode < 4; ++mode) {
        ImportOptions o;
        o.storeExtraDataInNotes = mode & 1;
        o.listExtraDataInLog = mode & 2;
        FamilyTree tree;
        Imported r = ImportText(text, tree, o);
        const std::string all = "Occupation: Smith\r\nTitle: Sir  Date: ?? ??? 1900  Place: York\r\nCaste: x";
        EXPECT_EQ(Only(tree)->notes, o.storeExtraDataInNotes ? all : "") << mode;
        // Kept nowhere else, it is always logged.
        EXPECT_EQ(Contains(r.log, all + "\r\n"), o.listExtraDataInLog || !o.storeExtraDataInNotes)
            << mode << r.log;
    }
}

// With SOUR TARVISH in the header, "_mil" (lower case) fills userField1 and _UDF2 fills
// userField2. In a file with a different header, _UDF2 fills nothing and is logged as unused.
TEST(ImportUserFields, OptionTagAndOwnTags) {
    FamilyTree tree;
    ImportText("0 HEAD\n1 SOUR TARVISH\n0 @I1@ INDI\n1 _mil Navy\n1 _UDF2 blue\n0 TRLR\n", tree);
    EXPECT_EQ(Only(tree)->userField1, "Navy");
    EXPECT_EQ(Only(tree)->userField2, "blue");
    FamilyTree other;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 _UDF2 blue"}), other);
    EXPECT_EQ(Only(other)->userField2, "");
    EXPECT_TRUE(Contains(r.log, "** SubTag _UDF2 unused"));
}

struct LogCase {
    const char *name;
    std::string text;
    std::string expectedLog;  // a part of the log, CR LF line ends
};

// Each problem is expected to be logged while the import still ends with kImportDone. A record's
// header echoes its level-0 line, with a NOTE's text right after the tag ("NOTEhello"). @I1@ and
// @i1@ count as the same identifier, and an undefined reference is logged twice. Each invalid
// value is quoted together with its tag.
TEST(ImportLog, TextsAndRecordHeaders) {
    const LogCase cases[] = {
        {"unused record", Gedcom({"0 @N1@ NOTE hello", "1 CONT x"}),
         "\r\nRecord = @N1@ NOTEhello\r\n** Unused record type\r\n"},
        {"illegal identifier", Gedcom({"0 INDI", "1 NAME A"}),
         "\r\nRecord = INDI\r\n** Illegal identifier... Person ignored\r\n"},
        {"duplicate person", Gedcom({"0 @I1@ INDI", "0 @i1@ INDI"}),
         "\r\nRecord = @i1@ INDI\r\n** Duplicate identifier... Person ignored\r\n"},
        {"duplicate family", Gedcom({"0 @F1@ FAM", "0 @F1@ FAM"}),
         "** Duplicate identifier... Family ignored\r\n"},
        {"illegal reference", Gedcom({"0 @F1@ FAM", "1 HUSB I1", "1 WIFE @@"}),
         "** Illegal reference: I1... Ignored\r\n"},
        {"wrong kind", Gedcom({"0 @F1@ FAM", "0 @I1@ INDI", "1 FAMS @I1@", "0 @F2@ FAM", "1 CHIL @F1@"}),
         "** Identifier @I1@ references a person\r\n\r\nRecord = @F2@ FAM\r\n** Identifier @F1@ references a family\r\n"},
        {"second husband", Gedcom({"0 @F1@ FAM", "1 HUSB @I1@", "1 HUSB @I2@", "1 WIFE @I3@", "1 WIFE @I4@"}),
         "** Father already identified@I2@\r\n** Mother already identified@I4@\r\n"},
        {"undefined", Gedcom({"0 @F1@ FAM", "1 CHIL @I9@"}),
         "\r\n** Reference undefined : @I9@\r\n\r\n** Reference undefined : @I9@\r\n"},
        {"level jump", Gedcom({"0 @I1@ INDI", "1 BIRT", "3 DATE 1900", "1 NAME x", "0 @I2@ INDI"}),
         "\r\nRecord = @I1@ INDI\r\n** Invalid level number.\r\n"},
        {"bad level", "0 HEAD\n0 @I1@ INDI\n1 NAME a\nxx NAME b\n0 @I2@ INDI\n0 TRLR\n",
         "\r\nRecord = @I1@ INDI\r\n** Invalid level within or following this record.\r\n"},
        {"head subtags", "0 HEAD\n1 GEDC\n1 _SFAM 3\n0 TRLR\n",
         "\r\nRecord = HEAD\r\n** SubTag _SFAM unused: 3\r\n"},
        {"bad point", "0 HEAD\n1 SOUR Tarvish\n1 _SFAM x\n0 @F1@ FAM\n1 _FBLOB 1 -2\n1 _FRECT 1 2 3\n0 TRLR\n",
         "** _SFAM invalid\r\n\r\nRecord = @F1@ FAM\r\n** _FBLOB 1 -2 invalid\r\n** _FRECT 1 2 3 invalid\r\n"},
        {"missing trlr", "0 HEAD\n0 @I1@ INDI\n1 NAME x\n",
         "\r\n************ TRLR not found ************\r\n"},
    };
    // A fresh tree for each case keeps identifiers from one case from becoming duplicates in the
    // next.
    for (const LogCase &c : cases) {
        FamilyTree tree;
        Imported r = ImportText(c.text, tree);
        EXPECT_EQ(r.result, kImportDone) << c.name;
        EXPECT_TRUE(Contains(r.log, c.expectedLog)) << c.name << "\n" << r.log;
        EXPECT_TRUE(r.summary.logWritten) << c.name;
    }
}

// I1 jumps from level 1 to level 3, so the whole record is dropped and two records remain. Blanks
// or a tab before the level number are accepted, and empty or blank-only lines are skipped.
TEST(ImportLevels, BrokenRecordsAreNotHandledAndAllowedIndentationIs) {
    FamilyTree tree;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 BIRT", "3 DATE 1900", "0 @I2@ INDI",
                                    "   1 NAME  Indented /One/", "\t1 SEX F", "", "  ", "0 @I3@ INDI"}),
                            tree);
    EXPECT_EQ(tree.RecordCount(), 2u);  // I1 is broken
    EXPECT_EQ(Only(tree)->surname, "ONE");
    EXPECT_EQ(Only(tree)->firstNames, "Indented");
    EXPECT_EQ(Only(tree)->sex, 2);
}

TEST(ImportLevels, AFirstLineNotAtLevelZeroIsNoGedcomFile) {
    FamilyTree tree;
    // The first line must be at level 0; otherwise the text is rejected with kImportNotGedcom and
    // nothing is stored.
    Imported r = ImportText("1 HEAD\n0 @I1@ INDI\n0 TRLR\n", tree);
    EXPECT_EQ(r.result, kImportNotGedcom);
    EXPECT_EQ(tree.RecordCount(), 0u);
}

TEST(ImportLines, LongLinesAreReadWholeAndAtSignsUndoubled) {
    FamilyTree tree;
    std::string longName(400, 'x');
    // The 400-character name must arrive whole, and "@@" in a value is expected to become a single
    // "@".
    std::string text = "0 HEAD\n0 @I1@ INDI\n1 NAME " + longName + "\n1 NOTE a@@b\n0 TRLR\n";
    ImportText(text, tree);
    EXPECT_EQ(Only(tree)->firstNames, longName);
    EXPECT_EQ(Only(tree)->notes, "a@b");
}

// Lines are read from a file through a 64 KiB buffer: plain characters in
// bulk, control bytes, characters of the file's set and "@@" one by one.
// Whatever falls on the buffer's edge, a file reads as the same bytes held
// in memory do, in every set.
TEST(ImportLines, AFileReadsAsTheSameBytesInMemoryAcrossTheBufferEdge) {
    // The character set named in the CHAR line, that set's bytes for one accented letter, and the
    // text expected after import.
    struct Set {
        const char *name;
        const char *eAcute;  // a letter with its accent in that set
        const char *expected;
    };
    // Several sets use more than one byte for a letter, so a letter can straddle the buffer edge.
    const Set sets[] = {{"ANSI", "\xE9", "\u00e9"},
                        {"IBMPC", "\x82", "\u00e9"},
                        {"ANSEL", "\xE2" "e", "\u00e9"},
                        {"ANSEL", "\xE3\xE2" "e", "\u1ebf"},
                        {"UTF-8", "\xC3\xA9", "\u00e9"},
                        {"UTF-8", "\u6bdb", "\u6bdb"},
                        {"UTF-8", "\U0001F600", "\U0001F600"}};
    for (const Set &set : sets) {
        std::string text = std::string("0 HEAD\r\n1 CHAR ") + set.name + "\r\n";
        // Lines of slightly different lengths put every kind of byte on the edge.
        for (int i = 1; i <= 3000; ++i) {
            // Person 1 gets one "x" and one "y". The expected name "Jos" + letter + " Tabbedx"
            // shows the control byte and the tab removed, and the note "a@by" shows "@@"
            // undoubled.
            text += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME Jos" + set.eAcute + "\x01 Tab\tbed" +
                    std::string(std::size_t(i % 7), 'x') + " /Smith/\r\n1 NOTE a@@b" +
                    std::string(std::size_t(i % 5), 'y') + "\r\n";
        }
        text += "0 TRLR\r\n";
        // 2 << 16 is 131072 bytes, twice the buffer, so the buffer is refilled more than once.
        ASSERT_GT(text.size(), std::size_t(2) << 16);
        const std::string path = TempPath(std::string("edge-") + set.name + ".ged");
        {
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        FamilyTree fromMemory, fromFile;
        ImportText(text, fromMemory);
        // Built once as a static and shared by every set in the loop.
        static const ModelContext context = TestContext();
        GedcomImportRequest request;
        request.path = path;
        // Turned off so no header or submitter texts are shown during this import.
        request.options.displayHeaderAndSubmitter = false;
        std::string log;
        request.logText = &log;
        request.context = &context;
        ScriptedPrompts prompts;
        NoProgress progress;
        ASSERT_EQ(ImportGedcom(request, fromFile, prompts, progress, nullptr), kImportDone) << set.name;
        ASSERT_EQ(fromFile.RecordCount(), 3000u) << set.name;
        ASSERT_EQ(fromMemory.RecordCount(), 3000u) << set.name;
        EXPECT_EQ(Only(fromFile, 1)->firstNames, std::string("Jos") + set.expected + " Tabbedx") << set.name;
        EXPECT_EQ(Only(fromFile, 1)->notes, "a@by") << set.name;
        // Differences are counted so that a failing set is reported once instead of 3000 times.
        int differing = 0;
        for (std::uint16_t n = 1; n <= 3000; ++n) {
            const Person *a = fromFile.FindPerson(n), *b = fromMemory.FindPerson(n);
            if (a->firstNames != b->firstNames || a->surname != b->surname || a->notes != b->notes) ++differing;
        }
        EXPECT_EQ(differing, 0) << set.name;
        // Removed after each set so temporary files do not pile up.
        std::filesystem::remove(path);
    }
}

TEST(ImportLines, TrlrEndsTheDataAndCrOnlyLinesWork) {
    FamilyTree tree;
    // With CR-only line ends the lines still split, and nothing after "0 TRLR" is read, so I2 is
    // not stored.
    ImportText("0 HEAD\r0 @I1@ INDI\r1 NAME A /B/\r0 TRLR\r0 @I2@ INDI\r", tree);
    EXPECT_EQ(tree.RecordCount(), 1u);
    EXPECT_EQ(Only(tree)->surname, "B");
}

// By default the header and submitter are shown as two texts, each "title|body", with a tab
// between label and value and CR LF between lines. ADDR's CONT is expected as a tab-indented line.
// Nothing else needs logging here, so no log is written.
TEST(ImportHeader, HeaderAndSubmitterTextsAreShownWhenChosen) {
    FamilyTree tree;
    const ModelContext context = TestContext();
    const std::string text = "0 HEAD\n1 SOUR Other\n1 DATE 1 JAN 2000\n1 CHAR ANSI\n0 SUBM\n1 NAME Me\n"
                             "1 ADDR street\n2 CONT town\n1 PHON 123\n0 TRLR\n";
    std::string_view bytes(text);
    std::string log;
    GedcomImportRequest request;
    request.path = "x.ged";
    // The bytes are given in memory, so the import reads from them.
    request.bytes = &bytes;
    request.logText = &log;
    request.context = &context;
    ScriptedPrompts prompts;
    NoProgress progress;
    ImportSummary summary;
    ASSERT_EQ(ImportGedcom(request, tree, prompts, progress, &summary), kImportDone);
    ASSERT_EQ(prompts.told.size(), 2u);
    EXPECT_EQ(prompts.told[0], "GEDCOM File Header|SOURCE SYSTEM:\tOther\r\nCREATION DATE:\t1 JAN 2000\r\n"
                               "CHARACTER SET:\tANSI");
    EXPECT_EQ(prompts.told[1], "GEDCOM File Submitter|NAME:\tMe\r\nADDRESS:\tstreet\r\n\ttown\r\nPHONE:\t123");
    EXPECT_FALSE(summary.logWritten);
}

TEST(ImportFile, MissingFileAndLogFileWithCrLf) {
    FamilyTree tree;
    ScriptedPrompts prompts;
    NoProgress progress;
    GedcomImportRequest request;
    request.path = "/nonexistent/none.ged";
    // A path that cannot be opened yields kImportCannotOpen.
    EXPECT_EQ(ImportGedcom(request, tree, prompts, progress, nullptr), kImportCannotOpen);

    const std::string dir = TestTempDir();
    const std::string path = dir + "/log_test.ged";
    {
        // Opened in binary mode so the "\n" line ends reach the file as written.
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fputs("0 HEAD\n1 FOO\n0 TRLR\n", f);
        std::fclose(f);
    }
    request.path = path;
    request.logPath = dir + "/GEDERR.TXT";
    request.options.displayHeaderAndSubmitter = false;
    ImportSummary summary;
    // The log file is expected to open with the read and stored counts and the number of items
    // noted, then the entries, all with CR LF. "1 FOO" has no value, so its entry has no ": "
    // part.
    ASSERT_EQ(ImportGedcom(request, tree, prompts, progress, &summary), kImportDone);
    std::FILE *f = std::fopen(request.logPath.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[200] = {};
    // One byte of buf is held back, so the buffer always ends in a zero.
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), "Records read: 0 (0 persons, 0 families, 0 others)\r\n"
                                   "Records stored: 0 persons, 0 families\r\n"
                                   "Items left out or changed, named below: 1\r\n"
                                   "\r\nRecord = HEAD\r\n** SubTag FOO unused\r\n");

    // A file that is no GEDCOM leaves the last log; an import with nothing
    // to say empties it.
    const std::string previous = ReadAll(request.logPath);
    const std::string other = dir + "/not_gedcom.ged";
    {
        std::FILE *g = std::fopen(other.c_str(), "wb");
        std::fputs("hello\n", g);
        std::fclose(g);
    }
    request.path = other;
    EXPECT_EQ(ImportGedcom(request, tree, prompts, progress, &summary), kImportNotGedcom);
    EXPECT_EQ(ReadAll(request.logPath), previous);
    {
        std::FILE *g = std::fopen(path.c_str(), "wb");
        // A record the import has nothing to say about.
        std::fputs("0 HEAD\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n", g);
        std::fclose(g);
    }
    request.path = path;
    ASSERT_EQ(ImportGedcom(request, tree, prompts, progress, &summary), kImportDone);
    EXPECT_FALSE(summary.logFailed);
    EXPECT_FALSE(summary.logWritten);
    EXPECT_EQ(ReadAll(request.logPath), "");
}

}  // namespace
