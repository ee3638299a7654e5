// Date order of children and marriages.
#include "model/date_value.h"

#include "tree_fixture.h"

namespace {

// A null field leaves that event unset, as opposed to a phrase date that is set but has no key.
struct ChildSpec {
    const char *birth;    // null: no birth date
    const char *baptism;  // null: no baptism date
};

struct SortCase {
    const char *name;
    std::vector<ChildSpec> children;
    // The expected order after sorting, given as indices into children.
    std::vector<int> expected;  // indices into children
};

// This lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const SortCase &c, std::ostream *os) { *os << c.name; }

// From these cases: dated children come first in date order, with ties in their previous order.
// Children without a usable date follow in reverse of their previous order; for example {1902,
// none, 1900} sorts to {1900, 1902, none}. Baptism counts only when the birth is missing or a
// phrase.
const std::vector<SortCase> kChildCases = {
    {"dated, undated between, earlier",
     {{"5 Jan 1902", nullptr}, {nullptr, nullptr}, {"5 Jan 1900", nullptr}}, {2, 0, 1}},
    {"undated children reverse", {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}}, {2, 1, 0}},
    {"one child", {{nullptr, nullptr}}, {0}},
    {"already in order", {{"1 Jan 1900", nullptr}, {"2 Jan 1900", nullptr}}, {0, 1}},
    {"phrase is no date",
     {{"'twin", nullptr}, {"3 Mar 1903", nullptr}, {"'other twin", nullptr}}, {1, 2, 0}},
    {"baptism stands in for a missing birth",
     {{"1 Jan 1905", nullptr}, {nullptr, "1 Jan 1901"}}, {1, 0}},
    {"baptism stands in for a phrase birth",
     {{"1 Jan 1905", nullptr}, {"'in spring", "1 Jan 1901"}}, {1, 0}},
    {"birth wins over an earlier baptism",
     {{"1 Jan 1905", "1 Jan 1800"}, {"1 Jan 1903", nullptr}}, {1, 0}},
    {"phrase baptism is no date either", {{nullptr, "'lost"}, {"1 Jan 1903", nullptr}}, {1, 0}},
    {"ties keep the earlier entry",
     {{"1 Jan 1900", nullptr}, {"BEF 2 Jan 1900", nullptr}, {"EST 1 Jan 1900", nullptr}}, {0, 1, 2}},
    {"qualifiers shift the order",
     {{"AFT 1 Jan 1900", nullptr}, {"1 Jan 1900", nullptr}, {"BEF 1 Jan 1900", nullptr}}, {2, 1, 0}},
    {"before Christ first", {{"1 Jan 1", nullptr}, {"31 Dec 1 BC", nullptr}}, {1, 0}},
    {"unknown day and month sort as the first of January",
     {{"2 Jan 1900", nullptr}, {"?? ??? 1900", nullptr}}, {1, 0}},
    {"last day of 9999 still has a key",
     {{nullptr, nullptr}, {"31 Dec 9999", nullptr}}, {1, 0}},
    {"key 8035062 behaves as no date",
     {{"AFT 31 Dec 9999", nullptr}, {nullptr, nullptr}, {"1 Jan 1900", nullptr}}, {2, 1, 0}},
};

class ChildSortTest : public TreeTest, public ::testing::WithParamInterface<SortCase> {};

// Children are appended in spec order; event 1 gets the birth date and event 2 the baptism date.
TEST_P(ChildSortTest, Order) {
    const SortCase &c = GetParam();
    Family *f = NewFamily();
    std::vector<Person *> people;
    for (const ChildSpec &spec : c.children) {
        Person *p = NewPerson(1);
        if (spec.birth) p->SetEvent(1, MakeDate(context, spec.birth).get(), "");
        if (spec.baptism) p->SetEvent(2, MakeDate(context, spec.baptism).get(), "");
        tree.LinkChild(f, p, kAppendPosition);
        people.push_back(p);
    }
    tree.SortChildren(f);
    std::vector<Person *> expected;
    for (int i : c.expected) expected.push_back(people[std::size_t(i)]);
    EXPECT_EQ(f->children, expected);
    ExpectConsistent();
}

