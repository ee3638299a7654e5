/*
 * Implements undo and redo with snapshots. Each record is held as a shared RecordImage that stores
 * its links as record numbers, and current_ holds the image matching every record as last seen.
 * Compare walks the tree after an edit and captures a new image for each record that no longer
 * matches. A record with an image that was not met in the walk is taken as deleted, and these
 * changes form a step pushed at position_, dropping any redo tail. Apply plays a step in either
 * direction in three passes (remove, create blank, write images) so links can resolve. saved_ is
 * the position of the last save, or -1 once that state can no longer be reached.
 */
#include "model/tree_history.h"

#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/records.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_set>

// Everything of a record that the file keeps or the canvas shows, with links
// as record numbers. The layout's working fields and the selection mark are
// left out: they are not part of the tree a step changes.
struct RecordImage {
    RecordCode code;
    std::string notes;
    TreeHistory::ObjectsLocation objects;
    // A person.
    std::string surname, firstNames;
    std::vector<Alias> aliases;
    Event events[4];
    std::string userField1, userField2;
    std::uint8_t sex = 0;
    std::vector<std::uint16_t> marriages;
    std::uint16_t parentFamily = 0;
    std::optional<CanvasPoint> childPoint;
    // A family.
    std::uint16_t father = 0, mother = 0;
    std::optional<CanvasPoint> fatherPoint, motherPoint;
    std::vector<std::uint16_t> children, listedBy;
    std::optional<BoxRect> boxRect;
    std::string boxCodeText, boxNamesText;

    static std::shared_ptr<RecordImage> Capture(const TreeRecord &record);
    // With withObjects false, where the object list lies is ignored, but hasObjects is still
    // compared.
    bool Matches(const TreeRecord &record, bool withObjects = true) const;
    // Writes the image into record, links looked up in tree; both sides of a
    // link are in the same step, so the other side is written by its own image.
    void WriteTo(TreeRecord &record, FamilyTree &tree) const;
    std::size_t Bytes() const;
};

namespace {

// 0 stands for no link; Resolve turns 0 back into null without a lookup.
std::uint16_t NumberOf(const TreeRecord *record) { return record ? record->code.number : 0; }

// Order is kept, because marriages and children are compared and restored in their order.
template <class T> std::vector<std::uint16_t> Numbers(const std::vector<T *> &list) {
    std::vector<std::uint16_t> numbers;
    numbers.reserve(list.size());
    for (const T *record : list) numbers.push_back(record->code.number);
    return numbers;
}

template <class T>
bool SameNumbers(const std::vector<T *> &list, const std::vector<std::uint16_t> &numbers) {
    if (list.size() != numbers.size()) return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->code.number != numbers[i]) return false;
    return true;
}

