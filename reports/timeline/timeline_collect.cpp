/*
 * Gathers timeline items for families into a TimelineItemList. The father, mother, family and
 * children each add their events that have a real date inside day-number limits, and entries of
 * the timeline events file are added either near those items or within the option's date range.
 * TimelineFamilies picks the families a report visits, and CheckTimelineOptions checks the same
 * options for the dialog's OK. CollectReportItems ties these together with a step callback whose
 * calls CollectSteps counts ahead. BuildSelectionTimeline is the window's lighter path: no limits,
 * codes always on, and nearby events added afterwards.
 */
#include "reports/timeline/timeline_collect.h"

#include "model/bounded_text.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "persist/timeline_events.h"
#include "persist/tree_options.h"

#include <charconv>

namespace {

// An event counts only when its date is present, is not a phrase and has a day number inside
// limits; empty limits accept any real date.
const Event *UsableEvent(const Event &event, const DateLimits &limits) {
    const DateValue *date = event.date.get();
    if (!date || date->IsPhrase() || !limits.Contains(date->DayNumber)) return nullptr;
    return &event;
}

// Forenames and surname with one blank between them only when both are
// there, so that an empty part leaves no double blank before " = ".
std::string Name(const Person &person, bool includeCodes) {
    std::string names = person.firstNames;
    if (!names.empty() && !person.surname.empty()) names += ' ';
    names += person.surname;
    if (!includeCodes) return names;
    // With codes the result is capped at kItemNameMax and starts with the code text; without codes
    // the name is not bounded here.
    BoundedText text(kItemNameMax);
    text.Append(CodeText(person.code, true));
    if (names.empty()) text.DropLast();  // the label's own blank
    text.Append(names);
    return text.Take();
}

// Adds a blank and the lowered label, then, only when the event has a place, a blank, the At
// label, a blank and the place.
void AppendEventAndPlace(BoundedText &out, const std::string &label, const Event &event,
                         const ModelContext &context) {
    out.Append(" ").Append(LowerCaseText(label));
    if (!event.place.empty())
        out.Append(" ").Append(context.labels.Get(ReportLabel::At)).Append(" ").Append(event.place);
}

void CollectPersonItems(const Person *person, TimelineItemList &items, const DateLimits &limits,
                        bool includeCodes, const ModelContext &context) {
    // An absent father, mother or child adds nothing.
    if (!person) return;
    std::string name;  // made once, for the first event that is listed
    // Event slots 1 to 4 are tried in turn, and each usable one becomes its own item, dated by
    // that event's date.
    for (int n = 1; n <= 4; ++n) {
        const Event *event = UsableEvent(*person->EventAt(n), limits);
        if (!event) continue;
        // The name is built only once a usable event turns up, and later events reuse it.
        if (name.empty()) name = Name(*person, includeCodes);
        BoundedText text(kItemTextMax);
        text.Append(name);
        AppendEventAndPlace(text, EventLabel(false, n, context), *event, context);
        items.Append(event->date.get(), text.Take());
    }
}

}  // namespace

void CollectFamilyItems(const Family &family, TimelineItemList &items, const DateLimits &limits,
                        bool includeCodes, const ModelContext &context) {
    CollectPersonItems(family.father, items, limits, includeCodes, context);
    CollectPersonItems(family.mother, items, limits, includeCodes, context);
    // The family's two event slots give items naming both partners as father = mother, with the
    // bracketed Unknown label for an absent partner; with codes, the family's code and "- " come
    // first.
    for (int n = 1; n <= 2; ++n) {
        const Event *event = UsableEvent(*family.EventAt(n), limits);
        if (!event) continue;
        BoundedText text(kItemTextMax);
        if (includeCodes) text.Append(CodeText(family.code, true)).Append("- ");
        const std::string unknown = "[" + context.labels.Get(ReportLabel::Unknown) + "]";
        text.Append(family.father ? Name(*family.father, includeCodes) : unknown);
        text.Append(" = ");
        text.Append(family.mother ? Name(*family.mother, includeCodes) : unknown);
        AppendEventAndPlace(text, EventLabel(true, n, context), *event, context);
        items.Append(event->date.get(), text.Take());
    }
    // Children's items are appended after the partners' and the family's own items.
    for (const Person *child : family.children)
        CollectPersonItems(child, items, limits, includeCodes, context);
}

