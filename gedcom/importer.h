// The import's working state; internal to the gedcom folder.
#pragma once

#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/gedcom_log.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/gedcom_source.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/records.h"
#include "model/report_labels.h"

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Tags match when they begin with the expected one, letter case ignored.
bool TagIs(const std::string &tag, std::string_view expected);

// A value joined from CONT lines, for a field or a log line of one line.
std::string OneLineText(std::string_view text);

// The phrase date of an event the file gives without date or place.
inline constexpr const char *kUnknownEventDate = kUnknownEventPhrase;

// The longest phrase date the import makes: what a stored text holds.
inline constexpr std::size_t kPhraseMax = 65535;

class GedzipPackage;
struct ObjectListData;

class GedcomImporter : public GedcomReaderHost {
public:
    GedcomImporter(const GedcomImportRequest &request, FamilyTree &tree, UserPrompts &prompts,
                   Progress &progress);
    int Run(ImportSummary *summary);
    // The package whose gedcom.ged is read; its media files are attached.
    void SetPackage(GedzipPackage *package) { package_ = package; }

    // GedcomReaderHost
    void LineRead(std::uint64_t position) override;
    void RecordStarted(const GedcomNode &record) override;
    void LevelProblem(std::string_view message) override;
    bool ContinueOnNextVolume() override;

private:
    struct XrefEntry {
        std::string xref;
        std::string key;  // the xref upper-cased: letter case does not tell xrefs apart
        std::uint32_t hash = 0;
        TreeRecord *record = nullptr;
        int note = -1;  // a NOTE record: its index in notes_
        bool Defined() const { return record || note >= 0; }
    };
    struct FamilyLinks {
        Family *family = nullptr;
        std::string xref;
        XrefEntry *husband = nullptr;
        XrefEntry *wife = nullptr;
        std::vector<XrefEntry *> children;
    };
    struct PersonLink {
        XrefEntry *family;
        Person *person;
        const XrefEntry *personEntry;
        bool asSpouse;  // FAMS; otherwise FAMC
    };
    // A NOTE record, kept until the end: it may be pointed at from anywhere.
    struct NoteRecord {
        GedcomNode header;  // the level-0 line alone, for the log
        std::string text;
        bool used = false;
    };
    // The notes of a record that points at a NOTE record not read yet, in
    // order: a text, or a NOTE record to be filled in at the end.
    struct NotePart {
        std::string text;
        const XrefEntry *note = nullptr;
    };
    struct PendingNotes {
        TreeRecord *record;
        std::vector<NotePart> parts;
    };

    // import_main.cpp
    bool OpenSource();
    bool StartsWithHead();
    void StartProgress(const std::string &name);
    void CountRead(const GedcomNode &record);
    // The log: its counts first, then what was collected.
    void WriteLog(const std::string &collected, const std::string &path, std::size_t persons,
                  std::size_t families);
    void Link();
    void DropLooseCanvasData();
    void ReleaseXrefs(bool logUndefined);
    void Install();
    XrefEntry &Entry(const std::string &xref);
    // Gives the entry its record; every record is defined once.
    void Define(XrefEntry &entry, TreeRecord *record) {
        if (!entry.Defined()) --undefined_;
        entry.record = record;
    }
    void DefineNote(XrefEntry &entry, int note) {
        if (!entry.Defined()) --undefined_;
        entry.note = note;
    }
    void ResolveNotes();
    void LogPartnerNotLinked(const std::string &xref, const Person &person, const Family &family);
    void LogChildNotLinked(const std::string &childXref, const Person &child, const Family &family);
    std::string FamilyXref(const Family *family);
    XrefEntry *FindEntry(const std::string &xref);

    // import_media.cpp: the media of a GEDZIP package.
    struct MediaLink {
        TreeRecord *record;
        GedcomNode header;  // the record's level-0 line, for the log
        GedcomNode obje;    // the OBJE line with its sub-lines
    };
    struct MediaRecord {
        GedcomNode node;
        bool used = false;
    };
    void HandleMediaRecord(const GedcomNode &record);
    void LinkMedia(TreeRecord &record, const GedcomNode &header, const GedcomNode &obje);
    // After reading: the media files read into the records' object lists,
    // what could not be attached logged.
    void AttachMedia();
    void AttachFiles(const GedcomNode &obje, const GedcomNode *titleOwner, ObjectListData &list);
    void LogPackage();

