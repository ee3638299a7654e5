// The parts of a record: names, events and their dates, notes, extra data,
// references, canvas points and attached objects.
#include "gedcom/importer.h"

#include "model/bounded_text.h"
#include "model/record_text.h"
#include "model/scratch_objects_file.h"
#include "model/unicode_text.h"
#include "model/user_prompts.h"
#include "model/windows1252.h"
#include "persist/byte_io.h"
#include "persist/object_list.h"
#include "persist/stream.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

enum DateOutcome { kDateFailed, kDateCoded, kDateEmpty };

// "_" is a blank, "\" a "/", runs of blanks one blank, none at the ends.
std::string CleanName(std::string_view part) {
    std::string out;
    for (char c : part) {
        if (c == '_') c = ' ';
        else if (c == '\\') c = '/';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Capitals by Unicode's case rules; an ASCII name, the common one, in place.
void ToCapitals(std::string &name) {
    for (char &c : name) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            name = UpperCaseText(name);
            return;
        }
    }
}

// A NOTE value that is only a pointer: "@N1@" gives "N1".
std::string NotePointer(std::string_view value) {
    value = Trimmed(value);
    if (value.size() < 3 || value.front() != '@' || value.back() != '@') return {};
    std::string_view inner = value.substr(1, value.size() - 2);
    if (inner.find('@') != std::string_view::npos || inner.find(' ') != std::string_view::npos)
        return {};
    return std::string(inner);
}

std::string OneLine(std::string_view text) { return OneLineText(text); }

// Every word of part is a word of whole, letters compared in capitals;
// "_" and "," part words as blanks do.
bool WordsWithin(std::string_view part, std::string_view whole) {
    auto words = [](std::string_view text) {
        std::vector<std::string> out;
        std::string w;
        for (char c : text) {
            if (c == ' ' || c == '_' || c == ',' || c == '/') {
                if (!w.empty()) out.push_back(UpperCaseText(w));
                w.clear();
            } else {
                w += c;
            }
        }
        if (!w.empty()) out.push_back(UpperCaseText(w));
        return out;
    };
    const std::vector<std::string> have = words(whole);
    for (const std::string &w : words(part))
        if (std::find(have.begin(), have.end(), w) == have.end()) return false;
    return true;
}

int HexDigit(char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; }

void DecodeHex(std::string_view text, std::string &out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c < '0' || c > 'F') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) break;
        out += char((HexDigit(c) << 4) + HexDigit(text[i + 1]));
        i += 3;  // two digits and their blank
    }
}

// An object list as our exports write it, its texts in UTF-8 as lists are
// kept in memory. Exports from before the program kept UTF-8 wrote the
// description and name in Windows-1252: a list with a text that is not
// well-formed UTF-8 is one of those, and its texts are converted. The list
// has been checked whole already.
std::string ObjectListInUtf8(const std::string &list) {
    auto u16 = [&](std::size_t at) {
        return std::size_t(static_cast<unsigned char>(list[at]) | static_cast<unsigned char>(list[at + 1]) << 8);
    };
    if (list.size() < 8 || u16(0) != kTypeObjectList) return list;
    struct Piece {
        std::size_t at, size;
        bool text;
    };
    std::vector<Piece> pieces;  // the list cut into texts and the bytes between them
    bool allUtf8 = true;
    std::size_t at = 2, copied = 0;
    const std::size_t count = u16(2);
    at += 6;
    for (std::size_t i = 0; i < count && at + 2 <= list.size(); ++i) {
        const std::size_t type = u16(at);
        at += 2;
        if (type != kTypeAttachedObject) continue;
        for (int t = 0; t < 2 && at + 2 <= list.size(); ++t) {
            const std::size_t n = u16(at);
            pieces.push_back({copied, at - copied, false});
            pieces.push_back({at + 2, n, true});
            allUtf8 = allUtf8 && IsValidUtf8(std::string_view(list).substr(at + 2, n));
            at += 2 + n;
            copied = at;
        }
        at += 1;  // the print flag
        if (at + 4 > list.size()) break;
        const std::size_t data = std::size_t(static_cast<unsigned char>(list[at])) |
                                 std::size_t(static_cast<unsigned char>(list[at + 1])) << 8 |
                                 std::size_t(static_cast<unsigned char>(list[at + 2])) << 16 |
                                 std::size_t(static_cast<unsigned char>(list[at + 3])) << 24;
        at += 4 + data;
    }
    if (allUtf8) return list;
    std::string out;
    out.reserve(list.size() + list.size() / 8);
    for (const Piece &piece : pieces) {
        if (!piece.text) {
            out.append(list, piece.at, piece.size);
            continue;
        }
        const std::string text(FitBytes(Windows1252ToUtf8(std::string_view(list).substr(piece.at, piece.size)), 0xFFFF));
        out += char(text.size() & 0xFF);
        out += char(text.size() >> 8);
        out += text;
    }
    out.append(list, copied, std::string::npos);
    return out;
}

}  // namespace

