// Collecting a family's events and the general events near them, the item
// order, and the checks of the report's options.
#include "reports/timeline/timeline_collect.h"

#include "model/unicode_text.h"
#include "persist/tree_options.h"
#include "timeline_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Joins the gtest base with TimelineFixture, which supplies the tree, the families `smiths` and
// `joneses`, their people, the general `events` and the `context` that every test below reads.
class TimelineCollect : public ::testing::Test, public TimelineFixture {
protected:
    // Every expected line depends on the fixture's dates having been parsed, so each test stops at
    // once if they were not.
    void SetUp() override { ASSERT_TRUE(datesCoded); }
    // Renders each item as its date in the output format, then " | ", then its text, so a whole
    // list compares as one vector; for example "1 January 1900 | [P1] John Smith born at Leeds".
    std::vector<std::string> Lines(const TimelineItemList &items) {
        std::vector<std::string> lines;
        for (const TimelineItem &item : items.Items())
            lines.push_back(DateValueToText(item.Date(), context.dates.dateOutputFormat, false,
                                            kDateTextMax, context.dates) +
                            " | " + item.text);
        return lines;
    }
};

// With no limits ({}) and codes on, the items come from both partners, the family and Anne, and
// they come out in date order whatever order they were collected in.
TEST_F(TimelineCollect, FamilyItemsWithCodesInDateOrder) {
    TimelineItemList items;
    CollectFamilyItems(*smiths, items, {}, true, context);
    EXPECT_EQ(Lines(items), (std::vector<std::string>{
                                "1 January 1900 | [P1] John Smith born at Leeds",
                                "3 March 1902 | [P2] Mary Brown baptised",
                                "10 June 1925 | [F1] - [P1] John Smith = [P2] Mary Brown married at York",
                                "2 February 1927 | [P3] Anne Smith born",
                                "5 May 1970 | [P1] John Smith died",
                            }));
}

// With no first partner, the absent side prints as "[Unknown]" before " = ". With codes off, no
// bracketed code appears for anyone.
TEST_F(TimelineCollect, WithoutCodesAndWithAMissingParent) {
    TimelineItemList items;
    Family *lone = AddFamily(nullptr, anne);
    // Event kind 2 of this family shows up as "divorced at Hull" in the expected list.
    SetEvent(lone, 2, "1 Jan 1980", "Hull");
    CollectFamilyItems(*lone, items, {}, false, context);
    EXPECT_EQ(Lines(items), (std::vector<std::string>{
                                "2 February 1927 | Anne Smith born",
                                "1 January 1980 | [Unknown] = Anne Smith divorced at Hull",
                            }));
}

// Day-number limits are inclusive: from John's birth to his death keeps all five items.
TEST_F(TimelineCollect, LimitsIncludeBothEnds) {
    const std::int32_t birth = john->birth.date->DayNumber;
    const std::int32_t death = john->death.date->DayNumber;
    TimelineItemList items;
    CollectFamilyItems(*smiths, items, {birth, death}, true, context);
    EXPECT_EQ(items.Size(), 5u);
    items.Clear();
    // Moving each limit in by one day drops exactly the two items dated on the limits, the 1900
    // birth and the 1970 death, which leaves 3.
    CollectFamilyItems(*smiths, items, {birth + 1, death - 1}, true, context);
    EXPECT_EQ(items.Size(), 3u);
}

// Anne is in both families yet is born only once in the list. General events join only inside a
// window a year either side of the family dates: 1 Jan 1900 less a year gives "First day inside"
// on 1 Jan 1899, and 5 May 1970 plus a year gives "Last day inside" on 5 May 1971. Two items on 1
// July 1950 fall back to text order, so "divorced" comes before "married".
TEST_F(TimelineCollect, SharedMemberListedOnceAndEventsWithinAYear) {
    TimelineItemList items;
    BuildSelectionTimeline({smiths, joneses}, &events, context, items);
    EXPECT_EQ(Lines(items), (std::vector<std::string>{
                                "1 January 1899 | First day inside",
                                "1 January 1900 | [P1] John Smith born at Leeds",
                                "3 March 1902 | [P2] Mary Brown baptised",
                                "10 June 1925 | [F1] - [P1] John Smith = [P2] Mary Brown married at York",
                                "2 February 1927 | [P3] Anne Smith born",
                                "1 January 1930 | [General] strike",
                                "1 July 1950 | [F2] - [P4] Bob Jones = [P3] Anne Smith divorced",
                                "1 July 1950 | [F2] - [P4] Bob Jones = [P3] Anne Smith married",
                                "1960 | [P4] Bob Jones buried",
                                "5 May 1970 | [P1] John Smith died",
                                "5 May 1971 | Last day inside",
                            }));
}