namespace {

// The window of the general events round the dated items; none when the
// list holds no dated item.
std::optional<DateLimits> NearbyLimits(const TimelineItemList &items) {
    const auto &all = items.Items();
    if (all.empty() || all.front().Undated()) return std::nullopt;
    // The scan stops at the first undated item, so last is the last dated item before it; e.g. a
    // first day of 700000 and a last dated day of 700400 give limits 699635 to 700765.
    const TimelineItem *last = &all.front();
    for (const TimelineItem &item : all) {
        if (item.Undated()) break;
        last = &item;
    }
    return DateLimits{all.front().date.DayNumber - kNearbyDays, last->date.DayNumber + kNearbyDays};
}

}  // namespace

void AddNearbyEvents(TimelineItemList &items, const TimelineEvents &events) {
    const std::optional<DateLimits> limits = NearbyLimits(items);
    if (!limits) return;
    // Only entries with a non-phrase date inside the window are taken, with no kEventMarker put in
    // front of their text.
    for (const TimelinePoint &point : events.points)
        if (point.date && !point.date->IsPhrase() && limits->Contains(point.date->DayNumber))
            items.Append(&*point.date, point.text);
}

void BuildSelectionTimeline(const std::vector<Family *> &selection, const TimelineEvents *events,
                            const ModelContext &context, TimelineItemList &items) {
    // The list is cleared so the window shows only the current selection; empty limits let every
    // real-dated event count.
    items.Clear();
    for (const Family *family : selection) CollectFamilyItems(*family, items, {}, true, context);
    if (events) AddNearbyEvents(items, *events);
}

std::optional<int> ParseFamilyCode(const std::string &text, int highest) {
    // Only blanks are trimmed, and from_chars must then use up the whole rest, so "12a", "+3" or
    // an empty text fail; "-3" and "0" fail the 1..highest test, and a number too large for int
    // fails as an error. E.g. " 12 " with highest 40 gives 12.
    std::string_view view(text);
    while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
    while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (view.empty() || error != std::errc() || end != view.data() + view.size()) return std::nullopt;
    if (value < 1 || value > highest) return std::nullopt;
    return value;
}

std::vector<const Family *> TimelineFamilies(const FamilyTree &tree,
                                             const TimelinePrintOptions &options) {
    std::vector<const Family *> families;
    // The selection keeps its own order and is not checked against the range fields.
    if (options.familiesSelection) {
        families.assign(tree.selection.begin(), tree.selection.end());
    } else if (options.familiesRange) {
        const int highest = tree.lastFamilyCode.number;
        // Both ends are read against 16383, not the tree's highest code, and only the loop is
        // capped by highest; e.g. From 5, To 9, highest 7 visits codes 5 to 7 and skips codes with
        // no family. An unreadable end, or From above To, gives no families.
        const std::optional<int> from = ParseFamilyCode(options.familiesFrom.Get(), 16383);
        const std::optional<int> to = ParseFamilyCode(options.familiesTo.Get(), 16383);
        if (from && to)
            for (int code = *from; code <= std::min(*to, highest); ++code)
                if (const Family *family = tree.FindFamily(std::uint16_t(code)))
                    families.push_back(family);
    } else {
        // Every record that is not a person is taken as a family, in ForEach's order.
        tree.ForEach([&](const TreeRecord &record) {
            if (!record.IsPerson()) families.push_back(static_cast<const Family *>(&record));
        });
    }
    return families;
}

namespace {

struct ParsedDate {
    DateValue date;
    std::optional<OptionsFault> fault;
};

// A date that does not read gives the parser's message, and a readable phrase is refused too;
// either fault names the given control for focus.
ParsedDate ParseLimit(const std::string &text, int control, const ModelContext &context) {
    ParsedDate parsed;
    std::string message;
    if (!TextToDateValue(parsed.date, text, context.dates.dateInputFormat, message, true,
                         context.dates))
        parsed.fault = OptionsFault{message, control};
    else if (parsed.date.IsPhrase())
        parsed.fault = OptionsFault{"Date must not be a phrase.", control};
    return parsed;
}

// The limits of a date range, when the options ask for one and it reads.
DateLimits RangeLimits(const TimelinePrintOptions &options, const ModelContext &context) {
    // Without a range both ends stay open, and an end that fails to read is also left open rather
    // than reported; faults come out only through CheckTimelineOptions.
    if (!options.eventsRange) return {};
    const ParsedDate from = ParseLimit(options.eventsFrom.Get(), 108, context);
    const ParsedDate to = ParseLimit(options.eventsTo.Get(), 109, context);
    DateLimits limits;
    if (!from.fault) limits.lower = from.date.DayNumber;
    if (!to.fault) limits.upper = to.date.DayNumber;
    return limits;
}

}  // namespace