std::string OneLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string RewriteGedcomDate(std::string_view value) {
    if (!value.empty() && value[0] == '\'') return std::string(value);
    std::string qualifier;
    std::size_t start = 0;
    if (value.size() >= 3) {
        std::string first;
        for (int i = 0; i < 3; ++i) {
            const char c = value[std::size_t(i)];
            first += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        }
        if (first == "ABT" || first == "AFT" || first == "BEF" || first == "EST") {
            // The three letters and the character after them, whole.
            start = BytesOfChars(value, 4);
            qualifier = std::string(value.substr(0, start));
        }
    }
    while (start < value.size() && value[start] == ' ') ++start;
    const std::size_t bc = value.find(" B.C.");
    const bool isBc = bc != std::string_view::npos;
    std::size_t end = isBc ? bc : value.size();
    if (value.substr(0, end).find('/') != std::string_view::npos) return std::string(value);
    if (end < start) end = start;
    std::string_view part = value.substr(start, end - start);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    int words = 0;
    for (std::size_t i = 0; i < part.size(); ++i)
        if (part[i] != ' ' && (i == 0 || part[i - 1] == ' ')) ++words;
    std::string text = qualifier;
    if (words == 1) text += "?? ??? ";
    else if (words == 2) text += "?? ";
    text += part;
    if (isBc) text += " BC";
    return text;
}

// The Gregorian calendar is the library's own: its name, as GEDCOM 7 or an
// escape writes it, says nothing more, and GEDCOM 7's "BCE" is "B.C.".
std::string WithoutGregorian(std::string_view value) {
    std::string out;
    std::size_t i = 0;
    while (i < value.size()) {
        const std::size_t start = i;
        while (i < value.size() && value[i] != ' ') ++i;
        const std::string_view word = value.substr(start, i - start);
        while (i < value.size() && value[i] == ' ') ++i;
        if (word.empty() || word == "GREGORIAN" || word == "@#DGREGORIAN@") continue;
        if (!out.empty()) out += ' ';
        out += i >= value.size() && word == "BCE" ? std::string_view("B.C.") : word;
    }
    return out;
}

bool GedcomImporter::CodeDate(std::string_view given, DateValue &date, std::string &message) {
    static const DateFormat kFormat{1, ' '};
    const std::string value = OneLine(given);
    const std::string text = RewriteGedcomDate(WithoutGregorian(value));
    if (TextToDateValue(date, text, kFormat, message, false, english_)) return true;
    if (!options_.convertInvalidDates) return false;
    // The phrase keeps the value as the file gave it; the "??" the rewriting
    // put in for the library would only spoil it.
    const std::string_view whole = Trimmed(value);
    const std::string phrase(FitBytes(whole, kPhraseMax));
    std::string ignored;
    TextToDateValue(date, "'" + phrase, kFormat, ignored, false, english_);
    log_.RecordMessage(std::string(whole) + " : invalid date was imported as text");
    if (phrase.size() < whole.size()) KeepWhole("Date", whole, CharCount(phrase));
    return true;
}

