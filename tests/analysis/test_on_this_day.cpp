// On this day: the day check, the events of a day and month in date order,
// 29 February, unknown days and phrases.
#include "analysis_fixture.h"

#include "analysis/on_this_day.h"
#include "analysis/timeline_items.h"
#include "model/unicode_text.h"

namespace {

class OnThisDayTest : public AnalysisTree {};

// The day must fit the month, and 29 is allowed for February because no year is given. Only a
// two-character prefix is read, so "123" in March gives 12. A non-digit within that prefix, a sign
// or empty text gives no value.
TEST_F(OnThisDayTest, DayField) {
    struct Case {
        std::string text;
        int month;
        std::optional<int> day;
    } cases[] = {
        {"29", 2, 29}, {"30", 2, std::nullopt}, {"31", 1, 31}, {"31", 4, std::nullopt},
        {"30", 4, 30}, {"123", 3, 12},          {"0", 5, std::nullopt}, {"ab", 5, std::nullopt},
        {"", 5, std::nullopt}, {"1x", 5, std::nullopt}, {"-1", 5, std::nullopt}, {"7", 7, 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseOnThisDayDay(c.text, c.month, context), c.day) << c.text << "/" << c.month;
    // The message's upper bound follows the month: 29, 30 or 31.
    EXPECT_EQ(InvalidDayMessage(2, context), "Day must be a number between 1 and 29");
    EXPECT_EQ(InvalidDayMessage(4, context), "Day must be a number between 1 and 30");
    EXPECT_EQ(InvalidDayMessage(12, context), "Day must be a number between 1 and 31");
}

// Only day 12 of March matches, so other's birth on 13 March is left out; the list runs by day
// number across both persons and families.
TEST_F(OnThisDayTest, EventsOfTheDayInDateOrder) {
    Person *late = AddPerson(1, "Late", "Born");
    Person *early = AddPerson(2, "Early", "Born");
    Person *other = AddPerson(1, "Other", "Day");
    SetEvent(late, 1, "12 Mar 1900", "Leeds");
    SetEvent(early, 1, "12 Mar 1800");
    SetEvent(early, 4, "ABT 12 Mar 1880", "Kirk");
    SetEvent(other, 1, "13 Mar 1800");
    SetEvent(other, 3, "12 Mar 1880");  // same day number as the burial: ordered by text
    // A family with no mother shows [Unknown] in her place, and its event 2 reads as divorced.
    Family *f = AddFamily(other, nullptr);
    SetEvent(f, 2, "12 Mar 1850", "York");
    // The ABT burial and the plain death share a day number, so the P2 item comes before the P3
    // one; the qualifier stays in the date that is shown.
    EXPECT_EQ(OnThisDay(tree, 12, 3, context),
              (std::vector<std::string>{
                  "12 March 1800 : [P2] Early Born born",
                  "12 March 1850 : [F1] - [P3] Other Day = [Unknown] divorced at York",
                  "ABT 12 March 1880 : [P2] Early Born buried at Kirk",
                  "12 March 1880 : [P3] Other Day died",
                  "12 March 1900 : [P1] Late Born born at Leeds",
              }));
    // A day with no events gives one placeholder line, not an empty list.
    EXPECT_EQ(OnThisDay(tree, 14, 3, context), std::vector<std::string>{"No matching dates found"});
}

// A day or month that is coded but unknown must not match, and neither may a phrase; 29 February
// matches in both 1804 and 1896.
TEST_F(OnThisDayTest, TwentyNinthOfFebruaryAndUnknownDays) {
    Person *a = AddPerson(1, "Leap", "One");
    Person *b = AddPerson(2, "Leap", "Two");
    Person *c = AddPerson(1, "Month", "Only");
    Person *d = AddPerson(1, "Year", "Only");
    Person *e = AddPerson(1, "Phrase", "Date");
    SetEvent(a, 1, "29 Feb 1896");
    SetEvent(b, 2, "29 Feb 1804");
    SetEvent(c, 1, "?? Feb 1804");  // coded as 1 February, day unknown
    SetEvent(d, 1, "?? ??? 1900");  // coded as 1 January
    SetEvent(e, 1, "'1 Feb 1804");
    SetEvent(b, 3, "1 Mar 1850");
    EXPECT_EQ(OnThisDay(tree, 29, 2, context),
              (std::vector<std::string>{"29 February 1804 : [P2] Leap Two baptised",
                                        "29 February 1896 : [P1] Leap One born"}));
    EXPECT_EQ(OnThisDay(tree, 1, 2, context), std::vector<std::string>{"No matching dates found"});
    // The year-only date, coded as 1 January, is skipped as well.
    EXPECT_EQ(OnThisDay(tree, 1, 1, context), std::vector<std::string>{"No matching dates found"});
    EXPECT_EQ(OnThisDay(tree, 1, 3, context),
              std::vector<std::string>{"1 March 1850 : [P2] Leap Two died"});
}

// An empty first name or surname drops its blank along with it, both with and without codes.
TEST_F(OnThisDayTest, TimelineItemsLeaveNoDoubleBlankForAnEmptyNamePart) {
    Person *both = AddPerson(1, "John", "Smith");
    Person *noSurname = AddPerson(1, "Charles", "");
    Person *noFirst = AddPerson(2, "", "Brown");
    Person *none = AddPerson(2, "", "");
    Family *f = AddFamily(noSurname, noFirst);
    struct Case {
        const Person *person;
        bool codes;
        std::string text;
    } cases[] = {
        {both, false, "John Smith born"},        {both, true, "[P1] John Smith born"},
        {noSurname, false, "Charles born"},      {noSurname, true, "[P2] Charles born"},
        {noFirst, false, "Brown born"},          {noFirst, true, "[P3] Brown born"},
        {none, true, "[P4] born"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PersonEventItemText(*c.person, 1, c.codes, context), c.text) << c.text;
    // A family item joins the father and mother with an equals sign; the coded form starts with
    // the family code and a dash.
    EXPECT_EQ(FamilyEventItemText(*f, 1, false, context), "Charles = Brown married");
    EXPECT_EQ(FamilyEventItemText(*f, 1, true, context), "[F1] - [P2] Charles = [P3] Brown married");
}

// Items sort by day number, then by text; adding the same day and text a second time is refused
// with false.
TEST(TimelineItems, SortedWithoutDuplicates) {
    TimelineItemList items;
    DateValue d1, d2;
    d1.DayNumber = 100;
    d2.DayNumber = 50;
    // d1 has the larger day number, so its items come after d2's z.
    EXPECT_TRUE(items.Add(d1, "b"));
    EXPECT_TRUE(items.Add(d1, "a"));
    EXPECT_TRUE(items.Add(d2, "z"));
    EXPECT_TRUE(items.Add(d1, "é"));  // among its base letter, not after every ASCII one
    EXPECT_FALSE(items.Add(d1, "a"));
    std::vector<std::string> texts;
    for (const auto &item : items.Items()) texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"z", "a", "b", "é"}));
}