// General events are placed only relative to family dates. So an empty selection, and a family
// with no people and hence no dated event, both leave the list empty even though `events` has
// entries.
TEST_F(TimelineCollect, NoFamilyEventsMeansNoGeneralEvents) {
    TimelineItemList items;
    BuildSelectionTimeline({}, &events, context, items);
    EXPECT_TRUE(items.Empty());
    Family *undated = AddFamily(nullptr, nullptr);
    BuildSelectionTimeline({undated}, &events, context, items);
    EXPECT_TRUE(items.Empty());
}

// Append keeps the list sorted by DayNumber and then by text. It puts an item with no date after
// the dated ones and the phrase date after that, even though the phrase's DayNumber of 1 is the
// smallest. The second (late, "b") is equal to an earlier item and is dropped, which leaves five
// texts.
TEST_F(TimelineCollect, ItemOrderPutsUndatedLastAndDropsEqualItems) {
    TimelineItemList items;
    DateValue early, late, phrase;
    early.DayNumber = 10;
    late.DayNumber = 20;
    phrase.DayNumber = 1;
    phrase.AdoptPhrase(strdup("some day"));
    items.Append(&late, "b");
    items.Append(nullptr, "no date");
    items.Append(&phrase, "phrase");
    items.Append(&early, "z");
    items.Append(&late, "a");
    items.Append(&late, "b");
    std::vector<std::string> texts;
    for (const TimelineItem &item : items.Items()) texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"z", "a", "b", "no date", "phrase"}));
    // The one-at-a-time insert keeps the same order and refuses the same item.
    EXPECT_FALSE(items.Add(late, "a"));
    EXPECT_TRUE(items.Add(early, "y"));
    EXPECT_EQ(items.Items()[0].text, "y");
}

// One row of the options check. A nonzero `range` picks families by code and zero picks all of
// them. A nonzero `datesRange` picks events by date and zero picks events within the families.
// `control` is the number the fault must point at.
struct OptionsCase {
    const char *name;
    std::uint16_t range, datesRange;
    const char *from, *to, *dateFrom, *dateTo;
    const char *message;  // empty: sound
    int control;
};

class TimelineOptionsCheck : public TimelineCollect,
                             public ::testing::WithParamInterface<OptionsCase> {};

// Maps the row onto the family and event radio flags and their four texts, then checks the message
// and control of the fault that comes back.
TEST_P(TimelineOptionsCheck, MessageAndFocus) {
    const OptionsCase &c = GetParam();
    TimelinePrintOptions options;
    options.familiesAll = !c.range;
    options.familiesRange = c.range;
    options.familiesFrom.Set(c.from);
    options.familiesTo.Set(c.to);
    options.eventsWithinFamilies = !c.datesRange;
    options.eventsRange = c.datesRange;
    options.eventsFrom.Set(c.dateFrom);
    options.eventsTo.Set(c.dateTo);
    const std::optional<OptionsFault> fault = CheckTimelineOptions(options, tree, context);
    if (std::string(c.message).empty()) {
        // gtest evaluates the streamed text only when the expectation fails, so `fault->message`
        // is read only when a fault exists.
        EXPECT_FALSE(fault) << fault->message;
        return;
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, c.message);
    EXPECT_EQ(fault->control, c.control);
}

// The tree here has family codes 1 and 2, so From and To must each lie between 1 and 2. A To
// before From is reported on the From control, and so is a To date before the From date. Codes go
// unchecked when all families are chosen. A leading apostrophe makes a date a phrase.
const OptionsCase kOptionsCases[] = {
    {"RangeSound", 1, 0, "1", "2", "", "", "", 0},
    {"RangeIgnoredWhenAll", 0, 0, "x", "", "", "", "", 0},
    {"FromNotANumber", 1, 0, "x", "2", "", "", "Invalid From code.", 104},
    {"FromZero", 1, 0, "0", "2", "", "", "Invalid From code.", 104},
    {"FromAboveHighest", 1, 0, "3", "3", "", "", "Invalid From code.", 104},
    {"ToEmpty", 1, 0, "1", "", "", "", "Invalid To code.", 105},
    {"ToAboveHighest", 1, 0, "1", "3", "", "", "Invalid To code.", 105},
    {"ToBeforeFrom", 1, 0, "2", "1", "", "",
     "The To code must be greater than or equal to the From code.", 104},
    {"DatesSound", 0, 1, "", "", "1 Jan 1900", "1 Jan 1900", "", 0},
    {"DateFromPhrase", 0, 1, "", "", "'sometime", "1 Jan 1900", "Date must not be a phrase.", 108},
    {"DateToPhrase", 0, 1, "", "", "1 Jan 1900", "'later", "Date must not be a phrase.", 109},
    {"DateToBeforeFrom", 0, 1, "", "", "2 Jan 1900", "1 Jan 1900",
     "The To date must be greater than or equal to the From date.", 108},
};

