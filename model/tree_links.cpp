// Linking persons and families, date ordering, and the backup copies of the
// data dialogs.
#include "model/family_tree.h"

#include "model/date_value.h"
#include "model/link_checks.h"
#include "model/records.h"

#include <algorithm>
#include <optional>

namespace {

// Any position past the end gives the end, so the insert appends. For example, position 9 in a
// list of 3 gives 3.
template <class T> std::size_t ClampPosition(const std::vector<T> &list, std::size_t position) {
    return std::min(position, list.size());
}

// Only the first match is removed; a missing value leaves the list unchanged.
template <class T> void EraseOne(std::vector<T> &list, const T &value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// Keys from here up are never taken as smallest: they behave as no date.
constexpr std::int32_t kNoSortKey = 8035062;

// A missing date or a phrase date gives no key, so the entry sorts among the undated ones.
std::optional<std::int32_t> SortKey(const DateValue *date) {
    if (!date || date->IsPhrase()) return std::nullopt;
    return date->DayNumber;
}

// A child is dated by birth, falling back to baptism when birth gives no key.
std::optional<std::int32_t> ChildKey(const Person *child) {
    if (auto key = SortKey(child->birth.date.get())) return key;
    return SortKey(child->baptism.date.get());
}

std::optional<std::int32_t> MarriageKey(const Family *family) {
    return SortKey(family->marriage.date.get());
}

// Repeatedly takes the entry with the strictly smallest key; then the entries
// left without a usable key from the last one back to the first.
template <class T, class KeyOf> void SortByDate(std::vector<T *> &list, KeyOf keyOf) {
    // This trace shows how the sort works. Take A(5), B(no key), C(3), D(no key): it picks C, then
    // A, then appends D and B, giving C, A, D, B. Because the test is strict, the earlier entry
    // wins a tie. Each round scans the whole list.
    std::vector<T *> working = list;
    std::vector<std::optional<std::int32_t>> keys;
    keys.reserve(working.size());
    for (T *item : working) keys.push_back(keyOf(item));
    std::vector<T *> result;
    result.reserve(working.size());
    for (;;) {
        std::size_t best = working.size();
        std::int32_t bestKey = kNoSortKey;
        for (std::size_t i = 0; i < working.size(); ++i) {
            if (working[i] && keys[i] && *keys[i] < bestKey) {
                bestKey = *keys[i];
                best = i;
            }
        }
        if (best == working.size()) break;
        result.push_back(working[best]);
        // Nulling the slot marks the entry as taken, both for the scans that follow and for the
        // tail loop.
        working[best] = nullptr;
    }
    // Entries still unplaced are appended in the reverse of their original order.
    for (std::size_t i = working.size(); i-- > 0;)
        if (working[i]) result.push_back(working[i]);
    list = std::move(result);
}

}  // namespace

// The link is recorded both ways: in the person's marriages and in the family's listedBy_. A
// duplicate returns before either list is touched, so listedBy_ never gets a second entry.
void FamilyTree::ListMarriage(Person *person, Family *family, std::size_t position) {
    if (std::find(person->marriages.begin(), person->marriages.end(), family) !=
        person->marriages.end())
        return;  // a family is listed once
    person->marriages.insert(person->marriages.begin() +
                                 std::ptrdiff_t(ClampPosition(person->marriages, position)),
                             family);
    family->listedBy_.push_back(person);
}

// The sex picks, through pointers to members, which role slot the person fills and which other
// slot and point must not also hold them.
void FamilyTree::AssignParentRole(Person *person, Family *family) {
    Person *Family::*role = nullptr;
    Person *Family::*other = nullptr;
    std::optional<CanvasPoint> Family::*otherPoint = nullptr;
    if (person->sex == 1) {
        role = &Family::father;
        other = &Family::mother;
        otherPoint = &Family::motherPoint;
    } else if (person->sex == 2) {
        role = &Family::mother;
        other = &Family::father;
        otherPoint = &Family::fatherPoint;
    } else {
        return;  // sex 0: only listed
    }
    // A parent being replaced loses the family, so both sides stay in step.
    Person *previous = family->*role;
    // UnlinkParent removes the previous holder's marriages entry and listedBy_ entry, and clears
    // the role before it is set below.
    if (previous && previous != person) UnlinkParent(previous, family->code);
    // The same person cannot be both parents.
    if (family->*other == person) {
        family->*other = nullptr;
        (family->*otherPoint).reset();
    }
    family->*role = person;
}

// Null arguments do nothing. The family is listed before the role is assigned, so sex 0 ends up
// listed only.
void FamilyTree::LinkParent(Person *person, Family *family, std::size_t position) {
    if (!person || !family) return;
    ListMarriage(person, family, position);
    AssignParentRole(person, family);
}

// The removed family is returned, or null for an index out of range. The remaining marriages keep
// their order.
Family *FamilyTree::UnlinkParentAt(Person *person, std::size_t i) {
    if (!person || i >= person->marriages.size()) return nullptr;
    Family *family = person->marriages[i];
    person->marriages.erase(person->marriages.begin() + std::ptrdiff_t(i));
    EraseOne(family->listedBy_, person);
    // Only the role this very person holds is cleared; a partner of sex 0
    // (or one whose sex changed) must not take the other parent with it.
    if (family->father == person) {
        family->father = nullptr;
        family->fatherPoint.reset();
    }
    if (family->mother == person) {
        family->mother = nullptr;
        family->motherPoint.reset();
    }
    return family;
}

void FamilyTree::UnlinkParent(Person *person, RecordCode familyCode) {
    if (!person) return;
    for (std::size_t i = 0; i < person->marriages.size(); ++i) {
        // Only the number of the code is compared; the kind is not.
        if (person->marriages[i]->code.number == familyCode.number) {
            UnlinkParentAt(person, i);
            return;
        }
    }
}

bool FamilyTree::HasMarriage(const Person *person, RecordCode familyCode) const {
    if (!person) return false;
    return std::any_of(person->marriages.begin(), person->marriages.end(),
                       [&](const Family *f) { return f->code.number == familyCode.number; });
}

// Linking again within the same family keeps the child's existing place. The position is used only
// for a new entry.
void FamilyTree::LinkChild(Family *family, Person *person, std::size_t position) {
    if (!family || !person) return;
    // A person is a child in one family only.
    if (person->parentFamily && person->parentFamily != family) {
        Family *old = person->parentFamily;
        EraseOne(old->children, person);
        person->parentFamily = nullptr;
        person->childPoint.reset();
    }
    if (!HasChild(family, person))
        family->children.insert(
            family->children.begin() + std::ptrdiff_t(ClampPosition(family->children, position)),
            person);
    person->parentFamily = family;
}

// The child's back link is cleared only if it still points at this family.
Person *FamilyTree::UnlinkChildAt(Family *family, std::size_t i) {
    if (!family || i >= family->children.size()) return nullptr;
    Person *child = family->children[i];
    family->children.erase(family->children.begin() + std::ptrdiff_t(i));
    if (child->parentFamily == family) {
        child->parentFamily = nullptr;
        child->childPoint.reset();
    }
    return child;
}

void FamilyTree::UnlinkChild(Family *family, RecordCode personCode) {
    if (!family) return;
    for (std::size_t i = 0; i < family->children.size(); ++i) {
        if (family->children[i]->code.number == personCode.number) {
            UnlinkChildAt(family, i);
            return;
        }
    }
}

bool FamilyTree::HasChild(const Family *family, const Person *person) const {
    if (!family) return false;
    return std::find(family->children.begin(), family->children.end(), person) !=
           family->children.end();
}

// The person is refused when ParentRoleConflict reports a conflict. Otherwise AssignParentRole
// runs for every listed family, and it can displace another parent there.
bool FamilyTree::SetParentSex(Person *person, std::uint8_t sex) {
    if (!person || ParentRoleConflict(*person, sex)) return false;
    person->sex = sex;
    for (Family *family : person->marriages) AssignParentRole(person, family);
    return true;
}

// Unlike SetParentSex, this does no conflict check and never displaces anyone. Roles that no
// longer fit are dropped, and a role is taken only where it is free. For example, reverting to sex
// 2 in a family that already has a mother leaves the person listed but not mother.
void FamilyTree::RevertParentSex(Person *person, std::uint8_t sex) {
    if (!person) return;
    person->sex = sex;
    for (Family *family : person->marriages) {
        if (family->father == person && sex != 1) {
            family->father = nullptr;
            family->fatherPoint.reset();
        }
        if (family->mother == person && sex != 2) {
            family->mother = nullptr;
            family->motherPoint.reset();
        }
        const bool roleFree = (sex == 1 && !family->father) || (sex == 2 && !family->mother);
        if (roleFree) AssignParentRole(person, family);
    }
}

// Sorting happens only while sortChildrenMarriages is set.
void FamilyTree::SortChildren(Family *family) const {
    if (!sortChildrenMarriages || !family || family->children.empty()) return;
    SortByDate(family->children, ChildKey);
}

void FamilyTree::SortMarriages(Person *person) const {
    if (!sortChildrenMarriages || !person || person->marriages.empty()) return;
    SortByDate(person->marriages, MarriageKey);
}

// Aliases get new objects through make_unique, so the originals stay apart from the copy. Links
// are copied as pointers, and listedBy_ is not copied.
void FamilyTree::CopyPersonForEditing(const Person &person, Person &copy) {
    copy.SetNames(person.surname, person.firstNames);
    copy.aliases.clear();
    for (const auto &alias : person.aliases) copy.aliases.push_back(std::make_unique<Alias>(*alias));
    copy.birth = person.birth;
    copy.baptism = person.baptism;
    copy.death = person.death;
    copy.burial = person.burial;
    copy.sex = person.sex;
    copy.parentFamily = person.parentFamily;
    copy.marriages = person.marriages;
}

// Fields are moved out of copy. Leaving the old parent family removes the person from its
// children, but this function does not add them to the new family's children; RevertPerson does
// that after calling it. Parent roles are not assigned here.
void FamilyTree::CommitPerson(Person &copy, Person &person) {
    person.surname = std::move(copy.surname);
    person.firstNames = std::move(copy.firstNames);
    person.aliases = std::move(copy.aliases);
    for (int n = 1; n <= 4; ++n) {
        Event *event = person.EventAt(n);
        Event *saved = copy.EventAt(n);
        event->place = std::move(saved->place);
        event->SetDate(saved->date.get());
    }
    person.sex = copy.sex;
    if (person.parentFamily && person.parentFamily != copy.parentFamily) {
        EraseOne(person.parentFamily->children, &person);
        // The mark sat in the other family's box.
        person.childPoint.reset();
    }
    person.parentFamily = copy.parentFamily;
    // listedBy_ is rebuilt for the new list: the person is removed from every old family and added
    // to every new one.
    for (Family *family : person.marriages) EraseOne(family->listedBy_, &person);
    person.marriages = std::move(copy.marriages);
    // Clearing after the move leaves copy's marriages in a known, empty state.
    copy.marriages.clear();
    for (Family *family : person.marriages) family->listedBy_.push_back(&person);
}

void FamilyTree::CopyFamilyForEditing(const Family &family, Family &copy) {
    copy.marriage = family.marriage;
    copy.divorce = family.divorce;
    copy.father = family.father;
    copy.mother = family.mother;
    copy.children = family.children;
}

// A replaced parent loses this family from both marriages and listedBy_. New parents are not
// linked here, and the children's parentFamily is not updated; RevertFamily does both.
void FamilyTree::CommitFamily(Family &copy, Family &family) {
    for (int n = 1; n <= 2; ++n) {
        Event *event = family.EventAt(n);
        Event *saved = copy.EventAt(n);
        event->place = std::move(saved->place);
        event->SetDate(saved->date.get());
    }
    if (family.father && family.father != copy.father) {
        EraseOne(family.father->marriages, &family);
        EraseOne(family.listedBy_, family.father);
    }
    if (family.mother && family.mother != copy.mother) {
        EraseOne(family.mother->marriages, &family);
        EraseOne(family.listedBy_, family.mother);
    }
    family.father = copy.father;
    family.mother = copy.mother;
    // A point without its parent would have no line to end.
    if (!family.father) family.fatherPoint.reset();
    if (!family.mother) family.motherPoint.reset();
    family.children = std::move(copy.children);
    copy.children.clear();
}

void FamilyTree::RevertPerson(Person &copy, Person &person) {
    while (!person.marriages.empty()) UnlinkParentAt(&person, 0);
    person.aliases.clear();
    CommitPerson(copy, person);
    for (Family *family : person.marriages) AssignParentRole(&person, family);
    // CommitPerson does not list the person among the restored family's children, so this call
    // does.
    if (person.parentFamily && !HasChild(person.parentFamily, &person))
        LinkChild(person.parentFamily, &person, kAppendPosition);
}

void FamilyTree::RevertFamily(Family &copy, Family &family) {
    while (!family.children.empty()) UnlinkChildAt(&family, 0);
    CommitFamily(copy, family);
    for (Person *child : family.children) {
        // A restored child that has since moved to another family is taken out of that family's
        // children.
        if (child->parentFamily && child->parentFamily != &family) {
            EraseOne(child->parentFamily->children, child);
            child->childPoint.reset();
        }
        child->parentFamily = &family;
    }
    // Parents restored by CommitFamily may not list this family. LinkParent appends the link, and
    // SortMarriages orders it by date when sorting is enabled.
    for (Person *parent : {family.father, family.mother}) {
        if (parent && !HasMarriage(parent, family.code)) {
            LinkParent(parent, &family, kAppendPosition);
            SortMarriages(parent);
        }
    }
}
