// The timeline events file: the two lists, their order, and damaged files.
#include "tree_file_fixture.h"

#include "persist/byte_io.h"
#include "persist/stream.h"
#include "model/program_strings.h"
#include "persist/timeline_events.h"

#include <gtest/gtest.h>

namespace {

// Returns no date for an empty text. Any other text goes through MakeDate, and the result is
// dereferenced without a check, so every date text given here must parse.
std::optional<DateValue> D(const ModelContext &c, const std::string &text) {
    if (text.empty()) return std::nullopt;
    return *MakeDate(c, text);
}

// Renders a date the same fixed way for every comparison in this file. An absent date becomes the
// empty string, as the expected "|Undated" entry shows.
std::string Text(const ModelContext &c, const std::optional<DateValue> &d) {
    return DateValueToText(d ? &*d : nullptr, DateFormat{1, ' '}, true, 60, c.dates);
}

// Writes the events into a memory sink and returns the bytes. A failed write fails the test
// through EXPECT_TRUE, but the bytes written so far are still returned.
std::vector<uint8_t> FileOf(const std::vector<TimelineEvent> &events) {
    MemorySink sink;
    EXPECT_TRUE(WriteTimelineFile(sink, events));
    return sink.Bytes();
}

// A dated event with no end becomes one point with its own text. An event with both dates becomes
// a range plus a "Start of" and an "End of" point. Points sort by date, and ties sort by text, so
// Alpha comes before Zeta. BEF 1 Jan 1900 sorts before 1 Jan 1900. Phrase dates come after all
// real dates, and undated events come last.
TEST(Timeline, PointsAndRangesInTheirOrder) {
    ModelContext c = EnglishContext();
    // 250 characters make "Start of " plus the text 259 characters long, which is past the
    // 255-character cut checked below.
    std::string longText(250, 'x');
    std::vector<TimelineEvent> events = {
        {D(c, "1 Jan 1900"), std::nullopt, "Zeta"},
        {D(c, "1 Jan 1900"), std::nullopt, "Alpha"},
        {D(c, "'someday"), std::nullopt, "Phrase point"},
        {std::nullopt, std::nullopt, "Undated"},
        {D(c, "1 Aug 1914"), D(c, "11 Nov 1918"), "Great War"},
        {D(c, "?? ??? 1899"), D(c, "'present"), "Still running"},
        {D(c, "1 Aug 1914"), D(c, "1 Sep 1914"), "Short war"},
        {D(c, "5 May 1800"), D(c, "6 May 1800"), longText},
        {D(c, "BEF 1 Jan 1900"), std::nullopt, "Before"},
    };
    MemorySource src(FileOf(events));
    TimelineEvents read;
    ASSERT_EQ(ReadTimelineEventsFrom(src, read, c.dates), kTimelineRead);

    std::vector<std::string> points;
    // Only the first 20 characters of each text are compared, so the long entries compare by
    // prefix; their full lengths are checked separately.
    for (const auto &p : read.points) points.push_back(Text(c, p.date) + "|" + p.text.substr(0, 20));
    const std::vector<std::string> expectedPoints = {
        "5 May 1800|Start of xxxxxxxxxxx", "6 May 1800|End of xxxxxxxxxxxxx",
        "?? ??? 1899|Start of Still runni", "BEF 1 Jan 1900|Before",
        "1 Jan 1900|Alpha", "1 Jan 1900|Zeta",
        "1 Aug 1914|Start of Great War", "1 Aug 1914|Start of Short war",
        "1 Sep 1914|End of Short war", "11 Nov 1918|End of Great War",
        "'someday|Phrase point", "|Undated",
    };
    EXPECT_EQ(points, expectedPoints);
    // "Start of " entries are cut at 255 characters; the range keeps the whole text.
    EXPECT_EQ(read.points[0].text.size(), 255u);
    // The "End of " point is not cut: 7 + 250 = 257 characters.
    EXPECT_EQ(read.points[1].text.size(), 7u + 250u);

    // Only the four events with both dates become ranges. The two 1 Aug 1914 ranges are ordered by
    // their end: Short war (1 Sep 1914) comes before Great War (11 Nov 1918), although its text
    // sorts later.
    ASSERT_EQ(read.ranges.size(), 4u);
    EXPECT_EQ(read.ranges[0].text, longText);
    EXPECT_EQ(read.ranges[1].text, "Still running");
    EXPECT_EQ(read.ranges[2].text, "Short war");
    EXPECT_EQ(read.ranges[3].text, "Great War");
    // A range whose end is a phrase runs to today.
    DateValue today;
    // Today is taken after the read, so the phrase end of "Still running" must have been replaced
    // by the same day number.
    SetDateValueToToday(today, c.dates);
    ASSERT_TRUE(read.ranges[1].to);
    EXPECT_EQ(read.ranges[1].to->DayNumber, today.DayNumber);
    EXPECT_FALSE(read.ranges[1].to->IsPhrase());
}

// Each case starts with a left-over point, so the read must clear both lists whenever it fails,
// not only leave them unfilled.
TEST(Timeline, DamagedFilesAndMessages) {
    ModelContext c = EnglishContext();
    std::vector<uint8_t> good = FileOf({{D(c, "1 Jan 1900"), std::nullopt, "One"}});
    auto wrongMagic = good;
    // Each copy differs from the good file in one byte. The expected results show that byte 5 lies
    // in the magic, while bytes 24 and 26 make the file unreadable.
    wrongMagic[5] = '?';
    auto wrongType = good;
    wrongType[24] = 99;
    auto badCount = good;
    badCount[26] = 0x70;

    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {"empty file", {}, kTimelineUnreadable},
        {"wrong magic", wrongMagic, kTimelineWrongMagic},
        {"wrong list type", wrongType, kTimelineUnreadable},
        {"count beyond the end", badCount, kTimelineUnreadable},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3), kTimelineUnreadable},
    };
    for (const Case &k : cases) {
        MemorySource src(k.bytes);
        TimelineEvents read;
        // The stale entry must be gone after the read, whatever the result.
        read.points.push_back({std::nullopt, "left over"});
        EXPECT_EQ(ReadTimelineEventsFrom(src, read, c.dates), k.result) << k.what;
        EXPECT_TRUE(read.points.empty() && read.ranges.empty()) << k.what;
    }
    TimelineEvents read;
    // A file that cannot be opened gives the same code as damaged content.
    EXPECT_EQ(ReadTimelineEvents("/nonexistent/TIMELINE.TML", read, c.dates), kTimelineUnreadable);
    // The unreadable message ignores the path it is given.
    EXPECT_EQ(ReadTimelineMessage(kTimelineUnreadable, "x"), "Error reading file");
    const std::string path = "/usr/share/tarvish/" + std::string(60, 'd') + "/TIMELINE.TML";
    // The wrong-magic message puts the path first and is cut to 60 characters as a whole. A short
    // path such as T.TML keeps the full sentence.
    EXPECT_EQ(ReadTimelineMessage(kTimelineWrongMagic, path),
              (path + " is not a T&V Timeline file").substr(0, 60));
    EXPECT_EQ(ReadTimelineMessage(kTimelineWrongMagic, "T.TML"), "T.TML is not a T&V Timeline file");
}

