// What a file holds reaches the tree, the notes or the log: long lines,
// continuations under any tag, long identifiers, further and fact-only
// events, name parts, partners the model cannot hold, sub-lines nobody
// reads, cut notes and the log's own noise.
#include "gedcom/gedcom_import.h"
#include "gedcom_fixture.h"
#include "model/date_value.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Plain substring test: true when text occurs anywhere in log, which may be the import log or a
// record's notes.
bool Contains(const std::string &log, const std::string &text) {
    return log.find(text) != std::string::npos;
}

// Options for the runs that keep extra data in the record's notes; every other option keeps its
// default.
ImportOptions WithNotes() {
    ImportOptions o;
    o.storeExtraDataInNotes = true;
    return o;
}

// ---- lines of any length ---------------------------------------------------

TEST(ImportNoLoss, LongLinesReachTheirFieldsWhole) {
    // A 959-character note is far longer than one line would usually be, so it checks that a long
    // line reaches the notes field whole.
    const std::string note(959, 'n');
    // Built from pieces until it holds at least 305 characters: "Place 0, " and "Place 9, " are 9
    // characters each, and from "Place 18, " on each piece is 10, so the final length depends on
    // the digits of the running size.
    std::string place;
    while (place.size() < 305) place += "Place " + std::to_string(place.size()) + ", ";
    FamilyTree tree;
    Imported r = ImportText("0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NOTE " + note + "\n1 BIRT\n2 PLAC " +
                                place + "\n0 TRLR\n",
                            tree);
    ASSERT_NE(Only(tree), nullptr);
    EXPECT_EQ(Only(tree)->notes, note);
    EXPECT_EQ(Only(tree)->birth.place, place);
    // Long values alone must not make the importer write a log.
    EXPECT_FALSE(r.summary.logWritten) << r.log;
}

TEST(ImportNoLoss, APhraseDateIsKeptWhole) {
    // A free-text date that no date parser can read; the assertion below makes sure it is longer
    // than 60 characters, so any cut at that length would show.
    const std::string date = "in the spring of the year that the old mill by the river burned down";
    ASSERT_GT(date.size(), 60u);
    FamilyTree tree;
    const std::string line = "2 DATE " + date;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 DEAT", line.c_str()}), tree);
    Person *p = Only(tree);
    // The death date must be stored as a phrase, not as a coded date.
    ASSERT_TRUE(p->death.date && p->death.date->IsPhrase());
    EXPECT_EQ(std::string(p->death.date->Phrase), date);
    // An unreadable date is reported in the log with its full text, a space-colon separator and a
    // CR LF line end.
    EXPECT_TRUE(Contains(r.log, date + " : invalid date was imported as text\r\n")) << r.log;
    // No word "cut" in the log: the phrase was neither shortened nor reported as shortened.
    EXPECT_FALSE(Contains(r.log, "cut")) << r.log;
}

// ---- continuation lines under every tag ------------------------------------

struct ContinuationCase {
    // Label streamed with each failed expectation, so the failing case can be told apart.
    const char *name;
    // Record lines placed between a fixed HEAD with CHAR ANSI and a closing TRLR.
    std::vector<const char *> lines;
    // Reads the value under test back out of the imported tree as a string.
    std::function<std::string(const FamilyTree &)> field;
    const char *expected;
};

// CONC glues its value straight on, keeping any leading space after the delimiter, as in " Navy"
// or ", part two". CONT gives a space in a place but CR LF in a note. The name case shows the join
// happening before the name is split: "Sebas" plus "tian" gives "Sebastian", with the surname
// upper-cased.
TEST(ImportNoLoss, ContinuationsAreJoinedUnderEveryTag) {
    const ContinuationCase cases[] = {
        {"place", {"0 @I1@ INDI", "1 BIRT", "2 PLAC Part one", "3 CONC , part two"},
         [](const FamilyTree &t) { return t.FindPerson(1)->birth.place; }, "Part one, part two"},
        {"place on two lines", {"0 @I1@ INDI", "1 BIRT", "2 PLAC Part one", "3 CONT part two"},
         [](const FamilyTree &t) { return t.FindPerson(1)->birth.place; }, "Part one part two"},
        {"name", {"0 @I1@ INDI", "1 NAME Johann Sebas", "2 CONC tian /Bach/"},
         [](const FamilyTree &t) { return t.FindPerson(1)->firstNames + "|" + t.FindPerson(1)->surname; },
         "Johann Sebastian|BACH"},
        {"user field", {"0 @I1@ INDI", "1 _MIL Royal", "2 CONC  Navy"},
         [](const FamilyTree &t) { return t.FindPerson(1)->userField1; }, "Royal Navy"},
        {"date", {"0 @I1@ INDI", "1 BIRT", "2 DATE 12 MAR", "3 CONC  1900"},
         [](const FamilyTree &t) {
             // A null date fails the test too, since the lambda then reports "not coded".
             const DateValue *d = t.FindPerson(1)->birth.date.get();
             // "coded" needs a date that is not a phrase and whose DayUnknown field is zero, so
             // "12 MAR" joined with " 1900" must parse as a full date.
             return std::string(d && !d->IsPhrase() && d->DayUnknown == 0 ? "coded" : "not coded");
         },
         "coded"},
        {"marriage place", {"0 @F1@ FAM", "1 MARR", "2 PLAC St", "3 CONC . Mary's"},
         [](const FamilyTree &t) { return t.FindFamily(1)->marriage.place; }, "St. Mary's"},
        {"note", {"0 @I1@ INDI", "1 NOTE one", "2 CONC  two", "2 CONT three"},
         [](const FamilyTree &t) { return t.FindPerson(1)->notes; }, "one two\r\nthree"},
    };
    // Each case gets its own complete file and a fresh tree, so no case sees another's records.
    for (const ContinuationCase &c : cases) {
        std::string text = "0 HEAD\n1 CHAR ANSI\n";
        for (const char *l : c.lines) text += std::string(l) + "\n";
        text += "0 TRLR\n";
        FamilyTree tree;
        Imported r = ImportText(text, tree);
        EXPECT_EQ(c.field(tree), c.expected) << c.name;
        // Continuations are used up by the line they extend, so the log must not name CONC or CONT
        // at all.
        EXPECT_FALSE(Contains(r.log, "CONC")) << c.name << "\n" << r.log;
        EXPECT_FALSE(Contains(r.log, "CONT")) << c.name << "\n" << r.log;
    }
}

