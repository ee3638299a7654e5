// The one open tree: its records sorted by code, the code counters, and the
// operations that create, delete, link and unlink records while keeping
// both sides of every link in step.
#pragma once

#include "model/record_code.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TreeRecord;
class Person;
class Family;
class ObjectsStore;
class UserPrompts;
enum class PromptAnswer;

inline constexpr std::size_t kMaxTreeRecords = 16380;
inline constexpr std::size_t kAppendPosition = 65535;
// The tree file version a new tree is saved in.
inline constexpr double kNewTreeVersion = 3.02;

class FamilyTree {
public:
    // New records write their empty object list to store (may be null);
    // allotment refusals are told through prompts (may be null).
    explicit FamilyTree(ObjectsStore *store = nullptr, UserPrompts *prompts = nullptr);
    ~FamilyTree();
    FamilyTree(const FamilyTree &) = delete;
    FamilyTree &operator=(const FamilyTree &) = delete;

    void SetObjectsStore(ObjectsStore *store) { store_ = store; }
    void SetPrompts(UserPrompts *prompts) { prompts_ = prompts; }

    // Tree-wide.
    void NewTree();
    // Empties this tree and takes the records, counters, sizing and version of
    // other (a tree just read), which is left empty.
    void ReplaceContents(FamilyTree &other);
    // Hands over every record, still linked among themselves, and leaves
    // this tree without records (an import adding to the open tree).
    std::vector<std::unique_ptr<TreeRecord>> TakeRecords();
    TreeRecord *Find(std::uint8_t kind, std::uint16_t number) const;
    Person *FindPerson(std::uint16_t number) const;
    Family *FindFamily(std::uint16_t number) const;
    template <class Action> void ForEach(Action &&action) const {
        for (const auto &record : records_) action(*record);
    }
    std::size_t RecordCount() const { return records_.size(); }
    std::size_t CountInRange(std::uint8_t kind, std::uint16_t from, std::uint16_t to) const;
    bool HasPersons() const;
    bool HasFamilies() const;

    // The sizing written with the record collection: starts at 10, grows by 5.
    std::uint16_t RecordCapacity() const { return capacity_; }
    std::uint16_t RecordGrowth() const { return growth_; }
    void SetRecordSizing(std::uint16_t capacity, std::uint16_t growth);

    // Code allotment; false (with the message) when either limit is reached.
    bool AllotPersonCode();
    bool AllotFamilyCode();

    // Takes the record; null (and the record destroyed) when its code is
    // present already or the collection is full.
    TreeRecord *Insert(std::unique_ptr<TreeRecord> record);
    // Allot, construct (a person with sex 1 and no surname) and insert.
    Person *AddPerson();
    Family *AddFamily();
    // Unlinks, removes and destroys, as when a new record's dialog is cancelled.
    void RemoveRecord(TreeRecord *record);
    void DeletePerson(Person *person);
    void DeleteFamily(Family *family);

    void QueueFamily(Family *family);
    void QueueRelated(Person *person);

    // Links.
    void LinkParent(Person *person, Family *family, std::size_t position);
    Family *UnlinkParentAt(Person *person, std::size_t i);
    void UnlinkParent(Person *person, RecordCode familyCode);
    bool HasMarriage(const Person *person, RecordCode familyCode) const;
    void LinkChild(Family *family, Person *person, std::size_t position);
    Person *UnlinkChildAt(Family *family, std::size_t i);
    void UnlinkChild(Family *family, RecordCode personCode);
    bool HasChild(const Family *family, const Person *person) const;
    // Gives person the sex and the matching role in every family he is
    // listed in; false with nothing changed when ParentRoleConflict finds one.
    bool SetParentSex(Person *person, std::uint8_t sex);
    // Undoes SetParentSex: the old sex back, and the roles it does not match left.
    void RevertParentSex(Person *person, std::uint8_t sex);

    // Date order, only while sortChildrenMarriages is on.
    void SortChildren(Family *family) const;
    void SortMarriages(Person *person) const;

    // Backup copies for the data dialogs.
    static void CopyPersonForEditing(const Person &person, Person &copy);
    void CommitPerson(Person &copy, Person &person);
    static void CopyFamilyForEditing(const Family &family, Family &copy);
    void CommitFamily(Family &copy, Family &family);
    // The whole undo of a cancelled data dialog: drop the links made since the
    // copy was taken, commit the copy, and make the restored links two-sided again.
    void RevertPerson(Person &copy, Person &person);
    void RevertFamily(Family &copy, Family &family);

    // Canvas selection; keeps isSelected in step.
    void Select(Family *family);
    void Deselect(Family *family);
    void ClearSelection();

    // Empty when every invariant holds, else what is wrong (for tests and debugging).
    std::string CheckInvariants() const;

    RecordCode lastPersonCode{PersonKind, 0};
    RecordCode lastFamilyCode{FamilyKind, 0};
    std::uint16_t startupFamily = 0;
    std::string fileName;
    bool hasTreeFile = false;
    bool isChanged = false;
    // The version of the tree file at fileName (the one read, or last saved).
    double version = kNewTreeVersion;
    // Saving in the newer file version needs no question: the user agreed
    // to it for this tree, or the tree was read from such a file.
    bool newerVersionAgreed = false;
    bool sortChildrenMarriages = true;  // the option of the same name
    std::vector<Family *> selection;
    std::vector<Family *> redrawQueue;

private:
    std::size_t LowerBound(RecordCode code) const;
    // The index slot of a code, or null for a code outside the indexed range.
    TreeRecord **Slot(RecordCode code);
    void Unlink(TreeRecord *record);
    void UnlinkPerson(Person *person);
    void UnlinkFamily(Family *family);
    void AssignParentRole(Person *person, Family *family);
    void ListMarriage(Person *person, Family *family, std::size_t position);
    bool Allot(RecordCode &counter, const char *refusal);

    std::vector<std::unique_ptr<TreeRecord>> records_;
    // Records by kind and number: codes are small dense numbers, so a look-up
    // is one array read instead of a search through records_. Grown on demand.
    std::vector<TreeRecord *> byNumber_[2];
    std::uint16_t capacity_ = 10;
    std::uint16_t growth_ = 5;
    ObjectsStore *store_;
    UserPrompts *prompts_;
};

// Yes: break the link and delete the record; No: break the link only; Cancel.
PromptAnswer BreakLinkPrompt(UserPrompts &prompts, std::string_view caption, bool isFamily);

// No parent family and no marriages.
bool IsInLimbo(const Person &person);
