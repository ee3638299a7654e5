/*
 * Reads and writes the timeline events file and parses the text form of its events.
 * ReadTimelineEventsFrom checks the header, turns each stored event into one point, or into start
 * and end points plus a range, sorts both lists and puts them into events only when the whole file
 * was read. WriteTimelineFile writes the same layout from stored events, and ParseTimelineSource
 * builds those events from tab-separated lines.
 */
#include "persist/timeline_events.h"

#include "model/unicode_text.h"
#include "persist/byte_io.h"
#include "persist/date_stream.h"
#include "persist/stream.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

// The most characters a "Start of" entry keeps.
constexpr size_t kEntryTextMax = 255;

// Missing dates and phrases sort after every real date.
bool DateBefore(const std::optional<DateValue> &a, const std::optional<DateValue> &b) {
    const bool aReal = a && !a->IsPhrase(), bReal = b && !b->IsPhrase();
    // A real date sorts before a phrase or a missing date; two non-real dates are never before
    // each other. Example: 1900 against none gives true, none against 1900 false.
    if (aReal != bReal) return aReal;
    return aReal && a->DayNumber < b->DayNumber;
}

bool DateEqual(const std::optional<DateValue> &a, const std::optional<DateValue> &b) {
    // Equal means neither is before the other, so all phrases and missing dates tie and the sorts
    // fall through to text.
    return !DateBefore(a, b) && !DateBefore(b, a);
}

std::optional<DateValue> Optional(std::unique_ptr<DateValue> date) {
    // No stored date arrives as null and becomes nullopt.
    if (!date) return std::nullopt;
    return std::move(*date);
}

}  // namespace

int ReadTimelineEventsFrom(ByteSource &source, TimelineEvents &events, const DateSettings &settings) {
    // Emptied first, so every early return leaves events empty.
    events = TimelineEvents();
    StreamReader in(source);
    // A file too short to hold the text fails the stream and counts as unreadable, not as the
    // wrong kind.
    if (in.Text() != kTimelineMagic) return in.Ok() ? kTimelineWrongMagic : kTimelineUnreadable;
    // The version is read only to pass it.
    in.Real();
    uint16_t type = in.U16();
    // A type word of 0 stands for no list: a file with no events.
    if (type == kTypeNone) return in.Ok() ? kTimelineRead : kTimelineUnreadable;
    if (type != kTypeTimelineEventList) return kTimelineUnreadable;
    // A negative count already fails the stream in Header, so CanHold below is false for it too.
    CollectionHeader header = in.Header();
    // An event is at least its type word, two date words and a text length.
    if (!in.CanHold(uint64_t(header.count), 8)) return kTimelineUnreadable;

    DateValue today;
    // Worked out once; it ends every range still running.
    SetDateValueToToday(today, settings);
    TimelineEvents read;
    for (int i = 0; i < header.count && in.Ok(); ++i) {
        if (in.U16() != kTypeTimelineEvent) return kTimelineUnreadable;
        std::optional<DateValue> from = Optional(ReadDateObject(in));
        std::optional<DateValue> to = Optional(ReadDateObject(in));
        std::string text = in.Text();
        // A failed read keeps nothing of the event; the check after the loop reports it.
        if (!in.Ok()) break;
        // No end date: one point with the text as it stands.
        if (!to) {
            read.points.push_back({from, text});
            continue;
        }
        // The start entry is cut to 255 characters: a 300-character text gives "Start of " plus
        // its first 246.
        read.points.push_back({from, std::string(FirstChars("Start of " + text, kEntryTextMax))});
        // An end given as a phrase marks the event as still running: no end point, and its range
        // ends today.
        if (!to->IsPhrase()) {
            read.points.push_back({to, "End of " + text});
            read.ranges.push_back({from, to, text});
        } else {
            read.ranges.push_back({from, today, text});  // still running
        }
    }
    // Read only so a missing trailing byte fails the stream.
    in.U8();  // duplicates allowed
    if (!in.Ok()) return kTimelineUnreadable;

    // Stable, so entries equal in date and text keep their file order; two points on one day go by
    // text.
    std::stable_sort(read.points.begin(), read.points.end(), [](const TimelinePoint &a, const TimelinePoint &b) {
        if (!DateEqual(a.date, b.date)) return DateBefore(a.date, b.date);
        return a.text < b.text;
    });
    std::stable_sort(read.ranges.begin(), read.ranges.end(), [](const TimelineRange &a, const TimelineRange &b) {
        if (!DateEqual(a.from, b.from)) return DateBefore(a.from, b.from);
        if (!DateEqual(a.to, b.to)) return DateBefore(a.to, b.to);
        return a.text < b.text;
    });
    // Moved in only after the whole file was read.
    events = std::move(read);
    return kTimelineRead;
}

