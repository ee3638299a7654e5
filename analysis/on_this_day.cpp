/*
 * Lists the events of the tree whose known day and month match a chosen day, ignoring the year.
 * ParseOnThisDayDay validates the day typed for a month. OnThisDay gathers every matching person
 * and family event into a TimelineItemList and formats each as "date : text", or gives the
 * no-match line.
 */
#include "analysis/on_this_day.h"

#include "analysis/timeline_items.h"
#include "model/bounded_text.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "model/unicode_text.h"

#include <charconv>

namespace {

int LastDay(int month, const ModelContext &context) {
    // February always allows 29, so 29 February can be asked for whatever the year; other months
    // take their length from the month table, indexed from 0.
    return month == 2 ? 29 : context.dates.monthTable[month - 1].DaysInMonth;
}

// Usable, with a known day and month that are the ones asked for.
bool FallsOn(const Event &event, int day, int month) {
    const DateValue *date = event.date.get();
    // An event with an unknown day or month cannot be said to fall on the day, so it is excluded
    // before GETDMY reads the day and month.
    if (!date || date->IsPhrase() || date->DayUnknown || date->MonthUnknown) return false;
    std::uint16_t d = 0, m = 0, y = 0;
    std::uint8_t isAD = 0;
    return GETDMY(date, &d, &m, &y, &isAD) && d == day && m == month;
}

}  // namespace

std::optional<int> ParseOnThisDayDay(std::string_view dayText, int month,
                                     const ModelContext &context) {
    // Checked first because LastDay indexes the month table with month - 1.
    if (month < 1 || month > 12) return std::nullopt;
    // Only the first two characters count, and leading spaces are dropped: " 7" gives 7 and "123"
    // gives 12, while "7x" fails because the parse must reach the end.
    std::string_view text = FirstChars(dayText, 2);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int day = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), day);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (day < 1 || day > LastDay(month, context)) return std::nullopt;
    return day;
}

std::string InvalidDayMessage(int month, const ModelContext &context) {
    return "Day must be a number between 1 and " + std::to_string(LastDay(month, context));
}

std::vector<std::string> OnThisDay(const FamilyTree &tree, int day, int month,
                                   const ModelContext &context) {
    TimelineItemList items;
    tree.ForEach([&](const TreeRecord &record) {
        if (record.IsPerson()) {
            const auto &person = static_cast<const Person &>(record);
            for (int n = 1; n <= 4; ++n) {
                // Person events are numbered 1 to 4 and family events 1 to 2, matching the labels
                // the item texts use.
                const Event &event = *person.EventAt(n);
                if (FallsOn(event, day, month))
                    items.Add(*event.date, PersonEventItemText(person, n, true, context));
            }
        } else {
            const auto &family = static_cast<const Family &>(record);
            for (int n = 1; n <= 2; ++n) {
                const Event &event = *family.EventAt(n);
                if (FallsOn(event, day, month))
                    items.Add(*event.date, FamilyEventItemText(family, n, true, context));
            }
        }
    });
    std::vector<std::string> lines;
    if (items.Empty()) {
        lines.emplace_back(kNoMatchingDates);
        return lines;
    }
    for (const TimelineItem &item : items.Items()) {
        BoundedText line(kItemTextMax);
        line.Append(DateValueToText(&item.date, context.dates.dateOutputFormat, false,
                                    kDateTextMax, context.dates));
        line.Append(" : ").Append(item.text);
        lines.push_back(line.Take());
    }
    return lines;
}
