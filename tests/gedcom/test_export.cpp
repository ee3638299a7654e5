// Export line forms, record choice, volumes, and the round trip through our
// own import.
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "gedcom_fixture.h"
#include "model/date_value.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Holds the three things a test checks after one export: the return code, the whole written file
// as text, and the scripted prompts with what the export asked and told.
struct Exported {
    int result = 0;
    std::string text;
    ScriptedPrompts prompts;
};

// Runs one export to a temporary file and reads the file back. The tag for user field 1 is always
// _MIL, and person goes into onePerson. The one-person test passes 1 and also sets
// exportOnePerson; other tests leave person at 0.
Exported Export(FamilyTree &tree, ExportOptions options = ExportOptions(), std::uint16_t person = 0,
                const std::string &name = "export.ged") {
    Exported out;
    // A fixed today makes the HEAD DATE line the same on every run. The request holds only a
    // pointer to it, so it must stay alive until ExportGedcom returns, which it does as a local of
    // this function.
    const DateValue today = Coded("1 JAN 2024");
    GedcomExportRequest request;
    request.path = TempPath(name);
    request.options = options;
    request.onePerson = person;
    // User field 1 is written under this tag, as "1 _MIL Navy" in the record test, and that line
    // stays even with program data off.
    request.userField1Tag = "_MIL";
    request.today = &today;
    NoProgress progress;
    out.result = ExportGedcom(request, tree, out.prompts, progress);
    out.text = ReadAll(request.path);
    return out;
}

// A plain substring search. Several CRLF-joined lines in one argument therefore check that those
// lines are next to each other, in that order.
bool Has(const std::string &text, const std::string &lines) {
    return text.find(lines) != std::string::npos;
}

TEST(ExportDates, ValuesAsWritten) {
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {{"5 MAR 1901", "5 MAR 1901"}, {"?? MAR 1901", "MAR 1901"}, {"?? ??? 1901", "1901"},
                 {"ABT ?? ??? 1901", "ABT 1901"}, {"?? ??? 50 BC", "50 B.C."}, {"EST 2 Feb 1700", "EST 2 FEB 1700"},
                 {"'a phrase longer than twenty", "a phrase longer than twenty"}};
    for (const Case &c : cases) EXPECT_EQ(GedcomDateText(Coded(c.in)), c.out) << c.in;
}