// The persons listing a family are a set: a cancelled dialog may list them
// again in another order without changing the tree.
bool SameSet(const std::vector<Person *> &list, const std::vector<std::uint16_t> &numbers) {
    if (SameNumbers(list, numbers)) return true;
    if (list.size() != numbers.size()) return false;
    std::vector<std::uint16_t> a = Numbers(list), b = numbers;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// Two absent dates match, but one absent and one present do not; phrases compare by content, and a
// null phrase matches only another null.
bool SameDate(const DateValue *a, const DateValue *b) {
    if (!a || !b) return a == b;
    if (a->DayNumber != b->DayNumber || a->Qualifier != b->Qualifier ||
        a->DayUnknown != b->DayUnknown || a->MonthUnknown != b->MonthUnknown ||
        a->YearUnknown != b->YearUnknown)
        return false;
    if (!a->Phrase || !b->Phrase) return a->Phrase == b->Phrase;
    return std::strcmp(a->Phrase, b->Phrase) == 0;
}

bool SameEvent(const Event &a, const Event &b) {
    return a.place == b.place && SameDate(a.date.get(), b.date.get());
}

// An estimate of a string's heap block: capacities up to 15 count as held inside the string
// object, larger ones as the capacity plus the terminator.
std::size_t Heap(const std::string &text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

std::size_t EventBytes(const Event &event) {
    std::size_t bytes = Heap(event.place);
    if (event.date) {
        bytes += sizeof(DateValue);
        if (event.date->Phrase) bytes += std::strlen(event.date->Phrase) + 1;
    }
    return bytes;
}

template <class Link>
Link *Resolve(FamilyTree &tree, std::uint8_t kind, std::uint16_t number) {
    return number ? static_cast<Link *>(tree.Find(kind, number)) : nullptr;
}

// Numbers that resolve to null are dropped, so the list can come out shorter than the image's
// list.
template <class Link>
std::vector<Link *> ResolveAll(FamilyTree &tree, std::uint8_t kind,
                               const std::vector<std::uint16_t> &numbers) {
    std::vector<Link *> list;
    list.reserve(numbers.size());
    for (std::uint16_t number : numbers)
        if (Link *record = Resolve<Link>(tree, kind, number)) list.push_back(record);
    return list;
}

}  // namespace

// Aliases and events are copied through their copy constructors, so the image owns its dates and
// later edits to the record never reach it.
std::shared_ptr<RecordImage> RecordImage::Capture(const TreeRecord &record) {
    auto image = std::make_shared<RecordImage>();
    image->code = record.code;
    image->notes = record.notes;
    image->objects = {record.objectsPosition, record.objectsInScratch, record.hasObjects};
    if (record.IsPerson()) {
        const auto &person = static_cast<const Person &>(record);
        image->surname = person.surname;
        image->firstNames = person.firstNames;
        image->aliases.reserve(person.aliases.size());
        for (const auto &alias : person.aliases) image->aliases.push_back(*alias);
        // Slot n - 1 holds event n as numbered by EventAt.
        for (int n = 1; n <= 4; ++n) image->events[n - 1] = *person.EventAt(n);
        image->userField1 = person.userField1;
        image->userField2 = person.userField2;
        image->sex = person.sex;
        image->marriages = Numbers(person.marriages);
        image->parentFamily = NumberOf(person.parentFamily);
        image->childPoint = person.childPoint;
    } else {
        const auto &family = static_cast<const Family &>(record);
        // A family uses only the first two event slots; the other two stay empty in its image.
        image->events[0] = family.marriage;
        image->events[1] = family.divorce;
        image->father = NumberOf(family.father);
        image->mother = NumberOf(family.mother);
        image->fatherPoint = family.fatherPoint;
        image->motherPoint = family.motherPoint;
        image->children = Numbers(family.children);
        image->listedBy = Numbers(family.ListedBy());
        image->boxRect = family.boxRect;
        image->boxCodeText = family.boxCodeText;
        image->boxNamesText = family.boxNamesText;
    }
    return image;
}

bool RecordImage::Matches(const TreeRecord &record, bool withObjects) const {
    if (record.code != code || record.notes != notes || record.hasObjects != objects.hasObjects)
        return false;
    if (withObjects && (record.objectsPosition != objects.position ||
                        record.objectsInScratch != objects.inScratch))
        return false;
    if (record.IsPerson()) {
        const auto &person = static_cast<const Person &>(record);
        if (person.sex != sex || person.surname != surname || person.firstNames != firstNames ||
            person.userField1 != userField1 || person.userField2 != userField2 ||
            NumberOf(person.parentFamily) != parentFamily || person.childPoint != childPoint ||
            !SameNumbers(person.marriages, marriages) || person.aliases.size() != aliases.size())
            return false;
        for (int n = 1; n <= 4; ++n)
            if (!SameEvent(*person.EventAt(n), events[n - 1])) return false;
        for (std::size_t i = 0; i < aliases.size(); ++i) {
            const Alias &a = *person.aliases[i];
            if (a.surname != aliases[i].surname || a.firstNames != aliases[i].firstNames ||
                !SameDate(a.dateOfChange.get(), aliases[i].dateOfChange.get()))
                return false;
        }
        return true;
    }
    const auto &family = static_cast<const Family &>(record);
    return SameEvent(family.marriage, events[0]) && SameEvent(family.divorce, events[1]) &&
           NumberOf(family.father) == father && NumberOf(family.mother) == mother &&
           family.fatherPoint == fatherPoint && family.motherPoint == motherPoint &&
           family.boxRect == boxRect && family.boxCodeText == boxCodeText &&
           family.boxNamesText == boxNamesText && SameNumbers(family.children, children) &&
           SameSet(family.ListedBy(), listedBy);
}

// The code is not written, because Apply finds or creates the record under that code first. Each
// link must already exist in tree when this runs; Apply creates every record of a step before
// writing any image.
void RecordImage::WriteTo(TreeRecord &record, FamilyTree &tree) const {
    record.notes = notes;
    record.objectsPosition = objects.position;
    record.objectsInScratch = objects.inScratch;
    record.hasObjects = objects.hasObjects;
    if (record.IsPerson()) {
        auto &person = static_cast<Person &>(record);
        person.surname = surname;
        person.firstNames = firstNames;
        // Aliases are rebuilt from copies, so the shared image keeps its own.
        person.aliases.clear();
        for (const Alias &alias : aliases) person.aliases.push_back(std::make_unique<Alias>(alias));
        for (int n = 1; n <= 4; ++n) *person.EventAt(n) = events[n - 1];
        person.userField1 = userField1;
        person.userField2 = userField2;
        person.sex = sex;
        person.marriages = ResolveAll<Family>(tree, FamilyKind, marriages);
        person.parentFamily = Resolve<Family>(tree, FamilyKind, parentFamily);
        person.childPoint = childPoint;
        return;
    }
    auto &family = static_cast<Family &>(record);
    family.marriage = events[0];
    family.divorce = events[1];
    family.father = Resolve<Person>(tree, PersonKind, father);
    family.mother = Resolve<Person>(tree, PersonKind, mother);
    family.fatherPoint = fatherPoint;
    family.motherPoint = motherPoint;
    family.children = ResolveAll<Person>(tree, PersonKind, children);
    // The listing persons are restored directly through the friend access, without going through
    // FamilyTree's linking.
    family.listedBy_ = ResolveAll<Person>(tree, PersonKind, listedBy);
    family.boxRect = boxRect;
    family.boxCodeText = boxCodeText;
    family.boxNamesText = boxNamesText;
}

std::size_t RecordImage::Bytes() const {
    std::size_t bytes = sizeof(RecordImage) + Heap(notes) + Heap(surname) + Heap(firstNames) +
                        Heap(userField1) + Heap(userField2) + Heap(boxCodeText) +
                        Heap(boxNamesText);
    for (const Event &event : events) bytes += EventBytes(event);
    for (const Alias &alias : aliases)
        bytes += sizeof(Alias) + Heap(alias.surname) + Heap(alias.firstNames) +
                 (alias.dateOfChange ? sizeof(DateValue) : 0);
    bytes += (marriages.capacity() + children.capacity() + listedBy.capacity()) *
             sizeof(std::uint16_t);
    return bytes;
}

TreeHistory::TreeHistory() = default;
TreeHistory::~TreeHistory() = default;

TreeHistory::TreeState TreeHistory::StateOf(const FamilyTree &tree) {
    return {tree.lastPersonCode, tree.lastFamilyCode, tree.startupFamily, tree.RecordCapacity(),
            tree.RecordGrowth()};
}

// Table 0 holds persons and table 1 families, and each grows to reach the number: family 40
// resizes the family table to 41 entries.
TreeHistory::ImagePtr &TreeHistory::Current(RecordCode code) {
    std::vector<ImagePtr> &images = current_[code.kind == FamilyKind ? 1 : 0];
    if (code.number >= images.size()) images.resize(std::size_t(code.number) + 1);
    return images[code.number];
}

// Forgets every step and takes the tree as it stands as both the baseline and the saved state,
// with saved_ 0 at position 0.
void TreeHistory::Reset(const FamilyTree &tree) {
    steps_.clear();
    position_ = 0;
    saved_ = 0;
    for (auto &images : current_) images.clear();
    tree.ForEach([this](const TreeRecord &record) {
        Current(record.code) = RecordImage::Capture(record);
    });
    state_ = StateOf(tree);
}

bool TreeHistory::Record(FamilyTree &tree, std::string label) { return Compare(tree, &label); }

// Brings current_ and state_ up to date without keeping a step, so these changes cannot be undone
// and become part of the baseline.
void TreeHistory::Absorb(FamilyTree &tree) { Compare(tree, nullptr); }

bool TreeHistory::Compare(FamilyTree &tree, std::string *label) {
    Step step;
    step.before = state_;
    step.after = StateOf(tree);
    // Records met in this walk are marked with the generation number, so the tables need no
    // clearing each time. Only when the counter wraps to 0 are they wiped and counting restarts at
    // 1, so an old mark never equals the current one.
    if (++generation_ == 0) {
        for (auto &seen : seen_) std::fill(seen.begin(), seen.end(), 0);
        generation_ = 1;
    }
    tree.ForEach([&](const TreeRecord &record) {
        const int kind = record.code.kind == FamilyKind ? 1 : 0;
        std::vector<std::uint32_t> &seen = seen_[kind];
        if (record.code.number >= seen.size()) seen.resize(std::size_t(record.code.number) + 1, 0);
        seen[record.code.number] = generation_;
        ImagePtr &image = Current(record.code);
        if (image && image->Matches(record)) return;
        // When only the object list's location differs, sameObjects_ decides whether this counts
        // as no change.
        if (image && sameObjects_ && image->Matches(record, false)) {
            const ObjectsLocation now{record.objectsPosition, record.objectsInScratch, record.hasObjects};
            if (sameObjects_(image->objects, now)) {
                // Both places hold the list, so every image sharing this one may name either.
                image->objects = now;
                return;
            }
        }
        // The old image, or null for a new record, becomes the step's before; the fresh capture is
        // both its after and the new current image, shared rather than copied.
        ImagePtr after = RecordImage::Capture(record);
        step.changes.push_back({record.code, image, after});
        image = std::move(after);
    });
    // A current image whose number was not marked in this walk belongs to a record that has gone;
    // the image moves into the step as its before, with no after.
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<ImagePtr> &images = current_[kind];
        for (std::size_t number = 0; number < images.size(); ++number) {
            if (!images[number]) continue;
            if (number < seen_[kind].size() && seen_[kind][number] == generation_) continue;
            step.changes.push_back({images[number]->code, std::move(images[number]), nullptr});
            images[number].reset();
        }
    }
    // A walk that finds no change and no change of tree state makes no step, even for Record.
    if (step.changes.empty() && step.before == step.after) return false;
    state_ = step.after;
    // For Absorb the baseline now matches the tree, but no step is kept.
    if (!label) return false;
    step.label = std::move(*label);
    // A new step discards every redo step after position_.
    steps_.erase(steps_.begin() + std::ptrdiff_t(position_), steps_.end());
    // If the saved state was among the discarded redo steps, it can no longer be reached.
    if (saved_ > static_cast<long long>(position_)) saved_ = -1;
    steps_.push_back(std::move(step));
    ++position_;
    // Above depth_, the oldest steps go and position_ and saved_ shift down with them. Example:
    // with depth 3, three steps and saved_ 1, a fourth step leaves position_ 3 and saved_ 0. A
    // saved_ of 0 drops to -1 when its state falls off.
    while (steps_.size() > depth_) {
        steps_.pop_front();
        --position_;
        if (saved_ >= 0) --saved_;
    }
    tree.isChanged = !AtSavedState();
    return true;
}

