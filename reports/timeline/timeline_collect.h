// Collecting the dated events of families, and the general events of the
// timeline events file that fall near them, into a timeline item list. The
// timeline report and the timeline window share this.
#pragma once

#include "analysis/timeline_items.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Family;
class FamilyTree;
struct ModelContext;
struct TimelineEvents;
struct TimelinePrintOptions;

// Texts of items taken from the events file start with this in the report.
inline constexpr const char *kEventMarker = "~E";
// The general events shown are those from a year before the first to a
// year after the last family event.
inline constexpr std::int32_t kNearbyDays = 365;

// Optional day-number limits, both included.
struct DateLimits {
    std::optional<std::int32_t> lower, upper;
    bool Contains(std::int32_t day) const {
        return (!lower || day >= *lower) && (!upper || day <= *upper);
    }
};

// The events of the father, the mother, the family itself and each child
// that have a real date within the limits.
void CollectFamilyItems(const Family &family, TimelineItemList &items, const DateLimits &limits,
                        bool includeCodes, const ModelContext &context);

// With items in the list, adds every dated entry of the events file from
// the first item's day - 365 to the last dated item's day + 365, its text
// unchanged.
void AddNearbyEvents(TimelineItemList &items, const TimelineEvents &events);

// The list the timeline window shows: the selected families' events with
// codes, and the general events near them.
void BuildSelectionTimeline(const std::vector<Family *> &selection, const TimelineEvents *events,
                            const ModelContext &context, TimelineItemList &items);

// The families a report run visits: every family in code order, the
// selection in its order, or the existing families with codes from..to
// (to lowered to the highest family code).
std::vector<const Family *> TimelineFamilies(const FamilyTree &tree,
                                             const TimelinePrintOptions &options);

// Reads a code of the range edits: a whole number from 1 to highest.
std::optional<int> ParseFamilyCode(const std::string &text, int highest);

// Checks the options as the dialog's OK does. On a fault, the message and
// the control to give the focus (104, 105 or 108, 109); nullopt when sound.
struct OptionsFault {
    std::string message;
    int control = 0;
};
std::optional<OptionsFault> CheckTimelineOptions(const TimelinePrintOptions &options,
                                                 const FamilyTree &tree,
                                                 const ModelContext &context);

// The items of a report run. step is called once per family visited and per
// event of the events file looked at (it may be empty); the number of steps is
// CollectSteps.
std::int64_t CollectSteps(const FamilyTree &tree, const TimelinePrintOptions &options,
                          const TimelineEvents *events);
void CollectReportItems(const FamilyTree &tree, const TimelinePrintOptions &options,
                        const TimelineEvents *events, const ModelContext &context,
                        TimelineItemList &items, const std::function<void()> &step);
