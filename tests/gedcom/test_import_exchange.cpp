// What files of other programs carry: NOTE records, divorces without "Y",
// several names, second parent families, characters beyond Windows-1252,
// files that are no GEDCOM at all.
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "gedcom_fixture.h"
#include "model/date_value.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// True when text occurs anywhere in log. An empty text would always be found, so every call below
// passes a marker that holds at least one character.
bool Contains(const std::string &log, const std::string &text) {
    return log.find(text) != std::string::npos;
}

// ---- NOTE records ---------------------------------------------------------

TEST(ImportNoteRecords, PointersTakeTheRecordsTextWhereverTheRecordIs) {
    FamilyTree tree;
    // N0 comes before the person that points at it, N1 after both of its users, and F1 names it as
    // @n1@ in lower case. The import has to resolve pointers in both directions and without regard
    // to letter case.
    Imported r = ImportText(Gedcom({"0 @N0@ NOTE early", "1 CONT record", "0 @I1@ INDI",
                                    "1 NOTE first", "1 NOTE @N1@", "1 NOTE @N0@", "1 NOTE last",
                                    "0 @F1@ FAM", "1 NOTE @n1@", "0 @N1@ NOTE Shared text", "1 CONT next line",
                                    "1 CONC  continued", "1 CONT", "1 CONT after a blank"}),
                            tree);
    // CONT starts a new line with "\r\n", and CONC appends with no break. "1 CONC  continued"
    // carries " continued" with its blank, which gives "next line continued". The empty CONT
    // leaves an empty line, so "\r\n\r\n" appears before "after a blank".
    const std::string shared = "Shared text\r\nnext line continued\r\n\r\nafter a blank";
    // The notes keep file order: the inline "first", then N1's text, then N0's two lines, then
    // "last", each part set off by "\r\n".
    EXPECT_EQ(Only(tree)->notes, "first\r\n" + shared + "\r\nearly\r\nrecord\r\nlast");
    EXPECT_EQ(tree.FindFamily(1)->notes, shared);
    // Used NOTE records are not reported; nothing else is wrong here.
    EXPECT_EQ(r.log, "") << r.log;
}

TEST(ImportNoteRecords, MissingAndUnusedRecordsAreLogged) {
    FamilyTree tree;
    // Four faults in one file: N9 is never defined, N2 is never pointed at, N3 is defined twice,
    // and I2 points a NOTE at a person.
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 NOTE @N9@", "1 NOTE kept", "0 @N2@ NOTE orphan",
                                    "0 @N3@ NOTE one", "0 @N3@ NOTE two", "0 @I2@ INDI", "1 NOTE @N3@",
                                    "1 NOTE @I1@"}),
                            tree);
    // The undefined @N9@ adds nothing, so only the inline note remains.
    EXPECT_EQ(Only(tree)->notes, "kept");
    // Of the two @N3@ records, the first one is kept and the second is dropped.
    EXPECT_EQ(Only(tree, 2)->notes, "one");
    // A log header joins the tag and the value with no blank between them, which gives "NOTEtwo".
    // The second N3 is named under its own header.
    EXPECT_TRUE(Contains(r.log, "\r\nRecord = @N3@ NOTEtwo\r\n** Duplicate identifier... Note ignored\r\n"))
        << r.log;
    EXPECT_TRUE(Contains(r.log, "\r\nRecord = @I2@ INDI\r\n** Identifier @I1@ references a person\r\n"))
        << r.log;
    EXPECT_TRUE(Contains(r.log, "\r\nRecord = @N2@ NOTEorphan\r\n** Unused record type\r\n")) << r.log;
    // The N3 record that was used is never named in the log, although its identifier was
    // duplicated.
    EXPECT_FALSE(Contains(r.log, "Record = @N3@ NOTEone")) << r.log;
    // The undefined pointer shows up in the log without a record header in front of it, as this
    // marker expects.
    EXPECT_TRUE(Contains(r.log, "\r\n** Reference undefined : @N9@\r\n")) << r.log;
}

