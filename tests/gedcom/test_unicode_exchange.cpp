// Names in every script through GEDCOM: read from UTF-8, UTF-16 and ANSEL
// files whole, limits cut between characters, written back whole in UTF-8,
// and in ANSI as the nearest letters with each record that lost one named.
#include "gedcom/charsets.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "gedcom_fixture.h"
#include "model/scratch_objects_file.h"
#include "model/unicode_text.h"
#include "model/windows1252.h"
#include "persist/tree_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

// One entry of kNames: the name as typed, plus upper, the surname expected after import, where
// surnames come back in capitals. For scripts without case, upper equals the surname.
struct Name {
    const char *given, *surname, *upper;
};

// The names of every script the program must keep, as a user would type them.
const Name kNames[] = {
    {"Jan", "\u0141ukasiewicz", "\u0141UKASIEWICZ"},
    {"Anton\u00edn", "Dvo\u0159\u00e1k", "DVO\u0158\u00c1K"},
    {"Karel", "\u010capek", "\u010cAPEK"},
    {"P\u00e1l", "Erd\u0151s", "ERD\u0150S"},
    {"\u03a3\u03c0\u03cd\u03c1\u03bf\u03c2", "\u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2",
     "\u03a0\u0391\u03a0\u0391\u0394\u038c\u03a0\u039f\u03a5\u039b\u039f\u03a3"},
    {"\u041f\u0451\u0442\u0440", "\u0427\u0430\u0439\u043a\u043e\u0432\u0441\u043a\u0438\u0439",
     "\u0427\u0410\u0419\u041a\u041e\u0412\u0421\u041a\u0418\u0419"},
    {"\u05d3\u05d5\u05d3", "\u05d1\u05df\u05be\u05d2\u05d5\u05e8\u05d9\u05d5\u05df",
     "\u05d1\u05df\u05be\u05d2\u05d5\u05e8\u05d9\u05d5\u05df"},
    {"\u6cfd\u4e1c", "\u6bdb", "\u6bdb"},
    {"Jos\u00e9", "\u00c1lvarez", "\u00c1LVAREZ"},
};

// Builds a GEDCOM text that declares charset and holds the first count names of kNames as persons
// I1, I2 and onward. Each person gets a birth place made of surname, comma and given name; count
// must not exceed the size of kNames.
std::string NamesFile(const char *charset, std::size_t count) {
    std::string text = std::string("0 HEAD\n1 CHAR ") + charset + "\n";
    for (std::size_t i = 0; i < count; ++i)
        text += "0 @I" + std::to_string(i + 1) + "@ INDI\n1 NAME " + kNames[i].given + " /" + kNames[i].surname +
                "/\n1 BIRT\n2 PLAC " + kNames[i].surname + ", " + kNames[i].given + "\n";
    return text + "0 TRLR\n";
}