// EVEN is read by nothing, yet its value is logged already joined with its CONC, followed by each
// sub-line. Level +1 is indented three spaces and +2 five, so nesting survives in the log.
TEST(ImportNoLoss, AnUnusedLineIsLoggedWithItsJoinedValueAndItsSubLines) {
    FamilyTree tree;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 EVEN Sailed to", "2 CONC  Boston", "2 DATE 1850",
                                    "3 TIME 12:00", "2 PLAC Liverpool"}),
                            tree);
    EXPECT_TRUE(Contains(r.log, "** SubTag EVEN unused: Sailed to Boston\r\n"
                                "   +1 DATE 1850\r\n"
                                "     +2 TIME 12:00\r\n"
                                "   +1 PLAC Liverpool\r\n"))
        << r.log;
}

// ---- whole identifiers ----------------------------------------------------

TEST(ImportNoLoss, IdentifiersAreComparedWhole) {
    // The two person identifiers differ only in their last character, so a comparison on any
    // shortened prefix would treat them as one record.
    FamilyTree tree;
    Imported r = ImportText(Gedcom({"0 @PERSONXREF000001@ INDI", "1 NAME Father /One/", "1 SEX M",
                                    "0 @PERSONXREF000002@ INDI", "1 NAME Son /One/",
                                    "0 @FAMILYXREF0000001@ FAM", "1 HUSB @PERSONXREF000001@",
                                    "1 CHIL @PERSONXREF000002@"}),
                            tree);
    // Two persons and one family: neither person may be dropped as a duplicate of the other.
    ASSERT_EQ(tree.RecordCount(), 3u) << r.log;
    const Family *f = tree.FindFamily(1);
    // The CHIL pointer must resolve to the son and HUSB to the father; a merged identifier would
    // break one of these links.
    ASSERT_EQ(f->children.size(), 1u);
    EXPECT_EQ(f->children[0]->firstNames, "Son");
    ASSERT_NE(f->father, nullptr);
    EXPECT_EQ(f->father->firstNames, "Father");
    EXPECT_FALSE(Contains(r.log, "Duplicate")) << r.log;
    // CheckInvariants returns an empty string when the tree's links are consistent.
    EXPECT_EQ(tree.CheckInvariants(), "");
}

// ---- further events of a kind ----------------------------------------------

struct FurtherEventCase {
    const char *name;
    std::vector<const char *> lines;
    // Picks which of the four person events or two family events a case checks.
    std::function<const Event &(const FamilyTree &)> event;
    const char *firstPlace;
    // Zero means the first event has no date, and the test then expects none.
    int firstYear;
    // The log and notes text for the further event: its label, then its date and place,
    // comma-separated, as far as either is given.
    const char *further;  // the further event's text
};

