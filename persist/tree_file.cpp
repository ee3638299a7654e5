/*
 * Reads and writes tree files, and moves records' object lists between the tree file, a scratch
 * file and memory. ReadTree reads the header and every person and family record, keeps parent and
 * child links as codes and makes them only once all records exist, because a family may name a
 * person stored after it. Object lists are not loaded: each record keeps the position of its list
 * in the tree file or the scratch file, and a save copies the list from there into the new file.
 * TreeFiles adds prompts and progress: OpenTreeFile installs a tree read apart, WriteTree writes
 * through SafeSave and writes again as UTF-8 when Windows-1252 loses characters, SaveTreeTo then
 * points every record at its list in the new file, and OpenObjects and CloseObjects move one list
 * between that file and memory.
 */
#include "persist/tree_file.h"

#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/program_strings.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/scratch_objects_file.h"
#include "model/unicode_text.h"
#include "model/user_prompts.h"
#include "persist/byte_io.h"
#include "persist/date_stream.h"
#include "persist/heap_growth.h"
#include "persist/object_list.h"
#include "persist/safe_save.h"
#include "persist/stream.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char *const kCancelledText = "Operation terminated by user";

// A link read before its person may exist: the family, whether the code names a parent or a child,
// and the code.
struct PendingLink {
    Family *family;
    bool isParent;
    RecordCode code;
};

// A kind byte, then a 16-bit number, as StreamWriter::Code writes them.
RecordCode ReadCode(StreamReader &in) {
    RecordCode code;
    code.kind = in.U8();
    code.number = in.U16();
    return code;
}

// Number 0 and numbers above kMaxRecordNumber are refused.
bool ValidRecordCode(RecordCode code, uint8_t kind) {
    return code.kind == kind && code.number >= 1 && code.number <= kMaxRecordNumber;
}

void ReadEvent(StreamReader &in, Event &event) {
    event.date = ReadDateObject(in);
    event.place = in.Text();
}

std::optional<CanvasPoint> ReadPoint(StreamReader &in) {
    CanvasPoint p;
    if (!in.Point(p.x, p.y)) return std::nullopt;
    return p;
}

// The list that follows every record: remembered by position, read only to skip it.
void ReadRecordObjects(StreamReader &in, TreeRecord &record) {
    // The position of the list is kept so a save or OpenObjects can seek back to it; the list is
    // passed over with no writer, only its count kept.
    record.objectsPosition = int32_t(in.Offset());
    record.objectsInScratch = false;
    int count = 0;
    ReadObjectList(in, nullptr, &count);
    record.hasObjects = count > 0;
}

std::unique_ptr<Person> ReadPerson(StreamReader &in) {
    auto person = std::make_unique<Person>();
    person->code = ReadCode(in);
    // A bad code fails the stream, yet reading goes on: later reads give zeros and the function
    // returns null at the end.
    if (!ValidRecordCode(person->code, PersonKind)) in.Fail();
    person->surname = in.Text();
    person->firstNames = in.Text();
    for (int n = 1; n <= 4; ++n) ReadEvent(in, *person->EventAt(n));
    person->userField1 = in.Text();
    person->userField2 = in.Text();
    person->sex = in.U8();
    // Only 0, 1 and 2 are accepted.
    if (person->sex > 2) in.Fail();
    person->notes = in.Text();
    person->childPoint = ReadPoint(in);
    uint16_t aliases = in.U16();
    // An alias is at least its type word, two texts and a date word.
    if (!in.CanHold(aliases, 8)) return nullptr;
    for (uint16_t i = 0; i < aliases && in.Ok(); ++i) {
        if (in.U16() != kTypeAlias) {
            in.Fail();
            break;
        }
        std::string surname = in.Text();
        std::string firstNames = in.Text();
        std::unique_ptr<DateValue> date = ReadDateObject(in);
        person->aliases.push_back(std::make_unique<Alias>(surname, firstNames, date.get()));
    }
    ReadRecordObjects(in, *person);
    // Null when any read failed, so no half-read person reaches the tree.
    return in.Ok() ? std::move(person) : nullptr;
}