// Re-encodes UTF-8 text as UTF-16 little-endian with the byte order mark FF FE in front. Each
// 16-bit unit is written low byte first.
std::string AsUtf16Le(const std::string &utf8) {
    std::string out = "\xFF\xFE";
    for (std::size_t at = 0; at < utf8.size();) {
        // NextCodePoint reads one code point and moves at past its bytes.
        const char32_t c = NextCodePoint(utf8, at);
        auto unit = [&](char32_t u) { out += char(u & 0xFF), out += char(u >> 8); };
        // Code points above U+FFFF need a surrogate pair. For U+1F600, 0x1F600 - 0x10000 = 0xF600;
        // its top ten bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// Checks that the tree holds exactly count records, persons numbered from 1, each with the given
// name, the capitalized surname and the place exactly as NamesFile wrote them.
void ExpectNames(FamilyTree &tree, std::size_t count, const std::string &log) {
    ASSERT_EQ(tree.RecordCount(), count);
    for (std::size_t i = 0; i < count; ++i) {
        const Person *p = tree.FindPerson(std::uint16_t(i + 1));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->firstNames, kNames[i].given);
        EXPECT_EQ(p->surname, kNames[i].upper);
        EXPECT_EQ(p->birth.place, std::string(kNames[i].surname) + ", " + kNames[i].given);
    }
    // Nothing was lost, so nothing is said.
    EXPECT_EQ(log, "");
}

TEST(UnicodeImport, NamesOfEveryScriptAreKeptFromUtf8AndUtf16) {
    const std::size_t all = std::size(kNames);
    // The same UTF-8 bytes are read under both CHAR values, and both must give every name.
    for (const char *charset : {"UTF-8", "UNICODE"}) {
        FamilyTree tree;
        Imported r = ImportText(NamesFile(charset, all), tree);
        ASSERT_EQ(r.result, kImportDone);
        SCOPED_TRACE(charset);
        ExpectNames(tree, all, r.log);
    }
    FamilyTree tree;
    // Here the whole file, header included, is UTF-16 with its byte order mark, and the same names
    // must result.
    Imported r = ImportText(AsUtf16Le(NamesFile("UNICODE", all)), tree);
    ASSERT_EQ(r.result, kImportDone);
    SCOPED_TRACE("UTF-16");
    ExpectNames(tree, all, r.log);
}

// The header and submitter the import shows are Unicode too.
TEST(UnicodeImport, HeaderAndSubmitterTextsKeepEveryCharacter) {
    // Runs once on the UTF-8 text and once on the same text in UTF-16.
    for (const bool utf16 : {false, true}) {
        const std::string text = "0 HEAD\n1 CHAR UTF-8\n1 SOUR \u03a0\u03c1\u03cc\u03b3\u03c1\u03b1\u03bc\u03bc\u03b1\n"
                                 "1 FILE \u6bdb.ged\n0 @U1@ SUBM\n1 NAME \u041f\u0451\u0442\u0440\n1 ADDR \u0141\u00f3d\u017a\n"
                                 "2 CONT \u05d3\u05d5\u05d3\n0 TRLR\n";
        FamilyTree tree;
        Imported r = ImportText(utf16 ? AsUtf16Le(text) : text, tree);
        ASSERT_EQ(r.result, kImportDone);
        // The header text gives each field as a label, a tab and the value, joined by CR LF.
        EXPECT_EQ(r.summary.headerText, "CHARACTER SET:\tUTF-8\r\n"
                                        "SOURCE SYSTEM:\t\u03a0\u03c1\u03cc\u03b3\u03c1\u03b1\u03bc\u03bc\u03b1\r\n"
                                        "FILE NAME:\t\u6bdb.ged");
        // The address's CONT line is appended after a CR LF and a tab.
        EXPECT_EQ(r.summary.submitterText, "NAME:\t\u041f\u0451\u0442\u0440\r\nADDRESS:\t\u0141\u00f3d\u017a\r\n\t\u05d3\u05d5\u05d3");
    }
}

TEST(UnicodeImport, LatinNamesAreComposedFromAnsel) {
    // ANSEL holds the Latin letters: diacritics before their letter.
    const std::string text = "0 HEAD\n1 CHAR ANSEL\n"
                             "0 @I1@ INDI\n1 NAME Jan /\xA1ukasiewicz/\n1 BIRT\n2 PLAC \xA1ukasiewicz, Jan\n"
                             "0 @I2@ INDI\n1 NAME Anton\xE2in /Dvo\xE9r\xE2" "ak/\n1 BIRT\n2 PLAC Dvo\xE9r\xE2" "ak, Anton\xE2i" "n\n"
                             "0 @I3@ INDI\n1 NAME Karel /\xE9" "Capek/\n1 BIRT\n2 PLAC \xE9" "Capek, Karel\n"
                             "0 @I4@ INDI\n1 NAME P\xE2" "al /Erd\xEEos/\n1 BIRT\n2 PLAC Erd\xEEos, P\xE2" "al\n"
                             "0 TRLR\n";
    FamilyTree tree;
    Imported r = ImportText(text, tree);
    ASSERT_EQ(r.result, kImportDone);
    // The first four names of kNames are the Latin ones written here in ANSEL.
    ExpectNames(tree, 4, r.log);
    // Composed, not a letter with a separate mark.
    EXPECT_EQ(tree.FindPerson(4)->surname, "ERD\xC5\x90S");
}

// ---- limits --------------------------------------------------------------------

std::string Greek(std::size_t chars) {
    // Six lowercase Greek letters of two UTF-8 bytes each, used in turn, so Greek(n) is 2n bytes
    // and its first 2k bytes equal Greek(k).
    static const char *const kLetters[] = {"\u03b1", "\u03b2", "\u03b3", "\u03b4", "\u03b5", "\u03b6"};
    std::string out;
    for (std::size_t i = 0; i < chars; ++i) out += kLetters[i % 6];
    return out;
}

TEST(UnicodeImport, NamesAreKeptWholeAndLimitsCutBetweenCharacters) {
    // 40 Greek letters take 80 bytes: a name is kept whole, in capitals.
    const std::string surname = Greek(40);
    // A place longer than a stored text holds: 40,000 two-byte letters.
    const std::string place = Greek(40000);
    // Notes past what a stored text holds, a three-byte letter standing
    // across the limit: 21,845 of them take 65,535 bytes, and the "x" in
    // front moves the last one past it.
    std::string chinese;
    // 21,845 × 3 = 65,535 bytes of letters.
    for (int i = 0; i < 21845; ++i) chinese += "\u6bdb";
    // A point's value is named in the log by its first 50 characters.
    const std::string point = Greek(60);
    FamilyTree tree;
    ImportOptions keep;
    keep.storeExtraDataInNotes = false;
    Imported r = ImportText("0 HEAD\n1 CHAR UTF-8\n1 SOUR TARVISH\n0 @I1@ INDI\n1 NAME Ana /" + surname +
                                "/\n1 BIRT\n2 PLAC " + place + "\n1 NOTE x" + chinese +
                                "\n1 _BLOB " + point + "\n0 TRLR\n",
                            tree, keep);
    ASSERT_EQ(r.result, kImportDone);
    const Person *p = Only(tree);
    ASSERT_NE(p, nullptr);
    // CharCount counts characters, not bytes; the 40 letters take 80 bytes.
    EXPECT_EQ(CharCount(p->surname), 40u);
    EXPECT_EQ(p->surname, UpperCaseText(surname));

    EXPECT_TRUE(IsValidUtf8(p->birth.place));
    EXPECT_EQ(p->birth.place.size(), 65534u);  // 32,767 letters; the next would not fit
    EXPECT_EQ(p->birth.place, place.substr(0, 65534));
    // The message gives the count in characters, 32,767, not the 65,534 bytes kept.
    EXPECT_NE(r.log.find("** Place cut to 32767 characters: "), std::string::npos);

    EXPECT_TRUE(IsValidUtf8(p->notes));
    // The note text is "x" plus 21,845 letters, 65,536 bytes in all. Only whole letters are kept,
    // so one letter is dropped, leaving 1 + 21,844 × 3 = 65,533 bytes.
    EXPECT_EQ(p->notes.size(), 1u + 21844 * 3);  // "x" and every letter that fits whole
    // The 21,845 characters in the message are the "x" and the 21,844 letters kept; the message
    // quotes the one letter left out.
    EXPECT_NE(r.log.find("** Notes cut to 21845 characters, left out: \u6bdb\r\n"), std::string::npos);

    // The log names the _BLOB value by its first 50 of 60 letters. On failure, the first 300 bytes
    // of the log are shown.
    EXPECT_NE(r.log.find("** _BLOB " + Greek(50) + " invalid\r\n"), std::string::npos) << r.log.substr(0, 300);
}

// A tag keeps 15 characters, never a part of one.
TEST(UnicodeImport, ATagKeepsFifteenCharacters) {
    // The tag is an underscore and 17 Greek capitals: 18 characters, 35 bytes.
    FamilyTree tree;
    Imported r = ImportText("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 _\u0394\u0394\u0394\u0394\u0394\u0394\u0394"
                            "\u0394\u0394\u0394\u0394\u0394\u0394\u0394\u0394\u0394\u0394 value\n0 TRLR\n",
                            tree);
    // The log names the tag by its first 15 characters, the underscore and 14 letters (29 bytes),
    // with no letter split in half.
    EXPECT_NE(r.log.find("** SubTag _\u0394\u0394\u0394\u0394\u0394\u0394\u0394\u0394\u0394\u0394\u0394\u0394"
                         "\u0394\u0394 unused: value\r\n"),
              std::string::npos)
        << r.log;
    // A tag cut by bytes could split a letter, and this check on the whole log would catch that.
    EXPECT_TRUE(IsValidUtf8(r.log));
}

// A qualifier without its blank keeps the character after it whole.
TEST(UnicodeImport, DateRewritingKeepsCharactersWhole) {
    // With no blank after the qualifier, the day and month placeholders go after the character
    // that follows it, and that character stays whole: a three-byte character here, a two-byte
    // letter below.
    EXPECT_EQ(RewriteGedcomDate("EST\u2568x"), "EST\u2568?? ??? x");
    EXPECT_EQ(RewriteGedcomDate("ABT\u00e9 1900"), "ABT\u00e9?? ??? 1900");
    EXPECT_EQ(RewriteGedcomDate("ABT 1900"), "ABT ?? ??? 1900");
}

// The log file names records with any character: it is UTF-8, as the log in memory.
TEST(UnicodeImport, TheLogFileIsUtf8) {
    // The import log goes to the file named in logPath rather than into memory.
    const std::string ged = TempPath("log names.ged"), log = TempPath("GEDERR.TXT");
    // Windows-1252 bytes in an ANSI file; _X is a user tag the import reports as unused.
    std::ofstream(ged, std::ios::binary) << "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Jos\xE9\n1 _X Dvo\xF8\x9A\n0 TRLR\n";
    GedcomImportRequest request;
    request.path = ged;
    request.logPath = log;
    request.options.displayHeaderAndSubmitter = false;
    FamilyTree tree;
    ScriptedPrompts prompts;
    NoProgress progress;
    ImportSummary summary;
    ASSERT_EQ(ImportGedcom(request, tree, prompts, progress, &summary), kImportDone);
    EXPECT_TRUE(summary.logWritten);
    // The record's entry in the log file carries the value converted to UTF-8, in CR LF lines.
    EXPECT_NE(ReadAll(log).find("\r\nRecord = @I1@ INDI\r\n** SubTag _X unused: Dvo\u00f8\u0161\r\n"), std::string::npos)
        << ReadAll(log);
}

// ---- export --------------------------------------------------------------------

struct Exported {
    int result = 0;
    std::string path, text, log;
    ScriptedPrompts prompts;
};

// Exports to a temp file of the given name, in UTF-8 or ANSI, and returns the result, the file
// text, the log and the prompts. today is given as a fixed coded date rather than left unset.
Exported Export(FamilyTree &tree, bool utf8, const std::string &name) {
    Exported out;
    const DateValue today = Coded("24 MAY 2024");
    GedcomExportRequest request;
    out.path = TempPath(name);
    request.path = out.path;
    request.options.writeUtf8 = utf8;
    request.today = &today;
    request.logText = &out.log;
    NoProgress progress;
    out.result = ExportGedcom(request, tree, out.prompts, progress);
    out.text = ReadAll(out.path);
    return out;
}

// Every name above with its place, an alias, a phrase date, a user field and
// a long note in its own script.
void FillNames(FamilyTree &tree) {
    // Adds one person per name of kNames, in order, so person i+1 holds kNames[i].
    for (const Name &n : kNames) {
        Person *p = tree.AddPerson();
        p->SetNames(n.upper, n.given);
        // A leading quote makes the coded date a phrase; the read-back test expects IsPhrase on
        // each birth date.
        const DateValue phrase = Coded(std::string("'") + n.surname + " family bible");
        // The read-back test compares event 1 as the person's birth.
        p->SetEvent(1, &phrase, std::string(n.surname) + ", " + n.given);
        p->AddAlias(n.upper, std::string(n.given) + " " + n.given, nullptr);
        p->SetUserField(1, n.surname);
        std::string note;
        // Thirty repeats of surname and given name make the notes long enough to need many CONC
        // lines.
        for (int i = 0; i < 30; ++i) note += std::string(n.surname) + n.given;
        p->notes = std::string(n.given) + "\r\n" + note;
    }
    // One family with persons 1 and 2 as parents; its notes, marriage date and place use several
    // scripts.
    Family *f = tree.AddFamily();
    tree.FindPerson(1)->SetSex(1);
    tree.FindPerson(2)->SetSex(2);
    tree.LinkParent(tree.FindPerson(1), f, kAppendPosition);
    tree.LinkParent(tree.FindPerson(2), f, kAppendPosition);
    f->notes = "\u6bdb\u6cfd\u4e1c \u05d3\u05d5\u05d3";
    const DateValue m = Coded("'\u03a3\u03c0\u03cd\u03c1\u03bf\u03c2 1920");
    f->SetEvent(1, &m, "\u0141\u00f3d\u017a");
}

TEST(UnicodeExport, Utf8WritesEveryCharacterAndReadsBackEqual) {
    FamilyTree tree;
    FillNames(tree);
    // The Greek, Cyrillic, Hebrew and CJK names cannot be held in Windows-1252.
    EXPECT_FALSE(TreeFitsWindows1252(tree));
    const Exported w = Export(tree, true, "scripts.ged");
    ASSERT_EQ(w.result, 1);
    EXPECT_TRUE(w.prompts.told.empty());
    EXPECT_EQ(w.log, "");
    EXPECT_TRUE(IsValidUtf8(w.text));
    EXPECT_NE(w.text.find("1 CHAR UTF-8\r\n"), std::string::npos);
    EXPECT_NE(w.text.find("1 NAME \u041f\u0451\u0442\u0440 /\u0427\u0410\u0419\u041a\u041e\u0412\u0421\u041a\u0418\u0419/\r\n"),
              std::string::npos);
    // Long notes go on in pieces of at most 80 characters, each whole.
    std::size_t at = 0;
    int pieces = 0;
    // Each CONC piece runs from after "2 CONC " (7 characters) to its CR LF. at then moves to end,
    // so the next search starts after this piece.
    while ((at = w.text.find("2 CONC ", at)) != std::string::npos) {
        const std::size_t end = w.text.find("\r\n", at);
        const std::string piece = w.text.substr(at + 7, end - at - 7);
        EXPECT_TRUE(IsValidUtf8(piece));
        EXPECT_LE(CharCount(piece), 80u);
        ++pieces;
        at = end;
    }
    // More than 20 pieces across the persons' notes.
    EXPECT_GT(pieces, 20);

    FamilyTree back;
    const ReadBack r = Import(w.path, back);
    ASSERT_EQ(r.result, kImportDone);
    // Phrase dates are told as such; nothing is lost or replaced.
    EXPECT_EQ(r.log.find("** "), std::string::npos) << r.log;
    // U+FFFD in the log would mean a character was replaced during reading.
    EXPECT_EQ(r.log.find("\ufffd"), std::string::npos) << r.log;
    ASSERT_EQ(back.RecordCount(), tree.RecordCount());
    // Each record is matched by kind and number. Families compare notes, marriage place and
    // phrase; persons compare notes, names, birth, user field 1 and their single alias.
    tree.ForEach([&](const TreeRecord &record) {
        const TreeRecord *other = back.Find(record.code.kind, record.code.number);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->notes, record.notes);
        if (!record.IsPerson()) {
            const auto &f = static_cast<const Family &>(record), &g = static_cast<const Family &>(*other);
            EXPECT_EQ(g.marriage.place, f.marriage.place);
            EXPECT_STREQ(g.marriage.date->Phrase, f.marriage.date->Phrase);
            return;
        }
        const auto &p = static_cast<const Person &>(record), &q = static_cast<const Person &>(*other);
        EXPECT_EQ(q.surname, p.surname);
        EXPECT_EQ(q.firstNames, p.firstNames);
        EXPECT_EQ(q.birth.place, p.birth.place);
        ASSERT_TRUE(q.birth.date && q.birth.date->IsPhrase());
        EXPECT_STREQ(q.birth.date->Phrase, p.birth.date->Phrase);
        EXPECT_EQ(q.userField1, p.userField1);
        ASSERT_EQ(q.aliases.size(), 1u);
        EXPECT_EQ(q.aliases[0]->firstNames, p.aliases[0]->firstNames);
        EXPECT_EQ(q.aliases[0]->surname, p.aliases[0]->surname);
    });
}