TEST(ImportNoteRecords, ANoteIsNoFamilyOrChild) {
    FamilyTree tree;
    // N1 is used three ways. As a spouse family (FAMS) and as a child (CHIL) it is refused, and as
    // a note it is taken.
    Imported r = ImportText(Gedcom({"0 @N1@ NOTE text", "0 @I1@ INDI", "1 FAMS @N1@", "0 @F1@ FAM",
                                    "1 CHIL @N1@", "1 NOTE @N1@"}),
                            tree);
    // The NOTE pointer from the family still works, even after the same identifier was refused as
    // a family and as a child.
    EXPECT_EQ(tree.FindFamily(1)->notes, "text");
    EXPECT_TRUE(tree.FindFamily(1)->children.empty());
    // A known identifier of the wrong kind is named together with its kind.
    EXPECT_TRUE(Contains(r.log, "** Identifier @N1@ references a note\r\n")) << r.log;
    // That case is not also reported as undefined.
    EXPECT_FALSE(Contains(r.log, "Reference undefined")) << r.log;
    // An empty string from CheckInvariants is what each test in these files takes as a consistent
    // tree.
    EXPECT_EQ(tree.CheckInvariants(), "");
}

// ---- divorces ------------------------------------------------------------

struct DivorceCase {
    // The lines placed under "0 @F1@ FAM", in this order.
    std::vector<const char *> lines;
    const char *place;  // the divorce's place, or null for no divorce
    // Checked only when place is not null.
    bool hasDate;
    bool logged;        // "** SubTag DIV unused"
};

TEST(ImportDivorce, DateOrPlaceMakeADivorceOtherValuesAreLogged) {
    // A date or a place makes a divorce, whatever the DIV value is, as the "N" case with both
    // shows. A DIV with neither is logged, and so is one with an empty DATE and only a SOUR under
    // it.
    const DivorceCase cases[] = {
        {{"1 DIV", "2 DATE 1900"}, "", true, false},
        {{"1 DIV", "2 PLAC Reno"}, "Reno", false, false},
        {{"1 DIV N", "2 DATE 3 MAR 1900", "2 PLAC Reno"}, "Reno", true, false},
        {{"1 DIV Y", "2 PLAC Rome"}, "Rome", false, false},
        {{"1 DIV"}, nullptr, false, true},
        {{"1 DIV N"}, nullptr, false, true},
        {{"1 DIV", "2 DATE", "2 SOUR @S1@"}, nullptr, false, true},
    };
    for (const DivorceCase &c : cases) {
        // Each case gets its own file and tree. The file holds F1 alone, with the case's lines
        // under it.
        std::string text = "0 HEAD\n1 CHAR ANSI\n0 @F1@ FAM\n";
        for (const char *l : c.lines) text += std::string(l) + "\n";
        text += "0 TRLR\n";
        FamilyTree tree;
        Imported r = ImportText(text, tree);
        const Family *f = tree.FindFamily(1);
        SCOPED_TRACE(text);
        // An empty place still means a divorce with no place, as in the first case. Only null
        // means no divorce at all.
        if (c.place) {
            EXPECT_TRUE(f->divorce.HasValue());
            EXPECT_EQ(f->divorce.place, c.place);
            EXPECT_EQ(bool(f->divorce.date), c.hasDate);
        } else {
            EXPECT_FALSE(f->divorce.HasValue());
        }
        // Both sides are compared, so a log line where none is expected fails just as a missing
        // one does.
        EXPECT_EQ(Contains(r.log, "\r\nRecord = @F1@ FAM\r\n** SubTag DIV unused"), c.logged) << r.log;
    }
}

// ---- names ---------------------------------------------------------------

