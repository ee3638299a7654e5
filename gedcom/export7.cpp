// GEDCOM 7.0 export: UTF-8 lines of any length, CONT for line breaks only,
// "@@" only at a value's start, dates in the 7.0 form, SEX U, aliases as
// further names typed AKA, the user fields as facts typed by their captions,
// and our program data under extension tags the header declares.
#include "gedcom/export7.h"

#include "gedcom/export_writer.h"
#include "gedcom/gedcom_export.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/program_strings.h"
#include "model/progress.h"
#include "model/records.h"
#include "objects/attached_object.h"

#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

// A stable home of our tags; the name is reserved and never resolves, so no
// one else can give it another meaning.
#define TARVISH_TERMS "https://tarvish.invalid/terms/gedcom/"

// Each extension tag paired with the URI that the header's SCHMA lines declare for it, written in
// this order; the tag names match the ones this file writes.
const Gedcom7Extension kGedcom7Extensions[] = {
    {"_SFAM", TARVISH_TERMS "_SFAM"},   // the family shown on startup
    {"_DATE", TARVISH_TERMS "_DATE"},   // the date of change of an alias
    {"_UDF", TARVISH_TERMS "_UDF"},     // which user field a FACT is
    {"_BLOB", TARVISH_TERMS "_BLOB"},   // a person's box as a child
    {"_FBLOB", TARVISH_TERMS "_FBLOB"}, // the father's box
    {"_MBLOB", TARVISH_TERMS "_MBLOB"}, // the mother's box
    {"_PCODE", TARVISH_TERMS "_PCODE"}, // the family's code on its box
    {"_PNAME", TARVISH_TERMS "_PNAME"}, // the family's name on its box
    {"_FRECT", TARVISH_TERMS "_FRECT"}, // the family's box
    {"_OBJS", TARVISH_TERMS "_OBJS"},   // the record's object list
    {"_PRINT", TARVISH_TERMS "_PRINT"}, // an object printed with the notes
};
const int kGedcom7ExtensionCount = int(std::size(kGedcom7Extensions));

namespace {

// The one submitter xref, used both by HEAD's SUBM line and by the submitter record.
constexpr const char *kSubmitterXref = "@U1@";
// Object bytes per _OBJS or CONT line of the hex list, which is written without a package.
constexpr std::size_t kObjectBytesPerLine = 24;

std::string Number(long n) { return std::to_string(n); }

// Splits at blanks only, so runs of blanks and blanks at either end give no empty words: " 1  MAR
// " gives "1" and "MAR".
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// Digits only, from 1 to 9 of them, so the value stays within an int; a sign or any other
// character fails.
bool IsInteger(const std::string &w) {
    return !w.empty() && w.size() < 10 && w.find_first_not_of("0123456789") == std::string::npos;
}

// Each month list ends with nullptr, where OneOf stops.
const char *const kGregorianMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL",
                                        "AUG", "SEP", "OCT", "NOV", "DEC", nullptr};
const char *const kFrenchMonths[] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                     "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP", nullptr};
const char *const kHebrewMonths[] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                     "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL", nullptr};

bool OneOf(const std::string &w, const char *const *list) {
    for (; *list; ++list)
        if (w == *list) return true;
    return false;
}

// date = [calendar] [[day] month] year [epoch], from words[at]; at moves on.
bool ReadDate(const std::vector<std::string> &words, std::size_t &at) {
    // Gregorian months and the BCE epoch apply unless FRENCH_R or HEBREW is named; GREGORIAN and
    // JULIAN keep both.
    const char *const *months = kGregorianMonths;
    bool epochs = true;
    if (at < words.size()) {
        const std::string &w = words[at];
        if (w == "GREGORIAN" || w == "JULIAN") ++at;
        else if (w == "FRENCH_R") months = kFrenchMonths, epochs = false, ++at;
        else if (w == "HEBREW") months = kHebrewMonths, epochs = false, ++at;
    }
    auto word = [&](std::size_t k) { return at + k < words.size() ? words[at + k] : std::string(); };
    // The forms are tried longest first: "12 MAR 1820" moves at by 3 and "MAR 1820" by 2. "12
    // 1820" moves it by only 1, and the caller then rejects the "1820" left over.
    if (IsInteger(word(0)) && OneOf(word(1), months) && IsInteger(word(2))) at += 3;
    else if (OneOf(word(0), months) && IsInteger(word(1))) at += 2;
    else if (IsInteger(word(0))) at += 1;
    else return false;
    if (epochs && word(0) == "BCE") ++at;
    return true;
}

