// Tree statistics: every field on an empty tree and on a small one, the
// living-person limit, the file size, and wrong or very long lines of descent.
#include "analysis_fixture.h"

#include "analysis/statistics.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class Statistics : public AnalysisTree {
protected:
    std::int32_t DayNumber(const std::string &text) { return MakeDate(context, text)->DayNumber; }
    TreeStatistics Compute() { return ComputeStatistics(tree, context, today); }
    std::int32_t today = 0;

    void SetUp() override { today = DayNumber("1 Jun 2024"); }
};

TEST_F(Statistics, EmptyTree) {
    const TreeStatistics s = Compute();
    const std::pair<const char *, std::string> expected[] = {
        {"Filename", "Untitled"}, {"File size", ""},      {"People", "0"},     {"Male", "0"},
        {"Female", "0"},       {"Families", "0"},      {"Generations", ""}, {"Earliest date", ""},
        {"Biggest family", ""}, {"Oldest person", ""},
    };
    const auto fields = StatisticsFields(s);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_STREQ(fields[i].label, expected[i].first);
        EXPECT_EQ(*fields[i].value, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(fields[3].editId, 109);
    EXPECT_EQ(fields[9].editId, 108);
}

TEST_F(Statistics, SmallTree) {
    Person *john = AddPerson(1, "John", "Smith");
    Person *mary = AddPerson(2, "Mary", "Jones");
    Person *son = AddPerson(1, "Tom", "Smith");
    Person *child = AddPerson(0, "Kit", "Smith");
    Person *grandson = AddPerson(1, "Sam", "Smith");
    SetEvent(john, 1, "1 Jan 1800");
    SetEvent(john, 3, "1 Jan 1870");
    SetEvent(mary, 2, "'in spring");  // a phrase is no usable date
    SetEvent(son, 2, "ABT ?? ??? 1830");
    Family *f1 = AddFamily(john, mary, {son, child});
    Family *f2 = AddFamily(son, nullptr, {grandson});
    SetEvent(f1, 1, "2 Jan 1800");

    TreeStatistics s = Compute();
    EXPECT_EQ(s.people, "5");
    EXPECT_EQ(s.male, "3");
    EXPECT_EQ(s.female, "1");
    EXPECT_EQ(s.families, "2");
    EXPECT_EQ(s.generations, "3 from [P1] John Smith");
    EXPECT_EQ(s.earliestDate, "[P1]  born 1 January 1800");
    EXPECT_EQ(s.biggestFamily, "2 children in [F1] ");
    // John: 25568 days is 70.0 years; Tom, living, born about 1830: 194 years is too long.
    EXPECT_EQ(s.oldestPerson, "70 years [P1] John Smith");

    // A family whose only data is an earlier divorce; two biggest families.
    Family *f3 = tree.AddFamily();
    SetEvent(f3, 2, "31 Dec 1799");
    Person *second = AddPerson(2, "Ann", "Smith");
    tree.LinkChild(f2, second, kAppendPosition);
    s = Compute();
    EXPECT_EQ(s.earliestDate, "[F3]  divorced 31 December 1799");
    EXPECT_EQ(s.biggestFamily, "2 children in [F1] [F2] ");
    EXPECT_EQ(s.families, "3");
    // The same day number later in code order does not replace the first.
    SetEvent(mary, 1, "31 Dec 1799");
    EXPECT_EQ(Compute().earliestDate, "[P2]  born 31 December 1799");
    // The label is lower-cased by Unicode's rules.
    context.labels.labels[int(ReportLabel::Born)] = "ΓΕΝΝΉΘΗΚΕ";
    EXPECT_EQ(Compute().earliestDate, "[P2]  γεννήθηκε 31 December 1799");
    (void)f1;
}

TEST_F(Statistics, OldestPersonLimits) {
    Person *dead = AddPerson(1, "Dead", "Old");
    SetEvent(dead, 1, "1 Jan 1700");
    SetEvent(dead, 4, "1 Jan 1900");  // 200 years, and a death date: counts whatever the span
    EXPECT_EQ(Compute().oldestPerson, "200 years [P1] Dead Old");
    SetEvent(dead, 4, "1 Jan 1690");  // below 0: never wins
    EXPECT_EQ(Compute().oldestPerson, "");

    Person *living = AddPerson(2, "Still", "Here");
    DateValue born;
    born.DayNumber = today - kLivingSpanMaxDays;
    born.DayUnknown = born.MonthUnknown = born.YearUnknown = 0;
    living->SetEvent(1, &born, "");
    EXPECT_EQ(Compute().oldestPerson, "150 years [P2] Still Here");  // 149.8 years rounded
    born.DayNumber -= 1;
    living->SetEvent(1, &born, "");
    EXPECT_EQ(Compute().oldestPerson, "");

    // Equal spans: the earlier person keeps it; halves round up.
    Person *a = AddPerson(1, "A", "Same");
    Person *b = AddPerson(1, "B", "Same");
    for (Person *p : {a, b}) {
        SetEvent(p, 1, "1 Jan 1900");
        SetEvent(p, 3, "1 Jan 1902");  // 730 days: 1.998 years
    }
    EXPECT_EQ(Compute().oldestPerson, "2 years [P3] A Same");
}

TEST_F(Statistics, FileSize) {
    const std::string path = ::testing::TempDir() + "tarvish-statistics-" + std::to_string(::getpid());
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(1234, 'x');
    }
    tree.fileName = path;
    EXPECT_EQ(Compute().fileName, path);
    EXPECT_EQ(Compute().fileSize, "");  // never saved: no size
    tree.hasTreeFile = true;
    EXPECT_EQ(Compute().fileSize, "1234 bytes");
    std::filesystem::remove(path);
    EXPECT_EQ(Compute().fileSize, "");  // gone since: nothing to measure
}

TEST_F(Statistics, GenerationsEndOnLinksThatMakeAPersonHisOwnDescendant) {
    Person *p1 = AddPerson(1, "One", "Loop");
    Person *p2 = AddPerson(1, "Two", "Loop");
    AddFamily(p1, nullptr, {p2});
    AddFamily(p2, nullptr, {p1});  // p1 is his own grandson
    Person *self = AddPerson(1, "Self", "Loop");
    AddFamily(self, nullptr, {self});
    const TreeStatistics s = Compute();
    EXPECT_EQ(s.generations, "2 from [P1] One Loop");
}

TEST_F(Statistics, GenerationsOfLongLinesAndSharedDescendants) {
    // A tie keeps the earlier person.
    Person *a = AddPerson(1, "A", "First");
    Person *b = AddPerson(1, "B", "Second");
    AddFamily(a, nullptr, {AddPerson(1, "C", "First")});
    AddFamily(b, nullptr, {AddPerson(1, "D", "Second")});
    EXPECT_EQ(Compute().generations, "2 from [P1] A First");

    // 5000 generations.
    Person *parent = AddPerson(1, "Top", "Line");
    Person *top = parent;
    for (int i = 1; i < 5000; ++i) {
        Person *child = AddPerson(1, "Gen", std::to_string(i));
        AddFamily(parent, nullptr, {child});
        parent = child;
    }
    std::string generations;
    RunOnSmallStack([&] { generations = Compute().generations; });
    EXPECT_EQ(generations, "5000 from " + CodeText(top->code, true) + "Top Line");
}

}  // namespace