TEST(ImportNames, TheFirstNameIsTheNameLaterOnesAliasesInFileOrder) {
    FamilyTree tree;
    // The empty "1 NAME" gives no alias, so the four NAME lines after the first give three
    // aliases.
    ImportText(Gedcom({"0 @I1@ INDI", "1 NAME Mary /Smith/", "2 DATE 1880", "1 NAME Mary /Jones/",
                       "2 DATE ABT 1920", "1 NAME Molly", "1 NAME", "1 NAME Mae /Brown/",
                       "2 DATE sometime"}),
               tree);
    const Person *p = Only(tree);
    EXPECT_EQ(p->firstNames, "Mary");
    // The surname is stored in capitals, and the first names are kept as written.
    EXPECT_EQ(p->surname, "SMITH");
    ASSERT_EQ(p->aliases.size(), 3u);
    EXPECT_EQ(p->aliases[0]->surname, "JONES");
    ASSERT_TRUE(p->aliases[0]->dateOfChange);
    // The ABT qualifier of "ABT 1920" is kept with the date of change.
    EXPECT_EQ(p->aliases[0]->dateOfChange->Qualifier, QL_QUALIFIER_ABT);
    EXPECT_EQ(p->aliases[1]->firstNames, "Molly");
    EXPECT_EQ(p->aliases[1]->surname, "");
    // A NAME with no DATE under it gives an alias with no date of change.
    EXPECT_FALSE(p->aliases[1]->dateOfChange);
    EXPECT_EQ(p->aliases[2]->surname, "BROWN");
    // A phrase is no date of change.
    EXPECT_FALSE(p->aliases[2]->dateOfChange);
}

TEST(ImportNames, AnEmptyFirstNameLeavesThePlaceToTheNext) {
    FamilyTree tree;
    // The empty first NAME is skipped, so "Ann /Lee/" becomes the name and "Nan" is left as the
    // only alias.
    ImportText(Gedcom({"0 @I1@ INDI", "1 NAME", "1 NAME Ann /Lee/", "1 NAME Nan"}), tree);
    EXPECT_EQ(Only(tree)->surname, "LEE");
    ASSERT_EQ(Only(tree)->aliases.size(), 1u);
    EXPECT_EQ(Only(tree)->aliases[0]->firstNames, "Nan");
}

TEST(ImportNames, OwnFilesKeepTheirOrderAliasesFirst) {
    FamilyTree tree;
    // The SOUR of the header names this program, so the order is reversed. The last NAME is the
    // name, and the earlier ones become aliases that keep their DATE as the date of change.
    ImportText("0 HEAD\n1 SOUR Tarvish V3.02\n0 @I1@ INDI\n1 NAME Old /Name/\n2 DATE 1890\n"
               "1 NAME Now /Name/\n0 TRLR\n",
               tree);
    EXPECT_EQ(Only(tree)->firstNames, "Now");
    ASSERT_EQ(Only(tree)->aliases.size(), 1u);
    EXPECT_EQ(Only(tree)->aliases[0]->firstNames, "Old");
    EXPECT_TRUE(Only(tree)->aliases[0]->dateOfChange);
}

// Built on the first call and shared by every later call. The round-trip test below parses a date
// and compares dates with these same settings.
const DateSettings &English() {
    static const DateSettings english = [] {
        DateSettings s;
        LoadMonthAndDayNames(s, 14000, 0, nullptr);
        return s;
    }();
    return english;
}

