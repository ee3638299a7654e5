// A small tree for the timeline tests: two families that share a member,
// dates near the edges of the one-year window, a phrase birth, a place, and
// general events just inside and just outside that window.
#pragma once

#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "persist/timeline_events.h"

#include <memory>
#include <string>

struct TimelineFixture {
    TimelineFixture() {
        john = AddPerson(1, "John", "Smith");
        mary = AddPerson(2, "Mary", "Brown");
        anne = AddPerson(2, "Anne", "Smith");
        bob = AddPerson(1, "Bob", "Jones");
        SetEvent(john, 1, "1 Jan 1900", "Leeds");
        SetEvent(john, 3, "5 May 1970");
        SetEvent(mary, 1, "'about 1902");  // a phrase: no line
        SetEvent(mary, 2, "3 Mar 1902");
        SetEvent(anne, 1, "2 Feb 1927");
        SetEvent(bob, 4, "?? ??? 1960");  // year only
        smiths = AddFamily(john, mary);
        tree.LinkChild(smiths, anne, kAppendPosition);
        SetEvent(smiths, 1, "10 Jun 1925", "York");
        joneses = AddFamily(bob, anne);
        SetEvent(joneses, 1, "1 Jul 1950");
        SetEvent(joneses, 2, "1 Jul 1950");  // same day: ordered by text
        AddPoint("31 Dec 1898", "Too early");
        AddPoint("1 Jan 1899", "First day inside");
        AddPoint("1 Jan 1930", "[General] strike");
        AddPoint("5 May 1971", "Last day inside");
        AddPoint("6 May 1971", "Too late");
        events.points.push_back({std::nullopt, "Undated event"});
    }

    Person *AddPerson(std::uint8_t sex, const std::string &first, const std::string &surname) {
        Person *p = tree.AddPerson();
        p->SetSex(sex);
        p->SetNames(surname, first);
        return p;
    }
    Family *AddFamily(Person *father, Person *mother) {
        Family *f = tree.AddFamily();
        if (father) tree.LinkParent(father, f, kAppendPosition);
        if (mother) tree.LinkParent(mother, f, kAppendPosition);
        return f;
    }
    static ModelContext EnglishContext() {
        ModelContext context;
        const std::string ini = TARVISH_SOURCE_INI;
        LoadMonthAndDayNames(context.dates, 0, 0, &ini);
        ReadReportLabels(context.labels, ini, nullptr);
        return context;
    }
    // A date typed in the input format; datesCoded turns false if one does not code.
    std::unique_ptr<DateValue> MakeDate(const ModelContext &, const std::string &text) {
        auto date = std::make_unique<DateValue>();
        std::string message;
        datesCoded = TextToDateValue(*date, text, context.dates.dateInputFormat, message, true,
                                     context.dates) && datesCoded;
        return date;
    }
    void SetEvent(Person *p, int n, const std::string &date, const std::string &place = "") {
        p->SetEvent(n, MakeDate(context, date).get(), place);
    }
    void SetEvent(Family *f, int n, const std::string &date, const std::string &place = "") {
        f->SetEvent(n, MakeDate(context, date).get(), place);
    }
    // The events file keeps its points in date order.
    void AddPoint(const std::string &date, const std::string &text) {
        events.points.push_back({*MakeDate(context, date), text});
    }

    ModelContext context = EnglishContext();
    bool datesCoded = true;
    FamilyTree tree;
    TimelineEvents events;
    Person *john, *mary, *anne, *bob;
    Family *smiths, *joneses;
};
