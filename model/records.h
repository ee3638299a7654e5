// Person, family and alias records.
//
// Link fields (marriages, parentFamily, father, mother, children) are
// non-owning and are changed through FamilyTree, which keeps both sides in
// step. Destroying a record frees only what it owns; FamilyTree unlinks a
// record before it destroys it, so a backup copy can be dropped safely.
#pragma once

#include "model/record_code.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DateValue;
class ObjectsStore;
class Family;

// A date and a place; empty text means no place.
struct Event {
    std::unique_ptr<DateValue> date;
    std::string place;

    Event();
    Event(const Event &other);
    Event &operator=(const Event &other);
    Event(Event &&) noexcept;
    Event &operator=(Event &&) noexcept;
    ~Event();

    bool HasValue() const { return date || !place.empty(); }
    // Copies the date into this event's own value, created or destroyed as needed.
    void SetDate(const DateValue *value);
};

class TreeRecord {
public:
    virtual ~TreeRecord();
    TreeRecord(const TreeRecord &) = delete;
    TreeRecord &operator=(const TreeRecord &) = delete;

    bool IsPerson() const { return code.kind == PersonKind; }
    bool IsFamily() const { return code.kind == FamilyKind; }
    void SetNotes(std::string_view text);

    RecordCode code;
    std::string notes;
    std::int32_t objectsPosition = -1;
    std::int32_t newObjectsPosition = -1;
    bool objectsInScratch = false;
    bool hasObjects = false;
    bool exportMark = false;

protected:
    explicit TreeRecord(RecordCode recordCode) : code(recordCode) {}
    // A new record's empty object list goes to the scratch file at once.
    void WriteEmptyObjectList(ObjectsStore *store);
};

class Alias {
public:
    Alias(std::string_view surname, std::string_view firstNames, const DateValue *dateOfChange);
    Alias(const Alias &other);
    Alias &operator=(const Alias &) = delete;
    ~Alias();

    std::string surname;
    std::string firstNames;
    std::unique_ptr<DateValue> dateOfChange;
};

class Person : public TreeRecord {
public:
    // A blank person without code or object list, for backup copies.
    Person();
    Person(RecordCode recordCode, std::uint8_t sex, std::string_view surname, ObjectsStore *store);
    ~Person() override;

    void SetNames(std::string_view newSurname, std::string_view newFirstNames);
    // n = 1 to 4: birth, baptism, death, burial. False for any other n.
    bool SetEvent(int n, const DateValue *date, std::string_view place);
    Event *EventAt(int n);
    const Event *EventAt(int n) const;
    void SetUserField(int n, std::string_view text);
    const std::string *UserField(int n) const;
    void SetSex(std::uint8_t newSex) { sex = newSex; }
    Alias *AddAlias(std::string_view aliasSurname, std::string_view aliasFirstNames,
                    const DateValue *dateOfChange);
    bool RemoveAliasAt(std::size_t i);
    Alias *AliasAt(std::size_t i) const;
    Family *MarriageAt(std::size_t i) const;

    std::string surname;
    std::string firstNames;
    std::vector<std::unique_ptr<Alias>> aliases;
    Event birth, baptism, death, burial;
    std::string userField1;
    std::string userField2;
    std::uint8_t sex = 0;  // 0 not specified, 1 male, 2 female
    std::vector<Family *> marriages;
    Family *parentFamily = nullptr;
    std::optional<CanvasPoint> childPoint;
    std::int16_t ancestorDepth = 0;
};

class Family : public TreeRecord {
public:
    // A blank family without code or object list, for backup copies.
    Family();
    Family(RecordCode recordCode, ObjectsStore *store);
    ~Family() override;

    // n = 1: marriage, 2: divorce. False for any other n.
    bool SetEvent(int n, const DateValue *date, std::string_view place);
    Event *EventAt(int n);
    const Event *EventAt(int n) const;
    Person *ChildAt(std::size_t i) const;
    std::size_t ChildCount() const { return children.size(); }
    void SetBoxCodeText(std::string_view text);
    void SetBoxNamesText(std::string_view text);

    // Every person whose marriages list this family, the father and mother
    // included; kept by FamilyTree so that deleting the family reaches them all.
    const std::vector<Person *> &ListedBy() const { return listedBy_; }
    // Room for the links a reader knows are coming, so the lists do not grow
    // a step at a time.
    void ReserveLinks(std::size_t parents, std::size_t childCount) {
        listedBy_.reserve(parents);
        children.reserve(childCount);
    }

    Event marriage, divorce;
    Person *father = nullptr;
    Person *mother = nullptr;
    std::optional<CanvasPoint> fatherPoint;
    std::optional<CanvasPoint> motherPoint;
    std::vector<Person *> children;
    std::optional<BoxRect> boxRect;
    std::string boxCodeText;
    std::string boxNamesText;
    bool isSelected = false;
    bool isUnplaced = false;
    std::int16_t layoutLevel = 0;

private:
    friend class FamilyTree;
    friend struct RecordImage;
    friend class TreeHistory;
    std::vector<Person *> listedBy_;
};