TEST(ImportNames, OurOwnExportReadsBackToTheSameNameAndAliases) {
    // The tree is exported once with the program's own data and once without, and each file is
    // read back.
    for (bool programData : {true, false}) {
        FamilyTree tree;
        Person *p = tree.AddPerson();
        // SetNames takes the surname first and then the first names, as AddAlias does below.
        p->SetNames("HOLLINS", "Ann Maria");
        DateValue change;
        std::string message;
        ASSERT_TRUE(TextToDateValue(change, "12 MAR 1890", DateFormat{1, ' '}, message, false, English()));
        p->AddAlias("BAKER", "Ann", &change);
        // An alias with no surname and no date of change, to check that neither is invented on the
        // way back.
        p->AddAlias("", "Nancy", nullptr);
        Person *q = tree.AddPerson();
        // A second person with no aliases shows that aliases do not spill over onto the next
        // record.
        q->SetNames("SOLO", "Only");

        GedcomExportRequest out;
        // Each pass writes under its own name, so the two files never overlap.
        out.path = TempPath(programData ? "names_own.ged" : "names_plain.ged");
        out.options.exportProgramData = programData;
        ScriptedPrompts prompts;
        NoProgress progress;
        ASSERT_EQ(ExportGedcom(out, tree, prompts, progress), 1);

        FamilyTree back;
        GedcomImportRequest in;
        in.path = out.path;
        std::string log;
        // The log is collected into this string.
        in.logText = &log;
        in.options.displayHeaderAndSubmitter = false;
        ASSERT_EQ(ImportGedcom(in, back, prompts, progress, nullptr), kImportDone);
        SCOPED_TRACE(programData);
        // Persons are read back under the numbers they were added with, 1 and 2.
        const Person *b = back.FindPerson(1);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->surname, "HOLLINS");
        EXPECT_EQ(b->firstNames, "Ann Maria");
        ASSERT_EQ(b->aliases.size(), 2u);
        EXPECT_EQ(b->aliases[0]->surname, "BAKER");
        EXPECT_EQ(b->aliases[0]->firstNames, "Ann");
        // Dates of change travel only with the program's own data.
        EXPECT_EQ(bool(b->aliases[0]->dateOfChange), programData);
        if (programData) {
            // The dates are compared as decoded text, using the same format and settings on both
            // sides.
            EXPECT_EQ(DecodeDateValue(*b->aliases[0]->dateOfChange, DateFormat{1, ' '}, English()),
                      DecodeDateValue(change, DateFormat{1, ' '}, English()));
        }
        EXPECT_EQ(b->aliases[1]->firstNames, "Nancy");
        EXPECT_EQ(back.FindPerson(2)->firstNames, "Only");
        EXPECT_TRUE(back.FindPerson(2)->aliases.empty());
        std::remove(out.path.c_str());
    }
}

// ---- a second parent family ---------------------------------------------

TEST(ImportLinks, AChildInASecondParentFamilyIsLoggedOnce) {
    FamilyTree tree;
    // I3 claims three parent families. F1 lists it twice, F2 lists it next to I4, and F3 does not
    // list it at all.
    Imported r = ImportText(Gedcom({"0 @I3@ INDI", "1 NAME Tom /Kid/", "1 FAMC @F1@", "1 FAMC @F2@",
                                    "1 FAMC @F3@", "0 @I4@ INDI", "0 @F1@ FAM", "1 CHIL @I3@", "1 CHIL @I3@",
                                    "0 @F2@ FAM", "1 CHIL @I3@", "1 CHIL @I4@", "0 @F3@ FAM"}),
                            tree);
    const Person *child = tree.FindPerson(1);
    // The first parent family wins, and the duplicate CHIL in F1 adds nothing and says nothing.
    EXPECT_EQ(child->parentFamily, tree.FindFamily(1));
    EXPECT_EQ(tree.FindPerson(2)->parentFamily, tree.FindFamily(2));
    // The message names the child by its first names and its capitalised surname.
    const std::string f2 = "\r\n** Child @I3@ (Tom KID) already has parent family @F1@: not linked to family @F2@\r\n";
    const std::string f3 = "\r\n** Child @I3@ (Tom KID) already has parent family @F1@: not linked to family @F3@\r\n";
    EXPECT_TRUE(Contains(r.log, f2)) << r.log;
    // Once for F2 though both its CHIL and the FAMC say it; F3 only has the FAMC.
    EXPECT_EQ(r.log.find(f2), r.log.rfind(f2)) << r.log;
    EXPECT_TRUE(Contains(r.log, f3)) << r.log;
    EXPECT_FALSE(Contains(r.log, "not linked to family @F1@")) << r.log;
    // The log had entries, so the summary reports it as written.
    EXPECT_TRUE(r.summary.logWritten);
    EXPECT_EQ(tree.CheckInvariants(), "");
}

