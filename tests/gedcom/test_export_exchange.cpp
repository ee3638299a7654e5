// What the export writes for other programs to read: whole phrase dates,
// SEX U, notes as one NOTE with CONT lines, GEDCOM month names, the GEDC
// header with a submitter, and UTF-8 on request; and that our own import
// reads every such file back to the same tree.
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "gedcom_fixture.h"
#include "model/date_value.h"
#include "model/scratch_objects_file.h"
#include "persist/tree_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Collects what one export produced: the return code, the path of the file, the whole file read
// back as bytes, and the scripted prompts handed to the export. Tests check both the text and the
// outcome from this.
struct Written {
    int result = 0;
    std::string path;
    std::string text;
    ScriptedPrompts prompts;
};

// Exports the tree to a temporary file named by `name` and reads the file back. "today" is fixed
// so that the header's DATE line is predictable. The file name also matters, because the header's
// FILE line carries it upper-cased (header.ged gives "1 FILE HEADER.GED").
Written Write(FamilyTree &tree, ExportOptions options = ExportOptions(),
              const std::string &name = "exchange.ged") {
    Written out;
    // The request keeps only the address of this local. It stays alive until Write returns, which
    // is after ExportGedcom has finished.
    const DateValue today = Coded("24 MAY 2024");
    GedcomExportRequest request;
    out.path = TempPath(name);
    request.path = out.path;
    request.options = options;
    request.today = &today;
    NoProgress progress;
    // Every test treats a result of 1 as a finished export.
    out.result = ExportGedcom(request, tree, out.prompts, progress);
    // The checks run on the bytes on disk, CR LF line ends included, not on anything held in
    // memory.
    out.text = ReadAll(out.path);
    return out;
}

// A plain substring search. Tests pass several lines joined with CR LF, so one match also proves
// the lines' order and that they are adjacent.
bool Has(const std::string &text, const std::string &lines) {
    return text.find(lines) != std::string::npos;
}

// The file as lines without their CR LF; a CR or LF left inside a line is
// a line break inside a value.
std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The text is cut only at CR LF pairs, and a final CR LF adds no empty last line. Example: for
    // "a\r\nb\r\n", the first find gives end 1, so "a" is kept and start becomes 3. The next gives
    // end 4, so "b" is kept and start becomes 6, which equals the size, and the loop stops with
    // {"a","b"}.
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // With no CR LF left, the rest of the text is one last line without a terminator.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Skips the two-byte CR LF. When end was the text's size, start goes past the size and the
        // loop ends.
        start = end + 2;
    }
    return lines;
}