void TreeHistory::Apply(FamilyTree &tree, const Step &step, bool forward) {
    // Records that must go leave without touching others: their partners'
    // images in this step say what those keep.
    for (const Change &change : step.changes) {
        // Only records that the target side lacks are removed here.
        if (forward ? change.after : change.before) continue;
        TreeRecord *record = tree.Find(change.code.kind, change.code.number);
        if (!record) continue;
        if (record->IsPerson()) {
            auto *person = static_cast<Person *>(record);
            person->marriages.clear();
            person->parentFamily = nullptr;
        } else {
            auto *family = static_cast<Family *>(record);
            family->father = family->mother = nullptr;
            family->children.clear();
            family->listedBy_.clear();
        }
        tree.RemoveRecord(record);
        Current(change.code).reset();
    }
    // Each record the target side has but the tree lacks is created blank under its code, so that
    // links written in the next pass can resolve to it.
    for (const Change &change : step.changes) {
        const ImagePtr &image = forward ? change.after : change.before;
        if (!image || tree.Find(change.code.kind, change.code.number)) continue;
        std::unique_ptr<TreeRecord> record;
        if (change.code.kind == FamilyKind) record = std::make_unique<Family>();
        else record = std::make_unique<Person>();
        record->code = change.code;
        tree.Insert(std::move(record));
    }
    std::vector<Family *> touched;
    // Each image is written and made current; the step and current_ then share the same image.
    for (const Change &change : step.changes) {
        const ImagePtr &image = forward ? change.after : change.before;
        if (!image) continue;
        TreeRecord *record = tree.Find(change.code.kind, change.code.number);
        if (!record) continue;
        image->WriteTo(*record, tree);
        Current(change.code) = image;
        // The boxes the step moved, placed or brought back become the selection.
        const ImagePtr &other = forward ? change.before : change.after;
        // Example: redoing a box move selects that family, because its after box differs from its
        // before box; a family whose box did not change, or that ends with no box, is not
        // selected.
        if (record->IsFamily() && image->boxRect && (!other || other->boxRect != image->boxRect))
            touched.push_back(static_cast<Family *>(record));
    }
    const TreeState &state = forward ? step.after : step.before;
    tree.lastPersonCode = state.lastPerson;
    tree.lastFamilyCode = state.lastFamily;
    tree.startupFamily = state.startupFamily;
    tree.SetRecordSizing(state.capacity, state.growth);
    state_ = state;
    // The selection is replaced only when some box changed; otherwise it stays as it was.
    if (!touched.empty()) {
        tree.ClearSelection();
        for (Family *family : touched) tree.Select(family);
    }
    tree.isChanged = !AtSavedState();
}