// The first event of a kind keeps its date and place; a later one is not merged into it. In
// "death: place first" the first DEAT gives only Rome, so the death stays dateless even though the
// second gives 1950. CHR and BAPM fill the same baptism field, so BAPM after CHR is a further
// event.
TEST(ImportNoLoss, TheFirstEventOfAKindStaysWholeFurtherOnesGoToNotesAndLog) {
    // Maps 1 to birth, 2 to baptism, 3 to death, and any other number to burial.
    auto person = [](int n) {
        return [n](const FamilyTree &t) -> const Event & {
            const Person *p = t.FindPerson(1);
            return n == 1 ? p->birth : n == 2 ? p->baptism : n == 3 ? p->death : p->burial;
        };
    };
    // true selects the family's marriage, false its divorce.
    auto family = [](bool marriage) {
        return [marriage](const FamilyTree &t) -> const Event & {
            return marriage ? t.FindFamily(1)->marriage : t.FindFamily(1)->divorce;
        };
    };
    const FurtherEventCase cases[] = {
        {"birth: date of one, place of the other",
         {"0 @I1@ INDI", "1 BIRT", "2 DATE 1900", "1 BIRT", "2 DATE 1901", "2 PLAC Paris"},
         person(1), "", 1900, "Born: 1901, Paris"},
        {"death: place first", {"0 @I1@ INDI", "1 DEAT", "2 PLAC Rome", "1 DEAT", "2 DATE 1950"},
         person(3), "Rome", 0, "Died: 1950"},
        {"burial", {"0 @I1@ INDI", "1 BURI", "2 DATE 1950", "2 PLAC Ely", "1 BURI", "2 PLAC York"},
         person(4), "Ely", 1950, "Buried: York"},
        {"christening and baptism", {"0 @I1@ INDI", "1 CHR", "2 DATE 1900", "1 BAPM", "2 DATE 1930", "2 PLAC Bath"},
         person(2), "", 1900, "Baptised: 1930, Bath"},
        {"marriage", {"0 @F1@ FAM", "1 MARR", "2 DATE 1920", "2 PLAC Leeds", "1 MARR", "2 PLAC Hull"},
         family(true), "Leeds", 1920, "Married: Hull"},
        {"divorce", {"0 @F1@ FAM", "1 DIV Y", "2 DATE 1930", "1 DIV", "2 DATE 1931", "2 PLAC Reno"},
         family(false), "", 1930, "Divorced: 1931, Reno"},
    };
    // Each case runs twice: without the option the further event is only logged as not kept; with
    // it, it is logged as kept in notes and written to the owner's notes.
    for (bool notes : {false, true}) {
        for (const FurtherEventCase &c : cases) {
            std::string text = "0 HEAD\n1 CHAR ANSI\n";
            for (const char *l : c.lines) text += std::string(l) + "\n";
            text += "0 TRLR\n";
            FamilyTree tree;
            Imported r = ImportText(text, tree, notes ? WithNotes() : ImportOptions());
            SCOPED_TRACE(c.name);
            const Event &e = c.event(tree);
            EXPECT_EQ(e.place, c.firstPlace);
            if (c.firstYear) {
                // GETDMY fills day, month, year and the era flag; only the year is compared here.
                std::uint16_t d = 0, m = 0, y = 0;
                std::uint8_t ad = 0;
                ASSERT_TRUE(e.date);
                ASSERT_TRUE(GETDMY(e.date.get(), &d, &m, &y, &ad));
                EXPECT_EQ(y, c.firstYear);
            } else {
                EXPECT_FALSE(e.date);
            }
            const std::string logLine = std::string(notes ? "** Further event kept in notes: "
                                                          : "** Further event not kept: ") +
                                        c.further + "\r\n";
            EXPECT_TRUE(Contains(r.log, logLine)) << r.log;
            // The owner is person 1 when one exists, otherwise family 1, cast to the common
            // TreeRecord base so its notes can be read either way.
            const TreeRecord *owner = tree.FindPerson(1) ? static_cast<const TreeRecord *>(tree.FindPerson(1))
                                                         : tree.FindFamily(1);
            // With the option the notes hold exactly the further event's text, and nothing else.
            EXPECT_EQ(owner->notes, notes ? c.further : "");
        }
    }
}

// ---- events known only as a fact -----------------------------------------

TEST(ImportNoLoss, AnEventGivenOnlyAsAFactIsKeptAsAnUnknownDate) {
    struct Case {
        std::vector<const char *> lines;
        // null marks the case where nothing may be kept.
        const char *log;  // the label of the kept fact, or null for none kept
    };
    // An event with a "Y", no value, or only TYPE, NOTE or SOUR sub-lines still states that it
    // happened. "DIV N" states the opposite, so nothing is stored and its "N" is logged as unused.
    const Case cases[] = {
        {{"0 @I1@ INDI", "1 DEAT Y"}, "Died"},
        {{"0 @I1@ INDI", "1 BURI Y"}, "Buried"},
        {{"0 @I1@ INDI", "1 BIRT Y"}, "Born"},
        {{"0 @I1@ INDI", "1 CHR"}, "Baptised"},
        {{"0 @I1@ INDI", "1 DEAT", "2 TYPE natural"}, "Died"},
        {{"0 @I1@ INDI", "1 DEAT", "2 NOTE at sea"}, "Died"},
        {{"0 @F1@ FAM", "1 MARR Y"}, "Married"},
        {{"0 @F1@ FAM", "1 MARR", "2 SOUR @S1@"}, "Married"},
        {{"0 @F1@ FAM", "1 DIV Y"}, "Divorced"},
        {{"0 @F1@ FAM", "1 DIV N"}, nullptr},
    };
    for (const Case &c : cases) {
        std::string text = "0 HEAD\n1 CHAR ANSI\n";
        for (const char *l : c.lines) text += std::string(l) + "\n";
        text += "0 TRLR\n";
        FamilyTree tree;
        Imported r = ImportText(text, tree);
        SCOPED_TRACE(text);
        const Event *e = nullptr;
        // For a person, the last of EventAt(1) to EventAt(4) that holds a value is taken; each
        // case sets just one.
        if (const Person *p = tree.FindPerson(1)) {
            for (int n = 1; n <= 4; ++n)
                if (p->EventAt(n)->HasValue()) e = p->EventAt(n);
        } else {
            const Family *f = tree.FindFamily(1);
            // For a family, marriage is checked before divorce.
            e = f->marriage.HasValue() ? &f->marriage : f->divorce.HasValue() ? &f->divorce : nullptr;
        }
        if (!c.log) {
            EXPECT_EQ(e, nullptr);
            EXPECT_TRUE(Contains(r.log, "** SubTag DIV unused: N")) << r.log;
            continue;
        }
        ASSERT_NE(e, nullptr);
        // With no date or place the fact is kept as the phrase "unknown", and the log names the
        // event's label.
        ASSERT_TRUE(e->date && e->date->IsPhrase());
        EXPECT_STREQ(e->date->Phrase, "unknown");
        EXPECT_TRUE(Contains(r.log, std::string(c.log) +
                                        ": no date or place given, kept as the date \"unknown\"\r\n"))
            << r.log;
    }
}