void GedcomImporter::KeepWhole(std::string_view label, std::string_view whole, std::size_t kept) {
    const std::string text = std::string(label) + ": " + std::string(whole);
    if (options_.storeExtraDataInNotes && current_) AppendNotes(*current_, text);
    log_.RecordMessage("** " + std::string(label) + " cut to " + std::to_string(kept) +
                       " characters: " + OneLine(whole));
}

std::string GedcomImporter::FieldText(std::string_view label, std::string_view value) {
    std::string text = OneLine(value);
    // A stored text's length is counted in bytes: cut there, between characters.
    const std::size_t kept = FitBytes(text, kMaxStoredText).size();
    if (kept < text.size()) {
        KeepWhole(label, text, CharCount(std::string_view(text).substr(0, kept)));
        text.resize(kept);
    }
    return text;
}

void GedcomImporter::ImportName(Person &person, const GedcomNode &node,
                                std::unique_ptr<DateValue> &nameDate) {
    const std::string v = FieldText("Name", node.value);
    std::string given, surname;
    // Every word is kept: the text outside the slashes is the first names
    // (a suffix, or given names after the surname, too), every part between
    // a pair of slashes belongs to the surname.
    std::vector<std::size_t> slashes;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] == '/') slashes.push_back(i);
    if (slashes.empty()) {
        given = v;
    } else if (slashes.size() == 1) {
        // An unclosed surname runs to the end, as other programs read it.
        given = CleanName(std::string_view(v).substr(0, slashes[0]));
        surname = CleanName(std::string_view(v).substr(slashes[0] + 1));
        ToCapitals(surname);
    } else {
        std::string outside, inside;
        std::size_t from = 0;
        const std::size_t pairs = slashes.size() / 2;
        for (std::size_t k = 0; k < pairs; ++k) {
            const std::size_t open = slashes[2 * k], close = slashes[2 * k + 1];
            outside += v.substr(from, open - from) + " ";
            inside += v.substr(open + 1, close - open - 1) + " ";
            from = close + 1;
        }
        outside += v.substr(from);
        given = CleanName(outside);
        surname = CleanName(inside);
        ToCapitals(surname);
    }
    std::unique_ptr<DateValue> date;
    for (const GedcomNode &child : node.children) {
        if (TagIs(child.tag, "GIVN") || TagIs(child.tag, "SURN") || TagIs(child.tag, "NPFX") ||
            TagIs(child.tag, "NSFX") || TagIs(child.tag, "SPFX") || TagIs(child.tag, "NICK")) {
            // A part the name line holds already was used; another is news.
            if (!WordsWithin(child.value, given + " " + surname)) Unused(child);
            else UnusedBelowLine(child);
            continue;
        }
        // Our GEDCOM 7 export types an alias as AKA and dates it with "_DATE".
        if (ownFile_ && child.tag == "TYPE" && child.value == "AKA" && child.children.empty()) continue;
        const bool ownDate = ownFile_ && child.tag == "_DATE";
        if (!TagIs(child.tag, "DATE") && !ownDate) {
            Unused(child);
            continue;
        }
        UnusedBelowLine(child);
        if (Trimmed(child.value).empty()) continue;
        auto coded = std::make_unique<DateValue>();
        std::string message;
        if (CodeDate(child.value, *coded, message)) date = std::move(coded);
        else log_.RecordMessage("Name: " + message);
    }
    const bool hasName = !person.surname.empty() || !person.firstNames.empty();
    if (ownFile_ && !ownStandardForm_) {
        // Older own files have the aliases first and the name last: every
        // earlier name becomes an alias, dated by its own NAME's date.
        if (hasName) {
            const DateValue *change = nameDate && !nameDate->IsPhrase() ? nameDate.get() : nullptr;
            person.AddAlias(person.surname, person.firstNames, change);
        }
        person.SetNames(surname, given);
        nameDate = std::move(date);
        return;
    }
    // Elsewhere the first NAME is the preferred one; later ones are other
    // names (married, nickname), each dated by its own NAME's date.
    if (!hasName) {
        person.SetNames(surname, given);
        return;
    }
    if (surname.empty() && given.empty()) return;
    person.AddAlias(surname, given, date && !date->IsPhrase() ? date.get() : nullptr);
}

