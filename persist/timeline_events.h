// The timeline events file and the two lists the timeline window and report
// draw from: point events, and ranges that run from one date to another.
#pragma once

#include "model/date_value.h"

#include <optional>
#include <string>
#include <vector>

class ByteSink;
class ByteSource;

struct TimelinePoint {
    std::optional<DateValue> date;
    std::string text;
};

struct TimelineRange {
    std::optional<DateValue> from, to;
    std::string text;
};

struct TimelineEvents {
    std::vector<TimelinePoint> points;  // by date, then text; undated and phrases last
    std::vector<TimelineRange> ranges;  // by from-date, to-date, then text
};

// One event as stored in the file.
struct TimelineEvent {
    std::optional<DateValue> from, to;
    std::string text;
};

enum ReadTimelineResult { kTimelineRead = 0, kTimelineWrongMagic = 1, kTimelineUnreadable = 2 };

inline constexpr const char *kTimelineMagic = "##T&V_TimeLine##";

// Reads the file and replaces events with its lists (today's date ends the
// ranges still running). On any result but kTimelineRead, events is left empty.
int ReadTimelineEvents(const std::string &path, TimelineEvents &events, const DateSettings &settings);
int ReadTimelineEventsFrom(ByteSource &source, TimelineEvents &events, const DateSettings &settings);

// The message shown at start-up for a result other than kTimelineRead.
std::string ReadTimelineMessage(int result, const std::string &path);

bool WriteTimelineFile(ByteSink &sink, const std::vector<TimelineEvent> &events);

// Parses the readable source of the delivered events: one event per line,
// "FROM<TAB>TO<TAB>TEXT" with dates in the form "5 Jan 1900" (TO may be empty),
// '#' starting a comment. False with a message naming the line on a bad line.
bool ParseTimelineSource(const std::string &text, const DateSettings &englishNames,
                         std::vector<TimelineEvent> &events, std::string &error);