// The test suffix is the row's `name`, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, TimelineOptionsCheck, ::testing::ValuesIn(kOptionsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A To date that does not parse is reported with the date parser's own text. That text is obtained
// by parsing the same string here, rather than being written out as a fixed message.
TEST_F(TimelineCollect, DateThatDoesNotParseGivesTheParserMessage) {
    TimelinePrintOptions options;
    options.eventsWithinFamilies = 0;
    options.eventsRange = 1;
    options.eventsFrom.Set("1 Jan 1900");
    options.eventsTo.Set("31 Foo 1900");
    const std::optional<OptionsFault> fault = CheckTimelineOptions(options, tree, context);
    ASSERT_TRUE(fault);
    DateValue date;
    std::string parser;
    EXPECT_FALSE(TextToDateValue(date, "31 Foo 1900", context.dates.dateInputFormat, parser, true,
                                 context.dates));
    EXPECT_FALSE(parser.empty());
    EXPECT_EQ(fault->message, parser);
    EXPECT_EQ(fault->control, 109);
}

// A To code beyond the highest family code ends at the last family, so "2" to "900" returns only
// `joneses`. In selection mode the selected families are returned: two after both are selected.
TEST_F(TimelineCollect, RangeOfFamiliesStopsAtTheHighestCode) {
    TimelinePrintOptions options;
    options.familiesAll = 0;
    options.familiesRange = 1;
    options.familiesFrom.Set("2");
    options.familiesTo.Set("900");
    EXPECT_EQ(TimelineFamilies(tree, options), (std::vector<const Family *>{joneses}));
    options.familiesRange = 0;
    options.familiesSelection = 1;
    tree.Select(joneses);
    tree.Select(smiths);
    EXPECT_EQ(TimelineFamilies(tree, options).size(), 2u);
}

// Items are cut at their limit by characters: a long Greek place in a
// family's item and a long Greek entry of the events file each keep 200
// letters, whole, where a cut by bytes kept half as many and could split one.
TEST_F(TimelineCollect, LongGreekTextsCutByCharacters) {
    // Repeats a Greek phrase until it reaches at least 300 characters; each Greek letter takes two
    // UTF-8 bytes.
    std::string place;
    while (CharCount(place) < 300) place += "Αγία Παρασκευή Σπύρου ";
    SetEvent(joneses, 1, "1 Jul 1950", place);
    events.points.push_back({*MakeDate(context, "1 Jan 1951"), "~" + place});
    TimelinePrintOptions options;
    options.eventsAll = 1;
    options.eventsWithinFamilies = 0;
    TimelineItemList items;
    // No family limits ({}) and `eventsAll` set, so both the marriage and the 1951 entry from the
    // events file are collected.
    CollectReportItems(tree, options, &events, context, items, {});
    const std::string married = "[F2] - [P4] Bob Jones = [P3] Anne Smith married at ";
    bool sawMarriage = false, sawEvent = false;
    for (const TimelineItem &item : items.Items()) {
        // A cut made inside a multibyte letter would leave invalid UTF-8, so every item's text
        // must still be valid UTF-8.
        EXPECT_TRUE(IsValidUtf8(item.text)) << item.text;
        if (item.text.starts_with(married)) {
            sawMarriage = true;
            // The marriage item is exactly kItemTextMax characters long: the prefix plus as many
            // whole characters of the place as fit after it.
            EXPECT_EQ(CharCount(item.text), kItemTextMax);
            EXPECT_EQ(item.text, married + std::string(FirstChars(place, kItemTextMax - CharCount(married))));
        }
        if (item.text.starts_with(std::string(kEventMarker) + "~")) {
            sawEvent = true;
            // The entry from the events file keeps "~" plus kItemTextMax - 1 characters of the
            // place. kEventMarker is put in front of it and is not counted in that limit.
            EXPECT_EQ(item.text, kEventMarker + ("~" + std::string(FirstChars(place, kItemTextMax - 1))));
        }
    }
    EXPECT_TRUE(sawMarriage);
    EXPECT_TRUE(sawEvent);
}

}  // namespace