std::unique_ptr<Family> ReadFamily(StreamReader &in, std::vector<PendingLink> &links) {
    auto family = std::make_unique<Family>();
    family->code = ReadCode(in);
    if (!ValidRecordCode(family->code, FamilyKind)) in.Fail();
    ReadEvent(in, family->marriage);
    ReadEvent(in, family->divorce);
    family->notes = in.Text();
    RecordCode father = ReadCode(in);
    RecordCode mother = ReadCode(in);
    // Number 0 stands for no parent and queues no link.
    if (father.number != 0) links.push_back({family.get(), true, father});
    if (mother.number != 0) links.push_back({family.get(), true, mother});
    family->fatherPoint = ReadPoint(in);
    family->motherPoint = ReadPoint(in);
    family->boxCodeText = in.Text();
    family->boxNamesText = in.Text();
    BoxRect r;
    // A rectangle is kept only when present.
    if (in.Rect(r.left, r.top, r.right, r.bottom)) family->boxRect = r;
    uint16_t children = in.U16();
    // Each child code takes 3 bytes.
    if (!in.CanHold(children, 3)) return nullptr;
    // Room for the parent and child links in one step.
    family->ReserveLinks(std::size_t(father.number != 0) + std::size_t(mother.number != 0), children);
    // Child codes are queued whatever their kind; ReadTree drops any not of PersonKind.
    for (uint16_t i = 0; i < children && in.Ok(); ++i) links.push_back({family.get(), false, ReadCode(in)});
    ReadRecordObjects(in, *family);
    return in.Ok() ? std::move(family) : nullptr;
}

void WriteEvent(StreamWriter &out, const Event &event) {
    WriteDateObject(out, event.date.get());
    out.Text(event.place);
}

void WritePoint(StreamWriter &out, const std::optional<CanvasPoint> &p) {
    // The coordinates of an absent point are not written; Point writes the absent marker.
    out.Point(p.has_value(), p ? p->x : 0, p ? p->y : 0);
}

void WriteParent(StreamWriter &out, const Person *parent) {
    // A missing parent goes out as number 0, which ReadFamily reads as no parent.
    if (parent) out.Code(PersonKind, parent->code.number);
    else out.Code(FamilyKind, 0);
}

void WritePerson(StreamWriter &out, const Person &p) {
    out.U16(kTypePerson);
    out.Code(PersonKind, p.code.number);
    out.Text(p.surname);
    out.Text(p.firstNames);
    for (int n = 1; n <= 4; ++n) WriteEvent(out, *p.EventAt(n));
    out.Text(p.userField1);
    out.Text(p.userField2);
    out.U8(p.sex);
    out.Text(p.notes);
    WritePoint(out, p.childPoint);
    out.U16(uint16_t(p.aliases.size()));
    for (const auto &alias : p.aliases) {
        out.U16(kTypeAlias);
        out.Text(alias->surname);
        out.Text(alias->firstNames);
        WriteDateObject(out, alias->dateOfChange.get());
    }
}

void WriteFamily(StreamWriter &out, const Family &f) {
    out.U16(kTypeFamily);
    out.Code(FamilyKind, f.code.number);
    WriteEvent(out, f.marriage);
    WriteEvent(out, f.divorce);
    out.Text(f.notes);
    WriteParent(out, f.father);
    WriteParent(out, f.mother);
    WritePoint(out, f.fatherPoint);
    WritePoint(out, f.motherPoint);
    out.Text(f.boxCodeText);
    out.Text(f.boxNamesText);
    const BoxRect r = f.boxRect.value_or(BoxRect{});
    out.Rect(f.boxRect.has_value(), r.left, r.top, r.right, r.bottom);
    out.U16(uint16_t(f.children.size()));
    for (const Person *child : f.children) out.Code(PersonKind, child->code.number);
}