TEST(ExportRecords, PersonAndFamilyLines) {
    FamilyTree tree;
    Person *john = tree.AddPerson();
    john->SetNames("SMITH", "John");
    DateValue born = Coded("5 MAR 1901");
    john->SetEvent(1, &born, "London");
    john->SetEvent(2, nullptr, "Church");
    john->SetUserField(1, "Navy");
    // Paragraphs split on CRLF. The first goes on NOTE and each later one on "2 CONT"; the empty
    // paragraph gives a bare "2 CONT". "a@b" is written as "a@@b".
    john->notes = "one\r\ntwo\r\n\r\na@b";
    Person *mary = tree.AddPerson();
    // With an empty surname and a slash in the first names, the expected NAME is "Mary\Ann": the
    // slash, which delimits a surname in GEDCOM, comes out as a backslash and no /surname/ part is
    // written.
    mary->SetNames("", "Mary/Ann");
    mary->SetSex(2);
    Person *nobody = tree.AddPerson();
    // Sex 0 is written "SEX U" and sex 2 "SEX F". John, who is never given a sex, is written "SEX
    // M".
    nobody->SetSex(0);
    Family *f = tree.AddFamily();
    tree.LinkParent(john, f, kAppendPosition);
    tree.LinkParent(mary, f, kAppendPosition);
    tree.LinkChild(f, nobody, kAppendPosition);
    DateValue divorced = Coded("?? ??? 1950");
    f->SetEvent(2, &divorced, "Reno");
    // The box rectangle goes out as program data, "_FRECT" with left, top, right and bottom in
    // that order.
    f->boxRect = BoxRect{1, 2, 3, 4};
    // Written in the header's program data as "1 _SFAM 1".
    tree.startupFamily = 1;
    Exported e = Export(tree);
    // 1 means the export succeeded; the failure tests below get 0.
    ASSERT_EQ(e.result, 1);
    // The FILE line carries the file name upper-cased: "export.ged" becomes "EXPORT.GED".
    EXPECT_TRUE(Has(e.text, "0 HEAD\r\n1 SOUR Tarvish V3.02\r\n1 DEST PAF\r\n1 DATE 1 JAN 2024\r\n"
                            "1 SUBM @U1@\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n"
                            "1 CHAR UTF-8\r\n1 FILE EXPORT.GED\r\n1 SCHEMA\r\n2 HEAD\r\n"));
    // The schema block ends with the _OBJS definition. Then come _SFAM and the submitter @U1@,
    // named "Unknown" when the options give no name, and the first person follows directly.
    EXPECT_TRUE(Has(e.text, "3 _OBJS\r\n4 DEFN Objects\r\n4 ISA DATA\r\n1 _SFAM 1\r\n0 @U1@ SUBM\r\n"
                            "1 NAME Unknown\r\n0 @I1@ INDI\r\n"));
    // Order inside an INDI: REFN P<n>, NAME, SEX, events by number (BIRT, CHR), the _MIL field,
    // FAMS, program data, then NOTE. User field 1 appears twice, once under its own tag and once
    // as _UDF1.
    EXPECT_TRUE(Has(e.text, "0 @I1@ INDI\r\n1 REFN P1\r\n1 NAME John /SMITH/\r\n1 SEX M\r\n1 BIRT\r\n"
                            "2 DATE 5 MAR 1901\r\n2 PLAC London\r\n1 CHR\r\n2 PLAC Church\r\n"
                            "1 _MIL Navy\r\n1 FAMS @F1@\r\n1 _UDF1 Navy\r\n1 NOTE one\r\n2 CONT two\r\n"
                            "2 CONT\r\n2 CONT a@@b\r\n0 @I2@ INDI\r\n1 REFN P2\r\n1 NAME Mary\\Ann\r\n1 SEX F\r\n"));
    // A person with both names empty gets no NAME line. The child carries FAMC for the family it
    // belongs to.
    EXPECT_TRUE(Has(e.text, "0 @I3@ INDI\r\n1 REFN P3\r\n1 SEX U\r\n1 FAMC @F1@\r\n"));
    // A year-only divorce date is written "1950", under "DIV Y". _FRECT is the family's last line,
    // and TRLR follows at once because this is the only family.
    EXPECT_TRUE(Has(e.text, "0 @F1@ FAM\r\n1 REFN F1\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n"
                            "1 DIV Y\r\n2 DATE 1950\r\n2 PLAC Reno\r\n1 _FRECT 1 2 3 4\r\n0 TRLR\r\n"));
    // The last 8 bytes are the trailer, so nothing is written after it.
    EXPECT_EQ(e.text.substr(e.text.size() - 8), "0 TRLR\r\n");

    // With program data off, the SCHEMA block and _UDF1 lines go, but the tag chosen for user
    // field 1 is still written.
    ExportOptions plain;
    plain.exportProgramData = false;
    Exported p = Export(tree, plain);
    EXPECT_FALSE(Has(p.text, "SCHEMA"));
    EXPECT_FALSE(Has(p.text, "_UDF1"));
    EXPECT_TRUE(Has(p.text, "1 _MIL Navy"));  // the option's own tag stays
}