// Three persons: one with Latin letters outside Windows-1252, one whose name is all CJK, and one
// whose texts all fit.
TEST(UnicodeExport, AnsiWritesTheNearestLettersAndNamesEachRecordOnce) {
    FamilyTree tree;
    Person *a = tree.AddPerson();
    a->SetNames("\u0141ukasiewicz Erd\u0151s \u021aar\u0103 Dvo\u0159\u00e1k", "Jan");
    a->notes = "\u0141\u00f3d\u017a\r\nand \u0161\u00e9";
    Person *b = tree.AddPerson();
    b->SetNames("\u6bdb\u6cfd\u4e1c", "");
    Person *c = tree.AddPerson();
    // ü, ç and € are all in Windows-1252, so this record is not named in the log.
    c->SetNames("M\u00fcller", "Fran\u00e7oise \u20ac");  // all Windows-1252 holds
    const Exported w = Export(tree, false, "ansi.ged");
    ASSERT_EQ(w.result, 1);
    EXPECT_NE(w.text.find("1 CHAR ANSI\r\n"), std::string::npos);
    // Each letter outside Windows-1252 becomes its nearest Windows-1252 letter, as the
    // NearestWindows1252 test below shows.
    EXPECT_NE(w.text.find("1 NAME Jan /Lukasiewicz Erd\xF6s Tara Dvor\xE1k/\r\n"), std::string::npos) << w.text;
    // The two string literals keep "dz" from being read as part of the hex escape, because d is a
    // hex digit.
    EXPECT_NE(w.text.find("1 NOTE L\xF3" "dz\r\n2 CONT and \x9A\xE9\r\n"), std::string::npos) << w.text;
    EXPECT_NE(w.text.find("1 NAME  /?\?\?/\r\n"), std::string::npos) << w.text;
    EXPECT_NE(w.text.find("1 NAME Fran\xE7oise \x80 /M\xFCller/\r\n"), std::string::npos) << w.text;

    // The log names the two records, each once, with what became of their lines.
    const std::size_t body = w.log.find("\r\nRecord = ");
    ASSERT_NE(body, std::string::npos) << w.log;
    // Only changed lines are listed. The note's second line fits Windows-1252 and is not shown,
    // and person 3 does not appear.
    EXPECT_EQ(w.log.substr(body),
              "\r\nRecord = @I1@ INDI\r\n"
              "** 1 NAME Jan /\u0141ukasiewicz Erd\u0151s \u021aar\u0103 Dvo\u0159\u00e1k/\r\n"
              "   written as: 1 NAME Jan /Lukasiewicz Erd\u00f6s Tara Dvor\u00e1k/\r\n"
              "** 1 NOTE \u0141\u00f3d\u017a\r\n"
              "   written as: 1 NOTE L\u00f3" "dz\r\n"
              "\r\nRecord = @I2@ INDI\r\n"
              "** 1 NAME  /\u6bdb\u6cfd\u4e1c/\r\n"
              "   written as: 1 NAME  /?\?\?/\r\n");
    // The summary counts records, not characters: two.
    EXPECT_NE(w.log.find("Records with characters ANSI lacks, written as the nearest letter without its "
                         "accent or as \"?\": 2\r\n"),
              std::string::npos)
        << w.log;
    // One message is told for the whole export, not one per record.
    ASSERT_EQ(w.prompts.told.size(), 1u);
    EXPECT_EQ(w.prompts.told[0].rfind("Export GEDCOM file|2 records hold characters that the ANSI", 0), 0u)
        << w.prompts.told[0];

    // Read back, the file gives what it holds.
    FamilyTree back;
    ASSERT_EQ(Import(w.path, back).result, kImportDone);
    // The import gives surnames in capitals, so the replacement letters come back capitalized.
    EXPECT_EQ(back.FindPerson(1)->surname, "LUKASIEWICZ ERD\u00d6S TARA DVOR\u00c1K");
    EXPECT_EQ(back.FindPerson(3)->firstNames, "Fran\u00e7oise \u20ac");
}

