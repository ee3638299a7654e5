// Undo and redo of changes to the tree.
//
// The history keeps an image of every record as it stood after the last
// step. After a command, the records that differ from their image make the
// step, kept as their images before and after, so a step holds only what the
// command touched (a whole-tree import holds the whole tree, as it must).
// Images are shared between the steps and the current image set.
#pragma once

#include "model/record_code.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FamilyTree;
struct RecordImage;

class TreeHistory {
public:
    static constexpr std::size_t kDefaultDepth = 100;

    TreeHistory();
    ~TreeHistory();
    TreeHistory(const TreeHistory &) = delete;
    TreeHistory &operator=(const TreeHistory &) = delete;

    // Forgets every step; the tree as it is now is the saved state.
    void Reset(const FamilyTree &tree);
    // Makes the changes since the last step one step named label. False,
    // and nothing kept, when nothing changed. Drops the steps to redo.
    bool Record(FamilyTree &tree, std::string label);
    // Takes the changes since the last step as they are, without a step:
    // side effects the program does not count as a change (a box laid out
    // again after a cancelled dialog).
    void Absorb(FamilyTree &tree);
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    const std::string &UndoLabel() const;
    const std::string &RedoLabel() const;
    // One step back or forward; false when there is none. The tree's
    // changed flag follows the saved state; boxes the step moved or brought
    // back become the selection, otherwise it stays.
    bool Undo(FamilyTree &tree);
    bool Redo(FamilyTree &tree);
    // The file now holds the tree as it is.
    void MarkSaved();
    bool AtSavedState() const { return saved_ == static_cast<long long>(position_); }
    std::size_t StepCount() const { return steps_.size(); }
    std::size_t Position() const { return position_; }
    void SetDepth(std::size_t depth);
    // Bytes held by the steps beyond the current images (approximate).
    std::size_t StepBytes() const;
    // Bytes held by the current images.
    std::size_t ImageBytes() const;

    // Where an image keeps a record's object list. Saving moves the lists,
    // so the caller rewrites every location the history holds.
    struct ObjectsLocation {
        std::int32_t position = -1;
        bool inScratch = false;
        bool hasObjects = false;
    };
    // Whether two locations hold the same object list. Looking at a record's
    // objects moves its list unchanged; with this set, that is no step.
    void SetObjectsComparer(std::function<bool(const ObjectsLocation &, const ObjectsLocation &)> same) {
        sameObjects_ = std::move(same);
    }
    void ForEachObjectsLocation(
        const std::function<void(RecordCode code, ObjectsLocation &location)> &visit);

private:
    using ImagePtr = std::shared_ptr<RecordImage>;
    // Null before: the step made the record; null after: it removed it.
    struct Change {
        RecordCode code;
        ImagePtr before, after;
    };
    struct TreeState {
        RecordCode lastPerson, lastFamily;
        std::uint16_t startupFamily = 0;
        std::uint16_t capacity = 0, growth = 0;
        // The file version is not here: it belongs to the file, which no undo changes.
        bool operator==(const TreeState &) const = default;
    };
    struct Step {
        std::string label;
        std::vector<Change> changes;
        TreeState before, after;
    };
    static TreeState StateOf(const FamilyTree &tree);
    // Brings the images up to the tree; with a label, what differed is a step.
    bool Compare(FamilyTree &tree, std::string *label);
    void Apply(FamilyTree &tree, const Step &step, bool forward);
    ImagePtr &Current(RecordCode code);

    std::vector<ImagePtr> current_[2];
    TreeState state_;
    std::deque<Step> steps_;
    std::size_t position_ = 0;
    // The position of the saved state; -1 when no position holds it any more.
    long long saved_ = 0;
    std::size_t depth_ = kDefaultDepth;
    std::function<bool(const ObjectsLocation &, const ObjectsLocation &)> sameObjects_;
    std::vector<std::uint32_t> seen_[2];
    std::uint32_t generation_ = 0;
};
