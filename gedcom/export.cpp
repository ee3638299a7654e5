// The GEDCOM export: choosing the records, the header and submitter, and
// every person and family with our own tags for the canvas and user fields.
#include "gedcom/gedcom_export.h"

#include "gedcom/export7.h"
#include "gedcom/export_writer.h"
#include "gedcom/gedcom_log.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/gedzip.h"
#include "model/data_paths.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/program_strings.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "model/user_prompts.h"
#include "persist/safe_save.h"
#include "persist/tree_options.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The SCHEMA block of the 5.5 header, written only with program data: each of our underscore tags
// under the record type that carries it, with a DEFN line and ISA DATA, written as they stand and
// in this order.
const char *const kSchema[] = {
    "1 SCHEMA", "2 HEAD", "3 _SFAM", "4 DEFN Scroll to family on startup", "4 ISA DATA",
    "2 INDI", "3 _BLOB", "4 DEFN Person displayed as child", "4 ISA DATA",
    "3 _UDF1", "4 DEFN User-defined field 1", "4 ISA DATA",
    "3 _UDF2", "4 DEFN User-defined field 2", "4 ISA DATA",
    "3 _OBJS", "4 DEFN Objects", "4 ISA DATA",
    "2 FAM", "3 _FBLOB", "4 DEFN Father display", "4 ISA DATA",
    "3 _MBLOB", "4 DEFN Mother display", "4 ISA DATA",
    "3 _PCODE", "4 DEFN Family code for display", "4 ISA DATA",
    "3 _PNAME", "4 DEFN Family name for display", "4 ISA DATA",
    "3 _FRECT", "4 DEFN Family display rectangle", "4 ISA DATA",
    "3 _OBJS", "4 DEFN Objects", "4 ISA DATA",
};

// Printed with "%.2f" in the SOUR line and then stripped of one trailing zero, so 3.02 stays
// "3.02" while a value such as 3.10 would read "3.1".
constexpr double kProgramVersion = 3.02;
// The most characters, not bytes, that one line carries in LongText before the value goes on with
// CONC; PieceEnd measures the same limit with BytesOfChars.
constexpr std::size_t kPieceMax = 80;
// Object bytes per _OBJS or CONT line; each byte takes three characters ("4F "), so a full line
// holds 72 after its tag.
constexpr std::size_t kObjectBytesPerLine = 24;
// The one submitter record's cross-reference, named both by the header's SUBM line and by the
// record Submitter writes; ExportGedcom logs it without its at signs.
constexpr const char *kSubmitterXref = "@U1@";

// Decimal text of a record number or coordinate; a negative value keeps its minus sign.
std::string Number(long n) { return std::to_string(n); }

// Writes the 5.5 and 5.5.1 lines through the shared GedcomLineWriter. ExportGedcom calls Header,
// then Submitter, then WritePerson or WriteFamily once per marked record, collecting replaced
// characters between calls. It holds only references, so the request, writer and progress must
// outlive it.
class Exporter {
public:
    // o_ is bound to request.options, so these are exactly the options the request carries.
    Exporter(const GedcomExportRequest &request, GedcomLineWriter &out, Progress &progress)
        : request_(request), o_(request.options), out_(out), progress_(progress) {}

    void Header(const FamilyTree &tree);
    void Submitter();
    void WritePerson(const Person &person);
    void WriteFamily(const Family &family);

private:
    void LongText(int level, const char *tag, const std::string &text);
    void EventLines(const char *tag, const Event &event);
    void NameLine(const std::string &firstNames, const std::string &surname, bool *written);
    void DateLine(const char *start, const DateValue &date);
    void Objects(const TreeRecord &record);

    // Supplies the file path, a fixed date if any, the user-field tags and captions, and the
    // callback that reads a record's objects.
    const GedcomExportRequest &request_;
    const ExportOptions &o_;
    GedcomLineWriter &out_;
    // Polled before each line of object bytes, so a cancel is seen even inside one long record.
    Progress &progress_;
};