// Counts the lines that start with `prefix`. Tests use it to prove that exactly one NOTE or SCHEMA
// line was written.
int CountLines(const std::string &text, const std::string &prefix) {
    int n = 0;
    for (const std::string &line : SplitLines(text))
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

std::string DateText(const DateValue *d) {
    // A missing date reads "(none)", so two missing dates compare equal and a date lost on one
    // side shows up in the failure message.
    if (!d) return "(none)";
    if (d->IsPhrase()) return std::string("phrase:") + d->Phrase;
    return "day " + std::to_string(d->DayNumber) + " q" + std::to_string(d->Qualifier) + " u" +
           std::to_string(d->DayUnknown) + std::to_string(d->MonthUnknown) +
           std::to_string(d->YearUnknown);
}

// Names, aliases with their dates, sexes, notes, events.
void ExpectSameContent(const FamilyTree &a, const FamilyTree &b, bool aliasDates = true) {
    // Only when the counts match does each record of `a` have a counterpart to look for. The
    // ASSERT returns from this helper on a mismatch.
    ASSERT_EQ(a.RecordCount(), b.RecordCount());
    // Records are matched by kind and number, so the round trip must keep record numbers. An
    // ASSERT inside the lambda returns only from the lambda, so ForEach goes on with the next
    // record.
    a.ForEach([&](const TreeRecord &r) {
        const TreeRecord *o = b.Find(r.code.kind, r.code.number);
        ASSERT_NE(o, nullptr) << r.code.number;
        EXPECT_EQ(r.notes, o->notes) << (r.IsPerson() ? "P" : "F") << r.code.number;
        if (r.IsPerson()) {
            // Any record that is not a person is cast to Family.
            const Person &p = static_cast<const Person &>(r), &q = static_cast<const Person &>(*o);
            const std::string who = "P" + std::to_string(p.code.number);
            EXPECT_EQ(p.surname, q.surname) << who;
            EXPECT_EQ(p.firstNames, q.firstNames) << who;
            EXPECT_EQ(int(p.sex), int(q.sex)) << who;
            // Persons are compared on event slots 1 to 4 and families on slots 1 to 2. EventAt is
            // dereferenced without a check, so these slots must exist on every record compared.
            for (int n = 1; n <= 4; ++n) {
                EXPECT_EQ(p.EventAt(n)->place, q.EventAt(n)->place) << who << " event " << n;
                EXPECT_EQ(DateText(p.EventAt(n)->date.get()), DateText(q.EventAt(n)->date.get()))
                    << who << " event " << n;
            }
            // Aliases are compared by position, so export and import must keep their order.
            ASSERT_EQ(p.aliases.size(), q.aliases.size()) << who;
            for (std::size_t i = 0; i < p.aliases.size(); ++i) {
                EXPECT_EQ(p.aliases[i]->surname, q.aliases[i]->surname) << who;
                EXPECT_EQ(p.aliases[i]->firstNames, q.aliases[i]->firstNames) << who;
                // Callers pass false when the file was written without program data, since the
                // alias's date of change then does not go out.
                if (aliasDates) {
                    EXPECT_EQ(DateText(p.aliases[i]->dateOfChange.get()),
                              DateText(q.aliases[i]->dateOfChange.get()))
                        << who;
                }
            }
        } else {
            const Family &f = static_cast<const Family &>(r), &g = static_cast<const Family &>(*o);
            for (int n = 1; n <= 2; ++n) {
                EXPECT_EQ(f.EventAt(n)->place, g.EventAt(n)->place);
                EXPECT_EQ(DateText(f.EventAt(n)->date.get()), DateText(g.EventAt(n)->date.get()));
            }
        }
    });
}

// Shows that a phrase date's text comes out unchanged, even where it looks like a GEDCOM range or
// a B.C. date.
TEST(ExportPhraseDates, TheWholeTextIsWritten) {
    const char *phrases[] = {
        "BET 426 B.C. AND 420 B.C.",
        "Christmas 1850",
        "FROM 1 MAR 1850 TO 31 DEC 1851 (see the parish register)",
    };
    FamilyTree tree;
    Person *p = tree.AddPerson();
    p->SetNames("OLD", "Phrase");
    for (const char *phrase : phrases) {
        // A leading apostrophe makes Coded produce a phrase, as the ASSERT below checks.
        // GedcomDateText gives back the text without the apostrophe.
        const DateValue d = Coded(std::string("'") + phrase);
        ASSERT_TRUE(d.IsPhrase());
        EXPECT_EQ(GedcomDateText(d), phrase);
    }
    const DateValue bc = Coded("'BET 426 B.C. AND 420 B.C.");
    // Slot 1 is the birth event, written as BIRT.
    p->SetEvent(1, &bc, "");
    const Written w = Write(tree);
    ASSERT_EQ(w.result, 1);
    EXPECT_TRUE(Has(w.text, "1 BIRT\r\n2 DATE BET 426 B.C. AND 420 B.C.\r\n")) << w.text;
}

// Sex 0 goes out as U, 1 as M and 2 as F. The three persons become @I1@, @I2@ and @I3@ in the
// order they were added.
TEST(ExportSex, NotGivenIsWrittenAsUAndReadBackAsNotGiven) {
    FamilyTree tree;
    const std::uint8_t sexes[] = {0, 1, 2};
    for (std::uint8_t s : sexes) {
        Person *p = tree.AddPerson();
        p->SetNames("SEX", "Person");
        p->SetSex(s);
    }
    const Written w = Write(tree);
    ASSERT_EQ(w.result, 1);
    // Each block is matched from INDI through SEX, so REFN and NAME come before SEX, in that
    // order.
    EXPECT_TRUE(Has(w.text, "0 @I1@ INDI\r\n1 REFN P1\r\n1 NAME Person /SEX/\r\n1 SEX U\r\n")) << w.text;
    EXPECT_TRUE(Has(w.text, "0 @I2@ INDI\r\n1 REFN P2\r\n1 NAME Person /SEX/\r\n1 SEX M\r\n"));
    EXPECT_TRUE(Has(w.text, "0 @I3@ INDI\r\n1 REFN P3\r\n1 NAME Person /SEX/\r\n1 SEX F\r\n"));

    FamilyTree back;
    const ReadBack r = Import(w.path, back);
    ASSERT_EQ(r.result, kImportDone);
    // Import maps each letter back to the number it came from. Person n was given sexes[n - 1].
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(int(Only(back, n)->sex), int(sexes[n - 1])) << n;
    // U is read as "not given", not as an unknown value, so nothing is logged for it.
    EXPECT_FALSE(Has(r.log, "Sex unknown")) << r.log;
}

TEST(ExportNames, TheNameComesFirstAndAliasesFollowWithTheirDates) {
    FamilyTree tree;
    Person *p = tree.AddPerson();
    p->SetNames("CLEGG", "Hannah");
    p->SetSex(2);
    const DateValue married = Coded("3 Jun 1851");
    // Shows the main name first, then each alias as a further NAME in the order they were added. A
    // dated alias carries a DATE sub-line with an upper-case month ("3 Jun 1851" becomes "3 JUN
    // 1851"); the undated alias has no DATE line, and SEX follows all the names.
    p->AddAlias("HOLLINS", "Hannah", &married);
    p->AddAlias("SMITH", "Nan", nullptr);
    const Written w = Write(tree);
    ASSERT_EQ(w.result, 1);
    EXPECT_TRUE(Has(w.text, "1 REFN P1\r\n1 NAME Hannah /CLEGG/\r\n1 NAME Hannah /HOLLINS/\r\n"
                            "2 DATE 3 JUN 1851\r\n1 NAME Nan /SMITH/\r\n1 SEX F\r\n"))
        << w.text;

    // Our import and every other reader take the first NAME as the name.
    FamilyTree back;
    const ReadBack r = Import(w.path, back);
    ASSERT_EQ(r.result, kImportDone);
    const Person *b = Only(back, 1);
    EXPECT_EQ(b->surname, "CLEGG");
    ASSERT_EQ(b->aliases.size(), 2u);
    EXPECT_EQ(b->aliases[0]->surname, "HOLLINS");
    ASSERT_TRUE(b->aliases[0]->dateOfChange);
    // The date of change survives the round trip and equals the date that was set.
    EXPECT_TRUE(SAMEDATE(b->aliases[0]->dateOfChange.get(), &married));
    EXPECT_EQ(b->aliases[1]->surname, "SMITH");
}

// Import maps U (in either case) to 0 without a log entry, and maps X to 0 with a log entry. Q is
// an unknown value: it leaves sex 1, the same as M, and is logged.
TEST(ImportSex, UAndXAreNotGivenOtherValuesStayLogged) {
    struct Case {
        const char *line;
        int sex;
        bool logged;
    } cases[] = {{"1 SEX U", 0, false}, {"1 SEX u", 0, false}, {"1 SEX M", 1, false},
                 {"1 SEX F", 2, false}, {"1 SEX X", 0, true}, {"1 SEX Q", 1, true}};
    // Each case imports a one-person file into a fresh tree, so no case sees another's result.
    for (const Case &c : cases) {
        FamilyTree tree;
        const Imported in = ImportText(Gedcom({"0 @I1@ INDI", "1 NAME A /B/", c.line}), tree);
        ASSERT_EQ(in.result, kImportDone);
        EXPECT_EQ(int(Only(tree)->sex), c.sex) << c.line;
        EXPECT_EQ(Has(in.log, "** Sex unknown"), c.logged) << c.line << "\n" << in.log;
    }
}

// Any CR LF, lone LF or lone CR splits a note. Example: "one\r\n\r\ntwo" splits into "one", "" and
// "two", giving "1 NOTE one", a bare "2 CONT" and "2 CONT two". Leading blanks and tabs survive
// after the single separator space, and @ is doubled.
TEST(ExportNotes, LineBreaksBecomeContLinesOfOneNote) {
    struct Case {
        const char *note;
        const char *lines;  // what follows the person's other lines
    } cases[] = {
        {"one\r\ntwo", "1 NOTE one\r\n2 CONT two\r\n"},
        // Blank lines stay, as CONT lines without a value.
        {"one\r\n\r\ntwo", "1 NOTE one\r\n2 CONT\r\n2 CONT two\r\n"},
        // What an editor may leave: a lone LF or a lone CR.
        {"one\ntwo\rthree", "1 NOTE one\r\n2 CONT two\r\n2 CONT three\r\n"},
        {"\r\nafter a blank first line", "1 NOTE\r\n2 CONT after a blank first line\r\n"},
        {"ends with a break\r\n", "1 NOTE ends with a break\r\n2 CONT\r\n"},
        {"  indented\r\n\tx", "1 NOTE   indented\r\n2 CONT \tx\r\n"},
        {"a@b", "1 NOTE a@@b\r\n"},
    };
    for (const Case &c : cases) {
        FamilyTree tree;
        tree.AddPerson()->notes = c.note;
        ExportOptions plain;
        // Without program data, the expected text runs straight from the person's "1 SEX M"
        // through the note to TRLR.
        plain.exportProgramData = false;
        const Written w = Write(tree, plain);
        ASSERT_EQ(w.result, 1);
        // A person added without SetSex goes out as SEX M, as this expected text shows.
        EXPECT_TRUE(Has(w.text, "1 SEX M\r\n" + std::string(c.lines) + "0 TRLR\r\n")) << c.note << "\n" << w.text;
        // Exactly one NOTE line per case: a blank line never starts a second note.
        EXPECT_EQ(CountLines(w.text, "1 NOTE"), 1) << c.note;
        for (const std::string &line : SplitLines(w.text)) {
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << c.note;
            // An empty first piece is written as "1 NOTE" with no trailing space, as the fourth
            // case expects.
            EXPECT_NE(line, "1 NOTE ") << "an empty NOTE line";
        }
    }
}

// Fields that hold one line may still carry a break from a damaged or
// foreign tree file; it must not end the GEDCOM line.
TEST(ExportValues, NoLineBreakInsideAnyValue) {
    // Each break in a one-line field becomes a space. So a CR LF gives two spaces ("SMITH
    // JONES"), and a lone CR or LF gives one.
    FamilyTree tree;
    Person *p = tree.AddPerson();
    // SetNames takes the surname first; the NAME line writes the given names and then /surname/.
    p->SetNames("SMITH\r\nJONES", "John\nJack");
    p->SetEvent(1, nullptr, "Leeds\r\nYorkshire");
    p->SetUserField(1, "one\rtwo");
    Family *f = tree.AddFamily();
    tree.LinkParent(p, f, kAppendPosition);
    // The family's box names go out as _PNAME and follow the same rule.
    f->SetBoxNamesText("A\r\nB");
    ExportOptions o;
    // The submitter's fields in the options are cleaned the same way as record fields.
    o.submitterName = "Me\r\nYou";
    o.submitterPhone = "1\n2";
    const Written w = Write(tree, o);
    ASSERT_EQ(w.result, 1);
    // No line of the file may keep a CR or LF inside it.
    for (const std::string &line : SplitLines(w.text)) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_TRUE(Has(w.text, "1 NAME John Jack /SMITH  JONES/\r\n")) << w.text;
    EXPECT_TRUE(Has(w.text, "2 PLAC Leeds  Yorkshire\r\n"));
    EXPECT_TRUE(Has(w.text, "1 _UDF1 one two\r\n"));
    EXPECT_TRUE(Has(w.text, "1 _PNAME A  B\r\n"));
    EXPECT_TRUE(Has(w.text, "1 NAME Me  You\r\n1 PHON 1 2\r\n"));
}

// Shows that a note line too long for one GEDCOM line is cut into CONC pieces of at most 80 bytes.
// The cut falls between two non-blank characters, so no blank sits at either side of it.
TEST(ExportNotes, LongLinesGoOnWithConcSplitBetweenLetters) {
    FamilyTree tree;
    std::string line;
    // Forty "wordN " groups and then 100 x's: the line is long, and it ends in a run with no
    // blank, which must be cut too.
    for (int i = 0; i < 40; ++i) line += "word" + std::to_string(i) + " ";
    line += std::string(100, 'x');
    tree.AddPerson()->notes = line + "\r\nsecond";
    const Written w = Write(tree);
    ASSERT_EQ(w.result, 1);
    std::string joined;
    bool inNote = false;
    // The loop rebuilds the note from the file. NOTE starts it, CONC appends directly, CONT
    // appends after a CR LF, and any other line ends it.
    for (const std::string &l : SplitLines(w.text)) {
        if (l.rfind("1 NOTE ", 0) == 0) {
            inNote = true;
            // "1 NOTE ", "2 CONC " and "2 CONT " are each 7 characters long, so substr(7) gives
            // the value.
            joined = l.substr(7);
        } else if (inNote && l.rfind("2 CONC ", 0) == 0) {
            const std::string piece = l.substr(7);
            EXPECT_LE(piece.size(), 80u);
            // Readers that trim values must not lose the blank at a cut.
            EXPECT_NE(piece.front(), ' ') << l;
            // The text before the cut must not end in a blank either.
            EXPECT_NE(joined.back(), ' ') << l;
            joined += piece;
        } else if (inNote && l.rfind("2 CONT ", 0) == 0) {
            joined += "\r\n" + l.substr(7);
        } else {
            inNote = false;
        }
    }
    // The rebuilt text equals the original, so no character is lost or added at any cut.
    EXPECT_EQ(joined, line + "\r\nsecond");
    EXPECT_EQ(CountLines(w.text, "1 NOTE"), 1);
}

TEST(ExportSubmitter, AddressAndCommentsKeepTheirLines) {
    FamilyTree tree;
    ExportOptions o;
    o.submitterName = "Me";
    // The address and comments are split into CONT lines like a note, and a blank line becomes a
    // bare "2 CONT".
    o.submitterAddress = "line1\r\n\r\nline3";
    o.submitterComments = "c1\nc2";
    const Written w = Write(tree, o);
    ASSERT_EQ(w.result, 1);
    // The submitter record is @U1@.
    EXPECT_TRUE(Has(w.text, "0 @U1@ SUBM\r\n1 NAME Me\r\n1 ADDR line1\r\n2 CONT\r\n2 CONT line3\r\n"
                            "1 COMM c1\r\n2 CONT c2\r\n"))
        << w.text;
}

TEST(ExportDates, MonthsAreUpperCase) {
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {{"24 MAY 1850", "24 MAY 1850"}, {"?? JAN 1901", "JAN 1901"}, {"ABT 5 Dec 1700", "ABT 5 DEC 1700"},
                 {"?? ??? 50 BC", "50 B.C."}, {"BEF 1 Sep 20 BC", "BEF 1 SEP 20 B.C."}};
    for (const Case &c : cases) EXPECT_EQ(GedcomDateText(Coded(c.in)), c.out) << c.in;
}

TEST(ExportHeader, GedcomFormAndSubmitterBesideOurOwnLines) {
    FamilyTree tree;
    tree.AddPerson()->SetNames("A", "B");
    Family *f = tree.AddFamily();
    tree.LinkParent(tree.FindPerson(1), f, kAppendPosition);
    // The startup family is written in the header as _SFAM 1 and is restored by the import below.
    tree.startupFamily = 1;
    ExportOptions o;
    o.submitterName = "Jane Doe";
    const Written w = Write(tree, o, "header.ged");
    ASSERT_EQ(w.result, 1);
    // rfind(..., 0) == 0 means the file begins with this text. The order is HEAD, SOUR, DEST, the
    // DATE taken from today, the SUBM pointer, GEDC with VERS and FORM, CHAR, FILE, and then the
    // program's SCHEMA block.
    EXPECT_EQ(w.text.rfind("0 HEAD\r\n1 SOUR Tarvish V3.02\r\n1 DEST PAF\r\n1 DATE 24 MAY 2024\r\n"
                           "1 SUBM @U1@\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n"
                           "1 CHAR UTF-8\r\n1 FILE HEADER.GED\r\n1 SCHEMA\r\n2 HEAD\r\n3 _SFAM\r\n",
                           0),
              0u)
        << w.text;
    // The schema block ends with the Objects definition. After it come _SFAM and then the
    // submitter record, before the first INDI.
    EXPECT_TRUE(Has(w.text, "4 DEFN Objects\r\n4 ISA DATA\r\n1 _SFAM 1\r\n0 @U1@ SUBM\r\n1 NAME Jane Doe\r\n"
                            "0 @I1@ INDI\r\n"));
    EXPECT_EQ(CountLines(w.text, "1 SCHEMA"), 1);

    // Without submitter fields the record is still there, as GEDCOM 5.5 asks.
    ExportOptions none;
    // Without program data, the submitter record follows the FILE line directly, with no SCHEMA or
    // _SFAM between them. With no name given, it is written as "Unknown".
    none.exportProgramData = false;
    const Written bare = Write(tree, none, "bare.ged");
    EXPECT_TRUE(Has(bare.text, "1 FILE BARE.GED\r\n0 @U1@ SUBM\r\n1 NAME Unknown\r\n0 @I1@ INDI\r\n")) << bare.text;

    // Our own import takes the new header lines without a word.
    FamilyTree back;
    const ReadBack r = Import(w.path, back);
    ASSERT_EQ(r.result, kImportDone);
    // An empty log means the import took every header line without comment.
    EXPECT_EQ(r.log, "");
    EXPECT_EQ(back.startupFamily, 1);
}

TEST(ExportCharset, Utf8IsDeclaredAndWritten) {
    FamilyTree tree;
    Person *p = tree.AddPerson();
    // É, ç, ß, œ and the euro sign: all in Windows-1252.
    p->SetNames("M\u00c9TAYER", "Fran\u00e7oise \u00df\u0153");
    p->notes = "\u20ac 5 @ caf\u00e9";
    // UTF-8 unless ANSI is asked for.
    const Written d = Write(tree, ExportOptions(), "default.ged");
    EXPECT_TRUE(Has(d.text, "1 CHAR UTF-8\r\n"));
    EXPECT_TRUE(Has(d.text, "2 VERS 5.5.1\r\n"));
    ExportOptions ansi;
    ansi.writeUtf8 = false;
    const Written a = Write(tree, ansi, "ansi.ged");
    EXPECT_TRUE(Has(a.text, "1 CHAR ANSI\r\n"));
    // ANSI writes each of these letters as a single byte.
    EXPECT_TRUE(Has(a.text, "1 NAME Fran\xE7oise \xDF\x9C /M\xC9TAYER/\r\n"));

    ExportOptions utf8;
    utf8.writeUtf8 = true;
    const Written u = Write(tree, utf8, "utf8.ged");
    ASSERT_EQ(u.result, 1);
    EXPECT_TRUE(Has(u.text, "1 CHAR UTF-8\r\n"));
    EXPECT_FALSE(Has(u.text, "CHAR ANSI"));
    // UTF-8 writes the same letters as multi-byte sequences. The @ in the note is doubled in both
    // charsets.
    EXPECT_TRUE(Has(u.text, "1 NAME Fran\xC3\xA7oise \xC3\x9F\xC5\x93 /M\xC3\x89TAYER/\r\n")) << u.text;
    EXPECT_TRUE(Has(u.text, "1 NOTE \xE2\x82\xAC 5 @@ caf\xC3\xA9\r\n"));
    EXPECT_TRUE(Has(u.text, "2 VERS 5.5.1\r\n"));

    FamilyTree back;
    const ReadBack r = Import(u.path, back);
    ASSERT_EQ(r.result, kImportDone);
    EXPECT_EQ(r.log, "");
    // The UTF-8 file comes back with an empty log and the same content as the tree that was
    // written.
    ExpectSameContent(tree, back);
}

// A tree as a user types it: notes with Enter (CR LF), blank lines, phrase
// dates, every sex, aliases with their dates, letters beyond ASCII.
void FillTypedTree(FamilyTree &tree) {
    // Ten date forms: full, unknown day, qualified with only a year, B.C., and phrase dates.
    // Person i takes dates[i % 10], so each form is used more than once over the 24 persons.
    const char *dates[] = {"5 MAR 1901", "?? APR 1850", "ABT ?? ??? 1700", "?? ??? 50 BC",
                           "'BET 426 B.C. AND 420 B.C.", "'Christmas 1850", "'FROM 1850 TO 1855",
                           "'1850/51", "EST 2 Feb 1999", "'about 1850 (family bible, page 3 torn)"};
    const char *notes[] = {
        "First line\r\nSecond line\r\n\r\nAfter a blank line",
        "\r\n\r\nTwo blank lines first",
        nullptr,  // a long line, below
        "caf\u00e9 na\u00efve \u0153uvre \u00df",
        "trailing break\r\n",
    };
    std::string longLine;
    for (int i = 0; i < 30; ++i) longLine += "longer words " + std::to_string(i) + " ";
    // Person i gets sex i % 3. Its event slot 1 + i % 4 gets dates[i % 10], with a place when i is
    // odd, and the next slot gets dates[(i + 3) % 10]. Example: i = 5 gives sex 2, slot 2 with
    // "'Christmas 1850" and a place, and slot 3 with "EST 2 Feb 1999".
    for (int i = 0; i < 24; ++i) {
        Person *p = tree.AddPerson();
        p->SetNames("SUR\u00c9" + std::to_string(i % 5), "Given \u00df " + std::to_string(i));
        p->SetSex(std::uint8_t(i % 3));
        const DateValue d = Coded(dates[i % 10]);
        p->SetEvent(1 + i % 4, &d, i % 2 ? "Place, County" : "");
        const DateValue d2 = Coded(dates[(i + 3) % 10]);
        p->SetEvent(1 + (i + 1) % 4, &d2, "");
        // Persons with i % 5 == 2 get two copies of the long line instead of the null entry.
        // Persons with i % 5 == 4 get no note.
        if (i % 5 == 2) p->notes = longLine + "\r\n" + longLine;
        else if (i % 5 != 4) p->notes = notes[i % 5];
        // Every fourth person (i = 0, 4, …, 20) gets two aliases: one dated with only a year, and
        // one with empty first names and no date.
        if (i % 4 == 0) {
            const DateValue change = Coded("?? ??? 1890");
            p->AddAlias("OLD\u00c9", "Name", &change);
            p->AddAlias("OTHER", "", nullptr);
        }
    }
    for (int i = 0; i < 6; ++i) {
        Family *f = tree.AddFamily();
        // Sexes 1 and 2 only may be parents.
        for (int n = 1; n <= 24; ++n) {
            Person *p = tree.FindPerson(std::uint16_t(n));
            // Only a person with no marriage yet is taken, so each person is a parent at most
            // once. The fathers come out as persons 2, 5, …, 17 and the mothers as persons 3, 6,
            // …, 18.
            if (p->marriages.empty() && p->sex == 1 && !f->father) tree.LinkParent(p, f, kAppendPosition);
            if (p->marriages.empty() && p->sex == 2 && !f->mother) tree.LinkParent(p, f, kAppendPosition);
        }
        // The children are persons 19 to 24, one per family. None of them was taken as a parent
        // above.
        tree.LinkChild(f, tree.FindPerson(std::uint16_t(19 + i)), kAppendPosition);
        // Odd families get a phrase marriage date and even families a full date, all with the
        // place Church.
        const DateValue m = Coded(i % 2 ? "'Whitsun 1920" : "12 JUN 1920");
        f->SetEvent(1, &m, "Church");
        f->notes = "family\r\n\r\nnote " + std::to_string(i);
    }
    // ASSERT inside a void helper ends only this function. The calling test goes on unless it
    // checks for a fatal failure.
    ASSERT_EQ(tree.CheckInvariants(), "");
}

TEST(RoundTrip, TypedNotesPhraseDatesAndSexesComeBack) {
    FamilyTree tree;
    FillTypedTree(tree);
    // All four pairings of charset and program data are written to the same file name and read
    // back.
    for (bool utf8 : {false, true}) {
        for (bool programData : {true, false}) {
            ExportOptions o;
            o.writeUtf8 = utf8;
            o.exportProgramData = programData;
            const Written w = Write(tree, o, "typed.ged");
            ASSERT_EQ(w.result, 1);
            for (const std::string &line : SplitLines(w.text))
                ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos);
            FamilyTree back;
            const ReadBack r = Import(w.path, back);
            ASSERT_EQ(r.result, kImportDone);
            SCOPED_TRACE(std::string(utf8 ? "UTF-8" : "ANSI") + (programData ? " with" : " without") +
                         " program data");
            EXPECT_EQ(back.CheckInvariants(), "");
            // The alias's date of change is program data.
            ExpectSameContent(tree, back, programData);
            // Neither a SubTag entry nor an unknown-sex entry may appear in any log.
            EXPECT_FALSE(Has(r.log, "SubTag")) << r.log;
            EXPECT_FALSE(Has(r.log, "Sex unknown")) << r.log;
        }
    }
}