TEST(ExportRecords, LongTextsAreCutIntoPieces) {
    FamilyTree tree;
    Person *p = tree.AddPerson();
    std::string para;
    // 40 short words, then a 100-character run with no blank, so the note needs several CONC
    // pieces and at least one cut inside a word.
    for (int i = 0; i < 40; ++i) para += "word" + std::to_string(i) + " ";
    para += std::string(100, 'x');
    p->notes = para;
    ExportOptions o;
    o.submitterName = "Me";
    // A CRLF in the address splits it into ADDR and a CONT line.
    o.submitterAddress = "line1\r\nline2";
    Exported e = Export(tree, o);
    EXPECT_TRUE(Has(e.text, "0 @U1@ SUBM\r\n1 NAME Me\r\n1 ADDR line1\r\n2 CONT line2\r\n"));
    // Rebuilds the note from its NOTE line and the CONC lines after it. Each piece must be at most
    // 80 characters, and the join must equal the original exactly, so no blank may be lost or
    // added at a cut.
    std::istringstream lines(e.text);
    std::string line, joined;
    bool inNote = false;
    while (std::getline(lines, line)) {
        // getline removes the LF, and every written line ends in CRLF, so the CR left at the end
        // is dropped here.
        line.pop_back();  // CR
        // The comma operator sets both inNote and joined in one statement.
        if (line.rfind("1 NOTE ", 0) == 0) inNote = true, joined = line.substr(7);
        else if (inNote && line.rfind("2 CONC ", 0) == 0) {
            EXPECT_LE(line.size() - 7, 80u);
            joined += line.substr(7);
        } else inNote = false;
    }
    EXPECT_EQ(joined, para);
    // A run without blanks is cut inside, and goes on with CONC.
    EXPECT_TRUE(Has(e.text, "xxx\r\n2 CONC xxx"));
}

TEST(ExportChoice, OnePersonAndSelectedFamilies) {
    FamilyTree tree;
    // a and b are the parents of F1 with child c; a is also the only parent of F2, with child d.
    // a, with no sex set, is written as a man.
    Person *a = tree.AddPerson(), *b = tree.AddPerson(), *c = tree.AddPerson(), *d = tree.AddPerson();
    b->SetSex(2);
    Family *f1 = tree.AddFamily(), *f2 = tree.AddFamily();
    tree.LinkParent(a, f1, kAppendPosition);
    tree.LinkParent(b, f1, kAppendPosition);
    tree.LinkChild(f1, c, kAppendPosition);
    tree.LinkParent(a, f2, kAppendPosition);
    tree.LinkChild(f2, d, kAppendPosition);

    // With one person, only I1 is written: no FAMS link, no other person and no FAM record.
    ExportOptions one;
    one.exportAllFamilies = false;
    one.exportOnePerson = true;
    Exported e1 = Export(tree, one, 1);
    EXPECT_TRUE(Has(e1.text, "0 @I1@ INDI"));
    EXPECT_FALSE(Has(e1.text, "FAMS"));
    EXPECT_FALSE(Has(e1.text, "@I2@"));
    EXPECT_FALSE(Has(e1.text, "@ FAM\r\n"));

    ExportOptions selected;
    selected.exportAllFamilies = false;
    selected.exportSelectedFamilies = true;
    // With no family selected, the export returns 0 and tells the user exactly once.
    Exported none = Export(tree, selected);
    EXPECT_EQ(none.result, 0);
    ASSERT_EQ(none.prompts.told.size(), 1u);
    EXPECT_EQ(none.prompts.told[0], "Export GEDCOM file|No families selected.");
    // Selecting F1 exports its three members. I1 keeps only "FAMS @F1@" because F2 is not written,
    // and d (I4) is left out.
    tree.Select(f1);
    Exported e2 = Export(tree, selected);
    EXPECT_EQ(e2.result, 1);
    EXPECT_TRUE(Has(e2.text, "0 @I1@ INDI\r\n1 REFN P1\r\n1 SEX M\r\n1 FAMS @F1@\r\n0 @I2@"));
    EXPECT_TRUE(Has(e2.text, "0 @I3@ INDI"));
    EXPECT_FALSE(Has(e2.text, "@I4@"));
    EXPECT_FALSE(Has(e2.text, "@F2@"));
}