// Copies a record's list from its source; type 0 when it cannot be read.
void CopyRecordObjects(StreamWriter &out, TreeRecord &record, const ObjectSources &sources) {
    // Where the list starts in the new file; SaveTreeTo makes it objectsPosition only after the
    // save succeeded.
    record.newObjectsPosition = int32_t(out.Offset());
    StreamReader *source = record.objectsInScratch ? sources.scratch : sources.treeFile;
    if (record.objectsPosition < 0) {
        // Never written anywhere: the list is new and empty.
        WriteEmptyObjectList(out);
        return;
    }
    const uint64_t start = uint64_t(record.objectsPosition);
    int count = 0;
    // Frame the list first, so a damaged one leaves nothing half-copied.
    if (!source || !source->Seek(start) || !ReadObjectList(*source, nullptr, &count)) {
        // The list is replaced by type 0, which OpenObjects reads as no list, so the file stays
        // readable.
        out.U16(kTypeNone);
        return;
    }
    // The list's length in bytes, found by the framing read; the second seek returns to its start
    // for the copy.
    uint64_t length = source->Offset() - start;
    source->Seek(start);
    // Different encodings: the list is read again with out as writer, so its texts are converted
    // rather than copied.
    if (source->Encoding() != out.Encoding()) {
        ReadObjectList(*source, &out, &count);
        return;
    }
    // Same encoding: copied as raw bytes in 4 KiB parts; 10000 bytes go as 4096, 4096 and 1808.
    uint8_t chunk[4096];
    while (length > 0 && source->Ok()) {
        size_t part = length < sizeof chunk ? size_t(length) : sizeof chunk;
        source->Bytes(chunk, part);
        out.Bytes(chunk, part);
        length -= part;
    }
}

// Progress captions are cut to 60 characters.
std::string Cut60(const std::string &text) { return std::string(FirstChars(text, 60)); }

bool Fits(std::string_view text) { return FitsWindows1252(text); }

bool EventFits(const Event &event) {
    // An event fits when its place and any date phrase fit; a date without a phrase has no text.
    return Fits(event.place) && (!event.date || !event.date->Phrase || Fits(event.date->Phrase));
}

bool RecordTextsFit(const TreeRecord &record) {
    // Checks every text WritePerson or WriteFamily writes, so SaveVersion can tell whether a
    // Windows-1252 file holds the record.
    if (!Fits(record.notes)) return false;
    if (record.IsFamily()) {
        const auto &f = static_cast<const Family &>(record);
        return EventFits(f.marriage) && EventFits(f.divorce) && Fits(f.boxCodeText) &&
               Fits(f.boxNamesText);
    }
    const auto &p = static_cast<const Person &>(record);
    if (!Fits(p.surname) || !Fits(p.firstNames) || !Fits(p.userField1) ||
        !Fits(p.userField2))
        return false;
    for (int n = 1; n <= 4; ++n)
        if (!EventFits(*p.EventAt(n))) return false;
    for (const auto &alias : p.aliases) {
        const DateValue *date = alias->dateOfChange.get();
        if (!Fits(alias->surname) || !Fits(alias->firstNames) ||
            (date && date->Phrase && !Fits(date->Phrase)))
            return false;
    }
    return true;
}

// Whether the list a save copies for record fits Windows-1252. One that
// cannot be read is written as absent, so it holds nothing that would not.
bool RecordObjectsFit(const TreeRecord &record, const ObjectSources &sources) {
    // No list, or one never written anywhere, has nothing to check.
    if (!record.hasObjects || record.objectsPosition < 0) return true;
    StreamReader *source = record.objectsInScratch ? sources.scratch : sources.treeFile;
    // A list in a Windows-1252 file fits as it is.
    if (!source || source->Encoding() == TextEncoding::Windows1252) return true;
    bool fits = true;
    // A list that cannot be reached is written as type 0 by CopyRecordObjects, so it counts as
    // fitting.
    if (!source->Seek(uint64_t(record.objectsPosition))) return true;
    return !ReadObjectList(*source, nullptr, nullptr, &fits) || fits;
}