    // import_records.cpp
    void HandleRecord(GedcomNode &record);
    void HandleHead(const GedcomNode &record);
    void HandleSubmitter(const GedcomNode &record);
    void HandleIndividual(const GedcomNode &record);
    void HandleFamily(const GedcomNode &record);
    void HandleNote(const GedcomNode &record);
    // The lines under a FAMS or FAMC of a person.
    void FamilyLinkDetails(Person &person, const GedcomNode &link, const XrefEntry *family);
    bool AllotCode(RecordCode &counter, bool isPerson, const std::string &xref, std::uint16_t &number);
    void Unused(const GedcomNode &child);
    // With the option, a line the model cannot hold and its sub-lines go to
    // the current record's notes under the label; false when not kept there.
    bool ExtraLineInNotes(const GedcomNode &line, std::string_view label);
    void UnusedBelow(const GedcomNode &node, int depth);
    static std::string LoggedValue(const GedcomNode &node);
    // The sub-lines of a line whose own value was used.
    void UnusedBelowLine(const GedcomNode &line);

    // import_fields.cpp
    void ImportName(Person &person, const GedcomNode &node, std::unique_ptr<DateValue> &nameDate);
    void ImportEvent(Event &event, const GedcomNode &node, ReportLabel label);
    // The first event of its kind in a record; later ones are told apart.
    void ImportEventOnce(Event &event, bool &seen, const GedcomNode &node, ReportLabel label);
    void FurtherEvent(const GedcomNode &node, ReportLabel label);
    // Codes a date value; false with the library's message when it cannot.
    bool CodeDate(std::string_view value, DateValue &date, std::string &message);
    // tellOthers: the lines below other than CONT and CONC are reported here.
    std::string NoteText(const GedcomNode &node, bool tellOthers = true);
    // A text for a field of the model: of one line, cut to what the field
    // holds; a cut logged, the whole kept in the notes with the option.
    std::string FieldText(std::string_view label, std::string_view value);
    void KeepWhole(std::string_view label, std::string_view whole, std::size_t kept);
    // A NOTE line of a person or family: its text, or a pointer to a NOTE record.
    void ImportNote(TreeRecord &record, const GedcomNode &node);
    void AppendNotes(TreeRecord &record, std::string_view text);
    void AppendNotesNow(TreeRecord &record, std::string_view text);
    void ExtraData(TreeRecord &record, const GedcomNode &node, const char *label, bool isTitle);
    XrefEntry *Reference(const GedcomNode &node, bool wantsFamily);
    bool ParseNumbers(std::string_view value, int count, std::int16_t *numbers);
    void ImportPoint(std::optional<CanvasPoint> &point, const GedcomNode &node);
    void ImportRect(Family &family, const GedcomNode &node);
    void ImportObjects(TreeRecord &record, const GedcomNode &node);

    const GedcomImportRequest &request_;
    const ImportOptions &options_;
    FamilyTree &tree_;
    UserPrompts &prompts_;
    Progress &progress_;

    FamilyTree imported_;
    GedcomSource source_;
    GedcomReader reader_;
    GedcomLog log_;
    bool logFailed_ = false;  // the log file could not be made or written whole
    DateSettings english_;
    ReportLabels defaultLabels_;
    const ReportLabels *labels_;

    // The xref table: entries in a deque, whose addresses stay put as it grows
    // (links point at them), found through an open-addressing table of
    // hashes, a power of two long and never more than half full.
    struct XrefSlot {
        std::uint32_t hash = 0;
        XrefEntry *entry = nullptr;
    };
    XrefSlot *FindSlot(std::string_view key, std::uint32_t hash);
    void GrowXrefSlots(std::size_t size);
    std::deque<XrefEntry> xrefEntries_;
    std::deque<XrefEntry> anonymous_;  // persons without an identifier
    std::vector<XrefSlot> xrefSlots_;
    std::size_t undefined_ = 0;  // entries without a record
    std::vector<FamilyLinks> familyLinks_;
    std::vector<PersonLink> personLinks_;
    std::vector<NoteRecord> notes_;
    std::vector<PendingNotes> pendingNotes_;
    std::set<std::pair<const Person *, const Family *>> notLinked_;
    std::unordered_map<const Family *, const std::string *> familyXrefs_;
    std::size_t readPersons_ = 0, readFamilies_ = 0, readOthers_ = 0;
    TreeRecord *current_ = nullptr;
    bool resolvingNotes_ = false;  // the person or family being read
    bool ownFile_ = false;
    bool version7_ = false;  // the header's GEDC VERS is 7.x
    // Our own file with GEDC in its header: note lines broken with CONT and the
    // name before its aliases, as every program writes them. Older own files
    // join CONT with a blank and put the name last.
    bool ownStandardForm_ = false;
    std::uint16_t startupFamily_ = 0;
    int volume_ = -1;
    GedzipPackage *package_ = nullptr;
    std::vector<MediaLink> mediaLinks_;
    std::unordered_map<std::string, MediaRecord> mediaRecords_;  // by upper-cased xref
    std::string currentName_;
    std::string headerText_;
    std::string submitterText_;
};
