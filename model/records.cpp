/*
 * Events, aliases, persons and families keep their own copies of what they are given. An event or
 * alias holds a private DateValue, so copying one copies the date rather than sharing it. Every
 * text setter passes its input through StoredText before keeping it. A new person or family with a
 * store writes an empty object list at construction. Event and user-field numbers select fixed
 * members, and index lookups return null past the end rather than failing.
 */
#include "model/records.h"

#include "model/bounded_text.h"
#include "model/date_value.h"
#include "model/objects_store.h"

Event::Event() = default;
// SetDate gives the copy its own DateValue, filled from the original's, so the two never share a
// date; a source without a date leaves the copy without one.
Event::Event(const Event &other) : place(other.place) { SetDate(other.date.get()); }
// The self check also skips copying the place; SetDate alone would already ignore a record's own
// date.
Event &Event::operator=(const Event &other) {
    if (this != &other) {
        SetDate(other.date.get());
        place = other.place;
    }
    return *this;
}
// Moving hands over the owned date pointer, so the moved-from event is left without a date.
Event::Event(Event &&) noexcept = default;
Event &Event::operator=(Event &&) noexcept = default;
Event::~Event() = default;

void Event::SetDate(const DateValue *value) {
    if (!value) {
        date.reset();
        return;
    }
    // Handing an event its own value back would copy a date onto itself, so that case does
    // nothing.
    if (value == date.get()) return;
    // An existing value is reused and overwritten; only an event that has no date yet gets a new
    // DateValue before COPYDATE fills it.
    if (!date) date = std::make_unique<DateValue>();
    COPYDATE(value, date.get());
}

TreeRecord::~TreeRecord() = default;

void TreeRecord::SetNotes(std::string_view text) { notes = StoredText(text); }

// Without a store, as for blank backup records, nothing changes and objectsPosition stays -1.
// Otherwise the record takes the store's offset and is marked as lying in scratch. hasObjects is
// false because the new list is empty.
void TreeRecord::WriteEmptyObjectList(ObjectsStore *store) {
    if (!store) return;
    objectsInScratch = true;
    objectsPosition = store->AppendEmptyObjectList();
    hasObjects = false;
}

// The date of change is copied into the alias's own value; a null date leaves the alias without
// one.
Alias::Alias(std::string_view aliasSurname, std::string_view aliasFirstNames,
             const DateValue *date)
    : surname(StoredText(aliasSurname)), firstNames(StoredText(aliasFirstNames)) {
    if (date) dateOfChange = std::make_unique<DateValue>(*date);
}

// Copying delegates to the main constructor, so the copy gets its own date value and its texts go
// through StoredText again.
Alias::Alias(const Alias &other)
    : Alias(other.surname, other.firstNames, other.dateOfChange.get()) {}

Alias::~Alias() = default;

// Number 0 marks a blank backup record, and no object list is written for it.
Person::Person() : TreeRecord(RecordCode{PersonKind, 0}) {}

// Only the number of recordCode is kept; the kind is forced to person whatever the caller passed.
Person::Person(RecordCode recordCode, std::uint8_t newSex, std::string_view newSurname,
               ObjectsStore *store)
    : TreeRecord(RecordCode{PersonKind, recordCode.number}), surname(StoredText(newSurname)),
      sex(newSex) {
    WriteEmptyObjectList(store);
}

Person::~Person() = default;

void Person::SetNames(std::string_view newSurname, std::string_view newFirstNames) {
    // Both copies first: either view may point into the other name.
    std::string s = StoredText(newSurname), f = StoredText(newFirstNames);
    surname = std::move(s);
    firstNames = std::move(f);
}

// Numbers 1 to 4 map onto the four event members in this order; the history code captures and
// restores events by the same numbering.
Event *Person::EventAt(int n) {
    switch (n) {
    case 1: return &birth;
    case 2: return &baptism;
    case 3: return &death;
    case 4: return &burial;
    default: return nullptr;
    }
}

// The const form reuses the non-const mapping, which only takes an address and changes nothing.
const Event *Person::EventAt(int n) const { return const_cast<Person *>(this)->EventAt(n); }

// An out-of-range n changes nothing and returns false. Otherwise both date and place are replaced,
// so a null date or an empty place clears that part.
bool Person::SetEvent(int n, const DateValue *date, std::string_view place) {
    Event *event = EventAt(n);
    if (!event) return false;
    event->SetDate(date);
    event->place = StoredText(place);
    return true;
}

// Any n other than 1 or 2 is ignored without any sign to the caller.
void Person::SetUserField(int n, std::string_view text) {
    if (n == 1) userField1 = StoredText(text);
    else if (n == 2) userField2 = StoredText(text);
}

const std::string *Person::UserField(int n) const {
    return n == 1 ? &userField1 : n == 2 ? &userField2 : nullptr;
}

Alias *Person::AddAlias(std::string_view aliasSurname, std::string_view aliasFirstNames,
                        const DateValue *dateOfChange) {
    // The person owns the alias; the returned pointer lasts until that alias is removed or the
    // aliases are rebuilt.
    aliases.push_back(std::make_unique<Alias>(aliasSurname, aliasFirstNames, dateOfChange));
    return aliases.back().get();
}

bool Person::RemoveAliasAt(std::size_t i) {
    if (i >= aliases.size()) return false;
    // Erasing shifts later aliases down, so after removing index 1, index 1 names what was index
    // 2.
    aliases.erase(aliases.begin() + std::ptrdiff_t(i));
    return true;
}

Alias *Person::AliasAt(std::size_t i) const {
    return i < aliases.size() ? aliases[i].get() : nullptr;
}

Family *Person::MarriageAt(std::size_t i) const {
    return i < marriages.size() ? marriages[i] : nullptr;
}

Family::Family() : TreeRecord(RecordCode{FamilyKind, 0}) {}

Family::Family(RecordCode recordCode, ObjectsStore *store)
    : TreeRecord(RecordCode{FamilyKind, recordCode.number}), isUnplaced(true) {
    WriteEmptyObjectList(store);
}

Family::~Family() = default;

Event *Family::EventAt(int n) {
    return n == 1 ? &marriage : n == 2 ? &divorce : nullptr;
}

const Event *Family::EventAt(int n) const { return const_cast<Family *>(this)->EventAt(n); }

bool Family::SetEvent(int n, const DateValue *date, std::string_view place) {
    Event *event = EventAt(n);
    if (!event) return false;
    event->SetDate(date);
    event->place = StoredText(place);
    return true;
}

Person *Family::ChildAt(std::size_t i) const {
    return i < children.size() ? children[i] : nullptr;
}

void Family::SetBoxCodeText(std::string_view text) { boxCodeText = StoredText(text); }
void Family::SetBoxNamesText(std::string_view text) { boxNamesText = StoredText(text); }