TEST(UnicodeExport, AnsiOfATreeThatFitsSaysNothing) {
    FamilyTree tree;
    Person *p = tree.AddPerson();
    p->SetNames("M\u00dcLLER", "Fran\u00e7oise \u0153 \u20ac");
    // œ and € are in Windows-1252 though not in Latin-1, so this tree fits.
    EXPECT_TRUE(TreeFitsWindows1252(tree));
    const Exported w = Export(tree, false, "fits.ged");
    ASSERT_EQ(w.result, 1);
    EXPECT_TRUE(w.prompts.told.empty());
    EXPECT_EQ(w.log, "");
}

TEST(UnicodeExport, TreeFitsWindows1252LooksAtEveryTextTheExportWrites) {
    // U+03A9, a Greek capital that Windows-1252 lacks.
    const std::string greek = "\u03a9";
    struct Case {
        const char *what;
        // Captureless lambdas convert to this function pointer; each case puts the Greek letter
        // into one kind of text.
        void (*change)(FamilyTree &, const std::string &);
    } cases[] = {
        {"surname", [](FamilyTree &t, const std::string &g) { t.FindPerson(1)->SetNames(g, "A"); }},
        {"first names", [](FamilyTree &t, const std::string &g) { t.FindPerson(1)->SetNames("A", g); }},
        {"alias", [](FamilyTree &t, const std::string &g) { t.FindPerson(1)->AddAlias("A", g, nullptr); }},
        {"alias date",
         [](FamilyTree &t, const std::string &g) {
             const DateValue d = Coded("'" + g);
             t.FindPerson(1)->AddAlias("A", "B", &d);
         }},
        {"place", [](FamilyTree &t, const std::string &g) { t.FindPerson(1)->SetEvent(4, nullptr, g); }},
        {"phrase",
         [](FamilyTree &t, const std::string &g) {
             const DateValue d = Coded("'" + g);
             t.FindPerson(1)->SetEvent(2, &d, "");
         }},
        {"user field", [](FamilyTree &t, const std::string &g) { t.FindPerson(1)->SetUserField(2, g); }},
        {"person notes", [](FamilyTree &t, const std::string &g) { t.FindPerson(1)->notes = g; }},
        {"family notes", [](FamilyTree &t, const std::string &g) { t.FindFamily(1)->notes = g; }},
        {"family place", [](FamilyTree &t, const std::string &g) { t.FindFamily(1)->SetEvent(2, nullptr, g); }},
        {"box names", [](FamilyTree &t, const std::string &g) { t.FindFamily(1)->SetBoxNamesText(g); }},
    };
    // Each case starts from a fresh tree that fits, so a false result can only come from the one
    // changed text.
    for (const Case &c : cases) {
        FamilyTree tree;
        tree.AddPerson()->SetNames("\u00c9", "\u00e9");
        tree.AddFamily();
        EXPECT_TRUE(TreeFitsWindows1252(tree));
        c.change(tree, greek);
        EXPECT_FALSE(TreeFitsWindows1252(tree)) << c.what;
    }
}

