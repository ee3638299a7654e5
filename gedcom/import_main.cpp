// The import's course: opening, the record loop, further volumes, linking,
// the log's undefined references and installing the records.
#include "gedcom/importer.h"

#include "gedcom/gedzip.h"

#include "model/data_paths.h"
#include "model/model_context.h"
#include "model/program_strings.h"
#include "model/progress.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "model/user_prompts.h"
#include "persist/heap_growth.h"
#include "persist/tree_options.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const char *const kStoppedText = "Operation terminated by user";

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string UpperKey(std::string_view xref) {
    std::string key(xref);
    for (char &c : key) c = AsciiUpper(c);
    return key;
}

// Xrefs are mostly letters and a running number (I1, I2, ... F1, ...): the
// FNV-1a hash of the letters plus the number, doubled, puts neighbouring
// xrefs of one kind in neighbouring slots, which the cache rewards, while
// the kinds start far apart. Equal keys always hash alike.
std::uint32_t KeyHash(std::string_view key) {
    std::uint32_t letters = 2166136261u, number = 0;
    for (const char c : key) {
        if (c >= '0' && c <= '9') {
            number = number * 10 + std::uint32_t(c - '0');
        } else {
            letters = (letters ^ static_cast<unsigned char>(c)) * 16777619u;
        }
    }
    return letters + number * 2;
}

std::string DefaultLogPath() {
    const std::filesystem::path dir = UserDataDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / "GEDERR.TXT").string();
}

}  // namespace