// position_ counts the steps now applied, so Undo steps back first and then reverses the step at
// the new index.
bool TreeHistory::Undo(FamilyTree &tree) {
    if (!CanUndo()) return false;
    --position_;
    Apply(tree, steps_[position_], false);
    return true;
}

// Redo moves position_ first, so the step to replay is the one just below it.
bool TreeHistory::Redo(FamilyTree &tree) {
    if (!CanRedo()) return false;
    ++position_;
    Apply(tree, steps_[position_ - 1], true);
    return true;
}

const std::string &TreeHistory::UndoLabel() const {
    // A static empty string keeps the returned reference valid when there is nothing to undo.
    static const std::string none;
    return CanUndo() ? steps_[position_ - 1].label : none;
}

const std::string &TreeHistory::RedoLabel() const {
    static const std::string none;
    return CanRedo() ? steps_[position_].label : none;
}

void TreeHistory::MarkSaved() { saved_ = static_cast<long long>(position_); }

// Depth is at least 1. Trimming drops the oldest steps, and position_ stays at 0 once it gets
// there.
void TreeHistory::SetDepth(std::size_t depth) {
    depth_ = std::max<std::size_t>(depth, 1);
    while (steps_.size() > depth_) {
        steps_.pop_front();
        if (position_ > 0) --position_;
        if (saved_ >= 0) --saved_;
    }
}

