#include "model/link_checks.h"

#include "model/records.h"

#include <unordered_set>
#include <vector>

namespace {

// Visits start and every family above it (the parent families of its
// parents, and so on) once each, until visit returns true.
template <class Visit> bool AnyFamilyAbove(const Family *start, Visit visit) {
    std::vector<const Family *> pending;
    std::unordered_set<const Family *> seen;
    if (start) pending.push_back(start);
    while (!pending.empty()) {
        const Family *family = pending.back();
        pending.pop_back();
        if (!seen.insert(family).second) continue;
        if (visit(*family)) return true;
        auto up = [&](const Person *parent) {
            if (parent && parent->parentFamily && !seen.count(parent->parentFamily))
                pending.push_back(parent->parentFamily);
        };
        up(family->father);
        up(family->mother);
        // A parent of sex 0 is only listed, yet is a parent all the same.
        for (const Person *listed : family->ListedBy()) up(listed);
    }
    return false;
}

bool IsParentOf(const Person &person, const Family &family) {
    if (family.father == &person || family.mother == &person) return true;
    for (const Person *listed : family.ListedBy())
        if (listed == &person) return true;
    return false;
}

}  // namespace

bool WouldLoopAsChild(const Person &person, const Family &family) {
    return AnyFamilyAbove(&family, [&](const Family &f) { return IsParentOf(person, f); });
}

bool WouldLoopAsParent(const Person &person, const Family &family) {
    return AnyFamilyAbove(person.parentFamily, [&](const Family &f) { return &f == &family; });
}

const Family *ParentRoleConflict(const Person &person, std::uint8_t sex, const Family *except) {
    for (const Family *family : person.marriages) {
        if (family == except) continue;
        if (family->father == &person && sex != 1) return family;
        if (family->mother == &person && sex != 2) return family;
        // Listed only (sex 0): the role the new sex takes must be free.
        if (family->father != &person && family->mother != &person) {
            if (sex == 1 && family->father) return family;
            if (sex == 2 && family->mother) return family;
        }
    }
    return nullptr;
}
