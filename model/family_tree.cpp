/*
 * Holds a tree's person and family records, owned in records_ and kept sorted by code. For the
 * kinds and numbers that fit, a vector per kind indexed by number gives direct lookup, and any
 * other code is found by binary search. New codes come from two counters that only count up until
 * NewTree or ReplaceContents resets them. Insert places and indexes a record, and RemoveRecord
 * unlinks it from its relatives before destroying it. Deletions queue the drawn families they
 * affect in redrawQueue, and UnlinkFamily clears a departing family from that queue and from the
 * selection.
 */
#include "model/family_tree.h"

#include "model/program_strings.h"
#include "model/records.h"
#include "model/user_prompts.h"

#include <algorithm>

// A new tree is named with the program's untitled string.
FamilyTree::FamilyTree(ObjectsStore *store, UserPrompts *prompts)
    : fileName(ProgramString(kStringUntitled)), store_(store), prompts_(prompts) {}

// NewTree clears the selection and the redraw queue before the records are destroyed.
FamilyTree::~FamilyTree() { NewTree(); }

void FamilyTree::NewTree() {
    ClearSelection();
    redrawQueue.clear();
    // Everything goes at once, so no link needs undoing first.
    records_.clear();
    // shrink_to_fit also returns the vector's memory, not just its elements.
    records_.shrink_to_fit();
    // Sizing restarts at a capacity of 10 and a growth of 5, so the insert made with 10 records
    // raises capacity_ to 15.
    for (auto &index : byNumber_) index = {};
    capacity_ = 10;
    growth_ = 5;
    lastPersonCode = RecordCode{PersonKind, 0};
    lastFamilyCode = RecordCode{FamilyKind, 0};
    startupFamily = 0;
    version = kNewTreeVersion;
    newerVersionAgreed = false;
}

void FamilyTree::ReplaceContents(FamilyTree &other) {
    // Without the self check, NewTree would clear the very records that are about to be moved in.
    if (&other == this) return;
    NewTree();
    records_ = std::move(other.records_);
    for (int kind = 0; kind < 2; ++kind) byNumber_[kind] = std::move(other.byNumber_[kind]);
    capacity_ = other.capacity_;
    growth_ = other.growth_;
    lastPersonCode = other.lastPersonCode;
    lastFamilyCode = other.lastFamilyCode;
    startupFamily = other.startupFamily;
    version = other.version;
    newerVersionAgreed = other.newerVersionAgreed;
    // other.records_ is put in a known empty state after the move, before NewTree resets its
    // counters and sizing.
    other.records_.clear();
    other.NewTree();
}

std::vector<std::unique_ptr<TreeRecord>> FamilyTree::TakeRecords() {
    ClearSelection();
    redrawQueue.clear();
    // The code counters are kept, so codes handed out later do not repeat those of the records
    // taken.
    std::vector<std::unique_ptr<TreeRecord>> taken = std::move(records_);
    records_.clear();
    for (auto &index : byNumber_) index = {};
    return taken;
}

TreeRecord **FamilyTree::Slot(RecordCode code) {
    // The index grows on demand and is null-filled: number 40 in an index of 10 entries grows it
    // to 41.
    if (code.kind > FamilyKind || code.number > kMaxRecordNumber) return nullptr;
    std::vector<TreeRecord *> &index = byNumber_[code.kind];
    if (code.number >= index.size()) index.resize(std::size_t(code.number) + 1, nullptr);
    return &index[code.number];
}

std::size_t FamilyTree::LowerBound(RecordCode code) const {
    // The binary search holds only because Insert keeps records_ sorted by code.
    auto it = std::lower_bound(records_.begin(), records_.end(), code,
                               [](const std::unique_ptr<TreeRecord> &r, RecordCode c) {
                                   return r->code < c;
                               });
    return std::size_t(it - records_.begin());
}