std::optional<OptionsFault> CheckTimelineOptions(const TimelinePrintOptions &options,
                                                 const FamilyTree &tree,
                                                 const ModelContext &context) {
    // Family codes are checked before dates, and the first fault wins. Here the codes are read
    // against the tree's highest code, and a reversed range puts the focus back on From (104).
    if (options.familiesRange) {
        const int highest = tree.lastFamilyCode.number;
        const std::optional<int> from = ParseFamilyCode(options.familiesFrom.Get(), highest);
        if (!from) return OptionsFault{"Invalid From code.", 104};
        const std::optional<int> to = ParseFamilyCode(options.familiesTo.Get(), highest);
        if (!to) return OptionsFault{"Invalid To code.", 105};
        if (*to < *from)
            return OptionsFault{"The To code must be greater than or equal to the From code.", 104};
    }
    if (options.eventsRange) {
        const ParsedDate from = ParseLimit(options.eventsFrom.Get(), 108, context);
        if (from.fault) return from.fault;
        const ParsedDate to = ParseLimit(options.eventsTo.Get(), 109, context);
        if (to.fault) return to.fault;
        // Dates compare by day number, and an equal From and To is accepted.
        if (to.date.DayNumber < from.date.DayNumber)
            return OptionsFault{"The To date must be greater than or equal to the From date.", 108};
    }
    return std::nullopt;
}

std::int64_t CollectSteps(const FamilyTree &tree, const TimelinePrintOptions &options,
                          const TimelineEvents *events) {
    // One step per family TimelineFamilies returns, plus one per events-file entry when events are
    // included, as the two loops of CollectReportItems call step.
    std::int64_t count = std::int64_t(TimelineFamilies(tree, options).size());
    if (options.includeEvents && events) count += std::int64_t(events->points.size());
    return count;
}

void CollectReportItems(const FamilyTree &tree, const TimelinePrintOptions &options,
                        const TimelineEvents *events, const ModelContext &context,
                        TimelineItemList &items, const std::function<void()> &step) {
    items.Clear();
    // Range limits also filter the family events, so family events outside the range are dropped
    // before any events-file entry is considered.
    DateLimits limits = RangeLimits(options, context);
    const bool includeCodes = options.includeCodes != 0;
    for (const Family *family : TimelineFamilies(tree, options)) {
        if (step) step();
        CollectFamilyItems(*family, items, limits, includeCodes, context);
    }
    // Within families replaces the limits with a window of kNearbyDays around the collected items;
    // when no family item was collected, no events-file entry is added at all.
    if (options.eventsWithinFamilies && !options.eventsRange && !options.eventsAll) {
        // Family items all have real dates, so the first and last bound them.
        const auto &collected = items.Items();
        if (collected.empty()) return;
        limits = {collected.front().date.DayNumber - kNearbyDays,
                  collected.back().date.DayNumber + kNearbyDays};
    }
    if (!options.includeEvents || !events) return;
    // With All chosen the limits stay empty, so every entry is listed, including undated and
    // phrase-dated ones.
    const bool limited = limits.lower || limits.upper;
    for (const TimelinePoint &point : events->points) {
        if (step) step();
        const bool dated = point.date && !point.date->IsPhrase();
        // Without limits every entry is listed, undated ones last.
        if (limited && (!dated || !limits.Contains(point.date->DayNumber))) continue;
        BoundedText text(kItemTextMax + 2);  // the marker, then at most 200 of the text
        text.Append(kEventMarker).Append(FirstChars(point.text, kItemTextMax));
        // Undated entries go in with a null date.
        items.Append(point.date ? &*point.date : nullptr, text.Take());
    }
}