// VERS and CHAR follow the writer's encoding: UTF-8 output says 5.5.1 and UTF-8, any other says
// 5.5 and ANSI. The DATE is request_.today when the request gives one; otherwise it is the clock's
// date, set through a DateSettings loaded by LoadMonthAndDayNames.
void Exporter::Header(const FamilyTree &tree) {
    out_.Line("0 HEAD");
    char version[16];
    // "%.2f" of 3.02 gives "3.02"; the next line drops one trailing zero only, so 3.00 would read
    // "3.0" and not "3".
    std::snprintf(version, sizeof version, "%.2f", kProgramVersion);
    std::string v = version;
    if (v.back() == '0') v.pop_back();
    out_.Line("1 SOUR Tarvish V" + v);
    out_.Line("1 DEST PAF");
    DateValue today;
    if (request_.today) {
        today = *request_.today;
    } else {
        DateSettings english;
        LoadMonthAndDayNames(english, kStringJanuary, 0, nullptr);
        SetDateValueToToday(today, english);
    }
    out_.Line("1 DATE " + GedcomDateText(today));
    // GEDCOM 5.5 asks for the form and a submitter; UTF-8 came with 5.5.1.
    out_.Line("1 SUBM " + std::string(kSubmitterXref), true);
    out_.Line("1 GEDC");
    out_.Line(o_.writeUtf8 ? "2 VERS 5.5.1" : "2 VERS 5.5");
    out_.Line("2 FORM LINEAGE-LINKED");
    out_.Line(o_.writeUtf8 ? "1 CHAR UTF-8" : "1 CHAR ANSI");
    // File names on this system are UTF-8, as the lines are until written.
    out_.Line("1 FILE " + UpperCaseText(ValidUtf8(std::filesystem::path(request_.path).filename().string())));
    if (o_.exportProgramData) {
        for (const char *line : kSchema) out_.Line(line);
        // A startupFamily of 0 writes no _SFAM line.
        if (tree.startupFamily != 0) out_.Line("1 _SFAM " + Number(tree.startupFamily));
    }
}

// Always there, and with a name, since the header points to it.
void Exporter::Submitter() {
    out_.Line("0 " + std::string(kSubmitterXref) + " SUBM", true);
    out_.Line("1 NAME " + (o_.submitterName.empty() ? std::string("Unknown") : o_.submitterName));
    // The address and comments may hold line breaks, so they go through LongText and get CONT
    // lines; the phone number is written as a single line.
    if (!o_.submitterAddress.empty()) LongText(1, "ADDR", o_.submitterAddress);
    if (!o_.submitterPhone.empty()) out_.Line("1 PHON " + o_.submitterPhone);
    if (!o_.submitterComments.empty()) LongText(1, "COMM", o_.submitterComments);
}

// Where a line longer than a piece is cut: between two letters, so that a
// reader that trims values loses no blank; only a run of blanks is cut inside.
// A piece counts characters and ends between two of them.
std::size_t PieceEnd(std::string_view rest) {
    // limit is the byte length of the first kPieceMax characters. Scanning back from it, a k on a
    // UTF-8 continuation byte is skipped, so no cut splits a character. Example: "abc de" with
    // limit 4 rejects k=4 (blank before 'd') and k=3 (blank at k), then cuts at 2, giving "ab" and
    // "c de".
    const std::size_t limit = BytesOfChars(rest, kPieceMax);
    for (std::size_t k = limit; k >= 1; --k) {
        if ((static_cast<unsigned char>(rest[k]) & 0xC0) == 0x80) continue;
        if (rest[k - 1] != ' ' && rest[k] != ' ') return k;
    }
    // Reached when the first piece has no two neighbouring non-blank characters, such as 80 blanks
    // or "a b c ..."; the cut then falls at the limit.
    return limit;
}