TreeRecord *FamilyTree::Find(std::uint8_t kind, std::uint16_t number) const {
    // Find is const and never grows the index; a number past its end is simply not there.
    if (kind <= FamilyKind && number <= kMaxRecordNumber) {
        const std::vector<TreeRecord *> &index = byNumber_[kind];
        return number < index.size() ? index[number] : nullptr;
    }
    const RecordCode code{kind, number};
    std::size_t i = LowerBound(code);
    return i < records_.size() && records_[i]->code == code ? records_[i].get() : nullptr;
}

Person *FamilyTree::FindPerson(std::uint16_t number) const {
    return static_cast<Person *>(Find(PersonKind, number));
}

Family *FamilyTree::FindFamily(std::uint16_t number) const {
    return static_cast<Family *>(Find(FamilyKind, number));
}

std::size_t FamilyTree::CountInRange(std::uint8_t kind, std::uint16_t from,
                                     std::uint16_t to) const {
    // For persons numbered 1, 2 and 5, a range from 2 to 5 starts at 2, walks past 5 and returns
    // 2.
    if (from > to) return 0;
    std::size_t first = LowerBound(RecordCode{kind, from});
    std::size_t i = first;
    while (i < records_.size() && records_[i]->code.kind == kind &&
           records_[i]->code.number <= to)
        ++i;
    return i - first;
}

bool FamilyTree::HasPersons() const {
    // In code order, the first record is a person only if the tree has any.
    return !records_.empty() && records_.front()->code.kind == PersonKind;
}

bool FamilyTree::HasFamilies() const {
    return !records_.empty() && records_.back()->code.kind == FamilyKind;
}

void FamilyTree::SetRecordSizing(std::uint16_t capacity, std::uint16_t growth) {
    // The capacity never drops below the current count: asking for 3 with 8 records stored gives
    // 8.
    std::size_t c = std::max<std::size_t>(capacity, records_.size());
    capacity_ = std::uint16_t(std::min(c, kMaxTreeRecords));
    growth_ = growth;
}

bool FamilyTree::Allot(RecordCode &counter, const char *refusal) {
    // On refusal the counter is unchanged, and the user is told only when prompts were supplied.
    if (counter.number >= kMaxRecordNumber || records_.size() >= kMaxTreeRecords) {
        if (prompts_) prompts_->Tell(refusal, "", PromptIcon::Exclamation);
        return false;
    }
    ++counter.number;
    return true;
}

bool FamilyTree::AllotPersonCode() {
    return Allot(lastPersonCode, "You can't create any more people.");
}

bool FamilyTree::AllotFamilyCode() {
    return Allot(lastFamilyCode, "You can't create any more families.");
}

TreeRecord *FamilyTree::Insert(std::unique_ptr<TreeRecord> record) {
    // Null records are refused, and so is any record once the tree holds kMaxTreeRecords.
    if (!record || records_.size() >= kMaxTreeRecords) return nullptr;
    // Files and imports give the codes in order: those go on the end unsearched.
    const bool last = records_.empty() || records_.back()->code < record->code;
    std::size_t i = last ? records_.size() : LowerBound(record->code);
    // On a duplicate code the stored record stays; the new record's links are removed and it is
    // destroyed when its unique_ptr leaves scope.
    if (i < records_.size() && records_[i]->code == record->code) {
        Unlink(record.get());
        return nullptr;
    }
    // capacity_ only counts ahead of records_; the real refusal limit is kMaxTreeRecords.
    if (records_.size() >= capacity_) {
        // A stored growth of 0 would refuse every insert; grow by one instead.
        std::size_t grown = records_.size() + std::max<std::size_t>(growth_, 1);
        capacity_ = std::uint16_t(std::min(grown, kMaxTreeRecords));
    }
    TreeRecord *raw = record.get();
    // Codes outside the index get no slot and are found later by binary search only.
    if (TreeRecord **slot = Slot(raw->code)) *slot = raw;
    records_.insert(records_.begin() + std::ptrdiff_t(i), std::move(record));
    return raw;
}

Person *FamilyTree::AddPerson() {
    if (!AllotPersonCode()) return nullptr;
    return static_cast<Person *>(Insert(std::make_unique<Person>(lastPersonCode, 1, "", store_)));
}