// ---- characters Windows-1252 lacks -----------------------------------------

struct ReplacedCase {
    // A complete file, with one person in it.
    std::string text;
    const char *firstNames;
    // Whether the replacement line is expected in the log.
    bool logged;
};

TEST(ImportCharacters, OnlyBytesThatAreNoCharacterAreLoggedOncePerRecord) {
    const std::string line = "** Bytes that form no character of the file's character set were replaced by \ufffd";
    // Each file ends its person with "1 SEX X". That gives every case the same last log line, so
    // the expected logs differ only in the replacement line.
    const ReplacedCase cases[] = {
        // Every character of every set is kept, and nothing is said.
        {"0 HEAD\n1 CHAR IBMPC\n0 @I1@ INDI\n1 NAME a\xC4z\n1 NOTE \xB3\n1 SEX X\n0 TRLR\n", "a\u2500z", false},
        {"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xCE\xA9mega\n1 SEX X\n0 TRLR\n", "\u03a9mega", false},
        {"0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME x\xBAy\n1 SEX X\n0 TRLR\n", "x\u00f0y", false},
        {"0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME \xB0\n1 SEX X\n0 TRLR\n", "\u221e", false},
        {"0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME a*b\xE9\n1 SEX X\n0 TRLR\n", "a*b\u00e9", false},
        {"0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME \xE2*\xE2" "e\n1 SEX X\n0 TRLR\n", "*\u0301\u00e9", false},
        {"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xE2\x82\xAC*\xEF\xBF\xBD\n1 SEX X\n0 TRLR\n",
         "\u20ac*\ufffd", false},
        // Bytes that are no character: once, however many.
        {"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME a\xFFz\n1 NOTE \xC3\n1 SEX X\n0 TRLR\n", "a\ufffdz", true},
        {"0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME x\x81y\n1 SEX X\n0 TRLR\n", "x\ufffdy", true},
    };
    for (const ReplacedCase &c : cases) {
        FamilyTree tree;
        Imported r = ImportText(c.text, tree);
        SCOPED_TRACE(c.text);
        ASSERT_NE(Only(tree), nullptr);
        EXPECT_EQ(Only(tree)->firstNames, c.firstNames);
        // The header once, the replacement first, then the record's other lines.
        const std::string expected = "\r\nRecord = @I1@ INDI\r\n" + (c.logged ? line + "\r\n" : "") +
                                     "** Sex unknown: X (kept as not given)\r\n";
        EXPECT_EQ(LogBody(r.log), expected);
    }
}

TEST(ImportCharacters, OnlyTheRecordsWithReplacementsAreNamed) {
    FamilyTree tree;
    // I1's name is valid UTF-8 and F1's note is not, while I2 has nothing to report.
    Imported r = ImportText("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \u00f3k\n0 @F1@ FAM\n1 NOTE \xC9\xCD\n"
                            "0 @I2@ INDI\n1 NAME fine\n0 TRLR\n",
                            tree);
    // The summary counts all three records, but only F1, the one record with an item, gets a
    // section of its own.
    EXPECT_EQ(r.log, "Records read: 3 (2 persons, 1 families, 0 others)\r\n"
                     "Records stored: 2 persons, 1 families\r\n"
                     "Items left out or changed, named below: 1\r\n"
                     "\r\nRecord = @F1@ FAM\r\n** Bytes that form no character of the file's character "
                     "set were replaced by \ufffd\r\n");
    // Each of the two bytes became one replacement character.
    EXPECT_EQ(tree.FindFamily(1)->notes, "\ufffd\ufffd");
}