// A line of 5.5.1 holds 256 characters: a longer one is cut between two.
TEST(UnicodeExport, LongLinesAreCutBetweenCharacters) {
    FamilyTree tree;
    tree.AddPerson()->SetEvent(1, nullptr, Greek(300));
    const Exported w = Export(tree, true, "long line.ged");
    ASSERT_EQ(w.result, 1);
    const std::size_t at = w.text.find("2 PLAC ");
    ASSERT_NE(at, std::string::npos);
    const std::string line = w.text.substr(at, w.text.find("\r\n", at) - at);
    EXPECT_TRUE(IsValidUtf8(line));
    // "2 PLAC " is 7 characters, so 249 Greek letters fill the 256; the other 51 letters are not
    // checked here.
    EXPECT_EQ(CharCount(line), 256u);
    EXPECT_EQ(line, "2 PLAC " + Greek(249));
}

// Records the text of each Start call and nothing else from the progress.
class RecordingProgress : public NoProgress {
public:
    void Start(std::int64_t, std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

// The progress names the file in at most 99 characters, whatever its script.
TEST(UnicodeExchange, TheProgressNamesTheFileInWholeCharacters) {
    // The file name alone is 124 characters, so "Reading file " plus the path runs past 99
    // characters and must be cut.
    const std::string path = TempPath(Greek(120) + ".ged");
    std::ofstream(path, std::ios::binary) << "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \u03a9\n0 TRLR\n";
    FamilyTree tree;
    RecordingProgress progress;
    GedcomImportRequest in;
    in.path = path;
    std::string log;
    in.logText = &log;
    in.options.displayHeaderAndSubmitter = false;
    ScriptedPrompts prompts;
    ASSERT_EQ(ImportGedcom(in, tree, prompts, progress, nullptr), kImportDone);
    GedcomExportRequest out;
    // The export writes over the file just imported, through the same long path.
    out.path = path;
    out.logText = &log;
    ASSERT_EQ(ExportGedcom(out, tree, prompts, progress), 1);
    // One Start for the import and one for the export.
    ASSERT_EQ(progress.texts.size(), 2u);
    EXPECT_EQ(progress.texts[0], FirstChars("Reading file " + path, 99));
    EXPECT_EQ(progress.texts[1], FirstChars("Writing file " + path, 99));
    for (const std::string &text : progress.texts) {
        EXPECT_TRUE(IsValidUtf8(text)) << text;
        EXPECT_EQ(CharCount(text), 99u);
    }
}

// ---- the nearest Windows-1252 letter --------------------------------------------

TEST(NearestWindows1252, LettersLoseTheirAccentsOnlyAsFarAsNeeded) {
    // Each case gives UTF-8 input, the Windows-1252 bytes expected and how many characters had to
    // be replaced.
    struct Case {
        const char *text;
        const char *written;  // Windows-1252
        std::size_t replaced;
    } cases[] = {
        {"\u0142\u0141\u0111\u0110\u0127\u0126\u0131\u0140\u013f\u0149", "lLdDhHilLn", 10},
        {"\u0151\u0150\u0171\u0170", "\xF6\xD6\xFC\xDC", 4},          // double acute: the umlaut
        {"\u0219\u021b\u010d\u011b\u0103\u0105\u017c", "stceaaz", 7},  // the bare letter
        {"\u1ec5\u01d6\u1e4d", "\xEA\xFC\xF5", 3},                     // as many marks as fit
        {"\u00df\u00e9\u0153\u20ac\u00b5", "\xDF\xE9\x9C\x80\xB5", 0}, // Windows-1252's own
        {"e\u0301", "\xE9", 0},                                        // composed first
        {"x\u0301y", "xy", 1},                                         // a mark with no letter of its own
        {"\u6bdb\u6cfd\u4e1c \u03a3 \u05d3 \U0001F600", "??? ? ? ?", 6},
        {"plain ASCII *", "plain ASCII *", 0},
    };
    // A combining mark after "e" is composed first, giving a letter Windows-1252 holds, so nothing
    // is counted. After "x" the mark is dropped and counted. Each of the six characters outside
    // the code page, the four-byte emoji included, becomes a single "?", while the blanks stay.
    for (const Case &c : cases) {
        std::string out;
        // AppendWindows1252 appends to out and returns the number of characters replaced.
        EXPECT_EQ(AppendWindows1252(c.text, out), c.replaced) << c.text;
        EXPECT_EQ(out, c.written) << c.text;
    }
    // NearestWindows1252 maps one code point: a letter with a mark Windows-1252 lacks gives its
    // bare letter, ASCII stays as it is, and a CJK character gives '?'.
    EXPECT_EQ(NearestWindows1252(0x0159), 'r');
    EXPECT_EQ(NearestWindows1252('*'), '*');
    EXPECT_EQ(NearestWindows1252(0x4E00), '?');
}

}  // namespace