Family *FamilyTree::AddFamily() {
    if (!AllotFamilyCode()) return nullptr;
    return static_cast<Family *>(Insert(std::make_unique<Family>(lastFamilyCode, store_)));
}

void FamilyTree::RemoveRecord(TreeRecord *record) {
    if (!record) return;
    // The pointer must match as well, so a record this tree does not own is ignored.
    std::size_t i = LowerBound(record->code);
    if (i >= records_.size() || records_[i].get() != record) return;
    // Unlinking comes before the erase, because the erase destroys the record.
    Unlink(record);
    if (TreeRecord **slot = Slot(record->code)) *slot = nullptr;
    records_.erase(records_.begin() + std::ptrdiff_t(i));
}

void FamilyTree::DeletePerson(Person *person) {
    if (!person) return;
    // Queued first, because unlinking empties parentFamily and marriages.
    QueueRelated(person);
    RemoveRecord(person);
    isChanged = true;
}

void FamilyTree::DeleteFamily(Family *family) {
    if (!family) return;
    if (family->father) QueueFamily(family->father->parentFamily);
    if (family->mother) QueueFamily(family->mother->parentFamily);
    // This family, queued through its children, is taken off the queue again by UnlinkFamily.
    for (Person *child : family->children) QueueRelated(child);
    RemoveRecord(family);
    isChanged = true;
}

void FamilyTree::QueueFamily(Family *family) {
    // Only families that have been drawn, that is with a boxRect, need redrawing.
    if (family && family->boxRect) redrawQueue.push_back(family);
}

void FamilyTree::QueueRelated(Person *person) {
    if (!person) return;
    QueueFamily(person->parentFamily);
    for (Family *family : person->marriages) QueueFamily(family);
}

void FamilyTree::Unlink(TreeRecord *record) {
    if (record->IsPerson()) UnlinkPerson(static_cast<Person *>(record));
    else UnlinkFamily(static_cast<Family *>(record));
}

void FamilyTree::UnlinkPerson(Person *person) {
    if (Family *parent = person->parentFamily) {
        std::erase(parent->children, person);
        person->parentFamily = nullptr;
        person->childPoint.reset();
    }
    while (!person->marriages.empty()) UnlinkParentAt(person, 0);
}

void FamilyTree::UnlinkFamily(Family *family) {
    // Everyone who lists the family, a partner of sex 0 included, loses it.
    for (Person *partner : family->listedBy_) std::erase(partner->marriages, family);
    family->listedBy_.clear();
    family->father = nullptr;
    family->mother = nullptr;
    family->fatherPoint.reset();
    family->motherPoint.reset();
    family->boxRect.reset();
    while (!family->children.empty()) UnlinkChildAt(family, 0);
    // Neither list may keep pointing at a family that is being unlinked.
    Deselect(family);
    std::erase(redrawQueue, family);
}

void FamilyTree::Select(Family *family) {
    // The isSelected flag keeps selection free of duplicates.
    if (!family || family->isSelected) return;
    family->isSelected = true;
    selection.push_back(family);
}

void FamilyTree::Deselect(Family *family) {
    if (!family) return;
    family->isSelected = false;
    std::erase(selection, family);
}

void FamilyTree::ClearSelection() {
    for (Family *family : selection) family->isSelected = false;
    selection.clear();
}

PromptAnswer BreakLinkPrompt(UserPrompts &prompts, std::string_view caption, bool isFamily) {
    const std::string what = ProgramString(isFamily ? kStringFamily : kStringPerson);
    const std::string text = "You are going to break the link to this " + what +
                             ". Do you also want to delete this " + what + " from the tree?";
    // The default answer, No, breaks the link but keeps the record.
    return prompts.Ask(text, caption, PromptButtons::YesNoCancel, PromptAnswer::No);
}

bool IsInLimbo(const Person &person) {
    // A person in limbo is nobody's child and a partner in no family.
    return !person.parentFamily && person.marriages.empty();
}
