/*
 * Builds the sentences of person and family events and keeps them in a list ordered by DayKey and
 * then by collated text. Add keeps the vector sorted by inserting at its lower bound. Append only
 * pushes and marks the list unsettled. Settle, run by Add, Items and Size, sorts and drops
 * duplicates before any read, which is why the vector and its flag are mutable.
 */
#include "analysis/timeline_items.h"

#include "model/bounded_text.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"

#include <algorithm>
#include <utility>

namespace {

// The name is built in its own text bounded by kItemNameMax, so a long name cannot take the room
// of the event and place. A blank left at its end is removed because AppendEventAndPlace adds its
// own blank, which would otherwise make two.
void AppendName(BoundedText &out, const Person &person, bool includeCodes) {
    // One blank only between parts that are both there, so an empty name
    // part leaves no double blank.
    BoundedText name(kItemNameMax);
    if (includeCodes) name.Append(CodeText(person.code, true));
    name.Append(person.firstNames);
    if (!person.firstNames.empty() && !person.surname.empty()) name.Append(" ");
    name.Append(person.surname);
    std::string text = name.Take();
    if (!text.empty() && text.back() == ' ') text.pop_back();
    out.Append(text);
}

void AppendEventAndPlace(BoundedText &out, const std::string &label, const Event &event,
                         const ModelContext &context) {
    // Writes e.g. " born at Leeds". The label goes in lower case, and the At label with the place
    // follows only when the event has a place; without one the text is just " born".
    out.Append(" ").Append(LowerCaseText(label));
    if (!event.place.empty())
        out.Append(" ").Append(context.labels.Get(ReportLabel::At)).Append(" ").Append(event.place);
}

}  // namespace

const std::string &EventLabel(bool isFamily, int eventNumber, const ModelContext &context) {
    static const ReportLabel person[4] = {ReportLabel::Born, ReportLabel::Baptised,
                                          ReportLabel::Died, ReportLabel::Buried};
    static const ReportLabel family[2] = {ReportLabel::Married, ReportLabel::Divorced};
    // eventNumber counts from 1 and indexes the table at eventNumber - 1, so it must be 1 to 4 for
    // a person and 1 to 2 for a family. For example, family event 2 gives family[1], Divorced.
    return context.labels.Get(isFamily ? family[eventNumber - 1] : person[eventNumber - 1]);
}

std::string PersonEventItemText(const Person &person, int n, bool includeCodes,
                                const ModelContext &context) {
    BoundedText out(kItemTextMax);
    AppendName(out, person, includeCodes);
    AppendEventAndPlace(out, EventLabel(false, n, context), *person.EventAt(n), context);
    return out.Take();
}

// The couple as "father = mother", a missing one named "[Unknown]".
std::string FamilyEventItemText(const Family &family, int n, bool includeCodes,
                                const ModelContext &context) {
    BoundedText out(kItemTextMax);
    // With codes the family's own code comes first, followed by "- ", and each spouse's name then
    // also carries its own code.
    if (includeCodes) out.Append(CodeText(family.code, true)).Append("- ");
    const std::string unknown = "[" + context.labels.Get(ReportLabel::Unknown) + "]";
    if (family.father) AppendName(out, *family.father, includeCodes);
    else out.Append(unknown);
    out.Append(" = ");
    if (family.mother) AppendName(out, *family.mother, includeCodes);
    else out.Append(unknown);
    AppendEventAndPlace(out, EventLabel(true, n, context), *family.EventAt(n), context);
    return out.Take();
}

namespace {

// The order key: undated items after all others, then day number, then text.
std::pair<bool, std::int32_t> DayKey(const TimelineItem &item) {
    const bool undated = item.Undated();
    // false compares before true, so dated items come first. Every undated item gets day 0, so
    // undated items are ordered among themselves only by text.
    return {undated, undated ? 0 : item.date.DayNumber};
}

bool Before(const TimelineItem &a, const TimelineItem &b) {
    const auto dayA = DayKey(a), dayB = DayKey(b);
    if (dayA != dayB) return dayA < dayB;
    return CollateTexts(a.text, b.text) < 0;
}
// Only texts equal byte for byte collate equal.
bool Same(const TimelineItem &a, const TimelineItem &b) {
    return DayKey(a) == DayKey(b) && a.text == b.text;
}

}  // namespace

bool TimelineItemList::Add(const DateValue &date, std::string text) {
    // Settling first keeps the vector sorted for lower_bound. The returned place is the first item
    // not Before the new one, so an equal item that is already held can only be there.
    Settle();
    TimelineItem item{date, std::move(text)};
    auto at = std::lower_bound(items_.begin(), items_.end(), item, Before);
    // Equal means the same DayKey and the same bytes; two texts that only collate equal are both
    // kept.
    if (at != items_.end() && Same(*at, item)) return false;
    items_.insert(at, std::move(item));
    return true;
}

void TimelineItemList::Append(const DateValue *date, std::string text) {
    TimelineItem item;
    // A null date leaves the default DateValue with hasDate false, so Undated puts the item last.
    if (date) item.date = *date;
    item.hasDate = date != nullptr;
    item.text = std::move(text);
    items_.push_back(std::move(item));
    unsettled_ = true;
}

void TimelineItemList::Clear() {
    items_.clear();
    unsettled_ = false;
}

const std::vector<TimelineItem> &TimelineItemList::Items() const {
    Settle();
    return items_;
}

void TimelineItemList::Settle() const {
    if (!unsettled_) return;
    unsettled_ = false;
    // The sort must come first, because unique removes only neighbouring items that are equal by
    // Same.
    std::sort(items_.begin(), items_.end(), Before);
    items_.erase(std::unique(items_.begin(), items_.end(), Same), items_.end());
}