// Cases are named by index, because the descriptive names contain spaces that gtest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, ChildSortTest, ::testing::ValuesIn(kChildCases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST_F(TreeTest, DayNumberAtTheKeyLimit) {
    // Keys are day numbers; set them directly at and around the limit.
    Family *f = NewFamily();
    const std::int32_t keys[] = {8035062, 8035063, 8035061};
    std::vector<Person *> people;
    for (std::int32_t key : keys) {
        Person *p = NewPerson(1);
        DateValue d;
        // The unknown flags are cleared, so only DayNumber decides the key.
        d.DayNumber = key;
        d.DayUnknown = d.MonthUnknown = d.YearUnknown = 0;
        p->SetEvent(1, &d, "");
        tree.LinkChild(f, p, kAppendPosition);
        people.push_back(p);
    }
    tree.SortChildren(f);
    // Only the last has a key; the other two follow in reverse, as undated children do.
    EXPECT_EQ(f->children, (std::vector<Person *>{people[2], people[1], people[0]}));
}

// Trace: families [3] (1920) and [0] (1930) are dated. Families [1], [2] and [4] have no key and
// follow in reverse order, 4, 2, 1. Event 2, the divorce, is set identically on all of them and
// does not affect the order.
TEST_F(TreeTest, MarriagesSortByMarriageDate) {
    Person *p = NewPerson(1);
    const char *dates[] = {"1 Jun 1930", nullptr, "'second time", "1 Jun 1920", "AFT 31 Dec 9999"};
    std::vector<Family *> families;
    for (const char *d : dates) {
        Family *f = NewFamily(p);
        if (d) f->SetEvent(1, MakeDate(context, d).get(), "");
        f->SetEvent(2, MakeDate(context, "1 Jan 1800").get(), "");  // divorce is not a key
        families.push_back(f);
    }
    tree.SortMarriages(p);
    EXPECT_EQ(p->marriages, (std::vector<Family *>{families[3], families[0], families[4],
                                                   families[2], families[1]}));
    ExpectConsistent();
}

// With the option off, both sorts leave the link order alone. Turning it back on sorts the same
// links by date.
TEST_F(TreeTest, OptionOffKeepsTheLinkOrder) {
    tree.sortChildrenMarriages = false;
    Person *parent = NewPerson(1);
    Family *f = NewFamily(parent), *g = NewFamily(parent);
    f->SetEvent(1, MakeDate(context, "1 Jan 1950").get(), "");
    g->SetEvent(1, MakeDate(context, "1 Jan 1940").get(), "");
    Person *a = NewPerson(1), *b = NewPerson(1);
    a->SetEvent(1, MakeDate(context, "1 Jan 1960").get(), "");
    b->SetEvent(1, MakeDate(context, "1 Jan 1955").get(), "");
    tree.LinkChild(f, a, kAppendPosition);
    tree.LinkChild(f, b, kAppendPosition);
    tree.SortChildren(f);
    tree.SortMarriages(parent);
    EXPECT_EQ(f->children, (std::vector<Person *>{a, b}));
    EXPECT_EQ(parent->marriages, (std::vector<Family *>{f, g}));
    tree.sortChildrenMarriages = true;
    tree.SortChildren(f);
    tree.SortMarriages(parent);
    EXPECT_EQ(f->children, (std::vector<Person *>{b, a}));
    EXPECT_EQ(parent->marriages, (std::vector<Family *>{g, f}));
}

// An empty family, a person with no marriages and null pointers must all pass through both sorts.
TEST_F(TreeTest, SortingNothingIsHarmless) {
    Family *f = NewFamily();
    Person *p = NewPerson(1);
    tree.SortChildren(f);
    tree.SortMarriages(p);
    tree.SortChildren(nullptr);
    tree.SortMarriages(nullptr);
    EXPECT_TRUE(f->children.empty());
    EXPECT_TRUE(p->marriages.empty());
}

}  // namespace
