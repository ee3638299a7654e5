// GEDCOM 7.0 export: each 7.0 form in small fixtures, the whole file valid
// by the standard's grammar, and our import reading it back to the same tree.
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "gedcom7_validator.h"
#include "gedcom_fixture.h"
#include "model/scratch_objects_file.h"
#include "persist/tree_file.h"

#include <gtest/gtest.h>

namespace {

// The return code of one 7.0 export, the path written, and the file's whole text.
struct Written {
    int result = 0;
    std::string path, text;
};

// Turns gedcom7 on in whatever options the caller passes. It fixes today and gives "Military" as
// the caption of user field 1, which the 7.0 file writes as the TYPE of that field's FACT.
Written Write7(FamilyTree &tree, ExportOptions options = ExportOptions(),
               const std::string &name = "seven.ged") {
    Written out;
    const DateValue today = Coded("24 MAY 2024");
    GedcomExportRequest request;
    out.path = TempPath(name);
    request.path = out.path;
    options.gedcom7 = true;
    request.options = options;
    request.today = &today;
    request.userField1Caption = "Military";
    ScriptedPrompts prompts;
    NoProgress progress;
    out.result = ExportGedcom(request, tree, prompts, progress);
    out.text = ReadAll(out.path);
    return out;
}

bool Has(const std::string &text, const std::string &lines) { return text.find(lines) != std::string::npos; }

// An empty grammar folder means there are no grammar files to check against.
bool HaveGrammar() { return !Gedcom7GrammarFolder().empty(); }

// The validator's faults; without the grammar files beside the source tree
// there is nothing to check against, and no fault is told.
std::string Faults(const std::string &text) {
    if (!HaveGrammar()) return "";
    // Both statics are set on the first call and reused by every later call, so the grammar is
    // loaded once. If the load fails, every call reports "grammar not loaded", so the test fails.
    static Gedcom7Grammar grammar;
    static const bool loaded = grammar.Load(Gedcom7GrammarFolder());
    if (!loaded) return "grammar not loaded";
    std::string s;
    for (const std::string &f : grammar.Check(text)) s += f + "\n";
    return s;
}

// A phrase is shown with a leading quote. Otherwise the day number, qualifier and three unknown
// flags are shown, so two dates print the same only when all those fields match.
std::string DateText(const DateValue *d) {
    if (!d) return "-";
    if (d->IsPhrase()) return std::string("'") + d->Phrase;
    return std::to_string(d->DayNumber) + "q" + std::to_string(d->Qualifier) + "u" +
           std::to_string(d->DayUnknown) + std::to_string(d->MonthUnknown) + std::to_string(d->YearUnknown);
}

// A date as GEDCOM 7.0 states it: a phrase in 5.5.1 words and the same
// phrase in 7.0 words are one date.
std::string DateText7(const DateValue *d) {
    if (!d) return "-";
    const Gedcom7Date g = Gedcom7DateOf(*d);
    // When Gedcom7DateOf gives no value, the date is shown as its phrase with a leading quote.
    return g.value.empty() ? "'" + g.phrase : g.value;
}

// "-" marks an absent point, so an absent point and one at 0,0 print differently.
std::string Point(const std::optional<CanvasPoint> &p) {
    return p ? std::to_string(p->x) + "," + std::to_string(p->y) : "-";
}

// What a tree holds, a line per record: enough to see any difference.
std::string Content(const FamilyTree &tree, bool as7 = false) {
    // as7 picks the 7.0 form of dates; the real-file round trip needs it. Records print in ForEach
    // order, so comparing two strings also checks record order and codes.
    auto DateText = [as7](const DateValue *d) { return as7 ? DateText7(d) : ::DateText(d); };
    std::string s;
    tree.ForEach([&](const TreeRecord &r) {
        if (r.IsPerson()) {
            const Person &p = static_cast<const Person &>(r);
            s += "P" + std::to_string(p.code.number) + " " + p.firstNames + "/" + p.surname + " sex" +
                 std::to_string(p.sex);
            for (int n = 1; n <= 4; ++n)
                s += " [" + DateText(p.EventAt(n)->date.get()) + "|" + p.EventAt(n)->place + "]";
            for (const auto &a : p.aliases)
                s += " aka " + a->firstNames + "/" + a->surname + " " + DateText(a->dateOfChange.get());
            s += " u1=" + p.userField1 + " u2=" + p.userField2 + " child@" + Point(p.childPoint);
            s += " of F" + std::to_string(p.parentFamily ? p.parentFamily->code.number : 0);
            for (const Family *f : p.marriages) s += " F" + std::to_string(f->code.number);
        } else {
            const Family &f = static_cast<const Family &>(r);
            s += "F" + std::to_string(f.code.number) + " father " +
                 std::to_string(f.father ? f.father->code.number : 0) + "@" + Point(f.fatherPoint) +
                 " mother " + std::to_string(f.mother ? f.mother->code.number : 0) + "@" +
                 Point(f.motherPoint);
            for (const Person *c : f.children) s += " c" + std::to_string(c->code.number);
            for (int n = 1; n <= 2; ++n)
                s += " [" + DateText(f.EventAt(n)->date.get()) + "|" + f.EventAt(n)->place + "]";
            s += " box " + f.boxCodeText + "|" + f.boxNamesText;
            if (f.boxRect)
                s += " " + std::to_string(f.boxRect->left) + "," + std::to_string(f.boxRect->top) + "," +
                     std::to_string(f.boxRect->right) + "," + std::to_string(f.boxRect->bottom);
        }
        s += " notes=" + r.notes + "\n";
    });
    return s;
}

// A person and a family with each form the 7.0 file spells its own way.
const char *const kForms[] = {
    "0 @I1@ INDI",  "1 NAME Ann /Lee/", "1 NAME Annie /Leigh/", "2 DATE 3 MAR 1890", "1 SEX M",
    "1 BIRT",       "2 DATE ABT 5 MAR 1801", "2 PLAC @home, Ely", "1 CHR", "2 DATE @#DJULIAN@ 1 JAN 1700",
    "1 DEAT",       "2 DATE BET 1850 AND 1860", "1 BURI", "2 DATE 50 B.C.", "1 _MIL Navy",
    "1 NOTE @@first", "2 CONT a@b and c@@d", "2 CONT", "2 CONT @@third", "1 FAMS @F1@",
    "0 @I2@ INDI",  "1 NAME Bo /Lee/",  "1 BIRT", "2 DATE FROM 1900 TO 1910", "1 DEAT", "2 DATE INT 1920 (in the spring)",
    "1 BURI",       "2 DATE after the war", "1 FAMS @F1@",
    "0 @I3@ INDI",  "1 NAME Cy /Lee/",  "1 DEAT Y", "1 FAMC @F1@",
    "1 BIRT", "2 DATE EST 1930",
    "0 @F1@ FAM",   "1 HUSB @I1@", "1 WIFE @I2@", "1 CHIL @I3@", "1 MARR", "2 DATE @#DFRENCH R@ 1 VEND 12",
    "1 DIV", "2 DATE AFT 1940",
};

FamilyTree &FormsTree(FamilyTree &tree) {
    // A 5.5.1 file with an ANSI header. Its lines carry calendar escapes, doubled @ and B.C., all
    // of which the 7.0 export must spell differently.
    std::string text = "0 HEAD\n1 CHAR ANSI\n";
    for (const char *line : kForms) text += std::string(line) + "\n";
    text += "0 TRLR\n";
    ImportOptions o;
    o.convertInvalidDates = true;
    const Imported in = ImportText(text, tree, o);
    EXPECT_EQ(in.result, kImportDone) << in.log;
    Person *p = Only(tree, 1);
    // Set after the import, so the FACT for user field 2 is written with the default caption.
    p->SetUserField(2, "blue");
    // Every script goes into a 7.0 file as it is.
    Only(tree, 2)->SetNames("\u0141UKASIEWICZ \u03a0\u0391\u03a0\u0391\u0394\u038c\u03a0\u039f\u03a5\u039b\u039f\u03a3",
                            "\u041f\u0451\u0442\u0440 \u05d3\u05d5\u05d3 \u6bdb\u6cfd\u4e1c");
    return tree;
}

TEST(Export7Forms, EachFormAsGedcom7SpellsIt) {
    FamilyTree tree;
    FormsTree(tree);
    const Written w = Write7(tree);
    ASSERT_EQ(w.result, 1);
    // Each entry pairs a label, shown on failure, with lines that must appear together. Surnames
    // come out upper-cased, and "@home" becomes "@@home". In the note only a leading @ stays
    // doubled, so "c@@d" becomes "c@d". "INT … (in the spring)" becomes a year with a PHRASE,
    // "after the war" becomes a bare DATE with a PHRASE, and a death with no date becomes "DEAT
    // Y".
    const struct {
        const char *what;
        const char *lines;
    } expected[] = {
        {"version", "0 HEAD\r\n1 GEDC\r\n2 VERS 7.0\r\n"},
        {"our tags declared", "1 SCHMA\r\n2 TAG _SFAM https://tarvish.invalid/terms/gedcom/_SFAM\r\n"},
        {"alias", "1 NAME Ann /LEE/\r\n1 NAME Annie /LEIGH/\r\n2 TYPE AKA\r\n2 _DATE 3 MAR 1890\r\n"},
        {"approximate", "2 DATE ABT 5 MAR 1801\r\n2 PLAC @@home, Ely\r\n"},
        {"calendar", "1 CHR\r\n2 DATE JULIAN 1 JAN 1700\r\n"},
        {"range", "1 DEAT\r\n2 DATE BET 1850 AND 1860\r\n"},
        {"before the common era", "1 BURI\r\n2 DATE 50 BCE\r\n"},
        {"user fields", "1 FACT Navy\r\n2 TYPE Military\r\n2 _UDF 1\r\n1 FACT blue\r\n2 TYPE User-defined field 2\r\n2 _UDF 2\r\n"},
        {"note", "1 NOTE @@first\r\n2 CONT a@b and c@d\r\n2 CONT\r\n2 CONT @@third\r\n"},
        {"sex not given", "1 NAME Cy /LEE/\r\n1 SEX U\r\n"},
        {"period", "2 DATE FROM 1900 TO 1910\r\n"},
        {"interpreted", "2 DATE 1920\r\n3 PHRASE in the spring\r\n"},
        {"phrase only", "1 BURI\r\n2 DATE\r\n3 PHRASE after the war\r\n"},
        {"fact only", "1 DEAT Y\r\n"},
        {"estimated", "2 DATE EST 1930\r\n"},
        {"French calendar", "1 MARR\r\n2 DATE FRENCH_R 1 VEND 12\r\n"},
        {"divorce", "1 DIV Y\r\n2 DATE AFT 1940\r\n"},
        {"end", "0 TRLR\r\n"},
    };
    for (const auto &e : expected) EXPECT_TRUE(Has(w.text, e.lines)) << e.what << "\n" << w.text;
    // No 5.5.1 form is left: no CONC, because long lines stay whole; no CHAR; no @#D calendar
    // escape; no B.C.; no _UDF1.
    for (const char *absent : {"CONC", "CHAR", "@#D", "B.C.", "_UDF1"})
        EXPECT_FALSE(Has(w.text, absent)) << absent << "\n" << w.text;
    EXPECT_EQ(Faults(w.text), "") << w.text;
}

// The submitter has no COMM in 7.0: the comments are its NOTE, read back
// as the comments.
TEST(Export7Forms, TheSubmitterCommentsAreANote) {
    FamilyTree tree;
    FormsTree(tree);
    ExportOptions o;
    o.submitterName = "A Person";
    o.submitterAddress = "1 Mill Lane\r\nHalifax";
    o.submitterPhone = "123";
    // The CRLF in the comments splits the NOTE into a CONT line, just as the address's CRLF does.
    o.submitterComments = "hello\r\nagain";
    const Written w = Write7(tree, o);
    EXPECT_TRUE(Has(w.text, "0 @U1@ SUBM\r\n1 NAME A Person\r\n1 ADDR 1 Mill Lane\r\n2 CONT Halifax\r\n"
                            "1 PHON 123\r\n1 NOTE hello\r\n2 CONT again\r\n"))
        << w.text;
    EXPECT_EQ(Faults(w.text), "");
    FamilyTree back;
    const ReadBack r = Import(w.path, back);
    // No SubTag entry in the import log means the import found a field for every line of the
    // submitter record.
    EXPECT_FALSE(Has(r.log, "SubTag")) << r.log;
}

// The validator sees what 5.5.1 has that 7.0 has not.
TEST(Export7Forms, The551FileFailsTheValidator) {
    // Without the grammar, Faults returns an empty string and the checks for particular faults
    // could not pass.
    if (!HaveGrammar()) GTEST_SKIP() << "no GEDCOM 7 grammar beside the source tree";
    FamilyTree tree;
    FormsTree(tree);
    GedcomExportRequest request;
    request.path = TempPath("five.ged");
    // gedcom7 is not set here, so this export is a 5.5.1 file.
    request.options.exportProgramData = false;
    ScriptedPrompts prompts;
    NoProgress progress;
    ASSERT_EQ(ExportGedcom(request, tree, prompts, progress), 1);
    const std::string faults = Faults(ReadAll(request.path));
    for (const char *f : {"no HEAD.GEDC.VERS 7.x", "CHAR may not stand under HEAD", "value starts with one @: @#DJULIAN@",
                          "DATE payload is not a date: 50 B.C."})
        EXPECT_TRUE(Has(faults, f)) << f << "\n" << faults;
}

TEST(Export7Forms, LongLinesAreWrittenWhole) {
    FamilyTree tree;
    FormsTree(tree);
    // A 600-character note with no blank. 7.0 has no CONC, so it must be written as one line.
    const std::string longNote(600, 'x');
    Only(tree, 3)->notes = longNote;
    const Written w = Write7(tree);
    EXPECT_TRUE(Has(w.text, "1 NOTE " + longNote + "\r\n"));
    EXPECT_EQ(Faults(w.text), "");
}

TEST(Export7Forms, WithoutProgramDataNoExtensionIsWritten) {
    FamilyTree tree;
    FormsTree(tree);
    ExportOptions o;
    o.exportProgramData = false;
    const Written w = Write7(tree, o);
    // The leading CRLF makes "1 SCHMA" match only at the start of a line.
    EXPECT_FALSE(Has(w.text, "\r\n1 SCHMA")) << w.text;
    // No text anywhere begins with an underscore tag, so neither _UDF nor _SFAM nor any other
    // extension is written.
    EXPECT_FALSE(Has(w.text, " _")) << w.text;
    EXPECT_TRUE(Has(w.text, "1 FACT Navy\r\n2 TYPE Military\r\n1 FACT blue\r\n")) << w.text;
    EXPECT_EQ(Faults(w.text), "") << w.text;
}

// The date forms, one by one, from the model to the 7.0 value and phrase.
TEST(Export7Forms, DatesOfTheModel) {
    // A phrase whose words form a 7.0 date becomes that value: lower-case "bet" is upper-cased,
    // "B.C." becomes BCE, and the @#DHEBREW@ escape becomes HEBREW. A phrase that stays a phrase
    // either has a dual year such as "1700/01" or an unknown month such as "FOO".
    const struct {
        const char *typed;  // as typed in format 1; "'" starts a phrase
        const char *value;
        const char *phrase;
    } cases[] = {
        {"5 MAR 1901", "5 MAR 1901", ""},
        {"ABT 5 MAR 1901", "ABT 5 MAR 1901", ""},
        {"BEF ?? MAR 1901", "BEF MAR 1901", ""},
        {"EST ?? ??? 1901", "EST 1901", ""},
        {"AFT ?? ??? 50 BC", "AFT 50 BCE", ""},
        {"'@#DHEBREW@ 1 TSH 5700", "HEBREW 1 TSH 5700", ""},
        {"'@#DJULIAN@ 1 Jan 1700/01", "", "@#DJULIAN@ 1 Jan 1700/01"},
        {"'CAL 1700", "CAL 1700", ""},
        {"'TO 1700", "TO 1700", ""},
        {"'bet 1700 and 1710", "BET 1700 AND 1710", ""},
        {"'(a guess)", "", "(a guess)"},
        {"'1 JAN 1700 B.C.", "1 JAN 1700 BCE", ""},
        {"'JULIAN 1 FOO 1700", "", "JULIAN 1 FOO 1700"},
    };
    for (const auto &c : cases) {
        const DateValue d = Coded(c.typed);
        const Gedcom7Date g = Gedcom7DateOf(d);
        EXPECT_EQ(g.value, c.value) << c.typed;
        EXPECT_EQ(g.phrase, c.phrase) << c.typed;
    }
}

TEST(Export7RoundTrip, TheFormsComeBack) {
    FamilyTree tree;
    FormsTree(tree);
    // The same tree is written twice, with program data and without.
    for (bool programData : {true, false}) {
        ExportOptions o;
        o.exportProgramData = programData;
        const Written w = Write7(tree, o);
        ASSERT_EQ(w.result, 1);
        FamilyTree back;
        const ReadBack r = Import(w.path, back);
        ASSERT_EQ(r.result, kImportDone) << r.log;
        SCOPED_TRACE(programData ? "with program data" : "without program data");
        if (programData) {
            // Calendars and ranges come back as the 7.0 words of their phrases;
            // an interpreted date as its date, the import logging its phrase.
            std::string want = Content(tree);
            // The interpreted date comes back as a year-only coded date, so its expected text is
            // built from such a date and not typed by hand.
            const DateValue y1920 = Coded("?? ??? 1920");
            const std::string coded1920 = DateText(&y1920);
            for (auto [from, to] : {std::pair{"'@#DJULIAN@ 1 JAN 1700", "'JULIAN 1 JAN 1700"},
                                    std::pair{"'@#DFRENCH R@ 1 VEND 12", "'FRENCH_R 1 VEND 12"},
                                    std::pair{"'INT 1920 (in the spring)", coded1920.c_str()}})
                want.replace(want.find(from), std::string(from).size(), to);
            EXPECT_TRUE(Has(r.log, "PHRASE in the spring")) << r.log;
            EXPECT_EQ(Content(back), want) << r.log;
            EXPECT_FALSE(Has(r.log, "SubTag")) << r.log;
        }
        // Without program data the content is not compared; the tree need only be consistent and
        // the file valid.
        EXPECT_EQ(back.CheckInvariants(), "");
        EXPECT_EQ(Faults(w.text), "");
    }
}

TEST(Export7RoundTrip, TheSampleTreeIsValidAndComesBack) {
    ScratchObjectsFile scratch;
    ASSERT_TRUE(scratch.Create());
    // The sample tree is opened through the tree-file loader, which needs a scratch objects file
    // created first.
    FamilyTree tree(&scratch);
    ScriptedPrompts prompts;
    NoProgress progress;
    TreeFiles files(tree, scratch, prompts, progress);
    ASSERT_EQ(files.OpenTreeFile(TARVISH_SAMPLE_TREE, "Open File", nullptr), TreeFiles::OpenResult::Installed);
    const Written w = Write7(tree, ExportOptions(), "sample7.ged");
    ASSERT_EQ(w.result, 1);
    EXPECT_EQ(Faults(w.text), "");
    FamilyTree back;
    const ReadBack r = Import(w.path, back);
    ASSERT_EQ(r.result, kImportDone);
    // Compared with the model's date form, unlike the real-file test below.
    EXPECT_EQ(Content(back), Content(tree));
    EXPECT_FALSE(Has(r.log, "SubTag")) << r.log;
}

// Every data file the import takes: written as 7.0, valid, and read back
// to the same tree, dates compared as 7.0 states them.
TEST(Export7RoundTrip, RealFilesAreValidAndComeBack) {
    const std::filesystem::path data = TARVISH_GEDCOM_DATA;
    if (!std::filesystem::exists(data)) GTEST_SKIP() << "no GEDCOM data folder";
    int files = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(data)) {
        std::string ext = entry.path().extension().string();
        // The extension is lower-cased, so .GED and .Ged files are taken too.
        for (char &c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".ged") continue;
        const std::string name = entry.path().string();
        SCOPED_TRACE(name);
        FamilyTree tree;
        // Files the import does not finish, or that hold no records, are skipped and not counted.
        if (Import(name, tree).result != kImportDone || tree.RecordCount() == 0) continue;
        ++files;
        const Written w = Write7(tree, ExportOptions(), "real7.ged");
        ASSERT_EQ(w.result, 1);
        EXPECT_EQ(Faults(w.text), "");
        FamilyTree back;
        const ReadBack r = Import(w.path, back);
        ASSERT_EQ(r.result, kImportDone);
        // Dates are compared in their 7.0 form, since a phrase may come back in 7.0 words and not
        // its 5.5.1 words.
        EXPECT_EQ(Content(back, true), Content(tree, true));
        EXPECT_FALSE(Has(r.log, "SubTag")) << r.log;
    }
    // royal92, the example trees, the torture and edge files among them.
    EXPECT_GT(files, 30);
}

}  // namespace