TEST(RoundTrip, TheSampleTreeComesBack) {
    ScratchObjectsFile scratch;
    ASSERT_TRUE(scratch.Create());
    // The tree is tied to the scratch objects store before the sample is opened through TreeFiles.
    FamilyTree tree(&scratch);
    ScriptedPrompts prompts;
    NoProgress progress;
    TreeFiles files(tree, scratch, prompts, progress);
    ASSERT_EQ(files.OpenTreeFile(TARVISH_SAMPLE_TREE, "Open File", nullptr),
              TreeFiles::OpenResult::Installed);
    // More than 40 records: the comparison runs on a real tree, not an empty one.
    ASSERT_GT(tree.RecordCount(), 40u);
    for (bool utf8 : {false, true}) {
        ExportOptions o;
        o.writeUtf8 = utf8;
        // Default options, so program data is included and alias dates are compared too.
        const Written w = Write(tree, o, "sample.ged");
        ASSERT_EQ(w.result, 1);
        FamilyTree back;
        const ReadBack r = Import(w.path, back);
        ASSERT_EQ(r.result, kImportDone);
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        ExpectSameContent(tree, back);
        EXPECT_FALSE(Has(r.log, "SubTag")) << r.log;
    }
}

}  // namespace

namespace {

// A calendar escape kept in a phrase goes out once; user fields without tags
// and without our program data go out as facts; a name with one slash is a
// surname to its end, and goes out between two.
TEST(ExportMends, CalendarEscapesUserFieldsAndOneSlashNames) {
    FamilyTree tree;
    // The person is imported from GEDCOM text. The name has a single slash, the Julian escape
    // stands once before a real date and once before a phrase, and _MIL Navy becomes user field 1,
    // as the FACT lines below show.
    Imported in = ImportText(Gedcom({"0 @I1@ INDI", "1 NAME John /Smith", "1 DEAT", "2 DATE @#DJULIAN@ 1 JAN 1700",
                                     "1 BURI", "2 DATE @#DJULIAN@ a@@b", "1 _MIL Navy", "1 NOTE x@@y"}),
                             tree);
    Person *p = Only(tree);
    // The Julian date is held as a phrase.
    ASSERT_TRUE(p->death.date && p->death.date->IsPhrase());
    p->SetUserField(2, "blue");
    ExportOptions o;
    o.exportProgramData = false;
    const Written w = Write(tree, o, "mends.ged");
    ASSERT_EQ(w.result, 1);
    EXPECT_TRUE(Has(w.text, "1 NAME John /SMITH/\r\n")) << w.text;
    // The escape goes out once and is not doubled like the @ of a value, as the check for "@@#D"
    // confirms.
    EXPECT_TRUE(Has(w.text, "2 DATE @#DJULIAN@ 1 JAN 1700\r\n")) << w.text;
    EXPECT_TRUE(Has(w.text, "2 DATE @#DJULIAN@ a@@b\r\n")) << w.text;
    // The note's "x@@y" was read as a single @ and is doubled again on the way out.
    EXPECT_TRUE(Has(w.text, "1 NOTE x@@y\r\n")) << w.text;
    EXPECT_TRUE(Has(w.text, "1 FACT Navy\r\n2 TYPE User-defined field 1\r\n1 FACT blue\r\n2 TYPE User-defined field 2\r\n"))
        << w.text;
    EXPECT_FALSE(Has(w.text, "@@#D")) << w.text;
    // With our program data the fields keep their own tags instead.
    const Written own = Write(tree, ExportOptions(), "mends-own.ged");
    // With program data, neither user field is written as a FACT.
    EXPECT_FALSE(Has(own.text, "1 FACT")) << own.text;
}

}  // namespace