// Lines below SEX, HUSB and CHIL are logged under their parent line. Free text on DEAT is logged
// as event text not kept, while the "Y" on BURI is only a marker and is not logged as text.
TEST(ImportNoLoss, EventTextsAndLinesBelowLinksAndSexAreLogged) {
    FamilyTree tree;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 SEX M", "2 _CTAG custom", "1 DEAT Whitesides Cemetery",
                                    "2 DATE 1900", "1 BURI Y", "0 @F1@ FAM", "1 HUSB @I1@", "2 _BBB on husband",
                                    "1 CHIL @I2@", "2 _FREL step", "0 @I2@ INDI"}),
                            tree);
    EXPECT_TRUE(Contains(r.log, "** Not read below SEX M:\r\n   +1 _CTAG custom\r\n")) << r.log;
    EXPECT_TRUE(Contains(r.log, "** Event text not kept: Died: Whitesides Cemetery\r\n")) << r.log;
    EXPECT_FALSE(Contains(r.log, "Buried: Y")) << r.log;
    EXPECT_TRUE(Contains(r.log, "** Not read below HUSB @I1@:\r\n   +1 _BBB on husband\r\n")) << r.log;
    EXPECT_TRUE(Contains(r.log, "** Not read below CHIL @I2@:\r\n   +1 _FREL step\r\n")) << r.log;
    // With the option, event text is written to the notes as its label, a colon, then the text.
    FamilyTree kept;
    ImportText(Gedcom({"0 @I1@ INDI", "1 DEAT Age: 52"}), kept, WithNotes());
    EXPECT_EQ(Only(kept)->notes, "Died: Age: 52");
}

// In the log line both continuations are flattened: CONC joins "a" and " storm" directly, and the
// CONT line break becomes a single space before "at sea".
TEST(ImportNoLoss, AnUnusedNoteIsLoggedWithItsContinuations) {
    FamilyTree tree;
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 BIRT", "2 NOTE born in a", "3 CONC  storm", "3 CONT at sea"}),
                            tree);
    EXPECT_TRUE(Contains(r.log, "** SubTag NOTE unused: born in a storm at sea\r\n")) << r.log;
    EXPECT_FALSE(Contains(r.log, "CONC")) << r.log;
}

// ---- every word of a name ------------------------------------------------

TEST(ImportNoLoss, EveryWordOfANameIsKept) {
    struct Case {
        std::vector<const char *> lines;
        const char *firstNames;
        const char *surname;
        // null also demands that nothing at all was logged.
        const char *log;  // a line the log must hold, or null for no log at all
    };
    // Words outside slashes go to the first names in order, and each slash group goes to the
    // upper-cased surname, joined with spaces. An unclosed slash still takes the rest as surname.
    // GIVN and SURN that repeat the NAME are silent, while an NSFX, a GIVN that differs, or a NICK
    // is logged as unused.
    const Case cases[] = {
        {{"1 NAME John /Smith/ Jr"}, "John Jr", "SMITH", nullptr},
        {{"1 NAME /Smith/ John"}, "John", "SMITH", nullptr},
        {{"1 NAME John /Smith/ /Jones/"}, "John", "SMITH JONES", nullptr},
        {{"1 NAME Anna /de la/ Maria /Cruz/ II"}, "Anna Maria II", "DE LA CRUZ", nullptr},
        {{"1 NAME John /Smith"}, "John", "SMITH", nullptr},
        {{"1 NAME John /Smith/ Jr", "2 GIVN John", "2 SURN Smith", "2 NSFX Jr."}, "John Jr", "SMITH",
         "** SubTag NSFX unused: Jr.\r\n"},
        {{"1 NAME John /Smith/", "2 GIVN John", "2 SURN Smith"}, "John", "SMITH", nullptr},
        {{"1 NAME John /Smith/", "2 GIVN John Henry", "2 NICK Jack"}, "John", "SMITH",
         "** SubTag GIVN unused: John Henry\r\n** SubTag NICK unused: Jack\r\n"},
    };
    for (const Case &c : cases) {
        // Every case is a sub-line set of the one person I1.
        std::string text = "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n";
        for (const char *l : c.lines) text += std::string(l) + "\n";
        text += "0 TRLR\n";
        FamilyTree tree;
        Imported r = ImportText(text, tree);
        SCOPED_TRACE(text);
        EXPECT_EQ(Only(tree)->firstNames, c.firstNames);
        EXPECT_EQ(Only(tree)->surname, c.surname);
        if (c.log) EXPECT_TRUE(Contains(r.log, c.log)) << r.log;
        else EXPECT_EQ(r.log, "");
    }
}

