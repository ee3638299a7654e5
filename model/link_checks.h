// Checks the data dialogs make before they link a person and a family, so
// that nobody becomes his own ancestor and no family holds two parents in
// one role. The walks are iterative with a visited set: a tree that already
// holds a loop (from an old file) ends them too.
#pragma once

#include <cstdint>

class Family;
class Person;

// Linking person as a child of family would make him his own ancestor: he is
// a parent of family or an ancestor of one of its parents.
bool WouldLoopAsChild(const Person &person, const Family &family);

// Linking person as a parent of family would make him his own ancestor: he
// descends from family (a child, grandchild, ...).
bool WouldLoopAsParent(const Person &person, const Family &family);

// A family of person's marriages that the sex would break, leaving out
// except: he is its mother and sex is not 2, its father and sex is not 1, or
// he is only listed (sex 0) and the role of sex is held by someone else.
// Null when the sex can change without leaving a family two parents in one role.
const Family *ParentRoleConflict(const Person &person, std::uint8_t sex, const Family *except = nullptr);