// Items of one day follow the names' order in the user's language (the
// root order under C.UTF-8); only equal texts are dropped, also among
// items appended and put in order later.
TEST(TimelineItems, OneDaysNamesInLanguageOrder) {
    SetCollationLocale("");
    DateValue day;
    day.DayNumber = 100;
    const std::vector<std::string> appended = {"ZIMMERMAN born", "Áron ÁLVAREZ born", "adams born",
                                               "Łukasz born", "Lukas born", "ADAMS born",
                                               "Áron ÁLVAREZ born"};
    // Case decides last, so lower-case adams comes before ADAMS. Á sorts among the A's, and the
    // repeated Áron line is kept only once.
    const std::vector<std::string> expected = {"adams born", "ADAMS born", "Áron ÁLVAREZ born",
                                               "Lukas born", "Łukasz born", "ZIMMERMAN born"};
    // added inserts each item in its place, while collected appends items and is put in order
    // later; both must end up the same.
    TimelineItemList added, collected;
    for (const std::string &text : appended) {
        added.Add(day, text);
        collected.Append(&day, text);
    }
    for (const TimelineItemList *items : {&added, &collected}) {
        std::vector<std::string> texts;
        for (const auto &item : items->Items()) texts.push_back(item.text);
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(OnThisDayTest, EventLabelsAreLowerCasedByUnicodeRules) {
    // A label replaced with capitals comes out lower-cased by Unicode rules, with its accent kept.
    context.labels.labels[int(ReportLabel::Born)] = "ΓΕΝΝΉΘΗΚΕ";
    Person *p = AddPerson(1, "Σπύρος", "Παπαδόπουλος");
    SetEvent(p, 1, "1 Jan 1900", "Αθήνα");
    EXPECT_EQ(PersonEventItemText(*p, 1, false, context), "Σπύρος Παπαδόπουλος γεννήθηκε at Αθήνα");
}

}  // namespace