// One line per line of the text, at CR LF, a lone CR or a lone LF, blank
// lines included (a value may never hold a line break); a long line goes on
// with CONC.
void Exporter::LongText(int level, const char *tag, const std::string &text) {
    // head is "level TAG" for the first text line and becomes "level+1 CONT" after the first
    // break; every piece after the first on one text line is "level+1 CONC".
    std::string head = Number(level) + " " + tag;
    const std::string conc = Number(level + 1) + " CONC ";
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string_view rest(text.data() + start, end - start);
        // An empty text line still writes its head alone, so "a\n\nb" gives NOTE a, a bare CONT
        // and CONT b, and an empty text gives only the tag line.
        if (rest.empty()) out_.Line(head);
        for (bool first = true; !rest.empty(); first = false) {
            // A segment is cut only when it has more than kPieceMax characters; the byte-size test
            // comes first because a segment of no more than kPieceMax bytes cannot hold more
            // characters.
            const std::size_t cut =
                rest.size() > kPieceMax && BytesOfChars(rest, kPieceMax) < rest.size() ? PieceEnd(rest)
                                                                                      : rest.size();
            // The first piece follows the tag after one blank; later pieces follow "CONC "
            // directly, so joining the values gives back the original bytes.
            out_.Line((first ? head + " " : conc) + std::string(rest.substr(0, cut)));
            rest.remove_prefix(cut);
        }
        if (end == text.size()) break;
        // CR LF counts as one break and a lone CR or LF as one each, so "\r\r" is two breaks and
        // gives an empty CONT line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        head = Number(level + 1) + " CONT";
    }
}

// Writes the event at level 1 with its DATE and PLAC at level 2; an event with no value writes
// nothing at all.
void Exporter::EventLines(const char *tag, const Event &event) {
    if (!event.HasValue()) return;
    // Known to have happened, when unknown: GEDCOM says so with "Y".
    const bool factOnly = event.date && event.date->IsPhrase() &&
                          std::string_view(event.date->Phrase) == kUnknownEventPhrase;
    // Only the phrase kUnknownEventPhrase becomes "Y" with no DATE line; every other date, phrase
    // or not, goes through DateLine.
    out_.Line(std::string("1 ") + tag + (factOnly ? " Y" : ""));
    if (event.date && !factOnly) DateLine("2 DATE ", *event.date);
    if (!event.place.empty()) out_.Line("2 PLAC " + event.place);
}

// Writes start followed by the GEDCOM date text; only a text that opens with a calendar escape is
// rebuilt byte by byte. Example: "@#DJULIAN@ 1 A@B" has escapeEnd 10 and goes out as "@#DJULIAN@ 1
// A@@B".
void Exporter::DateLine(const char *start, const DateValue &date) {
    const std::string text = GedcomDateText(date);
    // A calendar escape ("@#DJULIAN@ ") kept in a phrase is GEDCOM's own
    // syntax, written once; any other "@" of the value is doubled.
    std::size_t escapeEnd = 0;
    if (text.compare(0, 3, "@#D") == 0) {
        const std::size_t close = text.find('@', 3);
        // An escape with no closing '@' leaves escapeEnd at 0, and the text is written unchanged.
        if (close != std::string::npos) escapeEnd = close + 1;
    }
    if (escapeEnd == 0) {
        out_.Line(start + text);
        return;
    }
    std::string line = start + text.substr(0, escapeEnd);
    for (std::size_t i = escapeEnd; i < text.size(); ++i) {
        line += text[i];
        if (text[i] == '@') line += '@';
    }
    out_.Line(line, true);
}

// *written is set only when a NAME line goes out; when both parts are empty nothing is written. A
// slash inside a part becomes a backslash: first names "Ann" and surname "Lee/Ray" give "1 NAME
// Ann /Lee\Ray/".
void Exporter::NameLine(const std::string &firstNames, const std::string &surname, bool *written) {
    *written = false;
    if (firstNames.empty() && surname.empty()) return;
    auto escaped = [](std::string s) {
        for (char &c : s)
            if (c == '/') c = '\\';
        return s;
    };
    std::string line = "1 NAME " + escaped(firstNames);
    if (!surname.empty()) line += " /" + escaped(surname) + "/";
    out_.Line(line);
    *written = true;
}