TEST(Timeline, SourceTextIsParsedOrRefusedByLine) {
    DateSettings english;
    LoadMonthAndDayNames(english, kStringJanuary, 0, nullptr);
    std::vector<TimelineEvent> events;
    std::string error;
    ASSERT_TRUE(ParseTimelineSource("# comment\n\n1 Jul 1837\t\tCivil registration\r\n"
                                    "?? ??? 1914\t11 Nov 1918\tWar\n"
                                    "?? ??? 1990\t'present\tOngoing\n",
                                    english, events, error))
        << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text, "Civil registration");
    EXPECT_FALSE(events[0].to);
    EXPECT_TRUE(events[1].from->DayUnknown && events[1].from->MonthUnknown);
    EXPECT_TRUE(events[2].to->IsPhrase());

    struct Bad {
        const char *line, *error;
    } bad[] = {
        {"1 Jul 1837 no tabs", "line 1: expected FROM<TAB>TO<TAB>TEXT"},
        {"31 Apr 1837\t\tText", "line 1: '31 Apr 1837': Invalid day."},
        {"\t\tText", "line 1: the event has no date"},
        {"1 Jul 1837\t\t", "line 1: the event has no text"},
    };
    for (const Bad &b : bad) {
        events.clear();
        EXPECT_FALSE(ParseTimelineSource(b.line, english, events, error)) << b.line;
        EXPECT_EQ(error, b.error);
    }
}

}  // namespace