// ---- partners the model cannot hold ----------------------------------------

TEST(ImportNoLoss, APartnerLeftOutOfAFamilyIsNamedInTheLog) {
    // Both partners are real persons, but the family has one father and one mother slot.
    struct Case {
        const char *name;
        std::vector<const char *> lines;
        const char *log;
    };
    // Parents are placed by sex, not by tag. In "two women", Ann given as HUSB takes the mother
    // slot, so Eve given as WIFE is refused. In "by FAMS only" the links come from the person
    // side. The log names the refused partner's identifier and name and the family.
    const Case cases[] = {
        {"two men", {"0 @I1@ INDI", "1 NAME Tom /A/", "1 SEX M", "0 @I2@ INDI", "1 NAME Bob /B/", "1 SEX M",
                     "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@"},
         "** Partner @I2@ (Bob B) not linked to family @F1@: the family has a father already\r\n"},
        {"two women", {"0 @I1@ INDI", "1 NAME Ann /A/", "1 SEX F", "0 @I2@ INDI", "1 NAME Eve /B/", "1 SEX F",
                       "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@"},
         "** Partner @I2@ (Eve B) not linked to family @F1@: the family has a mother already\r\n"},
        {"by FAMS only", {"0 @I1@ INDI", "1 NAME Tom /A/", "1 SEX M", "1 FAMS @F1@", "0 @I2@ INDI",
                          "1 NAME Bob /B/", "1 SEX M", "1 FAMS @F1@", "0 @F1@ FAM"},
         "** Partner @I2@ (Bob B) not linked to family @F1@: the family has a father already\r\n"},
    };
    for (bool notes : {false, true}) {
        for (const Case &c : cases) {
            FamilyTree tree;
            std::string text = "0 HEAD\n1 CHAR ANSI\n";
            for (const char *l : c.lines) text += std::string(l) + "\n";
            text += "0 TRLR\n";
            Imported r = ImportText(text, tree, notes ? WithNotes() : ImportOptions());
            SCOPED_TRACE(c.name);
            const Family *f = tree.FindFamily(1);
            // Person 1 must hold whichever parent slot was filled.
            EXPECT_EQ(f->father ? f->father->code.number : f->mother->code.number, 1);
            EXPECT_TRUE(Contains(r.log, c.log)) << r.log;
            // The note "Partner not linked: " appears only with the option.
            EXPECT_EQ(Contains(f->notes, "Partner not linked: "), notes) << f->notes;
            // The refused partner must leave no half-made link behind.
            EXPECT_EQ(tree.CheckInvariants(), "");
        }
    }
}

// ---- sub-lines nobody read -------------------------------------------------

TEST(ImportNoLoss, SubLinesOfLinksDatesAndPlacesAreKeptOrLogged) {
    struct Case {
        std::vector<const char *> lines;
        const char *log;    // a line the log must hold, or null for no log at all
        // The option is on in every case, so this is also what the notes must hold.
        const char *notes;  // the person's notes with the option
    };
    // An unusual pedigree is both logged and noted, while "birth" is silent. A NOTE under FAMC or
    // FAMS goes to the person's notes without a log line. Sub-lines below DATE and PLAC are logged
    // under their parent, with deeper levels indented further.
    const Case cases[] = {
        {{"1 FAMC @F1@", "2 PEDI adopted"},
         "** Pedigree in family @F1@: adopted (linked as a child)\r\n", "Pedigree in family @F1@: adopted"},
        {{"1 FAMC @F1@", "2 PEDI foster"},
         "** Pedigree in family @F1@: foster (linked as a child)\r\n", "Pedigree in family @F1@: foster"},
        {{"1 FAMC @F1@", "2 PEDI birth"}, nullptr, ""},
        {{"1 FAMC @F1@", "2 NOTE raised by an aunt"}, nullptr, "raised by an aunt"},
        {{"1 FAMS @F1@", "2 NOTE second marriage"}, nullptr, "second marriage"},
        {{"1 BIRT", "2 DATE 1 JAN 1900", "3 TIME 12:00"},
         "** Not read below DATE 1 JAN 1900:\r\n   +1 TIME 12:00\r\n", ""},
        {{"1 BIRT", "2 DATE 1900", "3 PHRASE New Year's Day"},
         "** Not read below DATE 1900:\r\n   +1 PHRASE New Year's Day\r\n", ""},
        {{"1 BIRT", "2 PLAC Ely", "3 MAP", "4 LATI N52.4", "4 LONG E0.26"},
         "** Not read below PLAC Ely:\r\n   +1 MAP\r\n     +2 LATI N52.4\r\n     +2 LONG E0.26\r\n", ""},
        {{"1 DEAT", "2 PLAC Ely", "3 _LOC @L1@"}, "** Not read below PLAC Ely:\r\n   +1 _LOC @L1@\r\n", ""},
    };
    for (const Case &c : cases) {
        // An empty family F1 and a male I1 come first, so the FAMC and FAMS pointers have a
        // target.
        std::string text = "0 HEAD\n1 CHAR ANSI\n0 @F1@ FAM\n0 @I1@ INDI\n1 SEX M\n";
        for (const char *l : c.lines) text += std::string(l) + "\n";
        text += "0 TRLR\n";
        FamilyTree tree;
        Imported r = ImportText(text, tree, WithNotes());
        SCOPED_TRACE(text);
        if (c.log) EXPECT_TRUE(Contains(r.log, c.log)) << r.log;
        else EXPECT_EQ(r.log, "");
        EXPECT_EQ(Only(tree)->notes, c.notes);
    }
}

