// Every stored field of a tree as text, links by code, so two states of a
// tree compare as strings and a difference reads as a line.
#pragma once

#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/records.h"

#include <algorithm>
#include <sstream>
#include <vector>
#include <string>

namespace tree_text {

// Prints the day number, the qualifier and the three unknown flags as digits, then the phrase
// after a quote when there is one; a missing date is "-", so an absent date and an empty one read
// differently.
inline void Date(std::ostream &out, const DateValue *date) {
    if (!date) {
        out << "-";
        return;
    }
    out << date->DayNumber << '/' << int(date->Qualifier) << '/' << int(date->DayUnknown)
        << int(date->MonthUnknown) << int(date->YearUnknown);
    if (date->Phrase) out << "'" << date->Phrase;
}

inline void EventText(std::ostream &out, const Event &event) {
    Date(out, event.date.get());
    out << '@' << event.place << ' ';
}

// A missing point prints "none "; a BoxRect prints its four edges and any other point its x and y,
// each ending in a space.
template <class T> void Point(std::ostream &out, const std::optional<T> &point) {
    if (!point) out << "none ";
    else if constexpr (std::is_same_v<T, BoxRect>)
        out << point->left << ',' << point->top << ',' << point->right << ',' << point->bottom << ' ';
    else out << point->x << ',' << point->y << ' ';
}

// objects: include the object-list location (false when a save may move it).
inline std::string TreeText(const FamilyTree &tree, bool objects = true) {
    std::ostringstream out;
    // The header holds the tree-wide values, so a change to the last codes, the startup family,
    // the record sizing or the version shows even when no record differs.
    out << "last " << tree.lastPersonCode.number << ' ' << tree.lastFamilyCode.number
        << " startup " << tree.startupFamily << " sizing " << tree.RecordCapacity() << '/'
        << tree.RecordGrowth() << " version " << tree.version << '\n';
    // One line per record, P or F with its code number; links to other records print as code
    // numbers, 0 for none, so the text never depends on addresses.
    tree.ForEach([&](const TreeRecord &r) {
        out << (r.IsPerson() ? 'P' : 'F') << r.code.number << " notes[" << r.notes << "] ";
        // Left out when objects is false; hasObjects is still printed either way.
        if (objects) out << "objects " << r.objectsPosition << ' ' << r.objectsInScratch << ' ';
        out << "has " << r.hasObjects << ' ';
        if (r.IsPerson()) {
            const auto &p = static_cast<const Person &>(r);
            out << p.surname << '|' << p.firstNames << " sex " << int(p.sex) << " u["
                << p.userField1 << '|' << p.userField2 << "] ";
            for (int n = 1; n <= 4; ++n) EventText(out, *p.EventAt(n));
            for (const auto &a : p.aliases) {
                out << "alias " << a->surname << '|' << a->firstNames << ' ';
                Date(out, a->dateOfChange.get());
                out << ' ';
            }
            out << "parent " << (p.parentFamily ? p.parentFamily->code.number : 0) << " at ";
            Point(out, p.childPoint);
            out << "marriages";
            for (const Family *f : p.marriages) out << ' ' << f->code.number;
        } else {
            const auto &f = static_cast<const Family &>(r);
            EventText(out, f.marriage);
            EventText(out, f.divorce);
            out << "father " << (f.father ? f.father->code.number : 0) << " at ";
            Point(out, f.fatherPoint);
            out << "mother " << (f.mother ? f.mother->code.number : 0) << " at ";
            Point(out, f.motherPoint);
            out << "box ";
            Point(out, f.boxRect);
            out << '[' << f.boxCodeText << '|' << f.boxNamesText << "] children";
            for (const Person *c : f.children) out << ' ' << c->code.number;
            // A set: its order is not part of the tree.
            std::vector<int> listed;
            // Children print in their stored order, so a reordering counts as a difference, while
            // the ListedBy codes are sorted first so only membership counts.
            for (const Person *p : f.ListedBy()) listed.push_back(p->code.number);
            std::sort(listed.begin(), listed.end());
            out << " listed";
            for (int n : listed) out << ' ' << n;
        }
        out << '\n';
    });
    return out.str();
}

}  // namespace tree_text