void SetSourceEncodings(const FamilyTree &tree, const ObjectSources &sources) {
    // The tree file is read in its version's encoding; the scratch file always holds UTF-8.
    if (sources.treeFile) sources.treeFile->SetTextEncoding(TreeTextEncoding(tree.version));
    if (sources.scratch) sources.scratch->SetTextEncoding(TextEncoding::Utf8);
}

}  // namespace

TextEncoding TreeTextEncoding(double version) {
    // Versions at or above kUtf8TreeVersion store UTF-8; older ones Windows-1252.
    return version >= kUtf8TreeVersion ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

const char *ReadTreeMessage(int result) {
    switch (result) {
    case kTreeNewerVersion:
        return "This tree file was saved by a newer version of Tarvish and cannot be opened.";
    case kTreeWrongMagic:
        return "File error... Not a valid Tarvish tree file.";
    case kTreeOldVersion:
        return "This tree file has not been converted to the current version. Contact support for "
               "file conversion program.";
    case kTreeReadError:
        return "File error.";
    default:
        return "";
    }
}

// Changes only ASCII letters, so UTF-8 bytes of other characters are left as they are; used for
// the extension checks.
std::string UpperCased(const std::string &path) {
    std::string upper = path;
    for (char &c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return upper;
}

int ReadTree(StreamReader &in, FamilyTree &tree, Progress *progress, bool *cancelled) {
    if (cancelled) *cancelled = false;
    // A file too short to hold the magic also lands here, as the wrong kind.
    if (in.Text() != kTreeMagic) return kTreeWrongMagic;
    Real48 version = in.Real();
    if (!in.Ok()) return kTreeReadError;
    if (version.ToDouble() < 3.0) return kTreeOldVersion;
    // Its layout may differ in ways this reader cannot know.
    if (version.ToDouble() >= kFirstUnknownTreeVersion) return kTreeNewerVersion;
    // Set before the first text after the header, all of which are in the tree's encoding.
    in.SetTextEncoding(TreeTextEncoding(version.ToDouble()));
    RecordCode lastPerson = ReadCode(in);
    RecordCode lastFamily = ReadCode(in);
    uint16_t startupFamily = in.U16();
    if (in.U16() != kTypeRecordCollection) return kTreeReadError;
    CollectionHeader header = in.Header();
    // The count is checked against kMaxTreeRecords and against 2 bytes a record, the type word,
    // before anything is reserved.
    if (!in.Ok() || size_t(header.count) > kMaxTreeRecords || !in.CanHold(uint64_t(header.count), 2))
        return kTreeReadError;
    // Capacity and growth are kept so WriteRecords writes them back.
    tree.SetRecordSizing(uint16_t(header.capacity), uint16_t(header.growth));
    // A record with its texts and dates takes well under a kilobyte.
    const HeapGrowthForLoad room(uint64_t(header.count) * 1024);

    std::vector<PendingLink> links;
    // About two parents or children a record: one allocation instead of a
    // chain of ever larger copies.
    links.reserve(size_t(header.count) * 2);
    // The highest codes read, to raise the counters below.
    uint16_t highestPerson = 0, highestFamily = 0;
    for (int i = 0; i < header.count && in.Ok(); ++i) {
        uint16_t type = in.U16();
        std::unique_ptr<TreeRecord> record;
        // Any other type word leaves record null, which fails the read.
        if (type == kTypePerson) record = ReadPerson(in);
        else if (type == kTypeFamily) record = ReadFamily(in, links);
        if (!record || !in.Ok()) return kTreeReadError;
        uint16_t &highest = record->IsPerson() ? highestPerson : highestFamily;
        highest = std::max(highest, record->code.number);
        // Records out of order are sorted in; a code read twice is damage.
        if (!tree.Insert(std::move(record))) return kTreeReadError;
        if (progress) {
            // Progress counts bytes, matching OpenTreeFile's Start with the file size.
            progress->Step(int64_t(in.Offset()));
            if (progress->CancelRequested()) {
                if (cancelled) *cancelled = true;
                // Cancel returns kTreeRead with *cancelled set and no links made; OpenTreeFile
                // installs nothing in that case.
                return kTreeRead;
            }
        }
    }
    in.U8();  // duplicates allowed: always 0
    if (!in.Ok()) return kTreeReadError;

    // Links go in family-code order, so marriages follow the families' codes
    // even when the file held its records out of order.
    // A file in order needs no sorting, and that is nearly every file.
    auto byFamily = [](const PendingLink &a, const PendingLink &b) { return a.family->code < b.family->code; };
    // Stable, so links of one family keep file order: father before mother, children in their
    // stored order.
    if (!std::is_sorted(links.begin(), links.end(), byFamily))
        std::stable_sort(links.begin(), links.end(), byFamily);
    for (const PendingLink &link : links) {
        // A link to a record the file does not hold is left out.
        if (link.code.kind != PersonKind) continue;
        // A number the tree does not hold is skipped.
        Person *person = tree.FindPerson(link.code.number);
        if (!person) continue;
        // Each link is appended, so a family's children end up in file order.
        if (link.isParent) tree.LinkParent(person, link.family, kAppendPosition);
        else tree.LinkChild(link.family, person, kAppendPosition);
    }
    // A point belongs to a link; one whose link the file could not make goes too.
    tree.ForEach([](TreeRecord &record) {
        if (record.IsPerson()) {
            Person &person = static_cast<Person &>(record);
            if (!person.parentFamily) person.childPoint.reset();
        } else {
            Family &family = static_cast<Family &>(record);
            if (!family.father) family.fatherPoint.reset();
            if (!family.mother) family.motherPoint.reset();
        }
    });
    tree.version = version.ToDouble();
    // A tree read as UTF-8 counts as agreed, so saving it again does not ask the newer-version
    // question.
    tree.newerVersionAgreed = TreeTextEncoding(tree.version) == TextEncoding::Utf8;
    // Counters below a number in use would allot it again.
    tree.lastPersonCode = RecordCode{PersonKind, std::max(lastPerson.number, highestPerson)};
    tree.lastFamilyCode = RecordCode{FamilyKind, std::max(lastFamily.number, highestFamily)};
    // The family code kept as read, written back by WriteRecords.
    tree.startupFamily = startupFamily;
    return kTreeRead;
}

double SaveVersion(const FamilyTree &tree, ObjectSources sources) {
    SetSourceEncodings(tree, sources);
    bool fits = true;
    tree.ForEach([&](const TreeRecord &record) {
        // Once one record fails, && skips the checks of the rest.
        fits = fits && RecordTextsFit(record) && RecordObjectsFit(record, sources);
    });
    // Example: any text that does not fit gives kUtf8TreeVersion; all fitting in a UTF-8 tree
    // gives kNewTreeVersion; all fitting in a Windows-1252 tree keeps its version.
    if (!fits) return kUtf8TreeVersion;
    return TreeTextEncoding(tree.version) == TextEncoding::Utf8 ? kNewTreeVersion : tree.version;
}

bool WriteTreeStream(StreamWriter &out, FamilyTree &tree, ObjectSources sources,
                     Progress *progress, bool *cancelled) {
    // The version comes from a full check of every record before anything is written.
    return WriteTreeStream(out, tree, sources, SaveVersion(tree, sources), progress, cancelled);
}

namespace {

// Writes the header and every record; with stopOnLoss, stops at the first
// record a Windows-1252 file could not hold.
bool WriteRecords(StreamWriter &out, FamilyTree &tree, ObjectSources sources, double version,
                  Progress *progress, bool *cancelled, bool stopOnLoss) {
    if (cancelled) *cancelled = false;
    // The sources must be in their files' encodings before CopyRecordObjects compares them with
    // out.
    SetSourceEncodings(tree, sources);
    // The magic goes out before the encoding is set, as ReadTree reads it before switching.
    out.Text(kTreeMagic);
    out.Real(Real48::FromDouble(version));
    out.SetTextEncoding(TreeTextEncoding(version));
    out.Code(PersonKind, tree.lastPersonCode.number);
    out.Code(FamilyKind, tree.lastFamilyCode.number);
    out.U16(tree.startupFamily);
    out.U16(kTypeRecordCollection);
    out.Header({int16_t(tree.RecordCount()), int16_t(tree.RecordCapacity()),
                int16_t(tree.RecordGrowth())});
    int64_t written = 0;
    bool stop = false;
    tree.ForEach([&](TreeRecord &record) {
        // ForEach cannot be broken off, so after a stop or a failure the remaining records are
        // passed over.
        if (stop || !out.Ok()) return;
        if (record.IsPerson()) WritePerson(out, static_cast<const Person &>(record));
        else WriteFamily(out, static_cast<const Family &>(record));
        CopyRecordObjects(out, record, sources);
        // Checked after each record, so a Windows-1252 attempt ends at the first record that
        // needed more.
        if (stopOnLoss && out.LostCharacters()) stop = true;
        if (progress) {
            progress->Step(++written);
            if (progress->CancelRequested()) stop = true;
        }
    });
    // Ends with no trailing byte and no flush; WriteTree drops this attempt and writes again as
    // UTF-8.
    if (stopOnLoss && out.LostCharacters()) return out.Ok();
    if (stop) {
        if (cancelled) *cancelled = true;
        // A cancelled file is left unfinished; WriteTree aborts it.
        return out.Ok();
    }
    // The trailing byte ReadTree reads.
    out.U8(0);
    return out.Flush();
}

}  // namespace

bool WriteTreeStream(StreamWriter &out, FamilyTree &tree, ObjectSources sources, double version,
                     Progress *progress, bool *cancelled) {
    // No stop on loss: characters Windows-1252 cannot hold are written as "*".
    return WriteRecords(out, tree, sources, version, progress, cancelled, false);
}

TreeFiles::TreeFiles(FamilyTree &tree, ScratchObjectsFile &scratch, UserPrompts &prompts,
                     Progress &progress)
    : tree_(tree), scratch_(scratch), prompts_(prompts), progress_(progress) {}

TreeFiles::OpenResult TreeFiles::OpenTreeFile(const std::string &path, const std::string &caption,
                                              bool *importGedcom) {
    if (importGedcom) *importGedcom = false;
    const std::string upper = UpperCased(path);
    // ".TRE" anywhere in the path counts, in any case: "a.tre.bak" is taken as a tree file.
    const bool isTree = upper.find(".TRE") != std::string::npos;
    // A GEDZIP package is imported as its gedcom.ged.
    const bool isGedcom = upper.find(".GED") != std::string::npos ||
                          (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".GDZ") == 0);
    if (!isTree && !isGedcom) {
        prompts_.Tell("File must be a .TRE or a .GED type.", caption, PromptIcon::Exclamation);
        return OpenResult::NotOpened;
    }
    OpenResult result = OpenResult::NotOpened;
    if (isTree) {
        FileSource file;
        if (!file.Open(path)) {
            prompts_.Tell("File error... Cannot open this file.", caption, PromptIcon::Exclamation);
        } else {
            // Progress in bytes, stepped by ReadTree with the read offset.
            progress_.Start(int64_t(file.Size()), Cut60("Loading tree " + path));
            // Read into a separate tree, so a failed or cancelled read leaves the open tree
            // untouched.
            FamilyTree read;
            StreamReader in(file);
            bool cancelled = false;
            int code = ReadTree(in, read, &progress_, &cancelled);
            progress_.End();
            if (code == kTreeRead && !cancelled) {
                file.Close();
                InstallTree(read, path);
                return OpenResult::Installed;
            }
            // A cancelled read installs nothing and reports only on the status line.
            if (code == kTreeRead) {
                progress_.ShowStatusText(kCancelledText);
                result = OpenResult::Cancelled;
            } else {
                prompts_.Tell(ReadTreeMessage(code), caption, PromptIcon::Exclamation);
            }
        }
    }
    // A GEDCOM path is only marked; the caller does the import.
    if (isGedcom && importGedcom) *importGedcom = true;
    return result;
}

void TreeFiles::InstallTree(FamilyTree &read, const std::string &path) {
    // The scratch file is emptied because its lists belonged to the previous tree; the new records
    // point into the file just read.
    tree_.ReplaceContents(read);
    tree_.fileName = path;
    tree_.hasTreeFile = true;
    tree_.isChanged = false;
    scratch_.Empty();
}

bool TreeFiles::WriteTree(const std::string &target, bool differs) {
    const std::string caption = differs ? "Save As File" : "Save File";
    auto fail = [&](SafeSave &save) {
        // fail ends the attempt in one place: temporary file dropped, progress ended, message
        // shown.
        save.Abort();
        progress_.End();
        prompts_.Tell("Error: Cannot save this file.", caption, PromptIcon::Exclamation);
        return false;
    };

    FileSource treeSource, scratchSource;
    // The tree file is opened only when the tree has one; the scratch file always.
    const bool treeOpened = tree_.hasTreeFile && treeSource.Open(tree_.fileName);
    const bool scratchOpened = scratchSource.Open(scratch_.Path());
    StreamReader treeReader(treeSource), scratchReader(scratchSource);
    // Null for a file that could not be opened; CopyRecordObjects then writes that record's list
    // as type 0.
    ObjectSources sources{treeOpened ? &treeReader : nullptr, scratchOpened ? &scratchReader : nullptr};
    // A tree of Windows-1252 texts is written in its version straight away:
    // the writer tells when a text needs more, and only then is the file
    // written again as UTF-8, after the question. A tree read as UTF-8 is
    // checked first, so that it goes back to the older version once all fits.
    double version = TreeTextEncoding(tree_.version) == TextEncoding::Utf8 ? SaveVersion(tree_, sources)
                                                                             : tree_.version;
    // Makes the access question come at most once across the retries of the loop.
    bool accessAsked = false;
    for (;;) {
        // Asked before the target is touched, so Cancel leaves no trace.
        if (TreeTextEncoding(version) == TextEncoding::Utf8 && !tree_.newerVersionAgreed) {
            if (prompts_.Ask(kNewerVersionQuestion, caption, PromptButtons::OkCancel, PromptAnswer::Ok) !=
                PromptAnswer::Ok)
                return false;
            tree_.newerVersionAgreed = true;
        }

        SafeSave save;
        const bool tempOpened = save.Begin(target);
        // The tree has a file that could not be opened, so lists still in it would not be copied;
        // the user decides before anything is written.
        if (tempOpened && scratchOpened && tree_.hasTreeFile && !treeOpened && !accessAsked) {
            accessAsked = true;
            PromptAnswer answer = prompts_.Ask(
                "Access to " + tree_.fileName + " is required to perform Save or objects will be lost. Continue?",
                caption, PromptButtons::YesNo, PromptAnswer::No);
            if (answer != PromptAnswer::Yes) return false;  // the temporary file goes with save
        }
        // Progress counts records, as WriteRecords steps it once a record.
        progress_.Start(int64_t(tree_.RecordCount()), Cut60("Saving tree " + target));
        // Started before this check so fail's End always pairs with a Start.
        if (!tempOpened) return fail(save);

        StreamWriter out(save.Sink());
        bool cancelled = false;
        const bool windows1252 = TreeTextEncoding(version) == TextEncoding::Windows1252;
        // Only a Windows-1252 attempt stops at the first lost character.
        if (!WriteRecords(out, tree_, sources, version, &progress_, &cancelled, windows1252)) {
            prompts_.Tell("Write error", caption, PromptIcon::Exclamation);
            return fail(save);
        }
        // The loop comes round with the UTF-8 version, asks the newer-version question if not yet
        // agreed, and writes to a fresh temporary file.
        if (windows1252 && out.LostCharacters()) {
            save.Abort();
            progress_.End();
            version = kUtf8TreeVersion;
            continue;
        }
        // Closed before the rename, which may replace the very tree file being read.
        treeSource.Close();
        scratchSource.Close();
        if (cancelled) {
            save.Abort();
            progress_.End();
            progress_.ShowStatusText(kCancelledText);
            return false;
        }
        if (!save.Commit()) return fail(save);
        progress_.End();
        // Kept for SaveTreeTo, which takes it as the tree's version once the save counts.
        writtenVersion_ = version;
        return true;
    }
}

bool TreeFiles::SaveTreeTo(const std::string &target, bool *exportGedcom) {
    if (exportGedcom) *exportGedcom = false;
    // Paths are compared exactly: names differing in case are different files here.
    const bool differs = target != tree_.fileName;
    const std::string upper = UpperCased(target);
    bool saved = false;
    // Only a .TRE path is written; any other path leaves saved false.
    if (upper.find(".TRE") != std::string::npos && WriteTree(target, differs)) {
        if (differs) tree_.fileName = target;
        tree_.isChanged = false;
        tree_.hasTreeFile = true;
        // The lists now lie in the new file, in its encoding.
        tree_.version = writtenVersion_;
        // Every list now lies in the new file, so the scratch copies are no longer needed.
        scratch_.Empty();
        tree_.ForEach([](TreeRecord &record) {
            record.objectsInScratch = false;
            // newObjectsPosition was set by CopyRecordObjects during this save.
            record.objectsPosition = record.newObjectsPosition;
        });
        saved = true;
    }
    // A GEDZIP package is a GEDCOM export too.
    const bool package = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".GDZ") == 0;
    // ".GED" anywhere or a ".GDZ" ending; the caller does the export.
    if (exportGedcom && (upper.find(".GED") != std::string::npos || package)) *exportGedcom = true;
    return saved;
}