bool TagIs(const std::string &tag, std::string_view expected) {
    if (tag.size() < expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (AsciiUpper(tag[i]) != expected[i]) return false;
    return true;
}

ImportOptions ImportOptionsFromBlock(const GedcomImportBlock &block) {
    ImportOptions o;
    o.createNewTree = block.createNewTree != 0;
    o.importIntoCurrentTree = block.importIntoCurrentTree != 0;
    o.storeExtraDataInNotes = block.storeExtraInNotes != 0;
    o.listExtraDataInLog = block.listExtraInLog != 0;
    o.convertInvalidDates = block.convertInvalidDates != 0;
    o.displayHeaderAndSubmitter = block.displayHeader != 0;
    return o;
}

std::string GedcomVolumeName(const std::string &path, int volume) {
    const std::string upper = UpperKey(path);
    std::size_t at = upper.find(".GED");
    // Linux names are case-sensitive: keep the path as written, and follow the
    // letter case of its extension.
    std::string base = at == std::string::npos ? path : path.substr(0, at);
    const bool lower = at != std::string::npos && path[at + 1] == 'g';
    std::string number = std::to_string(volume);
    if (volume < 10) number = "0" + number;
    return base + (lower ? ".g" : ".G") + number;
}

int ImportGedcom(const GedcomImportRequest &request, FamilyTree &tree, UserPrompts &prompts,
                 Progress &progress, ImportSummary *summary) {
    if (!IsGedzipPath(request.path)) {
        GedcomImporter importer(request, tree, prompts, progress);
        return importer.Run(summary);
    }
    // A package: its gedcom.ged is read from memory, its media on demand.
    GedzipPackage package;
    std::string message;
    switch (package.Open(request.path, message)) {
    case GedzipPackage::OpenResult::Opened: break;
    case GedzipPackage::OpenResult::CannotOpen: return kImportCannotOpen;
    default:
        prompts.Tell(message, kImportCaption, PromptIcon::Exclamation);
        return kImportNotGedcom;
    }
    const std::string_view bytes(package.Gedcom());
    GedcomImportRequest inner = request;
    inner.bytes = &bytes;
    GedcomImporter importer(inner, tree, prompts, progress);
    importer.SetPackage(&package);
    return importer.Run(summary);
}

GedcomImporter::GedcomImporter(const GedcomImportRequest &request, FamilyTree &tree,
                               UserPrompts &prompts, Progress &progress)
    : request_(request), options_(request.options), tree_(tree), prompts_(prompts),
      progress_(progress), reader_(source_, *this),
      labels_(request.context ? &request.context->labels : &defaultLabels_) {
    // GEDCOM dates always use the English month names.
    LoadMonthAndDayNames(english_, kStringJanuary, 0, nullptr);
}

bool GedcomImporter::OpenSource() {
    if (request_.bytes) {
        source_.OpenMemory(*request_.bytes);
        return true;
    }
    return source_.OpenFile(request_.path);
}

void GedcomImporter::StartProgress(const std::string &name) {
    currentName_ = name;
    progress_.Start(std::int64_t(source_.Size()), std::string(FirstChars("Reading file " + name, 99)));
}

bool GedcomImporter::StartsWithHead() {
    // Any other text file would otherwise come in as an empty tree.
    int c = source_.Next();
    while (c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == 0) c = source_.Next();
    if (c != '0') return false;
    c = source_.Next();
    if (c != ' ' && c != '\t') return false;
    while (c == ' ' || c == '\t') c = source_.Next();
    for (const char expected : std::string_view("HEAD")) {
        if (c < 0 || c >= 0x80 || AsciiUpper(char(c)) != expected) return false;
        c = source_.Next();
    }
    return c < 0 || c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

int GedcomImporter::Run(ImportSummary *summary) {
    if (!OpenSource()) return kImportCannotOpen;
    const bool isGedcom = StartsWithHead();
    if (!isGedcom || !OpenSource()) {
        prompts_.Tell(kNotGedcomText, kImportCaption, PromptIcon::Exclamation);
        return kImportNotGedcom;  // the open tree and the last log are untouched
    }
    std::string logPath;
    // Collected first: the log opens with a count of what was read and kept,
    // known only at the end.
    std::string collected;
    log_.CollectInto(&collected);
    if (!request_.logText)
        logPath = request_.logPath.empty() ? DefaultLogPath() : request_.logPath;
    StartProgress(request_.path);
    // The records, texts and cross-references of an import take about six
    // times the file's bytes.
    const HeapGrowthForLoad room(6 * source_.Size());
    // About one xref for every 150 bytes of a typical file; saves rehashing.
    GrowXrefSlots(2 * std::size_t(std::min<std::uint64_t>(source_.Size() / 150, 1 << 15)));
    if (options_.importIntoCurrentTree) {
        imported_.lastPersonCode = tree_.lastPersonCode;
        imported_.lastFamilyCode = tree_.lastFamilyCode;
    }

    bool stopped = false;
    reader_.ReadLevel();
    GedcomNode record;  // one for all, so its list of lines keeps its room
    while (reader_.Level() == 0) {
        const std::uint64_t replaced = source_.Replaced();
        GedcomReader::Outcome outcome = reader_.ReadRecord(record);
        if (progress_.CancelRequested()) {
            stopped = true;
            break;
        }
        // Every character of every set is kept; only bytes that are none
        // (broken UTF-8, a lone UTF-16 half, an unassigned ANSEL byte) are lost.
        if (source_.Replaced() != replaced)
            log_.RecordMessage("** Bytes that form no character of the file's character set were "
                               "replaced by \xEF\xBF\xBD");
        if (!outcome.trlr || outcome.trlrMissing) CountRead(record);
        if (outcome.trlr) {
            // Without a further volume the record read so far is still the
            // file's own; only a TRLR line itself carries nothing.
            if (outcome.trlrMissing && !outcome.levelError) HandleRecord(record);
            break;
        }
        if (!outcome.levelError) HandleRecord(record);
    }
    source_.Close();
    log_.BeginRecord(nullptr);

    if (stopped) {
        progress_.End();
        log_.Close();
        WriteLog(collected, logPath, 0, 0);
        progress_.ShowStatusText(kStoppedText);
        return kImportStopped;  // the open tree is untouched
    }
    ResolveNotes();
    if (package_) AttachMedia();
    // Linked even when a broken level ended the reading early, so that the
    // families read so far keep their members.
    Link();
    progress_.End();
    ReleaseXrefs(true);
    log_.Close();

    std::size_t persons = 0, families = 0;
    imported_.ForEach([&](const TreeRecord &r) { ++(r.IsPerson() ? persons : families); });
    WriteLog(collected, logPath, persons, families);
    Install();
    if (summary) {
        summary->persons = persons;
        summary->families = families;
        summary->logWritten = log_.Written() && !logFailed_;
        summary->logFailed = logFailed_;
        summary->logPath = logPath;
        summary->headerText = headerText_;
        summary->submitterText = submitterText_;
    }
    return kImportDone;
}

void GedcomImporter::CountRead(const GedcomNode &record) {
    if (TagIs(record.tag, "HEAD") || TagIs(record.tag, "TRLR")) return;
    if (TagIs(record.tag, "INDI")) ++readPersons_;
    else if (TagIs(record.tag, "FAM")) ++readFamilies_;
    else ++readOthers_;
}

void GedcomImporter::WriteLog(const std::string &collected, const std::string &path,
                              std::size_t persons, std::size_t families) {
    // An import with nothing to say leaves the log empty. The file is
    // replaced once, at the end, so a failed write keeps the previous one.
    std::string text;
    if (!collected.empty()) {
        std::size_t items = 0;
        for (std::size_t at = 0; at < collected.size();) {
            // A message line: not empty, not a record's header, not a sub-line
            // of the item above it.
            const char c = collected[at];
            if (c != '\r' && c != ' ' && collected.compare(at, 9, "Record = ") != 0) ++items;
            const std::size_t end = collected.find('\n', at);
            if (end == std::string::npos) break;
            at = end + 1;
        }
        text = "Records read: " + std::to_string(readPersons_ + readFamilies_ + readOthers_) + " (" +
               std::to_string(readPersons_) + " persons, " + std::to_string(readFamilies_) +
               " families, " + std::to_string(readOthers_) + " others)\r\n";
        text += "Records stored: " + std::to_string(persons) + " persons, " +
                std::to_string(families) + " families\r\n";
        text += "Items left out or changed, named below: " + std::to_string(items) + "\r\n";
        text += collected;
    }
    if (request_.logText) {
        request_.logText->append(text);
        return;
    }
    GedcomLog out;
    if (!out.Create(path)) {
        logFailed_ = true;
        return;
    }
    if (!text.empty()) {
        text.resize(text.size() - 2);  // the line end the log adds
        out.RecordMessage(text);
    }
    out.Close();
    if (out.Failed()) logFailed_ = true;
}

void GedcomImporter::LineRead(std::uint64_t position) { progress_.Step(std::int64_t(position)); }

void GedcomImporter::RecordStarted(const GedcomNode &record) { log_.BeginRecord(&record); }

void GedcomImporter::LevelProblem(std::string_view message) { log_.RecordMessage(message); }

bool GedcomImporter::ContinueOnNextVolume() {
    if (package_) {
        // A package has no further volumes.
        log_.Note("************ TRLR not found ************", true);
        return false;
    }
    source_.Close();
    ++volume_;
    const std::string name = GedcomVolumeName(request_.path, volume_);
    for (;;) {
        PromptAnswer answer = prompts_.Ask("Insert disk with file " + name, "End of file",
                                           PromptButtons::OkCancel, PromptAnswer::Ok);
        if (answer != PromptAnswer::Ok) {
            log_.Note("************ TRLR not found ************", true);
            return false;
        }
        if (source_.OpenFile(name, true)) {
            StartProgress(name);
            return true;
        }
    }
}

void GedcomImporter::GrowXrefSlots(std::size_t size) {
    std::size_t n = 16;
    while (n < size) n *= 2;
    if (n <= xrefSlots_.size()) return;
    xrefSlots_.assign(n, XrefSlot{});
    for (XrefEntry &entry : xrefEntries_) *FindSlot(entry.key, entry.hash) = {entry.hash, &entry};
}

// The slot holding key, or the empty slot where it belongs.
GedcomImporter::XrefSlot *GedcomImporter::FindSlot(std::string_view key, std::uint32_t hash) {
    const std::size_t mask = xrefSlots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        XrefSlot &slot = xrefSlots_[i];
        if (!slot.entry || (slot.hash == hash && slot.entry->key == key)) return &slot;
    }
}

GedcomImporter::XrefEntry &GedcomImporter::Entry(const std::string &xref) {
    if (2 * (xrefEntries_.size() + 1) > xrefSlots_.size()) GrowXrefSlots(2 * xrefSlots_.size());
    std::string key = UpperKey(xref);
    const std::uint32_t hash = KeyHash(key);
    XrefSlot *slot = FindSlot(key, hash);
    if (!slot->entry) {
        XrefEntry &entry = xrefEntries_.emplace_back();
        entry.xref = xref;
        entry.key = std::move(key);
        entry.hash = hash;
        *slot = {hash, &entry};
        ++undefined_;
    }
    return *slot->entry;
}

GedcomImporter::XrefEntry *GedcomImporter::FindEntry(const std::string &xref) {
    if (xrefSlots_.empty()) return nullptr;
    const std::string key = UpperKey(xref);
    return FindSlot(key, KeyHash(key))->entry;
}

void GedcomImporter::ResolveNotes() {
    resolvingNotes_ = true;
    for (PendingNotes &pending : pendingNotes_) {
        for (const NotePart &part : pending.parts) {
            if (!part.note) {
                AppendNotesNow(*pending.record, part.text);
            } else if (part.note->note >= 0) {
                NoteRecord &note = notes_[std::size_t(part.note->note)];
                note.used = true;
                AppendNotesNow(*pending.record, note.text);
            } else if (part.note->record) {
                log_.Note("** Identifier @" + part.note->xref + "@" +
                              (part.note->record->IsPerson() ? " references a person"
                                                             : " references a family"),
                          true);
            }
            // A NOTE record never read is an undefined reference, logged
            // with the others.
        }
    }
    pendingNotes_.clear();
    resolvingNotes_ = false;
    for (NoteRecord &note : notes_) {
        if (note.used) continue;
        log_.BeginRecord(&note.header);
        log_.RecordMessage("** Unused record type");
        if (note.text != note.header.value) log_.RecordMessage("   Text: " + OneLineText(note.text));
    }
    log_.BeginRecord(nullptr);
}

std::string GedcomImporter::FamilyXref(const Family *family) {
    if (familyXrefs_.empty())
        for (const FamilyLinks &links : familyLinks_)
            if (!links.xref.empty()) familyXrefs_.emplace(links.family, &links.xref);
    auto it = familyXrefs_.find(family);
    return it != familyXrefs_.end() ? "@" + *it->second + "@" : CodeText(family->code, false);
}

void GedcomImporter::LogChildNotLinked(const std::string &childXref, const Person &child,
                                       const Family &family) {
    // One parent family per person: the first one the file gives stays.
    if (!notLinked_.insert({&child, &family}).second) return;
    std::string name = child.firstNames;
    if (!child.surname.empty()) name += (name.empty() ? "" : " ") + child.surname;
    log_.Note("** Child @" + childXref + "@ " + (name.empty() ? "" : "(" + name + ") ") +
                  "already has parent family " + FamilyXref(child.parentFamily) +
                  ": not linked to family " + FamilyXref(&family),
              true);
}

void GedcomImporter::LogPartnerNotLinked(const std::string &xref, const Person &person,
                                         const Family &family) {
    if (!notLinked_.insert({&person, &family}).second) return;
    std::string name = person.firstNames;
    if (!person.surname.empty()) name += (name.empty() ? "" : " ") + person.surname;
    const char *why = person.sex == 0   ? "sex not given"
                      : person.sex == 1 ? "the family has a father already"
                                        : "the family has a mother already";
    const std::string who = "@" + xref + "@ " + (name.empty() ? "" : "(" + name + ") ");
    log_.Note("** Partner " + who + "not linked to family " + FamilyXref(&family) + ": " + why, true);
    if (options_.storeExtraDataInNotes)
        AppendNotesNow(const_cast<Family &>(family),
                       "Partner not linked: " + (name.empty() ? "" : name + " ") + "(" +
                           CodeText(person.code, false) + ")");
}

void GedcomImporter::Link() {
    for (FamilyLinks &links : familyLinks_) {
        for (XrefEntry *child : links.children) {
            if (!child->record) {
                if (child->note < 0)
                    log_.Note("** Reference undefined : @" + child->xref + "@", false);
                continue;
            }
            if (!child->record->IsPerson()) continue;
            Person *person = static_cast<Person *>(child->record);
            // A person already a child elsewhere stays there.
            if (!person->parentFamily) imported_.LinkChild(links.family, person, kAppendPosition);
            else if (person->parentFamily != links.family)
                LogChildNotLinked(child->xref, *person, *links.family);
        }
    }
    auto linkParent = [&](Family *family, XrefEntry *entry, std::uint8_t role) {
        if (!entry || !entry->record || !entry->record->IsPerson()) return;
        Person *person = static_cast<Person *>(entry->record);
        if (imported_.HasMarriage(person, family->code)) return;
        // Without a SEX line the role in the family is all the file says.
        if (person->sex == 0) {
            if (role == 1 ? family->father != nullptr : family->mother != nullptr) {
                LogPartnerNotLinked(entry->xref, *person, *family);
                return;
            }
            person->sex = role;
        }
        // The sex decides the place; it must be free, or the one who holds
        // it would be pushed out of the family. A family holds one father
        // and one mother: a second partner of the same sex is told.
        if ((person->sex == 1 && family->father) || (person->sex == 2 && family->mother)) {
            LogPartnerNotLinked(entry->xref, *person, *family);
            return;
        }
        imported_.LinkParent(person, family, kAppendPosition);
    };
    for (FamilyLinks &links : familyLinks_) {
        linkParent(links.family, links.husband, 1);
        linkParent(links.family, links.wife, 2);
    }
    // FAMS and FAMC where the family record left the place empty.
    for (const PersonLink &link : personLinks_) {
        if (!link.family->record || !link.family->record->IsFamily()) continue;
        Family *family = static_cast<Family *>(link.family->record);
        Person *person = link.person;
        if (link.asSpouse) {
            if (imported_.HasMarriage(person, family->code)) continue;
            if ((person->sex == 1 && !family->father) || (person->sex == 2 && !family->mother))
                imported_.LinkParent(person, family, kAppendPosition);
            else
                LogPartnerNotLinked(link.personEntry->xref, *person, *family);
        } else if (!person->parentFamily) {
            imported_.LinkChild(family, person, kAppendPosition);
        } else if (person->parentFamily != family) {
            LogChildNotLinked(link.personEntry->xref, *person, *family);
        }
    }
    notLinked_.clear();
    familyXrefs_.clear();
    DropLooseCanvasData();
}

void GedcomImporter::DropLooseCanvasData() {
    // A point belongs to a link; a link the file did not make leaves none.
    imported_.ForEach([](TreeRecord &record) {
        if (record.IsPerson()) {
            Person &p = static_cast<Person &>(record);
            if (!p.parentFamily) p.childPoint.reset();
        } else {
            Family &f = static_cast<Family &>(record);
            if (!f.father) f.fatherPoint.reset();
            if (!f.mother) f.motherPoint.reset();
        }
    });
}

void GedcomImporter::ReleaseXrefs(bool logUndefined) {
    if (logUndefined && undefined_ > 0) {
        std::vector<const XrefEntry *> undefined;
        for (const XrefEntry &entry : xrefEntries_)
            if (!entry.Defined()) undefined.push_back(&entry);
        std::sort(undefined.begin(), undefined.end(),
                  [](const XrefEntry *a, const XrefEntry *b) { return a->key < b->key; });
        for (const XrefEntry *u : undefined)
            log_.Note("** Reference undefined : @" + u->xref + "@", true);
    }
    xrefSlots_.clear();
    xrefEntries_.clear();
    anonymous_.clear();
    familyLinks_.clear();
    personLinks_.clear();
    notes_.clear();
    pendingNotes_.clear();
}

void GedcomImporter::Install() {
    if (!options_.importIntoCurrentTree) {
        tree_.ReplaceContents(imported_);
        tree_.startupFamily = startupFamily_;
        tree_.ClearSelection();
        tree_.version = 3.02;
        tree_.fileName = ProgramString(kStringUntitled);
        tree_.hasTreeFile = false;
    } else {
        const RecordCode lastPerson = imported_.lastPersonCode;
        const RecordCode lastFamily = imported_.lastFamilyCode;
        for (std::unique_ptr<TreeRecord> &record : imported_.TakeRecords()) {
            const RecordCode code = record->code;
            if (tree_.RecordCount() < kMaxTreeRecords && !tree_.Find(code.kind, code.number)) {
                tree_.Insert(std::move(record));
                continue;
            }
            // Cannot happen while the counters and limits hold; never leave
            // a destroyed record linked to the others.
            FamilyTree bin;
            bin.RemoveRecord(bin.Insert(std::move(record)));
        }
        tree_.lastPersonCode = lastPerson;
        tree_.lastFamilyCode = lastFamily;
    }
    tree_.isChanged = true;
}