// ---- notes the model cannot hold -------------------------------------------

TEST(ImportNoLoss, NotesBeyondWhatTheModelHoldsAreCutAndLogged) {
    // Each CONT adds its 1000 characters plus a CR LF break: 66 times 1002 is 66132, beyond the
    // 65535 checked for below.
    const std::string chunk(1000, 'n');
    std::string body;
    for (int i = 0; i < 66; ++i) body += "2 CONT " + chunk + "\n";  // 66 lines of 1002 with CR LF
    // The same text is tried inline under the person and as a separate NOTE record pointed to by
    // the person.
    for (bool viaRecord : {false, true}) {
        const std::string text =
            viaRecord ? "0 HEAD\n0 @I1@ INDI\n1 NOTE @N1@\n0 @N1@ NOTE start\n1 CONC x\n" +
                            body.substr(0, body.size()) + "1 CONC END\n0 TRLR\n"
                      : "0 HEAD\n0 @I1@ INDI\n1 NOTE start\n" + body + "2 CONC END\n0 TRLR\n";
        // Without viaRecord nothing matches "1 CONT" yet, but "2 CONT" lines stay as they are.
        // With it, each "2 CONT" becomes "1 CONT"; the rewrite makes the next find move on, so the
        // loop ends.
        std::string fixed = text;
        if (viaRecord)  // under a NOTE record the lines stand one level higher
            for (std::size_t at; (at = fixed.find("2 CONT")) != std::string::npos;) fixed[at] = '1';
        FamilyTree tree;
        Imported r = ImportText(fixed, tree);
        SCOPED_TRACE(viaRecord);
        // The notes are cut to exactly 65535 characters.
        EXPECT_EQ(Only(tree)->notes.size(), 65535u);
        const std::size_t at = r.log.find("** Notes cut to 65535 characters, left out: ");
        ASSERT_NE(at, std::string::npos) << r.log.substr(0, 300);
        // The left-out text runs to the CR LF that ends this log line.
        const std::size_t end = r.log.find("\r\n", at);
        // The last three characters before that CR LF must be "END", from the final CONC, so the
        // left-out tail is logged up to the last continuation.
        EXPECT_EQ(r.log.substr(end - 3, 3), "END");
    }
}

// ---- the log: counts first, noise left out ----------------------------------

TEST(ImportNoLoss, UsedLinesAreNotLoggedAndTheLogOpensWithCounts) {
    // A file where every line is either standard header matter or used: GIVN and SURN match the
    // NAME, and CHAN with its DATE and TIME is read. Such a file must produce an empty log.
    FamilyTree quiet;
    Imported q = ImportText("0 HEAD\n1 SOUR Other\n2 VERS 1.0\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n"
                            "1 SUBM @U1@\n1 CHAR ANSI\n"
                            "0 @I1@ INDI\n1 NAME John /Smith/\n2 GIVN John\n2 SURN Smith\n"
                            "1 CHAN\n2 DATE 1 JAN 2020\n3 TIME 10:00\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHAN\n"
                            "2 DATE 2 JAN 2020\n0 TRLR\n",
                            quiet);
    EXPECT_EQ(q.log, "");

    FamilyTree tree;
    // Records read: 5 counts three INDI records, including the second @I1@, plus the family and
    // the source as the one other. Only two persons and the family are stored.
    Imported r = ImportText(Gedcom({"0 @I1@ INDI", "1 OCCU Miller", "0 @I2@ INDI", "0 @I1@ INDI", "0 @F1@ FAM",
                                    "0 @S1@ SOUR", "1 TITL Parish book"}),
                            tree);
    // The log opens with a count block that ends at the first blank line (CR LF CR LF), compared
    // whole here.
    EXPECT_EQ(r.log.substr(0, r.log.find("\r\n\r\n")),
              "Records read: 5 (3 persons, 1 families, 1 others)\r\n"
              "Records stored: 2 persons, 1 families\r\n"
              "Items left out or changed, named below: 3")
        << r.log;
    // A record left out is listed line by line.
    EXPECT_TRUE(Contains(r.log, "\r\nRecord = @S1@ SOUR\r\n** Unused record type\r\n   +1 TITL Parish book\r\n"))
        << r.log;
    // Kept nowhere else, extra data is always logged.
    EXPECT_TRUE(Contains(r.log, "\r\nRecord = @I1@ INDI\r\nOccupation: Miller\r\n")) << r.log;
}