// ---- surnames in capitals ---------------------------------------------------

TEST(ImportNames, SurnamesTakeUnicodeCapitals) {
    struct Case {
        std::string file;
        const char *surname;
    } cases[] = {
        // Windows-1252: à..þ (but ÷), š, œ, ž, ÿ; ß, µ and ÷ have no capital.
        {Gedcom({"0 @I1@ INDI", "1 NAME Pedro /Mar\xEDn \xE0\xE7\xF0\xF6\xF8\xFE\x9A\x9C\x9E\xFF\xDF\xB5\xF7/"}),
         "MAR\u00cdN \u00c0\u00c7\u00d0\u00d6\u00d8\u00de\u0160\u0152\u017d\u0178\u00df\u00b5\u00f7"},
        {"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Pedro /\u0141ukasiewicz Dvo\u0159\u00e1k Erd\u0151s/\n0 TRLR\n",
         "\u0141UKASIEWICZ DVO\u0158\u00c1K ERD\u0150S"},
        {"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Pedro /\u03a3\u03c0\u03cd\u03c1\u03bf\u03c2 "
         "\u0427\u0430\u0439\u043a\u043e\u0432\u0441\u043a\u0438\u0439 Stra\u00dfe/\n0 TRLR\n",
         "\u03a3\u03a0\u038e\u03a1\u039f\u03a3 \u0427\u0410\u0419\u041a\u041e\u0412\u0421\u041a\u0418\u0419 STRA\u00dfE"},
        // One slash: the surname runs to the end, in capitals all the same.
        {"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Pedro /\u00e1lvarez\n0 TRLR\n", "\u00c1LVAREZ"},
    };
    // Every file holds a single person called Pedro, whose first name stays as written. Only the
    // part between the slashes is capitalised.
    for (const Case &c : cases) {
        FamilyTree tree;
        ImportText(c.file, tree);
        ASSERT_NE(Only(tree), nullptr) << c.surname;
        EXPECT_EQ(Only(tree)->surname, c.surname);
        EXPECT_EQ(Only(tree)->firstNames, "Pedro");
    }
}

// ---- files that are no GEDCOM ------------------------------------------------

TEST(ImportRefused, TextWithoutAHeadIsNotAGedcomFile) {
    // None of these starts with a level-0 HEAD line in a readable form. The list covers plain
    // text, empty input, blank lines only, no header, a header at level 1, a longer tag, no blank
    // after the level, and binary data.
    const std::string refused[] = {
        "Hello, world!\r\n",
        "",
        "\r\n\r\n",
        "0 @I1@ INDI\n1 NAME John /Doe/\n0 TRLR\n",
        "0 TRLR\n1 THING\n",
        "1 HEAD\n0 @I1@ INDI\n0 TRLR\n",
        "0 HEADER\n0 TRLR\n",
        "0HEAD\n0 TRLR\n",
        std::string("\x89PNG\r\n\x1A\n\0\0\0", 11),
    };
    for (const std::string &text : refused) {
        // Refusal is tested both when importing into the open tree and when creating a new one.
        for (bool into : {false, true}) {
            FamilyTree tree;
            // A person already in the tree, so that it can be checked as untouched afterwards.
            Person *kept = tree.AddPerson();
            kept->SetNames("KEPT", "Still");
            // This flag is cleared here so that the check below shows the refused import never set
            // it.
            tree.isChanged = false;
            ImportOptions o;
            o.importIntoCurrentTree = into;
            o.createNewTree = !into;
            Imported r = ImportText(text, tree, o);
            SCOPED_TRACE(text);
            EXPECT_EQ(r.result, kImportNotGedcom);
            // The user is told exactly once, with no other prompt.
            ASSERT_EQ(r.prompts.told.size(), 1u);
            EXPECT_EQ(r.prompts.told[0], "Import GEDCOM file|This is not a GEDCOM file.");
            EXPECT_EQ(tree.RecordCount(), 1u);
            EXPECT_EQ(tree.FindPerson(1), kept);
            EXPECT_EQ(kept->surname, "KEPT");
            EXPECT_FALSE(tree.isChanged);
            // A refused file leaves no log text behind.
            EXPECT_EQ(r.log, "");
        }
    }
}