// The record is @I<number>@ with REFN P<number>; ExportGedcom logs its replacements under
// I<number>.
void Exporter::WritePerson(const Person &person) {
    const std::string n = Number(person.code.number);
    out_.Line("0 @I" + n + "@ INDI", true);
    out_.Line("1 REFN P" + n);
    // The first NAME is the one other programs show; aliases follow.
    bool written = false;
    NameLine(person.firstNames, person.surname, &written);
    for (const auto &alias : person.aliases) {
        bool aliasWritten = false;
        NameLine(alias->firstNames, alias->surname, &aliasWritten);
        // An alias's date of change is program data: it follows the alias's NAME only with program
        // data on, and only when that NAME line was written.
        if (aliasWritten && o_.exportProgramData && alias->dateOfChange)
            DateLine("2 DATE ", *alias->dateOfChange);
    }
    // sex 1 writes M, 2 writes F, and any other value writes U.
    out_.Line(person.sex == 1 ? "1 SEX M" : person.sex == 2 ? "1 SEX F" : "1 SEX U");
    EventLines("BIRT", person.birth);
    EventLines("CHR", person.baptism);
    EventLines("DEAT", person.death);
    EventLines("BURI", person.burial);
    // A user field that has a tag of its own goes out under that tag, whether or not program data
    // is exported.
    if (!request_.userField1Tag.empty() && !person.userField1.empty())
        out_.Line("1 " + request_.userField1Tag + " " + person.userField1);
    if (!request_.userField2Tag.empty() && !person.userField2.empty())
        out_.Line("1 " + request_.userField2Tag + " " + person.userField2);
    // Without a tag of their own and without our program data they would be
    // lost to every reader: a fact, typed by the field's caption.
    if (!o_.exportProgramData) {
        const std::string *values[2] = {&person.userField1, &person.userField2};
        const std::string *tags[2] = {&request_.userField1Tag, &request_.userField2Tag};
        const std::string *captions[2] = {&request_.userField1Caption, &request_.userField2Caption};
        for (int i = 0; i < 2; ++i) {
            // Only a field with no tag and with a value becomes a FACT. Example: field 2 holding
            // "blue" with an empty caption gives "1 FACT blue" and "2 TYPE User-defined field 2".
            if (!tags[i]->empty() || values[i]->empty()) continue;
            out_.Line("1 FACT " + *values[i]);
            out_.Line("2 TYPE " + (captions[i]->empty() ? "User-defined field " + std::to_string(i + 1)
                                                        : *captions[i]));
        }
    }
    // FAMC and FAMS lines point only at families marked for this export, so no pointer names a
    // record the file leaves out.
    const bool parentMarked = person.parentFamily && person.parentFamily->exportMark;
    if (parentMarked) out_.Line("1 FAMC @F" + Number(person.parentFamily->code.number) + "@", true);
    for (const Family *family : person.marriages)
        if (family->exportMark) out_.Line("1 FAMS @F" + Number(family->code.number) + "@", true);
    if (o_.exportProgramData) {
        if (!person.userField1.empty()) out_.Line("1 _UDF1 " + person.userField1);
        if (!person.userField2.empty()) out_.Line("1 _UDF2 " + person.userField2);
        // The child-box position is written only when the parent family is in the file as well.
        if (person.childPoint && parentMarked)
            out_.Line("1 _BLOB " + Number(person.childPoint->x) + " " + Number(person.childPoint->y));
    }
    if (!person.notes.empty()) LongText(1, "NOTE", person.notes);
    Objects(person);
}

