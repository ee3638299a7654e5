// The full-size tree the benchmarks share: 16,380 records linked into
// generations, with dates, phrases and places.
#pragma once

#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/records.h"

#include <string.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace full_tree {

constexpr int kPersons = 11000;
constexpr int kFamilies = 5380;
constexpr int kGenerationSize = 200;  // persons per generation

struct Built {
    std::unique_ptr<FamilyTree> tree;
    std::vector<Person *> persons;
    std::vector<Family *> families;
};

inline DateValue DayDate(std::int32_t dayNumber) {
    DateValue d;
    d.DayNumber = dayNumber;
    d.DayUnknown = d.MonthUnknown = d.YearUnknown = 0;
    return d;
}

// Family k has persons 2k and 2k+1 as parents and persons 2k+200 and 2k+201
// as children, so each generation's children found the next one's families.
// Every tenth family is a second marriage of the previous family's father.
inline Built BuildTree(unsigned seed) {
    std::mt19937 rng(seed);
    Built b;
    b.tree = std::make_unique<FamilyTree>();
    const std::int32_t year1500 = 4383003 + 1499 * 365 + 363;  // about 1 January 1500
    DateValue phrase;
    phrase.AdoptPhrase(strdup("in the spring"));
    for (int i = 0; i < kPersons; ++i) {
        Person *p = b.tree->AddPerson();
        p->SetSex(std::uint8_t(1 + i % 2));
        p->SetNames("Surname" + std::to_string(i % 700), "Given" + std::to_string(i));
        int generation = i / kGenerationSize;
        std::int32_t born = year1500 + generation * 9131 + std::int32_t(rng() % 3650);
        switch (rng() % 10) {
        case 0: break;                                            // undated
        case 1: p->SetEvent(1, &phrase, ""); break;               // phrase
        case 2: { DateValue d = DayDate(born + 30); p->SetEvent(2, &d, "Church"); break; }
        default: { DateValue d = DayDate(born); p->SetEvent(1, &d, "Town"); break; }
        }
        b.persons.push_back(p);
    }
    for (int k = 0; k < kFamilies; ++k) {
        Family *f = b.tree->AddFamily();
        Person *father = b.persons[std::size_t(2 * k)];
        if (k % 10 == 5) father = b.families.back()->father;
        b.tree->LinkParent(father, f, 0);  // at the front, so sorting has work to do
        b.tree->LinkParent(b.persons[std::size_t(2 * k + 1)], f, kAppendPosition);
        if (rng() % 5) {
            DateValue d = DayDate(year1500 + (k / 100) * 9131 + 7000 + std::int32_t(rng() % 2000));
            f->SetEvent(1, &d, "Parish");
        }
        for (int c : {2 * k + kGenerationSize + 1, 2 * k + kGenerationSize}) {
            if (c < kPersons) b.tree->LinkChild(f, b.persons[std::size_t(c)], 0);
        }
        b.families.push_back(f);
    }
    return b;
}

}  // namespace full_tree