void GedcomImporter::ImportEvent(Event &event, const GedcomNode &node, ReportLabel label) {
    for (const GedcomNode &child : node.children) {
        if (TagIs(child.tag, "DATE")) {
            if (!event.date && Trimmed(child.value).empty()) {
                // GEDCOM 7: a date given in words only.
                for (const GedcomNode &sub : child.children) {
                    if (!TagIs(sub.tag, "PHRASE") || event.date) {
                        Unused(sub);
                        continue;
                    }
                    const std::string phrase = OneLine(Trimmed(sub.value));
                    DateValue date;
                    std::string ignored;
                    static const DateFormat kFormat{1, ' '};
                    std::string text(1, '\'');
                    const std::string_view kept = FitBytes(phrase, kPhraseMax);
                    text.append(kept);
                    TextToDateValue(date, text, kFormat, ignored, false, english_);
                    if (date.IsPhrase()) event.SetDate(&date);
                    if (kept.size() < phrase.size()) KeepWhole("Date", phrase, CharCount(kept));
                }
                continue;
            }
            if (event.date) {
                UnusedBelowLine(child);
                continue;
            }
            DateValue date;
            std::string message;
            if (CodeDate(child.value, date, message)) event.SetDate(&date);
            else log_.RecordMessage(labels_->Get(label) + ": " + message);
            UnusedBelowLine(child);
        } else if (TagIs(child.tag, "PLAC")) {
            if (event.place.empty()) event.place = FieldText("Place", child.value);
            UnusedBelowLine(child);
        } else if (!TagIs(child.tag, "AGE") || !ExtraLineInNotes(child, labels_->Get(label) + ", age")) {
            Unused(child);
        }
    }
}

void GedcomImporter::ImportEventOnce(Event &event, bool &seen, const GedcomNode &node,
                                     ReportLabel label) {
    if (seen) {
        FurtherEvent(node, label);
        return;
    }
    seen = true;
    ImportEvent(event, node, label);
    // The event line's own text, other than the "Y" that tells it happened,
    // has no field: a place or an age put there by the program that wrote it.
    const std::string_view said = Trimmed(node.value);
    if (!said.empty() && said != "Y" && said != "y") {
        const std::string text = labels_->Get(label) + ": " + OneLine(said);
        const bool inNotes = options_.storeExtraDataInNotes && current_;
        if (inNotes) AppendNotes(*current_, text);
        log_.RecordMessage((inNotes ? "** Event text kept in notes: " : "** Event text not kept: ") + text);
    }
    if (event.HasValue()) return;
    // Known to have happened, when or where unknown: a person known to be
    // dead must not read as one with no data. A phrase date the user sees.
    DateValue date;
    std::string ignored;
    static const DateFormat kFormat{1, ' '};
    TextToDateValue(date, std::string("'") + kUnknownEventDate, kFormat, ignored, false, english_);
    event.SetDate(&date);
    // Our own files write that date as the fact: nothing to tell.
    if (!ownFile_)
        log_.RecordMessage(labels_->Get(label) + ": no date or place given, kept as the date \"" +
                           kUnknownEventDate + "\"");
}

void GedcomImporter::FurtherEvent(const GedcomNode &node, ReportLabel label) {
    // The first event of a kind is kept whole; a further one goes whole to
    // the notes and the log, never mixed into the first.
    std::string text = labels_->Get(label) + ":";
    const std::string_view value = Trimmed(node.value);
    if (!value.empty() && value != "Y" && value != "y") {
        text += ' ';
        text += value;
    }
    std::string parts;
    for (const GedcomNode &child : node.children) {
        if (!TagIs(child.tag, "DATE") && !TagIs(child.tag, "PLAC")) continue;
        const std::string v = OneLine(Trimmed(child.value));
        if (v.empty()) continue;
        parts += parts.empty() ? " " : ", ";
        parts += v;
    }
    text += parts;
    const bool inNotes = options_.storeExtraDataInNotes && current_;
    if (inNotes) AppendNotes(*current_, text);
    log_.RecordMessage((inNotes ? "** Further event kept in notes: " : "** Further event not kept: ") +
                       text);
    for (const GedcomNode &child : node.children) {
        if (TagIs(child.tag, "DATE") || TagIs(child.tag, "PLAC")) UnusedBelowLine(child);
        else Unused(child);
    }
}