TEST(ExportVolumes, AFullDiskAsksForTheNextVolume) {
    FamilyTree tree;
    for (int i = 0; i < 50; ++i) tree.AddPerson()->SetNames("NAME", "First");
    // The volumes after the first are named .g00, .g01 and so on. .g00 is removed first so that a
    // file left by an earlier run cannot satisfy the reads below.
    const std::string first = TempPath("vol.ged"), next = TempPath("vol.g00");
    std::filesystem::remove(next);
    GedcomExportRequest request;
    request.path = first;
    // Disks of 700 bytes: what is left is 700 less the volume being written,
    // which is the temporary file until the volume is complete.
    request.freeSpace = [&](const std::string &folder) -> std::uint64_t {
        // min keeps the subtraction from wrapping when the temporary file grows past 700 bytes.
        std::uint64_t used = 0;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("TVS", 0) == 0) used += entry.file_size();
        return 700 - std::min<std::uint64_t>(used, 700);
    };
    ScriptedPrompts prompts;
    // The first disk prompt is answered Ok, so the export goes on into vol.g00. The second is
    // answered Cancel, which ends the export with result 0.
    prompts.answers = {PromptAnswer::Ok, PromptAnswer::Cancel};
    NoProgress progress;
    int result = ExportGedcom(request, tree, prompts, progress);
    EXPECT_EQ(result, 0);  // the second disk prompt was cancelled
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0], "Insert blank disk for file " + next);
    EXPECT_EQ(prompts.asked[1], "Insert blank disk for file " + TempPath("vol.g01"));
    const std::string a = ReadAll(first), b = ReadAll(next);
    // The test requires each volume to leave at least 20 of the 700 bytes unused.
    EXPECT_LE(a.size(), 700u - 20u);
    EXPECT_LE(b.size(), 700u - 20u);
    EXPECT_TRUE(Has(a, "0 HEAD\r\n"));
    EXPECT_EQ(b.substr(b.size() - 2), "\r\n");  // whole lines only
    // The export was cancelled before the end, so the second volume carries no trailer.
    EXPECT_FALSE(Has(b, "0 TRLR"));
}

// An export stopped half way leaves the file of that name as it was, and no
// temporary file beside it.
TEST(ExportFailure, ACancelledExportLeavesThePreviousFile) {
    // CancelRequested returns false for the first 20 calls, as left runs from 19 down to 0. From
    // the 21st call it returns true, when left reaches -1.
    struct CancelAfter : NoProgress {
        int left = 20;
        bool CancelRequested() override { return --left < 0; }
    } progress;
    FamilyTree tree;
    for (int i = 0; i < 100; ++i) tree.AddPerson()->SetNames("NAME", "First");
    const std::string folder = TempPath("cancelled");
    std::filesystem::create_directories(folder);
    GedcomExportRequest request;
    request.path = folder + "/old.ged";
    // The earlier file whose content must survive the cancelled export.
    std::ofstream(request.path, std::ios::binary) << "0 HEAD\r\n0 TRLR\r\n";
    ScriptedPrompts prompts;
    EXPECT_EQ(ExportGedcom(request, tree, prompts, progress), 0);
    // A cancel is silent: nothing is told to the user.
    EXPECT_TRUE(prompts.told.empty());
    EXPECT_EQ(ReadAll(request.path), "0 HEAD\r\n0 TRLR\r\n");
    // The folder holds exactly one entry afterwards, the untouched old.ged.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(ExportFailure, AnUncreatableFileIsAWriteError) {
    FamilyTree tree;
    GedcomExportRequest request;
    // The parent folder does not exist, so the file cannot be created.
    request.path = "/nonexistent/dir/x.ged";
    request.differs = true;
    ScriptedPrompts prompts;
    NoProgress progress;
    EXPECT_EQ(ExportGedcom(request, tree, prompts, progress), 0);
    ASSERT_EQ(prompts.told.size(), 1u);
    EXPECT_EQ(prompts.told[0], "Save As File|Write error");
}