// Prefixes the little-endian byte order mark and follows each byte with a zero. This is UTF-16LE
// only for ASCII input, which is all the caller passes.
std::string Utf16Le(const std::string &ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += c, out += '\0';
    return out;
}

TEST(ImportRefused, HeadersInEveryFormAreAccepted) {
    // The same header is written with lower case, CRLF, leading blank lines and blanks, a UTF-8
    // byte order mark, UTF-16LE, and as a lone line.
    const std::string accepted[] = {
        "0 HEAD\n0 @I1@ INDI\n0 TRLR\n",
        "0 head\r\n0 @I1@ INDI\r\n0 TRLR\r\n",
        "\r\n  0  HEAD\n0 @I1@ INDI\n0 TRLR\n",
        "\xEF\xBB\xBF" "0 HEAD\n0 @I1@ INDI\n0 TRLR\n",
        Utf16Le("0 HEAD\n0 @I1@ INDI\n0 TRLR\n"),
        "0 HEAD",  // nothing after the header line: no people, but GEDCOM
    };
    for (const std::string &text : accepted) {
        FamilyTree tree;
        Imported r = ImportText(text, tree);
        SCOPED_TRACE(text);
        EXPECT_EQ(r.result, kImportDone);
        EXPECT_TRUE(r.prompts.told.empty());
        // Only the bare "0 HEAD" sample, 6 bytes long, is this short. Every longer sample holds
        // one INDI.
        if (text.size() > 8) {
            EXPECT_EQ(tree.RecordCount(), 1u);
        }
    }
}

TEST(ImportRefused, TheLastLogIsLeftAsItWas) {
    const std::string dir = TestTempDir();
    // The log path is given explicitly, so the test knows which file a refused import could
    // overwrite.
    const std::string path = dir + "/not_gedcom.txt", logPath = dir + "/GEDERR_refused.TXT";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("Dear diary,\n", f);
    std::fclose(f);
    // An earlier log is written first, so that any rewrite of the file would show.
    f = std::fopen(logPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("earlier log", f);
    std::fclose(f);
    FamilyTree tree;
    GedcomImportRequest request;
    request.path = path;
    request.logPath = logPath;
    ScriptedPrompts prompts;
    NoProgress progress;
    EXPECT_EQ(ImportGedcom(request, tree, prompts, progress, nullptr), kImportNotGedcom);
    f = std::fopen(logPath.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The buffer is zeroed and at most 31 bytes are read, which leaves room for the 11 bytes of
    // "earlier log".
    char buf[32] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), "earlier log");
    std::remove(path.c_str());
    std::remove(logPath.c_str());
}

// ---- character set names and ANSEL thorn ---------------------------------------

TEST(ImportCharacters, AsciiIsKnownAndAnselThornsAreThorns) {
    FamilyTree tree;
    Imported r = ImportText("0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Plain\n0 TRLR\n", tree);
    EXPECT_EQ(Only(tree)->firstNames, "Plain");
    // An empty log shows that "CHAR ASCII" raised no complaint about an unknown character set.
    EXPECT_EQ(r.log, "");

    // A second tree, so that the ANSEL file is read on its own.
    FamilyTree ansel;
    ImportText("0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME \xA4orr /\xB4ordarson/\n0 TRLR\n", ansel);
    EXPECT_EQ(Only(ansel)->firstNames, "\u00deorr");
    EXPECT_EQ(Only(ansel)->surname, "\u00deORDARSON");  // the small thorn, then in capitals
}

}  // namespace