bool TreeFiles::OpenObjects(const TreeRecord &record, std::string &listBytes) {
    MemorySink sink;
    StreamWriter out(sink);
    // Lists in memory keep their texts in UTF-8, as the scratch file does.
    out.SetTextEncoding(TextEncoding::Utf8);
    int count = 0;
    bool ok = true;
    // A list is read only when it has a position and its file exists: the scratch file, or a tree
    // file the tree has.
    if (record.objectsPosition >= 0 && (record.objectsInScratch || tree_.hasTreeFile)) {
        FileSource file;
        ok = file.Open(record.objectsInScratch ? scratch_.Path() : tree_.fileName);
        if (ok) {
            StreamReader in(file);
            in.SetTextEncoding(record.objectsInScratch ? TextEncoding::Utf8 : TreeTextEncoding(tree_.version));
            // The list is read in its file's encoding and rewritten through out as UTF-8.
            ok = in.Seek(uint64_t(record.objectsPosition)) && ReadObjectList(in, &out, &count);
        }
    }
    if (!ok) {
        prompts_.Tell("Disk error. Cannot read objects.", "Open objects", PromptIcon::Exclamation);
        return false;
    }
    // No list yet (an untitled tree, or type 0): a new empty one.
    if (out.Offset() <= 2) {
        // At most two bytes means nothing was written or only a type word of 0.
        MemorySink empty;
        StreamWriter e(empty);
        WriteEmptyObjectList(e);
        e.Flush();
        listBytes.assign(empty.Bytes().begin(), empty.Bytes().end());
        return true;
    }
    out.Flush();
    listBytes.assign(sink.Bytes().begin(), sink.Bytes().end());
    return true;
}

bool TreeFiles::CloseObjects(TreeRecord &record, const std::string &listBytes, int objectCount) {
    // Appended to the scratch file; a negative offset means the append failed.
    int32_t offset = scratch_.Append(listBytes.data(), listBytes.size());
    if (offset < 0) {
        // The record keeps its previous list, and with it what it knew of it.
        prompts_.Tell("Disk error. Cannot update objects.", "Close objects", PromptIcon::Exclamation);
        return false;
    }
    // The record now points at the scratch copy; the list it had stays where it was until the next
    // save copies from the scratch file.
    record.objectsInScratch = true;
    record.objectsPosition = offset;
    record.hasObjects = objectCount > 0;
    return true;
}