std::size_t TreeHistory::StepBytes() const {
    // An after image that is also a current image is counted with those.
    std::unordered_set<const RecordImage *> counted;
    for (const auto &images : current_)
        for (const ImagePtr &image : images)
            if (image) counted.insert(image.get());
    std::size_t bytes = 0;
    // One image can be the after of one step and the before of the next, so the set counts it only
    // once across all steps.
    for (const Step &step : steps_) {
        bytes += sizeof(Step) + step.label.capacity() + step.changes.capacity() * sizeof(Change);
        for (const Change &change : step.changes)
            for (const ImagePtr &image : {change.before, change.after})
                if (image && counted.insert(image.get()).second) bytes += image->Bytes();
    }
    return bytes;
}

std::size_t TreeHistory::ImageBytes() const {
    std::size_t bytes = 0;
    for (const auto &images : current_) {
        // The pointer tables count at their full capacity, empty slots included.
        bytes += images.capacity() * sizeof(ImagePtr);
        for (const ImagePtr &image : images)
            if (image) bytes += image->Bytes();
    }
    return bytes;
}

// Each distinct image's location is visited once, current images first and then those held only by
// steps. visit may change the location in place, and every holder of that shared image sees the
// change.
void TreeHistory::ForEachObjectsLocation(
    const std::function<void(RecordCode code, ObjectsLocation &location)> &visit) {
    std::unordered_set<const RecordImage *> visited;
    auto one = [&](const ImagePtr &image) {
        if (image && visited.insert(image.get()).second) visit(image->code, image->objects);
    };
    for (const auto &images : current_)
        for (const ImagePtr &image : images) one(image);
    for (const Step &step : steps_)
        for (const Change &change : step.changes) {
            one(change.before);
            one(change.after);
        }
}
