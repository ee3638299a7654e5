// The top-level records of a GEDCOM file: header, submitter, individuals
// and families.
#include "gedcom/importer.h"

#include "model/record_text.h"
#include "model/user_prompts.h"

#include <charconv>
#include <cstring>

namespace {

void AddInfo(std::string &info, const char *label, const std::string &value) {
    if (!info.empty()) info += "\r\n";
    info += label;
    info += '\t';
    info += value;
}

// A decimal number and nothing else.
bool ParseNumber(std::string_view text, unsigned long &value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "P12" or "F7": a record code as our export writes it.
bool IsOwnCode(const std::string &value, char letter) {
    unsigned long number = 0;
    return value.size() > 1 && value[0] == letter && ParseNumber(std::string_view(value).substr(1), number);
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Tags compare in ASCII capitals, whatever the user's language.
bool EqualsIgnoringCase(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// CONC and CONT lines continue the value they stand under, whatever its tag:
// joined before the value is used. A NOTE joins its own (its old own-file
// form differs), and the CONT lines of our object data are more of it.
void JoinContinuations(GedcomNode &node) {
    const bool ownJoin = TagIs(node.tag, "NOTE") || TagIs(node.tag, "_OBJS");
    if (!ownJoin) {
        auto isContinuation = [](const GedcomNode &c) {
            return TagIs(c.tag, "CONC") || TagIs(c.tag, "CONT");
        };
        bool any = false;
        for (const GedcomNode &child : node.children) {
            if (!isContinuation(child)) continue;
            any = true;
            if (TagIs(child.tag, "CONT")) node.value += "\r\n";
            node.value += child.value;
        }
        if (any) {
            // A continuation's own sub-lines (never seen) stay with the line.
            std::vector<GedcomNode> kept;
            for (GedcomNode &child : node.children) {
                if (!isContinuation(child)) kept.push_back(std::move(child));
                else
                    for (GedcomNode &sub : child.children) kept.push_back(std::move(sub));
            }
            node.children = std::move(kept);
        }
    }
    for (GedcomNode &child : node.children) JoinContinuations(child);
}

}  // namespace

namespace {

// Lines of the seventh form and others the model has no field for; with the
// option they are kept in the record's notes like other extra data.
const char *NotesLabel(const std::string &tag) {
    static const struct {
        const char *tag, *label;
    } kLabels[] = {
        {"AGE", "Age"},         {"EXID", "External identifier"}, {"UID", "Unique identifier"},
        {"LANG", "Language"},   {"TRAN", "Translation"},         {"CREA", "Created"},
        {"SDATE", "Sort date"}, {"NO", "Did not happen"},        {"RESN", "Restriction"},
    };
    // Whole tags only: "NO" is no NOTE.
    for (const auto &l : kLabels)
        if (tag.size() == std::strlen(l.tag) && TagIs(tag, l.tag)) return l.label;
    return nullptr;
}

// The sub-lines of a line kept in the notes, each named by its tag.
void AppendSubLines(std::string &text, const GedcomNode &node) {
    for (const GedcomNode &sub : node.children) {
        const char *label = NotesLabel(sub.tag);
        if (!label) label = TagIs(sub.tag, "TYPE") ? "Type" : TagIs(sub.tag, "DATE") ? "Date" : nullptr;
        text += "  " + (label ? std::string(label) : sub.tag);
        const std::string value = OneLineText(sub.value);
        if (!value.empty()) text += ": " + value;
        AppendSubLines(text, sub);
    }
}

}  // namespace

bool GedcomImporter::ExtraLineInNotes(const GedcomNode &line, std::string_view label) {
    if (!options_.storeExtraDataInNotes || !current_) return false;
    std::string text(label);
    const std::string value = OneLineText(line.value);
    if (!value.empty()) text += ": " + value;
    AppendSubLines(text, line);
    AppendNotes(*current_, text);
    // Listed on request when kept in the notes, as other extra data.
    if (options_.listExtraDataInLog) log_.RecordMessage(text);
    return true;
}

void GedcomImporter::Unused(const GedcomNode &child) {
    if (const char *label = NotesLabel(child.tag); label && ExtraLineInNotes(child, label)) return;
    // The value and every line below go with it, so the log names what was lost.
    std::string line = "** SubTag " + child.tag + " unused";
    const std::string value = LoggedValue(child);
    if (!value.empty()) line += ": " + value;
    log_.RecordMessage(line);
    UnusedBelow(child, 1);
}

// A line's value for the log; a NOTE's own continuation lines joined to it.
std::string GedcomImporter::LoggedValue(const GedcomNode &node) {
    if (!TagIs(node.tag, "NOTE")) return OneLineText(node.value);
    std::string text = node.value;
    for (const GedcomNode &c : node.children) {
        if (TagIs(c.tag, "CONC")) text += c.value;
        else if (TagIs(c.tag, "CONT")) text += " " + c.value;
    }
    return OneLineText(text);
}

void GedcomImporter::UnusedBelowLine(const GedcomNode &line) {
    if (line.children.empty()) return;
    log_.RecordMessage("** Not read below " + line.tag + " " + LoggedValue(line) + ":");
    UnusedBelow(line, 1);
}

void GedcomImporter::UnusedBelow(const GedcomNode &node, int depth) {
    const bool note = TagIs(node.tag, "NOTE");
    for (const GedcomNode &sub : node.children) {
        if (note && (TagIs(sub.tag, "CONC") || TagIs(sub.tag, "CONT"))) continue;  // in its value
        std::string line(std::size_t(2 * depth + 1), ' ');
        line += '+';
        line += std::to_string(depth);
        line += ' ';
        line += sub.tag;
        const std::string value = LoggedValue(sub);
        if (!value.empty()) {
            line += ' ';
            line += value;
        }
        log_.RecordMessage(line);
        UnusedBelow(sub, depth + 1);
    }
}

void GedcomImporter::HandleRecord(GedcomNode &record) {
    current_ = nullptr;
    if (!TagIs(record.tag, "HEAD") && !TagIs(record.tag, "SUBM")) JoinContinuations(record);
    if (TagIs(record.tag, "HEAD")) HandleHead(record);
    else if (TagIs(record.tag, "SUBM")) HandleSubmitter(record);
    else if (TagIs(record.tag, "INDI")) HandleIndividual(record);
    else if (TagIs(record.tag, "FAM")) HandleFamily(record);
    else if ((TagIs(record.tag, "NOTE") || TagIs(record.tag, "SNOTE")) && !record.xref.empty())
        HandleNote(record);
    else if (package_ && TagIs(record.tag, "OBJE") && !record.xref.empty())
        HandleMediaRecord(record);
    else {
        log_.RecordMessage("** Unused record type");
        UnusedBelow(record, 1);
    }
}

void GedcomImporter::HandleNote(const GedcomNode &record) {
    XrefEntry &entry = Entry(record.xref);
    if (entry.Defined()) {
        log_.RecordMessage("** Duplicate identifier... Note ignored");
        UnusedBelow(record, 1);
        return;
    }
    NoteRecord note;
    note.header.tag = record.tag;
    note.header.xref = record.xref;
    note.header.value = record.value;
    note.text = NoteText(record);
    notes_.push_back(std::move(note));
    DefineNote(entry, int(notes_.size() - 1));
}

namespace {

// The user field a FACT of our own GEDCOM 7 export holds (its "_UDF"), or 0.
int OwnUserField(const GedcomNode &fact) {
    for (const GedcomNode &sub : fact.children)
        if (sub.tag == "_UDF" && (sub.value == "1" || sub.value == "2")) return sub.value[0] - '0';
    return 0;
}

}  // namespace

void GedcomImporter::HandleHead(const GedcomNode &record) {
    std::string info;
    // GEDCOM 7 files are UTF-8, whatever else they may say.
    for (const GedcomNode &child : record.children)
        if (TagIs(child.tag, "GEDC"))
            for (const GedcomNode &v : child.children)
                if (TagIs(v.tag, "VERS") && !v.value.empty() && v.value[0] == '7') version7_ = true;
    // Our own tags mean what we wrote wherever the header names us.
    for (const GedcomNode &child : record.children)
        if (TagIs(child.tag, "SOUR") && TagIs(child.value, "TARVISH")) ownFile_ = true;
    for (const GedcomNode &child : record.children) {
        if (TagIs(child.tag, "SOUR")) {
            AddInfo(info, "SOURCE SYSTEM:", child.value);
        } else if (TagIs(child.tag, "DEST")) {
            AddInfo(info, "DESTINATION:", child.value);
        } else if (TagIs(child.tag, "DATE")) {
            AddInfo(info, "CREATION DATE:", child.value);
        } else if (TagIs(child.tag, "CHAR")) {
            if (std::optional<GedcomCharSet> set = CharSetFromName(child.value))
                source_.SelectCharSet(*set);
            else
                log_.RecordMessage("** Unknown character set : " + child.value);
            AddInfo(info, "CHARACTER SET:", child.value);
        } else if (TagIs(child.tag, "FILE")) {
            AddInfo(info, "FILE NAME:", child.value);
        } else if (ownFile_ && TagIs(child.tag, "_SFAM")) {
            unsigned long number = 0;
            if (!ParseNumber(child.value, number) || number > kMaxRecordNumber)
                log_.RecordMessage("** _SFAM invalid");
            else if (startupFamily_ == 0)
                startupFamily_ = std::uint16_t(number);
        } else if (ownFile_ && (TagIs(child.tag, "SCHEMA") || TagIs(child.tag, "SCHMA"))) {
            // Describes our own tags; nothing to keep.
        } else if (ownFile_ && TagIs(child.tag, "GEDC")) {
            // Our exports with GEDC go on with long note lines by CONC, so
            // their CONT lines are line breaks.
            ownStandardForm_ = true;
        } else if (TagIs(child.tag, "GEDC") || TagIs(child.tag, "SUBM") || TagIs(child.tag, "SUBN")) {
            // The form of the file and pointers to the submitter, which is
            // read as it comes: nothing of the tree.
        } else {
            Unused(child);
        }
    }
    if (version7_) {
        source_.SelectCharSet(GedcomCharSet::Utf8);
        reader_.SetLeadingAtOnly(true);
    }
    headerText_ = info;
    if (options_.displayHeaderAndSubmitter)
        prompts_.Tell(info, "GEDCOM File Header", PromptIcon::Information);
}

void GedcomImporter::HandleSubmitter(const GedcomNode &record) {
    std::string info;
    auto withContinuations = [&](const GedcomNode &node, const char *label) {
        AddInfo(info, label, node.value);
        for (const GedcomNode &line : node.children) {
            if (TagIs(line.tag, "CONT")) {
                info += "\r\n\t";
                info += line.value;
            } else {
                Unused(line);
            }
        }
    };
    for (const GedcomNode &child : record.children) {
        if (TagIs(child.tag, "NAME")) AddInfo(info, "NAME:", child.value);
        else if (TagIs(child.tag, "ADDR")) withContinuations(child, "ADDRESS:");
        else if (TagIs(child.tag, "PHON")) AddInfo(info, "PHONE:", child.value);
        // GEDCOM 7 has the comments as a NOTE.
        else if (TagIs(child.tag, "COMM") || TagIs(child.tag, "NOTE")) withContinuations(child, "COMMENTS:");
        else Unused(child);
    }
    submitterText_ = info;
    if (options_.displayHeaderAndSubmitter)
        prompts_.Tell(info, "GEDCOM File Submitter", PromptIcon::Information);
}

bool GedcomImporter::AllotCode(RecordCode &counter, bool isPerson, const std::string &xref,
                               std::uint16_t &number) {
    // Added to the open tree, both together must stay within its limit.
    std::size_t held = imported_.RecordCount();
    if (options_.importIntoCurrentTree) held += tree_.RecordCount();
    if (held >= kMaxTreeRecords || counter.number >= kMaxRecordNumber) return false;
    const std::uint8_t kind = isPerson ? PersonKind : FamilyKind;
    if (ownFile_ && !options_.importIntoCurrentTree && xref.size() > 1) {
        unsigned long own = 0;
        // A number out of range or taken already gets the next free one instead.
        if (ParseNumber(std::string_view(xref).substr(1), own) && own >= 1 &&
            own <= kMaxRecordNumber && !imported_.Find(kind, std::uint16_t(own))) {
            number = std::uint16_t(own);
            if (counter.number < number) counter.number = number;
            return true;
        }
    }
    do {
        if (counter.number >= kMaxRecordNumber) return false;
        ++counter.number;
    } while (imported_.Find(kind, counter.number));
    number = counter.number;
    return true;
}

void GedcomImporter::HandleIndividual(const GedcomNode &record) {
    // GEDCOM 7 leaves out the identifier of a record nothing points at.
    if (record.xref.empty() && !version7_) {
        log_.RecordMessage("** Illegal identifier... Person ignored");
        UnusedBelow(record, 1);
        return;
    }
    if (XrefEntry *e = record.xref.empty() ? nullptr : FindEntry(record.xref); e && e->Defined()) {
        log_.RecordMessage("** Duplicate identifier... Person ignored");
        UnusedBelow(record, 1);
        return;
    }
    std::uint16_t number = 0;
    if (!AllotCode(imported_.lastPersonCode, true, record.xref, number)) {
        log_.RecordMessage("** Cannot create any more... Person ignored");
        UnusedBelow(record, 1);
        return;
    }
    auto *person = static_cast<Person *>(
        imported_.Insert(std::make_unique<Person>(RecordCode{PersonKind, number}, 0, "", nullptr)));
    if (!person) return;
    XrefEntry *selfEntry = nullptr;
    if (record.xref.empty()) {
        selfEntry = &anonymous_.emplace_back();
        selfEntry->record = person;
    } else {
        selfEntry = &Entry(record.xref);
        Define(*selfEntry, person);
    }
    XrefEntry &self = *selfEntry;
    current_ = person;

    std::unique_ptr<DateValue> nameDate;
    bool seen[4] = {false, false, false, false};
    for (const GedcomNode &child : record.children) {
        const std::string &tag = child.tag;
        if (TagIs(tag, "NAME")) {
            ImportName(*person, child, nameDate);
        } else if (TagIs(tag, "SEX")) {
            UnusedBelowLine(child);
            const char s = child.value.empty() ? '\0' : AsciiUpper(child.value[0]);
            if (s == 'M') person->sex = 1;
            else if (s == 'F') person->sex = 2;
            else if (s == 'U') person->sex = 0;  // undetermined: not given
            else if (s == 'X') {
                // Neither: not given, and never taken for male.
                person->sex = 0;
                log_.RecordMessage("** Sex unknown: " + child.value + " (kept as not given)");
            } else {
                person->sex = 1;
                log_.RecordMessage("** Sex unknown");
            }
        } else if (TagIs(tag, "BIRT")) {
            ImportEventOnce(person->birth, seen[0], child, ReportLabel::Born);
        } else if (TagIs(tag, "CHR") || TagIs(tag, "BAP")) {
            ImportEventOnce(person->baptism, seen[1], child, ReportLabel::Baptised);
        } else if (TagIs(tag, "DEAT")) {
            ImportEventOnce(person->death, seen[2], child, ReportLabel::Died);
        } else if (TagIs(tag, "BURI")) {
            ImportEventOnce(person->burial, seen[3], child, ReportLabel::Buried);
        } else if (!request_.userField1Tag.empty() && EqualsIgnoringCase(tag, request_.userField1Tag)) {
            person->SetUserField(1, FieldText(tag, child.value));
            UnusedBelowLine(child);
        } else if (!request_.userField2Tag.empty() && EqualsIgnoringCase(tag, request_.userField2Tag)) {
            person->SetUserField(2, FieldText(tag, child.value));
            UnusedBelowLine(child);
        } else if (TagIs(tag, "NOTE") || TagIs(tag, "SNOTE")) {
            ImportNote(*person, child);
        } else if (TagIs(tag, "FAMS") || TagIs(tag, "FAMC")) {
            XrefEntry *family = Reference(child, true);
            if (family) personLinks_.push_back({family, person, &self, TagIs(tag, "FAMS")});
            FamilyLinkDetails(*person, child, family);
        } else if (int field = ownFile_ && TagIs(tag, "FACT") ? OwnUserField(child) : 0) {
            // A user field as GEDCOM 7 writes it: a fact typed by its caption.
            person->SetUserField(field, FieldText("FACT", child.value));
            for (const GedcomNode &sub : child.children)
                if (!TagIs(sub.tag, "TYPE") && !TagIs(sub.tag, "_UDF")) Unused(sub);
        } else if (ownFile_ && TagIs(tag, "_UDF1")) {
            person->SetUserField(1, child.value);
        } else if (ownFile_ && TagIs(tag, "_UDF2")) {
            person->SetUserField(2, child.value);
        } else if (ownFile_ && TagIs(tag, "_BLOB")) {
            ImportPoint(person->childPoint, child);
        } else if (ownFile_ && TagIs(tag, "_OBJS")) {
            ImportObjects(*person, child);
        } else if (package_ && TagIs(tag, "OBJE")) {
            LinkMedia(*person, record, child);
        } else if (TagIs(tag, "CHAN")) {
            // When the record was last changed in the program that wrote it.
        } else if (ownFile_ && TagIs(tag, "REFN") && IsOwnCode(child.value, 'P')) {
            // Our export's record code: the record itself.
        } else if (TagIs(tag, "TITL")) {
            ExtraData(*person, child, "Title: ", true);
        } else if (TagIs(tag, "REFN")) {
            ExtraData(*person, child, "Ref. number: ", false);
        } else if (TagIs(tag, "OCCU")) {
            ExtraData(*person, child, "Occupation: ", false);
        } else if (TagIs(tag, "EDUC")) {
            ExtraData(*person, child, "Education: ", false);
        } else if (TagIs(tag, "RELI")) {
            ExtraData(*person, child, "Religion: ", false);
        } else if (TagIs(tag, "NATI")) {
            ExtraData(*person, child, "Nationality: ", false);
        } else if (TagIs(tag, "CAST")) {
            ExtraData(*person, child, "Caste: ", false);
        } else {
            Unused(child);
        }
    }
}

void GedcomImporter::FamilyLinkDetails(Person &person, const GedcomNode &link,
                                       const XrefEntry *family) {
    for (const GedcomNode &detail : link.children) {
        if (TagIs(detail.tag, "NOTE")) {
            ImportNote(person, detail);
        } else if (family && TagIs(detail.tag, "PEDI") && TagIs(link.tag, "FAMC")) {
            // One kind of child link: a birth child is what it says; any
            // other pedigree is told, the link made all the same.
            const std::string kind(OneLineText(detail.value));
            UnusedBelowLine(detail);
            if (TagIs(kind, "BIRTH") || kind.empty()) continue;
            const std::string text = "Pedigree in family @" + family->xref + "@: " + kind;
            if (options_.storeExtraDataInNotes) AppendNotes(person, text);
            log_.RecordMessage("** " + text + " (linked as a child)");
        } else {
            Unused(detail);
        }
    }
}

void GedcomImporter::HandleFamily(const GedcomNode &record) {
    if (XrefEntry *e = FindEntry(record.xref); e && e->Defined()) {
        log_.RecordMessage("** Duplicate identifier... Family ignored");
        UnusedBelow(record, 1);
        return;
    }
    std::uint16_t number = 0;
    if (!AllotCode(imported_.lastFamilyCode, false, record.xref, number)) {
        log_.RecordMessage("** Cannot create any more... Family ignored");
        UnusedBelow(record, 1);
        return;
    }
    auto *family = static_cast<Family *>(
        imported_.Insert(std::make_unique<Family>(RecordCode{FamilyKind, number}, nullptr)));
    if (!family) return;
    if (!record.xref.empty()) Define(Entry(record.xref), family);
    current_ = family;
    familyLinks_.push_back(FamilyLinks{family, record.xref, nullptr, nullptr, {}});
    // Index, not reference: a reference into the list could move.
    const std::size_t linksAt = familyLinks_.size() - 1;
    bool marriageSeen = false, divorceSeen = false;

    for (const GedcomNode &child : record.children) {
        const std::string &tag = child.tag;
        FamilyLinks &links = familyLinks_[linksAt];
        if (TagIs(tag, "HUSB") || TagIs(tag, "WIFE") || TagIs(tag, "CHIL")) UnusedBelowLine(child);
        if (TagIs(tag, "HUSB")) {
            if (XrefEntry *e = Reference(child, false)) {
                if (links.husband) log_.RecordMessage("** Father already identified" + child.value);
                else links.husband = e;
            }
        } else if (TagIs(tag, "WIFE")) {
            if (XrefEntry *e = Reference(child, false)) {
                if (links.wife) log_.RecordMessage("** Mother already identified" + child.value);
                else links.wife = e;
            }
        } else if (TagIs(tag, "CHIL")) {
            if (XrefEntry *e = Reference(child, false)) links.children.push_back(e);
        } else if (TagIs(tag, "MARR")) {
            ImportEventOnce(family->marriage, marriageSeen, child, ReportLabel::Married);
        } else if (TagIs(tag, "DIV")) {
            // "Y", or a date or place, tells of a divorce; a plain "1 DIV" or
            // "1 DIV N" tells nothing the family can hold.
            bool told = !child.value.empty() && (child.value[0] == 'Y' || child.value[0] == 'y');
            for (const GedcomNode &detail : child.children)
                if ((TagIs(detail.tag, "DATE") || TagIs(detail.tag, "PLAC")) &&
                    detail.value.find_first_not_of(' ') != std::string::npos)
                    told = true;
            if (told) ImportEventOnce(family->divorce, divorceSeen, child, ReportLabel::Divorced);
            else Unused(child);
        } else if (TagIs(tag, "NOTE") || TagIs(tag, "SNOTE")) {
            ImportNote(*family, child);
        } else if (ownFile_ && TagIs(tag, "_FBLOB")) {
            ImportPoint(family->fatherPoint, child);
        } else if (ownFile_ && TagIs(tag, "_MBLOB")) {
            ImportPoint(family->motherPoint, child);
        } else if (ownFile_ && TagIs(tag, "_PCODE")) {
            family->SetBoxCodeText(options_.importIntoCurrentTree ? CodeText(family->code, false)
                                                                  : child.value);
        } else if (ownFile_ && TagIs(tag, "_PNAME")) {
            family->SetBoxNamesText(child.value);
        } else if (ownFile_ && TagIs(tag, "_FRECT")) {
            ImportRect(*family, child);
        } else if (ownFile_ && TagIs(tag, "_OBJS")) {
            ImportObjects(*family, child);
        } else if (package_ && TagIs(tag, "OBJE")) {
            LinkMedia(*family, record, child);
        } else if (TagIs(tag, "CHAN")) {
            // When the record was last changed in the program that wrote it.
        } else if (ownFile_ && TagIs(tag, "REFN") && IsOwnCode(child.value, 'F')) {
            // Our export's record code: the record itself.
        } else if (TagIs(tag, "REFN")) {
            ExtraData(*family, child, "Ref. number: ", false);
        } else {
            Unused(child);
        }
    }
    // A family that brings its box is placed already.
    family->isUnplaced = !family->boxRect;
}