// Records compared field by field, links by code.
void ExpectSameTrees(const FamilyTree &a, const FamilyTree &b) {
    // Equal counts, together with every record of a being found in b, mean b has no extra records.
    // Links are compared by code because the two trees hold different objects.
    ASSERT_EQ(a.RecordCount(), b.RecordCount());
    a.ForEach([&](const TreeRecord &r) {
        const TreeRecord *o = b.Find(r.code.kind, r.code.number);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(r.notes, o->notes);
        auto same = [](const DateValue *x, const DateValue *y) {
            // Two null dates are equal; a null date and a non-null one are not.
            if (!x || !y) return x == y;
            return SAMEDATE(x, y) != 0;
        };
        if (r.IsPerson()) {
            const Person &p = static_cast<const Person &>(r), &q = static_cast<const Person &>(*o);
            EXPECT_EQ(p.surname, q.surname);
            EXPECT_EQ(p.firstNames, q.firstNames);
            EXPECT_EQ(p.sex, q.sex);
            EXPECT_EQ(p.userField1, q.userField1);
            EXPECT_EQ(p.userField2, q.userField2);
            EXPECT_EQ(p.childPoint, q.childPoint);
            // Persons have four events and families two; EventAt is indexed from 1.
            for (int n = 1; n <= 4; ++n) {
                EXPECT_EQ(p.EventAt(n)->place, q.EventAt(n)->place);
                EXPECT_TRUE(same(p.EventAt(n)->date.get(), q.EventAt(n)->date.get())) << n;
            }
            ASSERT_EQ(p.aliases.size(), q.aliases.size());
            for (std::size_t i = 0; i < p.aliases.size(); ++i) {
                EXPECT_EQ(p.aliases[i]->surname, q.aliases[i]->surname);
                EXPECT_TRUE(same(p.aliases[i]->dateOfChange.get(), q.aliases[i]->dateOfChange.get()));
            }
            // An empty RecordCode stands for no link, so "no parent family" on both sides compares
            // equal.
            EXPECT_EQ(p.parentFamily ? p.parentFamily->code : RecordCode{},
                      q.parentFamily ? q.parentFamily->code : RecordCode{});
            ASSERT_EQ(p.marriages.size(), q.marriages.size());
            for (std::size_t i = 0; i < p.marriages.size(); ++i)
                EXPECT_EQ(p.marriages[i]->code, q.marriages[i]->code);
        } else {
            const Family &f = static_cast<const Family &>(r), &g = static_cast<const Family &>(*o);
            EXPECT_EQ(f.father ? f.father->code : RecordCode{}, g.father ? g.father->code : RecordCode{});
            EXPECT_EQ(f.mother ? f.mother->code : RecordCode{}, g.mother ? g.mother->code : RecordCode{});
            ASSERT_EQ(f.children.size(), g.children.size());
            for (std::size_t i = 0; i < f.children.size(); ++i)
                EXPECT_EQ(f.children[i]->code, g.children[i]->code);
            EXPECT_EQ(f.fatherPoint, g.fatherPoint);
            EXPECT_EQ(f.motherPoint, g.motherPoint);
            EXPECT_EQ(f.boxRect, g.boxRect);
            EXPECT_EQ(f.boxCodeText, g.boxCodeText);
            EXPECT_EQ(f.boxNamesText, g.boxNamesText);
            for (int n = 1; n <= 2; ++n) {
                EXPECT_EQ(f.EventAt(n)->place, g.EventAt(n)->place);
                EXPECT_TRUE(same(f.EventAt(n)->date.get(), g.EventAt(n)->date.get()));
            }
        }
    });
}