// ---- GEDCOM 7 ------------------------------------------------------------

std::string Gedcom7(std::initializer_list<const char *> body) {
    // Version 7 header with no CHAR line; Lines joins the body lines before TRLR is appended.
    return "0 HEAD\n1 GEDC\n2 VERS 7.0\n" + Lines(body) + "0 TRLR\n";
}

TEST(ImportGedcom7, RecordsPointersNotesAndValuesOfTheSeventhForm) {
    struct Case {
        const char *name;
        std::string text;
        std::function<std::string(const FamilyTree &)> field;
        const char *expected;
        const char *log;  // a line the log holds, or null for an empty log
    };
    // First names of every person, in ForEach order, each followed by a semicolon.
    auto names = [](const FamilyTree &t) {
        std::string out;
        t.ForEach([&](const TreeRecord &r) {
            if (r.IsPerson()) out += static_cast<const Person &>(r).firstNames + ";";
        });
        return out;
    };
    auto notes = [](const FamilyTree &t) { return t.FindPerson(1)->notes; };
    // The stored sex as a number.
    auto sex = [](const FamilyTree &t) { return std::to_string(t.FindPerson(1)->sex); };
    // Static, so the month and day names are loaded once for all cases.
    static const DateSettings english = [] {
        DateSettings s;
        LoadMonthAndDayNames(s, 14000, 0, nullptr);
        return s;
    }();
    auto birth = [](const FamilyTree &t) {
        const DateValue *d = t.FindPerson(1)->birth.date.get();
        // Renders the birth date with these settings, or "none" when there is no date.
        return d ? DateValueToText(d, DateFormat{1, ' '}, true, 60, english) : std::string("none");
    };
    // Version 7 records may lack an identifier, and @VOID@ pointers link to nothing without a log
    // line. A leading @@ becomes a single @ while later ones stay. JULIAN dates become phrases,
    // shown with a leading apostrophe. A PHRASE next to a coded date is logged, and the date shows
    // unknown day and month as question marks.
    const Case cases[] = {
        {"record without identifier", Gedcom7({"0 INDI", "1 NAME Ann /A/", "0 INDI", "1 NAME Bob /B/"}), names,
         "Ann;Bob;", nullptr},
        {"void pointers", Gedcom7({"0 @I1@ INDI", "1 NAME Ann /A/", "1 FAMC @VOID@", "0 @F1@ FAM", "1 HUSB @VOID@",
                                   "1 WIFE @I1@", "1 CHIL @VOID@", "1 SNOTE @VOID@"}),
         names, "Ann;", nullptr},
        {"shared note", Gedcom7({"0 @I1@ INDI", "1 SNOTE @N1@", "0 @N1@ SNOTE Shared", "1 CONT text"}), notes,
         "Shared\r\ntext", nullptr},
        {"leading @@ only", Gedcom7({"0 @I1@ INDI", "1 NOTE @@home a@@b"}), notes, "@home a@@b", nullptr},
        {"sex X", Gedcom7({"0 @I1@ INDI", "1 SEX X"}), sex, "0", "** Sex unknown: X (kept as not given)\r\n"},
        {"BCE", Gedcom7({"0 @I1@ INDI", "1 BIRT", "2 DATE 12 MAR 45 BCE"}), birth, "12 Mar 45 BC", nullptr},
        {"GREGORIAN", Gedcom7({"0 @I1@ INDI", "1 BIRT", "2 DATE GREGORIAN 1 JAN 1900"}), birth, "1 Jan 1900", nullptr},
        {"JULIAN kept as a phrase", Gedcom7({"0 @I1@ INDI", "1 BIRT", "2 DATE JULIAN 1 JAN 1700"}), birth,
         "'JULIAN 1 JAN 1700", "JULIAN 1 JAN 1700 : invalid date was imported as text\r\n"},
        {"phrase only", Gedcom7({"0 @I1@ INDI", "1 BIRT", "2 DATE", "3 PHRASE Christmas Day"}), birth,
         "'Christmas Day", nullptr},
        {"date and phrase", Gedcom7({"0 @I1@ INDI", "1 BIRT", "2 DATE 1900", "3 PHRASE New Year"}), birth,
         "?? ??? 1900", "   +1 PHRASE New Year\r\n"},
        {"what the model cannot hold", Gedcom7({"0 @I1@ INDI", "1 UID 1234-5678", "1 EXID 42", "2 TYPE http://x"}),
         notes, "", "** SubTag UID unused: 1234-5678\r\n** SubTag EXID unused: 42\r\n   +1 TYPE http://x\r\n"},
    };
    for (const Case &c : cases) {
        FamilyTree tree;
        Imported r = ImportText(c.text, tree);
        SCOPED_TRACE(c.name);
        // Every case must import completely before fields are compared.
        ASSERT_EQ(r.result, kImportDone);
        EXPECT_EQ(c.field(tree), c.expected);
        if (c.log) EXPECT_TRUE(Contains(r.log, c.log)) << r.log;
        else EXPECT_EQ(r.log, "");
        EXPECT_EQ(tree.CheckInvariants(), "");
    }
}