std::string GedcomImporter::NoteText(const GedcomNode &node, bool tellOthers) {
    std::string text = node.value;
    // Whole: the notes say what they cannot hold.
    for (const GedcomNode &child : node.children) {
        if (TagIs(child.tag, "CONT")) {
            // Our own older exports cut long lines at blanks.
            text += ownFile_ && !ownStandardForm_ ? " " : "\r\n";
            text += child.value;
        } else if (TagIs(child.tag, "CONC")) {
            text += child.value;  // continues the line it follows
        } else if (tellOthers) {
            Unused(child);
        }
    }
    return text;
}

void GedcomImporter::ImportNote(TreeRecord &record, const GedcomNode &node) {
    const std::string pointer = NotePointer(node.value);
    if (pointer.empty()) {
        // The note first: what stands below it may follow it in the notes.
        AppendNotes(record, NoteText(node, false));
        for (const GedcomNode &child : node.children)
            if (!TagIs(child.tag, "CONT") && !TagIs(child.tag, "CONC")) Unused(child);
        return;
    }
    for (const GedcomNode &child : node.children) Unused(child);
    if (version7_ && pointer == "VOID") return;
    XrefEntry &entry = Entry(pointer);
    if (entry.record) {
        log_.RecordMessage("** Identifier " + node.value +
                           (entry.record->IsPerson() ? " references a person" : " references a family"));
        return;
    }
    if (entry.note >= 0) {
        notes_[std::size_t(entry.note)].used = true;
        AppendNotes(record, notes_[std::size_t(entry.note)].text);
        return;
    }
    // Read later, if at all; its place among the notes is kept.
    if (pendingNotes_.empty() || pendingNotes_.back().record != &record)
        pendingNotes_.push_back({&record, {}});
    pendingNotes_.back().parts.push_back({std::string(), &entry});
}

void GedcomImporter::AppendNotes(TreeRecord &record, std::string_view text) {
    // A record's notes are all read while the record is handled, so a record
    // waiting for a NOTE record is the last one waiting.
    if (!pendingNotes_.empty() && pendingNotes_.back().record == &record) {
        pendingNotes_.back().parts.push_back({std::string(text), nullptr});
        return;
    }
    AppendNotesNow(record, text);
}

void GedcomImporter::AppendNotesNow(TreeRecord &record, std::string_view text) {
    std::string add = record.notes.empty() ? std::string() : std::string("\r\n");
    add += text;
    const std::size_t room = kMaxStoredText - std::min(record.notes.size(), kMaxStoredText);
    if (add.size() <= room) {
        record.notes += add;
        return;
    }
    // The notes' length is counted in bytes; they are cut between characters.
    const std::size_t taken = FitBytes(add, room).size();
    record.notes.append(add, 0, taken);
    const std::string message = "** Notes cut to " + std::to_string(CharCount(record.notes)) +
                                " characters, left out: " + OneLine(std::string_view(add).substr(taken));
    // Notes of NOTE records come in after all records were read.
    if (resolvingNotes_) log_.Note(CodeText(record.code, false) + " " + message, true);
    else log_.RecordMessage(message);
}

void GedcomImporter::ExtraData(TreeRecord &record, const GedcomNode &node, const char *label,
                               bool isTitle) {
    if (node.value.empty() && node.children.empty()) return;
    // Whole: the notes say what they cannot hold.
    std::string text = label + OneLine(node.value);
    if (isTitle) {
        for (const GedcomNode &child : node.children) {
            if (TagIs(child.tag, "DATE")) text += "  Date: " + RewriteGedcomDate(OneLine(child.value));
            else if (TagIs(child.tag, "PLAC")) text += "  Place: " + OneLine(child.value);
            else continue;
            UnusedBelowLine(child);
        }
    }
    const bool inNotes = options_.storeExtraDataInNotes;
    if (inNotes) AppendNotes(record, text);
    // Listed on request when kept in the notes; always when kept nowhere.
    if (options_.listExtraDataInLog || !inNotes) log_.RecordMessage(text);
    for (const GedcomNode &child : node.children)
        if (!isTitle || (!TagIs(child.tag, "DATE") && !TagIs(child.tag, "PLAC"))) Unused(child);
}