// The record is @F<number>@ with REFN F<number>; its member lines come from WriteFamilyMembers,
// which is told whether program data is on.
void Exporter::WriteFamily(const Family &family) {
    const std::string n = Number(family.code.number);
    out_.Line("0 @F" + n + "@ FAM", true);
    out_.Line("1 REFN F" + n);
    WriteFamilyMembers(out_, family, o_.exportProgramData);
    EventLines("MARR", family.marriage);
    EventLines("DIV Y", family.divorce);
    if (o_.exportProgramData) {
        if (!family.boxCodeText.empty()) out_.Line("1 _PCODE " + family.boxCodeText);
        if (!family.boxNamesText.empty()) out_.Line("1 _PNAME " + family.boxNamesText);
        if (family.boxRect) {
            const BoxRect &r = *family.boxRect;
            // _FRECT writes left, top, right and bottom in that order, separated by blanks.
            out_.Line("1 _FRECT " + Number(r.left) + " " + Number(r.top) + " " + Number(r.right) +
                      " " + Number(r.bottom));
        }
    }
    if (!family.notes.empty()) LongText(1, "NOTE", family.notes);
    Objects(family);
}

// Writes the record's object list as hex. It needs both object export and program data, a record
// flagged hasObjects and an openObjects callback; a failed or empty read writes nothing.
void Exporter::Objects(const TreeRecord &record) {
    if (!o_.exportObjects || !o_.exportProgramData || !record.hasObjects || !request_.openObjects)
        return;
    std::string bytes;
    if (!request_.openObjects(record, bytes) || bytes.empty()) return;
    static const char kHex[] = "0123456789ABCDEF";
    // Each line holds up to 24 bytes, each written as two upper-case hex digits and a blank, so
    // 0x4F 0x0A give "1 _OBJS 4F 0A ". The loop stops when the writer is no longer Ok, when
    // Reserve(80) refuses, or when a cancel is requested.
    for (std::size_t at = 0; at < bytes.size() && out_.Ok(); at += kObjectBytesPerLine) {
        if (!out_.Reserve(80) || progress_.CancelRequested()) return;
        std::string line = at == 0 ? "1 _OBJS " : "2 CONT ";
        for (std::size_t i = at; i < bytes.size() && i < at + kObjectBytesPerLine; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            line += kHex[b >> 4];
            line += kHex[b & 15];
            line += ' ';
        }
        out_.Line(line);
    }
}

// The records whose lines an ANSI file could not hold as they are: each
// named once, with its lines as the tree has them and as they were written.
class ReplacementLog {
public:
    // The GedcomLog collects into text_ rather than a file; Write later puts a heading before it.
    ReplacementLog() { log_.CollectInto(&text_); }

    // Takes the lines the writer replaced since the last call, so it must be called right after
    // each record is written. A record with no replaced lines is neither logged nor counted. Each
    // replaced line gives two messages: the tree's text after "** " and the written text.
    void Collect(GedcomLineWriter &out, const std::string &xref, const char *tag) {
        std::vector<GedcomLineWriter::Replaced> lines = out.TakeReplaced();
        if (lines.empty()) return;
        ++records_;
        GedcomNode header;
        header.xref = xref;
        header.tag = tag;
        log_.BeginRecord(&header);
        for (const GedcomLineWriter::Replaced &line : lines) {
            log_.RecordMessage("** " + line.given);
            log_.RecordMessage("   written as: " + line.written);
        }
        log_.BeginRecord(nullptr);
    }
    std::size_t Records() const { return records_; }

