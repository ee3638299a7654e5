// Dated items of a tree's events: a copy of the date and a sentence such as
// "[P3] John Smith born at Leeds", kept in date order without duplicates.
#pragma once

#include "model/date_value.h"

#include <string>
#include <vector>

class Person;
class Family;
struct ModelContext;

inline constexpr std::size_t kItemTextMax = 200;
inline constexpr std::size_t kItemNameMax = 60;

// The event label ("Born", "Married", ...) of person event 1 to 4 or family
// event 1 to 2, as the reports write it.
const std::string &EventLabel(bool isFamily, int eventNumber, const ModelContext &context);

// The sentence of person event n (1 birth to 4 burial) or family event n
// (1 marriage, 2 divorce). With codes the names carry their bracketed codes.
std::string PersonEventItemText(const Person &person, int n, bool includeCodes,
                                const ModelContext &context);
std::string FamilyEventItemText(const Family &family, int n, bool includeCodes,
                                const ModelContext &context);

struct TimelineItem {
    DateValue date;
    std::string text;
    bool hasDate = true;  // false: an entry without a date

    const DateValue *Date() const { return hasDate ? &date : nullptr; }
    // Missing and phrase dates sort after every real date.
    bool Undated() const { return !hasDate || date.IsPhrase(); }
};

// Ordered by day number, then by the texts in the user's language order,
// items without a real date last; an item with the same day number and text
// as one already held is not added.
class TimelineItemList {
public:
    // Inserts in order at once; false when an equal item is held.
    bool Add(const DateValue &date, std::string text);
    // Collecting many items: appended now, put in order (equal items dropped)
    // when the list is next read. date may be null.
    void Append(const DateValue *date, std::string text);
    void Clear();
    const std::vector<TimelineItem> &Items() const;
    bool Empty() const { return items_.empty(); }
    std::size_t Size() const { return Items().size(); }

private:
    void Settle() const;

    mutable std::vector<TimelineItem> items_;
    mutable bool unsettled_ = false;
};