GedcomImporter::XrefEntry *GedcomImporter::Reference(const GedcomNode &node, bool wantsFamily) {
    const std::string &v = node.value;
    std::size_t i = 0;
    for (; i < v.size(); ++i) {
        if (v[i] != '@') continue;
        if (i + 1 < v.size() && v[i + 1] == '@') {
            ++i;
            continue;
        }
        break;
    }
    std::string xref;
    if (i < v.size()) {
        const std::size_t end = v.find('@', i + 1);
        xref = v.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    }
    if (xref.empty()) {
        log_.RecordMessage("** Illegal reference: " + v + "... Ignored");
        return nullptr;
    }
    // GEDCOM 7's pointer to nothing: a place known to be empty.
    if (version7_ && xref == "VOID") return nullptr;
    XrefEntry &entry = Entry(xref);
    if (entry.note >= 0) {
        log_.RecordMessage("** Identifier " + v + " references a note");
        return nullptr;
    }
    if (entry.record && entry.record->IsFamily() != wantsFamily) {
        log_.RecordMessage("** Identifier " + v +
                           (wantsFamily ? " references a person" : " references a family"));
        return nullptr;
    }
    return &entry;
}

bool GedcomImporter::ParseNumbers(std::string_view value, int count, std::int16_t *numbers) {
    int found = 0;
    std::size_t i = 0;
    while (i < value.size()) {
        if (value[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = value.find(' ', i);
        if (end == std::string_view::npos) end = value.size();
        if (found == count) return false;
        unsigned number = 0;
        auto [p, ec] = std::from_chars(value.data() + i, value.data() + end, number);
        if (ec != std::errc() || p != value.data() + end || number > 32767) return false;
        numbers[found++] = std::int16_t(number);
        i = end;
    }
    return found == count;
}

void GedcomImporter::ImportPoint(std::optional<CanvasPoint> &point, const GedcomNode &node) {
    std::int16_t n[2];
    if (!ParseNumbers(node.value, 2, n)) {
        log_.RecordMessage("** " + node.tag + " " + std::string(FirstChars(node.value, 50)) + " invalid");
        return;
    }
    if (!point) point = CanvasPoint{n[0], n[1]};
}

void GedcomImporter::ImportRect(Family &family, const GedcomNode &node) {
    std::int16_t n[4];
    if (!ParseNumbers(node.value, 4, n)) {
        log_.RecordMessage("** _FRECT " + node.value + " invalid");
        return;
    }
    if (!family.boxRect) family.boxRect = BoxRect{n[0], n[1], n[2], n[3]};
}

void GedcomImporter::ImportObjects(TreeRecord &record, const GedcomNode &node) {
    std::string bytes;
    DecodeHex(node.value, bytes);
    for (const GedcomNode &child : node.children)
        if (TagIs(child.tag, "CONT")) DecodeHex(child.value, bytes);
    if (!request_.scratch || bytes.empty()) return;
    // Only a whole object list is attached; anything else would poison the
    // tree file at the next save.
    MemorySource source(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    StreamReader in(source);
    int count = 0;
    if (!ReadObjectList(in, nullptr, &count)) return;
    bytes.resize(std::size_t(in.Offset()));
    bytes = ObjectListInUtf8(bytes);
    const std::int32_t offset = request_.scratch->Append(bytes.data(), bytes.size());
    if (offset < 0) {
        prompts_.Tell("Disk error. Cannot read objects.", kImportCaption, PromptIcon::Exclamation);
        return;
    }
    record.objectsInScratch = true;
    record.objectsPosition = offset;
    record.hasObjects = count > 0;
}