    // The log replaces the last one; false when its file could not be written.
    bool Write(const GedcomExportRequest &request, const std::string &path) {
        log_.Close();  // what it holds into text_
        std::string text = "Export to " + ValidUtf8(request.path) +
                           " in the ANSI character set (Windows-1252)\r\n";
        text += "Records with characters ANSI lacks, written as the nearest letter without its "
                "accent or as \"?\": " +
                std::to_string(records_) + "\r\n";
        text += text_;
        // With logText set, the report is appended to that string, no file is made, and the call
        // counts as written.
        if (request.logText) {
            request.logText->append(text);
            return true;
        }
        GedcomLog out;
        // Otherwise a new log file at path receives the whole report as one message.
        if (!out.Create(path)) return false;
        text.resize(text.size() - 2);  // the line end the log adds
        out.RecordMessage(text);
        out.Close();
        return !out.Failed();
    }

private:
    std::string text_;
    GedcomLog log_;
    // Records with at least one replaced line; it is the count shown in the report and to the
    // user.
    std::size_t records_ = 0;
};

// GEDERR.TXT in the user data directory. A failure to create the directory is ignored here; it
// shows up when the log file cannot be created.
std::string DefaultLogPath() {
    const std::filesystem::path dir = UserDataDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / "GEDERR.TXT").string();
}

// An event fits when its place fits and its date is absent, not a phrase, or a phrase that fits; a
// structured date is not checked, because GedcomDateText builds its text.
bool EventFits(const Event &event) {
    return FitsWindows1252(event.place) && (!event.date || !event.date->IsPhrase() ||
                                             FitsWindows1252(event.date->Phrase));
}

// Sets exportMark on every record. It is true on all records for a whole-tree export; with one
// person, only on that person; with selected families, on each selected family and its father,
// mother and children. A child's own marriages stay unmarked, so its FAMS lines for them are
// skipped.
void MarkRecords(FamilyTree &tree, const ExportOptions &o, Person *one) {
    tree.ForEach([&](TreeRecord &r) { r.exportMark = !one && !o.exportSelectedFamilies; });
    if (one) {
        one->exportMark = true;
        return;
    }
    if (!o.exportSelectedFamilies) return;
    for (Family *family : tree.selection) {
        family->exportMark = true;
        if (family->father) family->father->exportMark = true;
        if (family->mother) family->mother->exportMark = true;
        for (Person *child : family->children) child->exportMark = true;
    }
}

}  // namespace

// Each flag is true for any non-zero byte; writeUtf8, gedcom7, the path and the user-field
// settings are not set here.
ExportOptions ExportOptionsFromBlock(const GedcomExportBlock &block) {
    ExportOptions o;
    o.exportAllFamilies = block.allFamilies != 0;
    o.exportSelectedFamilies = block.selectedFamilies != 0;
    o.exportOnePerson = block.onePerson != 0;
    o.exportProgramData = block.programData != 0;
    o.exportObjects = block.includeObjects != 0;
    o.submitterName = block.submitterName.Get();
    o.submitterAddress = block.address.Get();
    o.submitterPhone = block.phone.Get();
    o.submitterComments = block.comments.Get();
    return o;
}