// What the model has no field for: in the notes with the option (listed in
// the log only on request, as other extra data), named in the log without.
TEST(ImportGedcom7, LinesTheModelCannotHoldGoToTheNotesWithTheOption) {
    struct Case {
        const char *name;
        std::string text;
        const char *notes;   // the person's notes with the option
        const char *logged;  // what the log names without it
        // Defaults to empty; only the note-language case keeps "Hello", since NOTE has a field of
        // its own.
        const char *plainNotes = "";  // the notes without the option
    };
    // The option turns each unsupported line into a labelled note such as "Died, age: 80y".
    // Several such notes on one record are joined with CR LF, as the family case shows.
    const Case cases[] = {
        {"age at an event", Gedcom7({"0 @I1@ INDI", "1 DEAT", "2 DATE 1900", "2 AGE 80y"}), "Died, age: 80y",
         "** SubTag AGE unused: 80y\r\n"},
        {"external identifier with its type", Gedcom7({"0 @I1@ INDI", "1 EXID 42", "2 TYPE http://x"}),
         "External identifier: 42  Type: http://x", "** SubTag EXID unused: 42\r\n   +1 TYPE http://x\r\n"},
        {"unique identifier", Gedcom7({"0 @I1@ INDI", "1 UID 1234-5678"}), "Unique identifier: 1234-5678",
         "** SubTag UID unused: 1234-5678\r\n"},
        {"language of a note", Gedcom7({"0 @I1@ INDI", "1 NOTE Hello", "2 LANG en"}), "Hello\r\nLanguage: en",
         "** SubTag LANG unused: en\r\n", "Hello"},
        {"translation of a name", Gedcom7({"0 @I1@ INDI", "1 NAME John /Miller/", "2 TRAN Johann /Müller/", "3 LANG de"}),
         "Translation: Johann /M\u00fcller/  Language: de", "** SubTag TRAN unused: Johann /M\u00fcller/\r\n   +1 LANG de\r\n"},
        {"in a family", Gedcom7({"0 @F1@ FAM", "1 UID abc", "1 MARR", "2 DATE 1900", "2 AGE 30y"}),
         "Unique identifier: abc\r\nMarried, age: 30y", "** SubTag UID unused: abc\r\n"},
    };
    // Notes of every record concatenated, so family notes count as well.
    auto notes = [](const FamilyTree &t) {
        std::string out;
        t.ForEach([&](const TreeRecord &r) { out += r.notes; });
        return out;
    };
    // Each case runs three imports: without the option, lines are only named in the log. With it,
    // they go to the notes and nothing is logged as unused. With listing as well, the notes are
    // the same and the log shows the text too.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FamilyTree without, with, listed;
        const Imported plain = ImportText(c.text, without);
        EXPECT_EQ(notes(without), c.plainNotes);
        EXPECT_TRUE(Contains(plain.log, c.logged)) << plain.log;

        const Imported kept = ImportText(c.text, with, WithNotes());
        EXPECT_EQ(notes(with), c.notes);
        EXPECT_FALSE(Contains(kept.log, "unused")) << kept.log;

        ImportOptions listing = WithNotes();
        listing.listExtraDataInLog = true;
        const Imported list = ImportText(c.text, listed, listing);
        EXPECT_EQ(notes(listed), c.notes);
        // The text after the last newline. With no newline, rfind gives npos, and npos + 1 wraps
        // to 0, so the whole string is taken; "Hello\r\nLanguage: en" gives "Language: en".
        const std::string last = std::string(c.notes).substr(std::string(c.notes).rfind('\n') + 1);
        EXPECT_TRUE(Contains(list.log, "\r\n" + last + "\r\n")) << list.log;
        EXPECT_EQ(with.CheckInvariants(), "");
    }
    // The header belongs to no record: its lines are logged with the option too.
    FamilyTree tree;
    // Header lines belong to no record's notes, so SCHMA and LANG are logged as unused even with
    // the option, and the person's notes stay empty.
    const Imported head = ImportText(
        "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SCHMA\n2 TAG _X http://x\n1 LANG en\n0 @I1@ INDI\n0 TRLR\n", tree,
        WithNotes());
    EXPECT_TRUE(Contains(head.log, "** SubTag SCHMA unused\r\n   +1 TAG _X http://x\r\n** SubTag LANG unused: en\r\n"))
        << head.log;
    EXPECT_EQ(Only(tree)->notes, "");
}

}  // namespace