int ReadTimelineEvents(const std::string &path, TimelineEvents &events, const DateSettings &settings) {
    events = TimelineEvents();
    // Read only: the delivered file may sit in a folder the user cannot write.
    FileSource file;
    if (!file.Open(path)) return kTimelineUnreadable;
    return ReadTimelineEventsFrom(file, events, settings);
}

std::string ReadTimelineMessage(int result, const std::string &path) {
    // Cut to 60 characters; with a long path most of the message is the path.
    if (result == kTimelineWrongMagic) return std::string(FirstChars(path + " is not a T&V Timeline file", 60));
    if (result == kTimelineUnreadable) return "Error reading file";
    return std::string();
}

bool WriteTimelineFile(ByteSink &sink, const std::vector<TimelineEvent> &events) {
    StreamWriter out(sink);
    out.Text(kTimelineMagic);
    out.Real(kVersion302);
    out.U16(kTypeTimelineEventList);
    // The header's count is a signed 16-bit value, so at most 32767 events are written, the first
    // ones; capacity equals count and growth is 10.
    const int16_t count = int16_t(std::min<size_t>(events.size(), 0x7FFF));
    out.Header({count, count, 10});
    for (int16_t i = 0; i < count; ++i) {
        const TimelineEvent &e = events[size_t(i)];
        out.U16(kTypeTimelineEvent);
        // A missing date goes out as a null date object, which the reader turns back into nullopt.
        WriteDateObject(out, e.from ? &*e.from : nullptr);
        WriteDateObject(out, e.to ? &*e.to : nullptr);
        out.Text(e.text);
    }
    // The trailing byte ReadTimelineEventsFrom reads and ignores.
    out.U8(0);
    return out.Flush();
}

bool ParseTimelineSource(const std::string &text, const DateSettings &englishNames,
                         std::vector<TimelineEvent> &events, std::string &error) {
    // One fixed format, so the source reads the same whatever date format the user chose; month
    // names come from englishNames.
    const DateFormat format{1, ' '};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto code = [&](const std::string &field, std::optional<DateValue> &date) {
        // An empty field leaves the date unset and succeeds; a bad one sets error naming the line
        // and the field.
        if (field.empty()) return true;
        DateValue value;
        std::string message;
        if (!TextToDateValue(value, field, format, message, true, englishNames)) {
            error = "line " + std::to_string(number) + ": '" + field + "': " + message;
            return false;
        }
        date = std::move(value);
        return true;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Dropping a final CR lets CRLF files parse too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab1 = line.find('\t');
        // The second tab is searched after the first, so a line with one tab fails. Example: "1
        // Jan 1900<TAB><TAB>War" gives a from date, no to date and text "War"; later tabs stay in
        // the text.
        size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            error = "line " + std::to_string(number) + ": expected FROM<TAB>TO<TAB>TEXT";
            return false;
        }
        TimelineEvent e;
        // Cleaned to valid UTF-8 before the emptiness check.
        e.text = ValidUtf8(line.substr(tab2 + 1));
        if (e.text.empty()) {
            error = "line " + std::to_string(number) + ": the event has no text";
            return false;
        }
        if (!code(line.substr(0, tab1), e.from) || !code(line.substr(tab1 + 1, tab2 - tab1 - 1), e.to))
            return false;
        // FROM is required; TO may be empty.
        if (!e.from) {
            error = "line " + std::to_string(number) + ": the event has no date";
            return false;
        }
        // Appended: events is not cleared, so after an error it still holds the lines before the
        // bad one.
        events.push_back(std::move(e));
    }
    return true;
}