// The DateValue of GEDCOM 7.0, words already spelled as 7.0 spells them.
bool IsDateValue(const std::vector<std::string> &words) {
    // An empty word list counts as a date value. Every word must be used up: "BET 1800 AND 1810"
    // passes, while "ABT 1800 ?" fails on its last word.
    std::size_t at = 0;
    if (words.empty()) return true;
    const std::string &first = words[0];
    if (first == "BET") {
        at = 1;
        if (!ReadDate(words, at) || at >= words.size() || words[at] != "AND") return false;
        ++at;
        if (!ReadDate(words, at)) return false;
    } else if (first == "FROM") {
        at = 1;
        if (!ReadDate(words, at)) return false;
        // FROM may stand alone or be followed by TO; a TO that opens the date is one of the
        // single-date prefixes below.
        if (at < words.size() && words[at] == "TO") {
            ++at;
            if (!ReadDate(words, at)) return false;
        }
    } else if (first == "TO" || first == "AFT" || first == "BEF" || first == "ABT" || first == "CAL" ||
               first == "EST") {
        at = 1;
        if (!ReadDate(words, at)) return false;
    } else if (!ReadDate(words, at)) {
        return false;
    }
    return at == words.size();
}

// Only ASCII letters change, so UTF-8 bytes pass through and the length stays the same.
std::string Upper(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// A date of GEDCOM 5.5.1 kept as a phrase, in the words of 7.0.
std::string As7(std::string text) {
    static const std::pair<const char *, const char *> kEscapes[] = {
        {"@#DGREGORIAN@", "GREGORIAN"}, {"@#DJULIAN@", "JULIAN"},
        {"@#DFRENCH R@", "FRENCH_R"},   {"@#DHEBREW@", "HEBREW"}};
    // Each escape is found in an upper-cased copy and replaced in text at the same offset, which
    // holds because Upper keeps lengths; "@#Djulian@ 1700" becomes "JULIAN 1700".
    for (const auto &[from, to] : kEscapes)
        for (std::size_t at; (at = Upper(text).find(from)) != std::string::npos;)
            text.replace(at, std::strlen(from), to);
    std::string out;
    // Words are upper-cased and joined with single blanks, and the B.C. spellings become BCE: "12
    // mar 50 b.c." gives "12 MAR 50 BCE".
    for (std::string w : Words(text)) {
        w = Upper(w);
        if (w == "B.C." || w == "BC" || w == "(B.C.)") w = "BCE";
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

}  // namespace

Gedcom7Date Gedcom7DateOf(const DateValue &date) {
    Gedcom7Date out;
    // A structured date takes its 5.5 text with a trailing " B.C." turned into " BCE", then
    // becomes the value if it parses as 7.0 and the phrase if it does not.
    if (!date.IsPhrase()) {
        std::string text = GedcomDateText(date);
        const std::string bc = " B.C.";
        if (text.size() > bc.size() && text.compare(text.size() - bc.size(), bc.size(), bc) == 0)
            text.replace(text.size() - bc.size(), bc.size(), " BCE");
        // A day and month without a year have no 7.0 form: words only.
        if (IsDateValue(Words(text))) out.value = text;
        else out.phrase = text;
        return out;
    }
    const std::string phrase = date.Phrase;
    // A phrase that As7 turns into a valid 7.0 date becomes the value, with no phrase: "Abt 1850"
    // gives value "ABT 1850". An empty phrase falls through.
    const std::string converted = As7(phrase);
    if (!converted.empty() && IsDateValue(Words(converted))) {
        out.value = converted;
        return out;
    }
    // "INT date (text)": the date, and the text as its phrase.
    if (converted.rfind("INT ", 0) == 0) {
        // Example: "INT 1850 (about then)" gives value "1850" and phrase "about then". The date
        // part is taken from the raw phrase before "(" and converted again, so the bracketed words
        // cannot spoil it; the phrase keeps its own case.
        const std::size_t open = phrase.find('('), close = phrase.rfind(')');
        const std::string inner = As7(phrase.substr(0, open == std::string::npos ? phrase.size() : open));
        if (open != std::string::npos && close != std::string::npos && close > open &&
            IsDateValue(Words(inner.substr(4)))) {
            out.value = inner.substr(4);
            out.phrase = phrase.substr(open + 1, close - open - 1);
            return out;
        }
    }
    // Any other phrase is kept as it was written, with an empty value.
    out.phrase = phrase;
    return out;
}

Gedcom7Exporter::Gedcom7Exporter(const GedcomExportRequest &request, GedcomLineWriter &out,
                                 Progress &progress)
    : request_(request), o_(request.options), out_(out), progress_(progress) {}

// One line; a value starting with "@" has it doubled, any other "@" stays.
void Gedcom7Exporter::Value(int level, const std::string &tag, const std::string &value) {
    std::string line = Number(level) + " " + tag;
    if (!value.empty()) {
        // Only a leading "@" is doubled: "@home" goes out as "@@home" and "a@b" as it is; an empty
        // value writes the tag alone.
        line += value[0] == '@' ? " @" : " ";
        line += value;
    }
    out_.Line(line, true);
}

// A text over lines: the first on the tag, each further one a CONT line.
void Gedcom7Exporter::Text(int level, const std::string &tag, const std::string &text) {
    // No line is cut for length here. CR LF, a lone CR or a lone LF each end one line, and every
    // further line goes through Value at level+1, so its own leading "@" is doubled as well.
    std::string head = tag;
    int at = level;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        Value(at, head, text.substr(start, end - start));
        if (end == text.size()) break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        head = "CONT";
        at = level + 1;
    }
}

// GEDC and VERS 7.0 come first, then, with program data, SCHMA with one TAG line per extension;
// SOUR, DATE and SUBM follow.
void Gedcom7Exporter::Header(const FamilyTree &tree) {
    out_.Line("0 HEAD");
    out_.Line("1 GEDC");
    out_.Line("2 VERS 7.0");
    if (o_.exportProgramData) {
        out_.Line("1 SCHMA");
        for (const Gedcom7Extension &e : kGedcom7Extensions)
            out_.Line(std::string("2 TAG ") + e.tag + " " + e.uri);
    }
    out_.Line("1 SOUR TARVISH");
    out_.Line("2 VERS 3.02");
    out_.Line("2 NAME Tarvish");
    DateValue today;
    if (request_.today) {
        today = *request_.today;
    } else {
        DateSettings english;
        LoadMonthAndDayNames(english, kStringJanuary, 0, nullptr);
        SetDateValueToToday(today, english);
    }
    // The DATE line is skipped for a phrase, for a date with an unknown part, for a Qualifier
    // other than 4, or for a BCE value; the header then has no DATE.
    const Gedcom7Date day = Gedcom7DateOf(today);
    // HEAD.DATE takes an exact date only.
    if (!today.IsPhrase() && !today.DayUnknown && !today.MonthUnknown && !today.YearUnknown &&
        today.Qualifier == 4 && day.value.find("BCE") == std::string::npos)
        out_.Line("1 DATE " + day.value);
    out_.Line("1 SUBM " + std::string(kSubmitterXref), true);
    if (o_.exportProgramData && tree.startupFamily != 0)
        out_.Line("1 _SFAM " + Number(tree.startupFamily));
}

// The comments go out as a NOTE here, where the 5.5 export writes COMM; an empty name is written
// as "Unknown".
void Gedcom7Exporter::Submitter() {
    out_.Line("0 " + std::string(kSubmitterXref) + " SUBM", true);
    Value(1, "NAME", o_.submitterName.empty() ? std::string("Unknown") : o_.submitterName);
    if (!o_.submitterAddress.empty()) Text(1, "ADDR", o_.submitterAddress);
    if (!o_.submitterPhone.empty()) Value(1, "PHON", o_.submitterPhone);
    if (!o_.submitterComments.empty()) Text(1, "NOTE", o_.submitterComments);
}

// DATE holds the 7.0 value, which may be empty, and a PHRASE line goes below it when there is one;
// a date that is only a phrase gives a bare DATE line followed by PHRASE.
void Gedcom7Exporter::Date(int level, const char *tag, const DateValue &date) {
    const Gedcom7Date d = Gedcom7DateOf(date);
    Value(level, tag, d.value);
    if (!d.phrase.empty()) Value(level + 1, "PHRASE", d.phrase);
}

void Gedcom7Exporter::EventLines(const char *tag, const Event &event) {
    if (!event.HasValue()) return;
    const bool factOnly = event.date && event.date->IsPhrase() &&
                          std::string_view(event.date->Phrase) == kUnknownEventPhrase;
    // "Y" follows the tag for the unknown-event phrase and always for DIV, so a dated divorce
    // reads "1 DIV Y" and then its DATE.
    out_.Line(std::string("1 ") + tag + (factOnly || std::strcmp(tag, "DIV") == 0 ? " Y" : ""));
    if (event.date && !factOnly) Date(2, "DATE", *event.date);
    if (!event.place.empty()) Value(2, "PLAC", event.place);
}

namespace {

// "First /SURNAME/"; a slash inside a part would end the surname early.
std::string NameValue(const std::string &firstNames, const std::string &surname) {
    auto escaped = [](std::string s) {
        for (char &c : s)
            if (c == '/') c = '\\';
        return s;
    };
    std::string v = escaped(firstNames);
    // With no first names the value starts at the slash: surname "Lee" alone gives "/Lee/", not "
    // /Lee/".
    if (!surname.empty()) v += (v.empty() ? "/" : " /") + escaped(surname) + "/";
    return v;
}

}  // namespace

// Aliases go out as further NAME structures, each typed AKA, and empty ones are skipped. Every
// user field with a value becomes a FACT typed by its caption, whether or not it has a tag.
void Gedcom7Exporter::WritePerson(const Person &person) {
    const std::string n = Number(person.code.number);
    out_.Line("0 @I" + n + "@ INDI", true);
    Value(1, "REFN", "P" + n);
    if (!person.firstNames.empty() || !person.surname.empty()) Value(1, "NAME", NameValue(person.firstNames, person.surname));
    for (const auto &alias : person.aliases) {
        if (alias->firstNames.empty() && alias->surname.empty()) continue;
        Value(1, "NAME", NameValue(alias->firstNames, alias->surname));
        out_.Line("2 TYPE AKA");
        if (o_.exportProgramData && alias->dateOfChange) Date(2, "_DATE", *alias->dateOfChange);
    }
    out_.Line(person.sex == 1 ? "1 SEX M" : person.sex == 2 ? "1 SEX F" : "1 SEX U");
    EventLines("BIRT", person.birth);
    EventLines("CHR", person.baptism);
    EventLines("DEAT", person.death);
    EventLines("BURI", person.burial);
    const std::string *values[2] = {&person.userField1, &person.userField2};
    const std::string *captions[2] = {&request_.userField1Caption, &request_.userField2Caption};
    for (int i = 0; i < 2; ++i) {
        // Example: field 2 holding "blue" with no caption gives FACT blue and TYPE User-defined
        // field 2, and with program data also "2 _UDF 2".
        if (values[i]->empty()) continue;
        Value(1, "FACT", *values[i]);
        Value(2, "TYPE", captions[i]->empty() ? "User-defined field " + Number(i + 1) : *captions[i]);
        if (o_.exportProgramData) out_.Line("2 _UDF " + Number(i + 1));
    }
    // As in the 5.5 export, the pointers and the child box depend on the other family being
    // marked.
    const bool parentMarked = person.parentFamily && person.parentFamily->exportMark;
    if (parentMarked) out_.Line("1 FAMC @F" + Number(person.parentFamily->code.number) + "@", true);
    for (const Family *family : person.marriages)
        if (family->exportMark) out_.Line("1 FAMS @F" + Number(family->code.number) + "@", true);
    if (o_.exportProgramData && person.childPoint && parentMarked)
        out_.Line("1 _BLOB " + Number(person.childPoint->x) + " " + Number(person.childPoint->y));
    if (!person.notes.empty()) Text(1, "NOTE", person.notes);
    Objects(person);
}

// Same shape as the 5.5 family record, but text values go through Value, so a leading "@" is
// doubled.
void Gedcom7Exporter::WriteFamily(const Family &family) {
    const std::string n = Number(family.code.number);
    out_.Line("0 @F" + n + "@ FAM", true);
    Value(1, "REFN", "F" + n);
    WriteFamilyMembers(out_, family, o_.exportProgramData);
    EventLines("MARR", family.marriage);
    // "Y" says a divorce happened, whatever its date looks like.
    EventLines("DIV", family.divorce);
    if (o_.exportProgramData) {
        if (!family.boxCodeText.empty()) Value(1, "_PCODE", family.boxCodeText);
        if (!family.boxNamesText.empty()) Value(1, "_PNAME", family.boxNamesText);
        if (family.boxRect) {
            const BoxRect &r = *family.boxRect;
            out_.Line("1 _FRECT " + Number(r.left) + " " + Number(r.top) + " " + Number(r.right) +
                      " " + Number(r.bottom));
        }
    }
    if (!family.notes.empty()) Text(1, "NOTE", family.notes);
    Objects(family);
}

namespace {

// A file name as a FILE value: a URI path segment, every byte but the
// unreserved ones escaped, so no name can make a folder or leave the package.
std::string EscapedName(const std::string &name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        // A UTF-8 name is escaped byte by byte, so a two-byte letter gives two %XX triples and "a
        // b.jpg" gives "a%20b.jpg".
        if (std::isalnum(b) && b < 0x80) out += c;
        else if (c == '-' || c == '.' || c == '_' || c == '~') out += c;
        else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// Takes the object's fileName first, then the last part of a linked path. An empty, "." or ".."
// name becomes "object", and slashes and backslashes become "_" so the zip entry stays in its own
// folder.
std::string FileNameOf(const AttachedObject &object) {
    std::string name = object.fileName;
    if (name.empty() && object.IsLinked()) name = std::filesystem::path(object.path).filename().string();
    if (name.empty() || name == "." || name == "..") name = "object";
    for (char &c : name)
        if (c == '/' || c == '\\') c = '_';
    return name;
}

}  // namespace

// Writes one OBJE record for each object that Objects collected, with the escaped FILE path, its
// form and title; without a package it writes nothing.
void Gedcom7Exporter::WriteObjectRecords() {
    if (!package_) return;
    for (const Gedcom7Package::Record &r : package_->records) {
        if (!out_.Ok()) return;
        out_.Line("0 " + r.xref + " OBJE", true);
        out_.Line("1 FILE " + r.file);
        out_.Line("2 FORM " + r.form);
        if (!r.title.empty()) Value(2, "TITL", r.title);
        // _PRINT is 1 for an object printed with the notes and 0 otherwise.
        if (o_.exportProgramData) out_.Line("1 _PRINT " + Number(r.print));
    }
}

// The object list as program data, as the 5.5.1 export writes it; in a
// package, each object's file with an OBJE record.
void Gedcom7Exporter::Objects(const TreeRecord &record) {
    if (!o_.exportObjects || !record.hasObjects || !request_.openObjects) return;
    // Without a package the hex list is program data and needs exportProgramData; a package needs
    // only exportObjects.
    if (!package_ && !o_.exportProgramData) return;
    std::string bytes;
    if (!request_.openObjects(record, bytes) || bytes.empty()) return;
    if (package_) {
        ObjectListData list;
        // A list that does not decode adds nothing, not even names to the unread list.
        if (!DecodeObjectList(bytes, list)) return;
        for (AttachedObject &object : list.objects) {
            // A linked object's file is read now and its bytes are embedded; a file that cannot be
            // read is listed in unread and gets no OBJE.
            if (object.IsLinked()) {
                AttachedObject read;
                if (ReadFileToEmbed(object.path, read) != EmbedResult::Read) {
                    package_->unread.push_back(object.path);
                    continue;
                }
                object.bytes = std::move(read.bytes);
            } else if (!object.IsEmbedded()) {
                continue;
            }
            // Numbers run across the whole package: the third object kept gets @O3@ and folder
            // media/3/, so equal file names never collide.
            const std::string n = Number(long(package_->records.size()) + 1);
            const std::string name = FileNameOf(object);
            Gedcom7Package::Record r;
            r.xref = "@O" + n + "@";
            // FILE holds the escaped name while the zip entry holds the plain one: "a b.jpg" is
            // FILE media/3/a%20b.jpg, stored as media/3/a b.jpg.
            r.file = "media/" + n + "/" + EscapedName(name);
            r.form = object.mimeType.empty() ? "application/octet-stream" : object.mimeType;
            r.title = object.description;
            r.print = object.printWithNotes ? 1 : 0;
            // Only the pointer is written here; the OBJE record itself comes later from
            // WriteObjectRecords.
            out_.Line("1 OBJE " + r.xref, true);
            package_->files.push_back({"media/" + n + "/" + name, std::move(object.bytes)});
            package_->records.push_back(std::move(r));
        }
        return;
    }
    // The same hex as the 5.5 export, but each byte's blank comes before it, so a line ends
    // without one: "1 _OBJS 4F 0A".
    static const char kHex[] = "0123456789ABCDEF";
    for (std::size_t at = 0; at < bytes.size() && out_.Ok(); at += kObjectBytesPerLine) {
        if (!out_.Reserve(80) || progress_.CancelRequested()) return;
        std::string line = at == 0 ? "1 _OBJS" : "2 CONT";
        for (std::size_t i = at; i < bytes.size() && i < at + kObjectBytesPerLine; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            line += ' ';
            line += kHex[b >> 4];
            line += kHex[b & 15];
        }
        out_.Line(line);
    }
}