// Builds qualifier text, day, month and year from the parts the date knows, then trims trailing
// blanks; a Qualifier above 4 adds no text. Example: day 5, month 3 and year 1820 all known, with
// a qualifier whose text is empty, give "5 MAR 1820".
std::string GedcomDateText(const DateValue &date) {
    // A phrase cut short could read as another, valid date.
    if (date.IsPhrase()) return date.Phrase;
    std::string text = date.Qualifier <= 4 ? kQualifierTexts[date.Qualifier] : "";
    std::uint16_t day = 0, month = 0, year = 0;
    std::uint8_t isAD = 1;
    GETDMY(&date, &day, &month, &year, &isAD);
    static const char *const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (!date.DayUnknown) text += std::to_string(day) + " ";
    // A month outside 1 to 12 is left out, as if it were unknown.
    if (!date.MonthUnknown && month >= 1 && month <= 12) text += std::string(kMonths[month - 1]) + " ";
    if (!date.YearUnknown) text += std::to_string(year);
    // An isAD of 0 adds " B.C." after the year; Gedcom7DateOf turns this into " BCE".
    if (!isAD) text += " B.C.";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Checks each record's notes. For a person it also checks the names, user fields, alias names,
// alias phrase dates and four events; for a family, its box texts and two events. After the first
// failure the remaining records are skipped.
bool TreeFitsWindows1252(const FamilyTree &tree) {
    bool fits = true;
    tree.ForEach([&](const TreeRecord &record) {
        if (!fits) return;
        fits = FitsWindows1252(record.notes);
        if (record.IsPerson()) {
            const Person &p = static_cast<const Person &>(record);
            fits = fits && FitsWindows1252(p.surname) && FitsWindows1252(p.firstNames) &&
                   FitsWindows1252(p.userField1) && FitsWindows1252(p.userField2) && EventFits(p.birth) &&
                   EventFits(p.baptism) && EventFits(p.death) && EventFits(p.burial);
            for (const auto &alias : p.aliases)
                fits = fits && FitsWindows1252(alias->surname) && FitsWindows1252(alias->firstNames) &&
                       (!alias->dateOfChange || !alias->dateOfChange->IsPhrase() ||
                        FitsWindows1252(alias->dateOfChange->Phrase));
        } else {
            const Family &f = static_cast<const Family &>(record);
            fits = fits && FitsWindows1252(f.boxCodeText) && FitsWindows1252(f.boxNamesText) &&
                   EventFits(f.marriage) && EventFits(f.divorce);
        }
    });
    return fits;
}

// Returns 1 for a finished export and 0 otherwise. Each refusal and failure is told through
// prompts, except a one-person export whose person is not found.
int ExportGedcom(const GedcomExportRequest &request, FamilyTree &tree, UserPrompts &prompts,
                 Progress &progress) {
    const ExportOptions &o = request.options;
    // request.differs chooses the caption of the write-error prompts; the other prompts use
    // kExportCaption.
    const char *caption = request.differs ? "Save As File" : "Save File";
    Person *one = nullptr;
    if (o.exportOnePerson) {
        one = tree.FindPerson(request.onePerson);
        if (!one) return 0;
    } else if (o.exportSelectedFamilies && tree.selection.empty()) {
        prompts.Tell("No families selected.", kExportCaption, PromptIcon::Exclamation);
        return 0;
    }
    // A .gdz name asks for a GEDZIP package: gedcom.ged (7.0) with the
    // objects' files beside it.
    const bool package = IsGedzipPath(request.path);
    if (package && !o.gedcom7) {
        prompts.Tell("A GEDZIP package (.gdz) holds GEDCOM 7.0: choose GEDCOM 7.0 or a .ged file name.",
                     kExportCaption, PromptIcon::Exclamation);
        return 0;
    }
    if (package) {
        // A folder or device is refused before any work is done.
        std::string resolved;
        int errorNumber = 0;
        if (!ResolveWriteTarget(request.path, resolved, errorNumber)) {
            prompts.Tell("Write error", caption, PromptIcon::Exclamation);
            return 0;
        }
    }
    std::string gedcomText;
    Gedcom7Package media;
    GedcomLineWriter out(request.path, prompts, progress, request.freeSpace);
    // In a package the GEDCOM text goes to gedcomText in memory, and it reaches the zip only after
    // everything is written.
    if (package) out.SetMemory(&gedcomText);
    // GEDCOM 7.0 is UTF-8, with lines of any length.
    out.SetUtf8(o.writeUtf8 || o.gedcom7);
    out.SetWholeLines(o.gedcom7);
    if (!out.Create()) {
        prompts.Tell("Write error", caption, PromptIcon::Exclamation);
        return 0;
    }
    // Progress counts every record of the tree, marked or not, because the walk steps once per
    // record visited; the status text keeps its first 99 characters.
    progress.Start(std::int64_t(tree.RecordCount()),
                   std::string(FirstChars("Writing file " + ValidUtf8(request.path), 99)));
    // The marks must be set before any writing, since the FAMC, FAMS and _BLOB lines test the
    // families' marks.
    MarkRecords(tree, o, one);
    bool cancelled = false;
    ReplacementLog replacements;
    // A generic lambda, so both exporters share one record walk; each Collect follows its record's
    // write, so each replacement is logged under the record that made it.
    auto writeAll = [&](auto &exporter) {
        exporter.Header(tree);
        replacements.Collect(out, "", "HEAD");
        exporter.Submitter();
        replacements.Collect(out, std::string(kSubmitterXref).substr(1, 2), "SUBM");
        std::int64_t visited = 0;
        tree.ForEach([&](TreeRecord &record) {
            // After a cancel or a writer failure the walk goes on visiting but writes nothing
            // more.
            if (cancelled || !out.Ok()) return;
            if (record.exportMark) {
                const std::string n = Number(record.code.number);
                if (record.IsPerson()) {
                    exporter.WritePerson(static_cast<const Person &>(record));
                    replacements.Collect(out, "I" + n, "INDI");
                } else {
                    exporter.WriteFamily(static_cast<const Family &>(record));
                    replacements.Collect(out, "F" + n, "FAM");
                }
            }
            progress.Step(++visited);
            if (progress.CancelRequested()) cancelled = true;
        });
    };
    if (o.gedcom7) {
        Gedcom7Exporter exporter(request, out, progress);
        if (package) exporter.SetPackage(&media);
        writeAll(exporter);
        // The OBJE records come after all persons and families, because Objects collects them into
        // the package while those records are written.
        if (!cancelled) exporter.WriteObjectRecords();
    } else {
        Exporter exporter(request, out, progress);
        writeAll(exporter);
    }
    if (!cancelled) out.Line("0 TRLR");
    // completed needs both no cancel and a writer still Ok; Close can then fail separately, which
    // is checked below.
    const bool completed = !cancelled && out.Ok();
    bool closed = false;
    if (cancelled) out.Discard();  // the file of that name stays as it was
    else closed = out.Close();
    progress.End();
    if (cancelled) progress.ShowStatusText("Operation terminated by user");
    // A file the disk did not take is no finished export.
    if (out.WriteFailed() || (completed && !closed)) {
        prompts.Tell("Write error", caption, PromptIcon::Exclamation);
        return 0;
    }
    // The replacement report is made only for a completed export.
    if (completed && replacements.Records() > 0) {
        const std::string logPath = request.logPath.empty() ? DefaultLogPath() : request.logPath;
        std::string told = std::to_string(replacements.Records()) +
                           " records hold characters that the ANSI character set lacks: each was written "
                           "as the nearest letter without its accent, or as \"?\".";
        // The message names the log file only when one was written; a report appended to logText
        // is not mentioned.
        if (!replacements.Write(request, logPath)) told += " Unable to write the file " + logPath + ".";
        else if (!request.logText) told += " The records are named in " + logPath + ".";
        prompts.Tell(told, kExportCaption, PromptIcon::Information);
    }
    if (package && completed) {
        // gedcom.ged is the first entry, followed by each media file under the name Objects gave
        // it.
        std::vector<std::pair<std::string_view, std::string_view>> entries{{"gedcom.ged", gedcomText}};
        for (const Gedcom7Package::File &file : media.files) entries.emplace_back(file.name, file.bytes);
        if (!WriteGedzipPackage(request.path, entries)) {
            prompts.Tell("Write error", caption, PromptIcon::Exclamation);
            return 0;
        }
        // Linked files that could not be read are left out of the package and listed after it is
        // written; the export still returns 1.
        if (!media.unread.empty()) {
            std::string list;
            for (const std::string &path : media.unread) list += "\n" + path;
            prompts.Tell(std::to_string(media.unread.size()) +
                             " linked object files could not be read and are not in the package:" + list,
                         kExportCaption, PromptIcon::Exclamation);
        }
    }
    return completed ? 1 : 0;
}