namespace {

// An event known only as a fact goes out as that fact and comes back the same.
TEST(ExportMends, AFactOnlyEventGoesOutAsYAndComesBackQuietly) {
    FamilyTree tree;
    // The result of this import is not checked; only the tree it leaves behind is used.
    ImportText(Gedcom({"0 @I1@ INDI", "1 NAME A /B/", "1 DEAT Y", "1 BURI", "2 PLAC Ely", "0 @F1@ FAM",
                       "1 HUSB @I1@", "1 MARR Y"}),
               tree);
    const Written w = Write(tree, ExportOptions(), "facts.ged");
    ASSERT_EQ(w.result, 1);
    // DEAT Y and MARR Y go out as Y again. BURI, which has only a place, keeps its PLAC and gets
    // no date.
    EXPECT_TRUE(Has(w.text, "1 DEAT Y\r\n1 BURI\r\n2 PLAC Ely\r\n")) << w.text;
    EXPECT_TRUE(Has(w.text, "1 MARR Y\r\n")) << w.text;
    EXPECT_FALSE(Has(w.text, "DATE unknown")) << w.text;
    FamilyTree back;
    const ReadBack r = Import(w.path, back);
    ASSERT_EQ(r.result, kImportDone);
    EXPECT_EQ(r.log, "");
    // On import, Y becomes a phrase date "unknown". On export, that phrase goes back out as Y, so
    // no "DATE unknown" line is written.
    ASSERT_TRUE(back.FindPerson(1)->death.date && back.FindPerson(1)->death.date->IsPhrase());
    EXPECT_STREQ(back.FindPerson(1)->death.date->Phrase, "unknown");
    EXPECT_STREQ(back.FindFamily(1)->marriage.date->Phrase, "unknown");
}

}  // namespace
