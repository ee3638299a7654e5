// Fuzz harness for the timeline events reader; the lists come out ordered.
#include "model/date_value.h"
#include "persist/byte_io.h"
#include "persist/timeline_events.h"

#include <cstdlib>
#include <vector>

namespace {

// A plain date sorts by its day number. A missing date or a phrase gets 2^40, so the checks expect
// such entries after every day number below that.
long long Key(const std::optional<DateValue> &d) {
    return d && !d->IsPhrase() ? d->DayNumber : (1LL << 40);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const DateSettings settings;
    MemorySource source(std::vector<uint8_t>(data, data + size));
    TimelineEvents events;
    if (ReadTimelineEventsFrom(source, events, settings) != kTimelineRead) return 0;
    // Points must not decrease by date, and ranges must not decrease by start date. Equal keys
    // pass.
    for (size_t i = 1; i < events.points.size(); ++i)
        if (Key(events.points[i - 1].date) > Key(events.points[i].date)) std::abort();
    for (size_t i = 1; i < events.ranges.size(); ++i)
        if (Key(events.ranges[i - 1].from) > Key(events.ranges[i].from)) std::abort();
    return 0;
}