TEST(RoundTrip, ProgramDataBringsTheTreeBack) {
    FamilyTree tree;
    const char *dates[] = {"5 MAR 1901", "?? APR 1850", "ABT ?? ??? 1700", "?? ??? 50 BC", "'about 1850",
                           "BEF 2 Feb 1999"};
    for (int i = 0; i < 30; ++i) {
        Person *p = tree.AddPerson();
        // Surnames repeat as SUR0 to SUR6, and every given name holds a non-ASCII é.
        p->SetNames("SUR" + std::to_string(i % 7), "Given \u00e9 " + std::to_string(i));
        p->SetSex(std::uint8_t(1 + i % 2));
        DateValue d = Coded(dates[i % 6]);
        // The event number cycles from 1 to 4, and every third person, where i % 3 == 0, gets an
        // empty place.
        p->SetEvent(1 + i % 4, &d, i % 3 ? "Place, County" : "");
        if (i % 5 == 0) p->SetUserField(1, "field one");
        if (i % 4 == 0) p->SetUserField(2, "field two");
        // The note holds an @ and a 120-character run, so it needs CONT, CONC and a doubled @ to
        // survive the trip.
        if (i % 3 == 0) p->notes = "A note with @ sign\r\nsecond paragraph " + std::string(120, 'n') + " end";
        // Every sixth person gets two aliases; the second has no first name and no date.
        if (i % 6 == 0) {
            DateValue change = Coded("?? ??? 1890");
            p->AddAlias("OLD", "Name", &change);
            p->AddAlias("OTHER", "", nullptr);
        }
    }
    // Family i has persons 2i+1 and 2i+2 as parents and person 21+i as child. For example, i = 0
    // gives parents 1 and 2 and child 21, and i = 9 gives parents 19 and 20 and child 30.
    for (int i = 0; i < 10; ++i) {
        Family *f = tree.AddFamily();
        tree.LinkParent(tree.FindPerson(std::uint16_t(2 * i + 1)), f, kAppendPosition);
        tree.LinkParent(tree.FindPerson(std::uint16_t(2 * i + 2)), f, kAppendPosition);
        tree.LinkChild(f, tree.FindPerson(std::uint16_t(21 + i)), kAppendPosition);
        // Canvas points, boxes and box texts are program data, written because the default options
        // export it.
        tree.FindPerson(std::uint16_t(21 + i))->childPoint = CanvasPoint{std::int16_t(i), 7};
        f->fatherPoint = CanvasPoint{3, std::int16_t(i)};
        f->motherPoint = CanvasPoint{4, 5};
        f->boxRect = BoxRect{std::int16_t(10 * i), 20, std::int16_t(10 * i + 90), 80};
        f->SetBoxCodeText("F" + std::to_string(i + 1));
        f->SetBoxNamesText("A = B");
        DateValue m = Coded("12 JUN 1920");
        f->SetEvent(1, &m, "Church");
        // Families 0, 3, 6 and 9 get a divorce with a place but no date.
        if (i % 3 == 0) f->SetEvent(2, nullptr, "Court");
        f->notes = "family note";
    }
    tree.startupFamily = 4;
    // The source tree must be consistent before it can serve as the standard the read-back tree is
    // compared to.
    ASSERT_EQ(tree.CheckInvariants(), "");
    Exported e = Export(tree, ExportOptions(), 0, "roundtrip.ged");
    ASSERT_EQ(e.result, 1);

    FamilyTree back;
    GedcomImportRequest request;
    request.path = TempPath("roundtrip.ged");
    std::string log;
    request.logText = &log;
    // The import uses the same tag as the export, so the _MIL lines come back as user field 1.
    request.userField1Tag = "_MIL";
    request.options.displayHeaderAndSubmitter = false;
    ScriptedPrompts prompts;
    NoProgress progress;
    ASSERT_EQ(ImportGedcom(request, back, prompts, progress, nullptr), kImportDone);
    EXPECT_EQ(back.startupFamily, 4);
    EXPECT_EQ(back.CheckInvariants(), "");
    ExpectSameTrees(tree, back);
    // REFN is the only thing our own file carries that has no field.
    EXPECT_EQ(log.find("SubTag"), std::string::npos) << log;
}

}  // namespace
