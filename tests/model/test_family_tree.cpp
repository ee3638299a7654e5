// The tree store: allotment, the sorted collection, creation and deletion,
// links, backup copies and the invariant check itself.
#include "model/date_value.h"
#include "model/record_text.h"

#include "tree_fixture.h"

#include <algorithm>

namespace {

// Packs each record's code into one sortable number, kind times 20000 plus number, so family 3
// reads 20003 and person 7 reads 7. The vector keeps the order ForEach visits, which lets a test
// compare the stored order in one expression. The largest number, 16383, still fits: 1 * 20000 +
// 16383 = 36383.
std::vector<std::uint16_t> Numbers(const FamilyTree &tree) {
    std::vector<std::uint16_t> n;
    tree.ForEach([&](const TreeRecord &r) { n.push_back(std::uint16_t(r.code.kind * 20000 + r.code.number)); });
    return n;
}

// Fills the tree with a person, a family, a selection, a startup family and an older version, so
// that NewTree has real state to reset.
TEST_F(TreeTest, NewTreeStartsEmpty) {
    Person *p = NewPerson(1);
    Family *f = NewFamily(p);
    tree.Select(f);
    tree.startupFamily = 1;
    tree.version = 3.0;
    tree.NewTree();
    EXPECT_EQ(tree.RecordCount(), 0u);
    EXPECT_EQ(tree.lastPersonCode, (RecordCode{PersonKind, 0}));
    EXPECT_EQ(tree.lastFamilyCode, (RecordCode{FamilyKind, 0}));
    EXPECT_EQ(tree.startupFamily, 0);
    // NewTree does not keep the version it was given: 3.0 comes back as 3.02.
    EXPECT_EQ(tree.version, 3.02);
    EXPECT_TRUE(tree.selection.empty());
    // A fresh collection starts with room for 10 records and grows in steps of 5.
    // CollectionSizingNumbers traces this.
    EXPECT_EQ(tree.RecordCapacity(), 10);
    EXPECT_EQ(tree.RecordGrowth(), 5);
    EXPECT_FALSE(tree.HasPersons());
    EXPECT_FALSE(tree.HasFamilies());
    // A default-constructed tree, not only one reset by NewTree, carries the name "Untitled".
    EXPECT_EQ(FamilyTree().fileName, "Untitled");
}

// The first allotted number of each kind is 1, since both counters start at 0. A new person has
// sex 1 and no surname. A new family starts unplaced.
TEST_F(TreeTest, AddPersonGivesSexOneAndNoSurname) {
    Person *p = tree.AddPerson();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->code, (RecordCode{PersonKind, 1}));
    EXPECT_EQ(p->sex, 1);
    EXPECT_TRUE(p->surname.empty());
    EXPECT_EQ(tree.FindPerson(1), p);
    Family *f = tree.AddFamily();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->code, (RecordCode{FamilyKind, 1}));
    EXPECT_TRUE(f->isUnplaced);
    // Adding a record alone leaves the tree unchanged. A caller that keeps the record must set
    // isChanged itself.
    EXPECT_FALSE(tree.isChanged);  // the dialog's OK marks the change
}

// Counters only move forward. Neither RemoveRecord nor DeletePerson nor DeleteFamily hands a
// number back, so person 1 and person 2 are gone for good and the next person is 3.
TEST_F(TreeTest, NumbersAreNeverReused) {
    Person *p1 = tree.AddPerson();
    tree.RemoveRecord(p1);  // the add was cancelled
    Person *p2 = tree.AddPerson();
    EXPECT_EQ(p2->code.number, 2);
    tree.DeletePerson(p2);
    EXPECT_EQ(tree.AddPerson()->code.number, 3);
    Family *f1 = tree.AddFamily();
    tree.DeleteFamily(f1);
    EXPECT_EQ(tree.AddFamily()->code.number, 2);
    EXPECT_EQ(tree.lastPersonCode.number, 3);
    EXPECT_EQ(tree.lastFamilyCode.number, 2);
}

// One row of AllotmentLimits. lastPerson and lastFamily preset the counters, fill says how many
// persons go in first, and the two flags give the expected result of each allotment.
struct LimitCase {
    const char *name;
    std::uint16_t lastPerson, lastFamily;
    std::size_t fill;  // records inserted first
    bool personOk, familyOk;
};

// Two separate limits apply. A counter already at 16383 refuses its own kind only, while a
// collection holding 16380 records refuses both kinds. 16382 is the last counter value that still
// allots, moving to 16383.
TEST_F(TreeTest, AllotmentLimits) {
    const LimitCase cases[] = {
        {"below both limits", 16382, 16382, 0, true, true},
        {"person counter at 16383", 16383, 5, 0, false, true},
        {"family counter at 16383", 5, 16383, 0, true, false},
        {"collection one short of full", 0, 0, 16379, true, true},
        {"collection full", 0, 0, 16380, false, false},
    };
    for (const LimitCase &c : cases) {
        tree.NewTree();
        prompts.told.clear();
        for (std::size_t i = 0; i < c.fill; ++i)
            ASSERT_NE(tree.Insert(std::make_unique<Person>(RecordCode{PersonKind, std::uint16_t(i + 1)}, 1, "", nullptr)), nullptr);
        // Raises the person counter to at least the number of filled persons, numbered 1 to fill.
        // A counter below a stored number would break the invariant that
        // InvariantCheckFindsBrokenLinks covers.
        tree.lastPersonCode.number = std::max<std::uint16_t>(c.lastPerson, std::uint16_t(c.fill));
        tree.lastFamilyCode.number = c.lastFamily;
        const RecordCode beforeP = tree.lastPersonCode, beforeF = tree.lastFamilyCode;
        const std::size_t count = tree.RecordCount();

        // Allotting only moves the counter. RecordCount is checked below to show that no record is
        // created.
        EXPECT_EQ(tree.AllotPersonCode(), c.personOk) << c.name;
        // On success the counter rises by exactly one. On refusal it stays put, so a refusal
        // cannot leave a gap.
        EXPECT_EQ(tree.lastPersonCode.number, beforeP.number + (c.personOk ? 1 : 0)) << c.name;
        EXPECT_EQ(tree.AllotFamilyCode(), c.familyOk) << c.name;
        EXPECT_EQ(tree.lastFamilyCode.number, beforeF.number + (c.familyOk ? 1 : 0)) << c.name;
        EXPECT_EQ(tree.RecordCount(), count) << c.name;

        std::vector<std::string> expected;
        // Each refusal tells the user once, with no caption and an exclamation icon. The person
        // message comes before the family message because the person allotment is tried first.
        if (!c.personOk) expected.push_back("You can't create any more people.");
        if (!c.familyOk) expected.push_back("You can't create any more families.");
        ASSERT_EQ(prompts.told.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(prompts.told[i].text, expected[i]) << c.name;
            EXPECT_EQ(prompts.told[i].caption, "") << c.name;
            EXPECT_EQ(prompts.told[i].icon, PromptIcon::Exclamation) << c.name;
        }
    }
}

// With the counter at 16382, the next person gets 16383, the last number. Deleting that person
// does not lower the counter, so the following AddPerson refuses and creates nothing, and the user
// is told exactly once.
TEST_F(TreeTest, CounterAtTheEndRefusesEvenAfterDeletions) {
    tree.lastPersonCode.number = 16382;
    Person *last = tree.AddPerson();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->code.number, 16383);
    tree.DeletePerson(last);
    EXPECT_EQ(tree.AddPerson(), nullptr);
    EXPECT_EQ(tree.RecordCount(), 0u);
    ASSERT_EQ(prompts.told.size(), 1u);
    EXPECT_EQ(prompts.told[0].text, "You can't create any more people.");
}

// Each pair is a record count and the capacity expected once that many records are in. Capacity
// stays 10 up to 10 records, the 11th lifts it to 15 and the 16th to 20. It then tracks the count
// in steps of 5, so 100 records give 100 and the 101st gives 105.
TEST_F(TreeTest, CollectionSizingNumbers) {
    const std::pair<std::size_t, std::uint16_t> steps[] = {
        {1, 10}, {10, 10}, {11, 15}, {15, 15}, {16, 20}, {100, 100}, {101, 105}};
    std::size_t inserted = 0;
    for (const auto &[count, capacity] : steps) {
        while (inserted < count) {
            ++inserted;
            tree.Insert(std::make_unique<Family>(RecordCode{FamilyKind, std::uint16_t(inserted)}, nullptr));
        }
        EXPECT_EQ(tree.RecordCapacity(), capacity) << count;
    }
    // Removing a record leaves 100 records but keeps the capacity at 105.
    tree.RemoveRecord(tree.FindFamily(1));
    EXPECT_EQ(tree.RecordCapacity(), 105);  // never shrinks
    EXPECT_EQ(tree.RecordGrowth(), 5);
    // Asks for a capacity of 3 and no growth. The expected result is a capacity of 100, the
    // current record count, not 3.
    tree.SetRecordSizing(3, 0);  // as a damaged file might give
    EXPECT_EQ(tree.RecordCapacity(), 100);
    // Even with growth given as 0, one more record lifts the capacity by exactly one, to 101, and
    // the insert succeeds.
    tree.Insert(std::make_unique<Family>(RecordCode{FamilyKind, 500}, nullptr));
    EXPECT_EQ(tree.RecordCount(), 101u);
    EXPECT_EQ(tree.RecordCapacity(), 101);
}

// The collection holds at most 16380 records. This is lower than the highest number, 16383, so a
// full collection refuses before any counter runs out.
TEST_F(TreeTest, FullCollectionStopsAt16380) {
    for (std::uint16_t i = 1; i <= 16380; ++i)
        tree.Insert(std::make_unique<Person>(RecordCode{PersonKind, i}, 1, "", nullptr));
    EXPECT_EQ(tree.RecordCapacity(), 16380);
    // When the collection is full, Insert returns null and the family is not stored under its
    // code. The limit covers both kinds together.
    EXPECT_EQ(tree.Insert(std::make_unique<Family>(RecordCode{FamilyKind, 1}, nullptr)), nullptr);
    EXPECT_EQ(tree.RecordCount(), 16380u);
    EXPECT_EQ(tree.FindFamily(1), nullptr);
}

// Codes are {kind, number}, with persons as kind 0 and families as kind 1. They are inserted out
// of order and must come back sorted by kind first, then number.
TEST_F(TreeTest, RecordsStayInCodeOrder) {
    const RecordCode codes[] = {{1, 3}, {0, 7}, {1, 1}, {0, 2}, {0, 300}, {1, 2}};
    for (RecordCode c : codes) {
        if (c.kind == PersonKind) tree.Insert(std::make_unique<Person>(c, 1, "", nullptr));
        else tree.Insert(std::make_unique<Family>(c, nullptr));
    }
    EXPECT_EQ(Numbers(tree), (std::vector<std::uint16_t>{2, 7, 300, 20001, 20002, 20003}));
    // A second record with a code already in use is refused with null. The first record stays, as
    // its still-empty surname shows.
    EXPECT_EQ(tree.Insert(std::make_unique<Person>(RecordCode{PersonKind, 7}, 1, "dup", nullptr)), nullptr);
    EXPECT_EQ(tree.RecordCount(), 6u);
    EXPECT_TRUE(tree.FindPerson(7)->surname.empty());
    EXPECT_EQ(tree.Find(PersonKind, 8), nullptr);
    EXPECT_EQ(tree.Find(FamilyKind, 3)->code, (RecordCode{FamilyKind, 3}));
    // A kind that is neither person nor family finds nothing.
    EXPECT_EQ(tree.Find(2, 1), nullptr);
    EXPECT_TRUE(tree.HasPersons());
    EXPECT_TRUE(tree.HasFamilies());

    const struct {
        std::uint8_t kind;
        std::uint16_t from, to;
        std::size_t count;
    } ranges[] = {{PersonKind, 1, 16383, 3}, {PersonKind, 2, 7, 2}, {PersonKind, 3, 6, 0},
                  {PersonKind, 7, 7, 1},     {FamilyKind, 2, 3, 2}, {FamilyKind, 0, 65535, 3},
                  {PersonKind, 7, 2, 0}};
    // Both ends of the range count. Person 2 to 7 finds persons 2 and 7, 7 to 7 finds one, and a
    // reversed range such as 7 to 2 finds none.
    for (const auto &r : ranges)
        EXPECT_EQ(tree.CountInRange(r.kind, r.from, r.to), r.count) << r.from << "-" << r.to;
}

// HasPersons and HasFamilies answer for their own kind only, whichever kind is missing.
TEST_F(TreeTest, OnlyFamiliesOrOnlyPersons) {
    tree.Insert(std::make_unique<Family>(RecordCode{FamilyKind, 1}, nullptr));
    EXPECT_FALSE(tree.HasPersons());
    EXPECT_TRUE(tree.HasFamilies());
    tree.NewTree();
    tree.Insert(std::make_unique<Person>(RecordCode{PersonKind, 1}, 1, "", nullptr));
    EXPECT_TRUE(tree.HasPersons());
    EXPECT_FALSE(tree.HasFamilies());
}

// A position says where the family goes in the person's marriages: 0 puts it first, 1 puts it
// second, and kAppendPosition puts it last. Linking a to the end, b at 0 and c at 1 gives b, c, a.
// Sex 1 takes the father role and sex 2 the mother role.
TEST_F(TreeTest, LinkParentPositionsAndRoles) {
    Person *man = NewPerson(1);
    Person *woman = NewPerson(2);
    Person *unknown = NewPerson(0);
    Family *a = NewFamily(), *b = NewFamily(), *c = NewFamily();
    tree.LinkParent(man, a, kAppendPosition);
    tree.LinkParent(man, b, 0);
    tree.LinkParent(man, c, 1);
    EXPECT_EQ(man->marriages, (std::vector<Family *>{b, c, a}));
    EXPECT_EQ(a->father, man);
    EXPECT_EQ(c->father, man);
    // Position 99 is past the end of the woman's empty list, and the link still succeeds.
    tree.LinkParent(woman, a, 99);
    EXPECT_EQ(a->mother, woman);
    // A sex-0 person is added to the marriage list but takes neither role, so b keeps its father
    // and has no mother. HasMarriage still finds b by code.
    tree.LinkParent(unknown, b, kAppendPosition);  // sex 0: only listed
    EXPECT_EQ(unknown->marriages, (std::vector<Family *>{b}));
    EXPECT_EQ(b->father, man);
    EXPECT_EQ(b->mother, nullptr);
    EXPECT_TRUE(tree.HasMarriage(unknown, b->code));
    EXPECT_FALSE(tree.HasMarriage(unknown, a->code));
    ExpectConsistent();
}

// UnlinkParentAt returns null for an index past the end. Otherwise it returns the family it took
// out, clears the role this person held there, and drops the point drawn for that role.
TEST_F(TreeTest, UnlinkParent) {
    Person *man = NewPerson(1);
    Family *a = NewFamily(man), *b = NewFamily(man);
    a->fatherPoint = CanvasPoint{5, 6};
    EXPECT_EQ(tree.UnlinkParentAt(man, 5), nullptr);
    EXPECT_EQ(tree.UnlinkParentAt(man, 0), a);
    EXPECT_EQ(a->father, nullptr);
    EXPECT_FALSE(a->fatherPoint);
    // UnlinkParent finds the family by code. A code the person does not list is ignored.
    tree.UnlinkParent(man, RecordCode{FamilyKind, 99});  // not listed: nothing
    EXPECT_EQ(man->marriages.size(), 1u);
    tree.UnlinkParent(man, b->code);
    EXPECT_TRUE(man->marriages.empty());
    EXPECT_EQ(b->father, nullptr);
    ExpectConsistent();
}

// Children use the same position rules as marriages, so a, b at 0 and c at 1 give b, c, a.
TEST_F(TreeTest, ChildLinks) {
    Family *f = NewFamily();
    Person *a = NewPerson(1), *b = NewPerson(2), *c = NewPerson(1);
    tree.LinkChild(f, a, kAppendPosition);
    tree.LinkChild(f, b, 0);
    tree.LinkChild(f, c, 1);
    EXPECT_EQ(f->children, (std::vector<Person *>{b, c, a}));
    EXPECT_EQ(a->parentFamily, f);
    EXPECT_TRUE(tree.HasChild(f, c));
    // HasChild compares record identity, not code, so a different person with c's code does not
    // count.
    Person standIn(c->code, 1, "", nullptr);  // same code, other person
    EXPECT_FALSE(tree.HasChild(f, &standIn));

    c->childPoint = CanvasPoint{1, 2};
    // UnlinkChildAt clears the child's parent family and child point. After one child has gone
    // only indexes 0 and 1 remain, so index 2 returns null.
    EXPECT_EQ(tree.UnlinkChildAt(f, 1), c);
    EXPECT_EQ(c->parentFamily, nullptr);
    EXPECT_FALSE(c->childPoint);
    EXPECT_EQ(tree.UnlinkChildAt(f, 2), nullptr);
    tree.UnlinkChild(f, RecordCode{PersonKind, 999});
    EXPECT_EQ(f->ChildCount(), 2u);
    tree.UnlinkChild(f, a->code);
    EXPECT_EQ(f->children, (std::vector<Person *>{b}));
    EXPECT_EQ(a->parentFamily, nullptr);
    ExpectConsistent();
}

// Deleting a father takes him out of both his own parent family and his marriage. The marriage
// keeps the mother, her point and the children, and loses only the father and his point. Deleting
// marks the tree changed.
TEST_F(TreeTest, DeletingAFatherKeepsTheRestOfTheFamily) {
    Person *father = NewPerson(1), *mother = NewPerson(2), *child = NewPerson(1);
    Person *grandfather = NewPerson(1);
    Family *parents = NewFamily(grandfather);
    tree.LinkChild(parents, father, kAppendPosition);
    Family *f = NewFamily(father, mother);
    tree.LinkChild(f, child, kAppendPosition);
    f->fatherPoint = CanvasPoint{1, 1};
    f->motherPoint = CanvasPoint{2, 2};
    father->childPoint = CanvasPoint{3, 3};
    tree.DeletePerson(father);
    EXPECT_EQ(f->father, nullptr);
    EXPECT_FALSE(f->fatherPoint);
    EXPECT_EQ(f->mother, mother);
    EXPECT_TRUE(f->motherPoint);
    EXPECT_EQ(f->children, (std::vector<Person *>{child}));
    EXPECT_EQ(child->parentFamily, f);
    EXPECT_TRUE(parents->children.empty());
    EXPECT_TRUE(tree.isChanged);
    ExpectConsistent();
}

// Deleting a family takes it out of every parent's marriages and every child's parent family, and
// drops the children's points. The people stay in the tree. The mother and child are left with no
// links at all, while the father keeps his other marriage. A deleted family also leaves the
// selection.
TEST_F(TreeTest, DeletingAFamilyLeavesPeopleInLimbo) {
    Person *father = NewPerson(1), *mother = NewPerson(2), *child = NewPerson(2);
    Family *f = NewFamily(father, mother);
    Family *other = NewFamily(father);
    tree.LinkChild(f, child, kAppendPosition);
    child->childPoint = CanvasPoint{4, 4};
    tree.Select(f);
    tree.DeleteFamily(f);
    EXPECT_EQ(tree.FindFamily(1), nullptr);
    EXPECT_EQ(father->marriages, (std::vector<Family *>{other}));
    EXPECT_TRUE(mother->marriages.empty());
    EXPECT_EQ(child->parentFamily, nullptr);
    EXPECT_FALSE(child->childPoint);
    EXPECT_TRUE(IsInLimbo(*mother));
    EXPECT_TRUE(IsInLimbo(*child));
    EXPECT_FALSE(IsInLimbo(*father));
    EXPECT_TRUE(tree.selection.empty());
    EXPECT_NE(tree.FindPerson(child->code.number), nullptr);
    ExpectConsistent();
}

// Only families that already have a box are queued for redraw. unplaced has none, so it is never
// queued, even by a direct QueueFamily.
TEST_F(TreeTest, DeletionQueuesTheBoxesThatChange) {
    Person *gf = NewPerson(1), *father = NewPerson(1), *mother = NewPerson(2), *child = NewPerson(1);
    Family *top = NewFamily(gf);
    tree.LinkChild(top, father, kAppendPosition);
    Family *f = NewFamily(father, mother);
    tree.LinkChild(f, child, kAppendPosition);
    Family *childFamily = NewFamily(child);
    Family *unplaced = NewFamily(father);  // no box yet: never queued
    for (Family *x : {top, f, childFamily}) x->boxRect = BoxRect{0, 0, 10, 10};

    // Deleting the child queues his parent family and his marriage, the two boxes that change. top
    // is not queued, since nothing in it changes.
    tree.DeletePerson(child);
    EXPECT_EQ(tree.redrawQueue, (std::vector<Family *>{f, childFamily}));
    tree.redrawQueue.clear();

    tree.QueueFamily(f);
    tree.QueueFamily(f);
    tree.QueueFamily(unplaced);
    // Deleting f takes every entry for f out of the queue, the repeat included. top is queued
    // because its child, the father, loses a marriage.
    tree.DeleteFamily(f);  // its own entries leave the queue with it
    EXPECT_EQ(tree.redrawQueue, (std::vector<Family *>{top}));
    ExpectConsistent();
}

// QueueRelated queues the person's parent family first and then the marriages in order, skipping
// any family without a box. m1 is skipped here.
TEST_F(TreeTest, QueueRelatedTakesParentFamilyAndMarriages) {
    Person *p = NewPerson(1);
    Family *parents = NewFamily(), *m1 = NewFamily(p), *m2 = NewFamily(p);
    tree.LinkChild(parents, p, kAppendPosition);
    parents->boxRect = m2->boxRect = BoxRect{1, 2, 3, 4};
    tree.QueueRelated(p);
    EXPECT_EQ(tree.redrawQueue, (std::vector<Family *>{parents, m2}));
    (void)m1;
}

// A sex-0 partner is only listed, so the family keeps its real mother. Unlinking that partner by
// index must not clear the mother's role or her point.
TEST_F(TreeTest, SexZeroParentIsOnlyListed) {
    Person *mother = NewPerson(2), *unknown = NewPerson(0);
    Family *f = NewFamily(nullptr, mother);
    f->motherPoint = CanvasPoint{1, 1};
    tree.LinkParent(unknown, f, kAppendPosition);
    EXPECT_EQ(f->father, nullptr);
    EXPECT_EQ(f->mother, mother);
    ExpectConsistent();
    // Unlinking the sex-0 partner must leave the real mother in place.
    EXPECT_EQ(tree.UnlinkParentAt(unknown, 0), f);
    EXPECT_EQ(f->mother, mother);
    EXPECT_TRUE(f->motherPoint);
    ExpectConsistent();
}

// A sex-0 partner holds no role, so DeleteFamily cannot reach them through father or mother. The
// family must still be removed from their marriage list.
TEST_F(TreeTest, DeletingAFamilyReachesASexZeroPartner) {
    Person *unknown = NewPerson(0);
    Family *f = NewFamily();
    tree.LinkParent(unknown, f, kAppendPosition);
    tree.DeleteFamily(f);
    EXPECT_TRUE(unknown->marriages.empty());  // no reference to the deleted family
    ExpectConsistent();
}

// ListedBy gives the parents in father, mother order. After the sex-0 partner is deleted, only the
// two real parents remain.
TEST_F(TreeTest, DeletingASexZeroPartnerKeepsTheParents) {
    Person *father = NewPerson(1), *mother = NewPerson(2), *unknown = NewPerson(0);
    Family *f = NewFamily(father, mother);
    tree.LinkParent(unknown, f, kAppendPosition);
    tree.DeletePerson(unknown);
    EXPECT_EQ(f->father, father);
    EXPECT_EQ(f->mother, mother);
    EXPECT_EQ(f->ListedBy(), (std::vector<Person *>{father, mother}));
    ExpectConsistent();
}

// Changing sex first means the current sex no longer matches the role held. Unlinking still clears
// only the father role this person fills, never the mother's.
TEST_F(TreeTest, APersonWhoseSexChangedLosesOnlyTheRoleHeld) {
    Person *father = NewPerson(1), *mother = NewPerson(2);
    Family *f = NewFamily(father, mother);
    father->SetSex(2);  // as a dialog does before its checks
    tree.UnlinkParentAt(father, 0);
    EXPECT_EQ(f->father, nullptr);
    EXPECT_EQ(f->mother, mother);
    ExpectConsistent();
}

// Linking a second man replaces the first as father on both sides. The first man's marriage list
// loses the family, and the old father's point is dropped.
TEST_F(TreeTest, ANewFatherReplacesTheOldOneOnBothSides) {
    Person *first = NewPerson(1), *second = NewPerson(1);
    Family *f = NewFamily(first);
    f->fatherPoint = CanvasPoint{1, 1};
    tree.LinkParent(second, f, kAppendPosition);
    EXPECT_EQ(f->father, second);
    EXPECT_TRUE(first->marriages.empty());
    EXPECT_FALSE(f->fatherPoint);
    ExpectConsistent();
}

// A link that already exists is not repeated, whatever position is given. The person's list and
// the family's children each hold one entry.
TEST_F(TreeTest, LinkingTwiceListsOnce) {
    Person *man = NewPerson(1), *child = NewPerson(1);
    Family *f = NewFamily(man);
    tree.LinkParent(man, f, 0);
    tree.LinkChild(f, child, kAppendPosition);
    tree.LinkChild(f, child, 0);
    EXPECT_EQ(man->marriages.size(), 1u);
    EXPECT_EQ(f->children.size(), 1u);
    ExpectConsistent();
}

// A person has at most one parent family, so linking the child elsewhere removes him from the
// first and drops his old point. Deleting the first family afterwards then leaves the child's new
// link alone.
TEST_F(TreeTest, ChildLinkedIntoAnotherFamilyLeavesTheFirst) {
    Person *child = NewPerson(1);
    Family *a = NewFamily(), *b = NewFamily();
    tree.LinkChild(a, child, kAppendPosition);
    child->childPoint = CanvasPoint{1, 1};
    tree.LinkChild(b, child, kAppendPosition);
    EXPECT_TRUE(a->children.empty());
    EXPECT_EQ(child->parentFamily, b);
    EXPECT_FALSE(child->childPoint);
    tree.DeleteFamily(a);
    EXPECT_EQ(child->parentFamily, b);
    ExpectConsistent();
}

// RemoveRecord matches by identity. A separate person with the same code, or null, removes
// nothing.
TEST_F(TreeTest, RemovingARecordNotInTheTreeDoesNothing) {
    Person *p = NewPerson(1);
    Person stranger(p->code, 1, "", nullptr);
    tree.RemoveRecord(&stranger);
    tree.RemoveRecord(nullptr);
    EXPECT_EQ(tree.FindPerson(p->code.number), p);
}

// CopyPersonForEditing gives the copy its own aliases, alias dates and event dates, so later edits
// on either side do not reach the other. Link pointers are copied as they are, and the copy's code
// number is 0.
TEST_F(TreeTest, BackupCopyOfAPersonIsIndependent) {
    Person *p = NewPerson(2, "Smith", "Mary");
    Family *parents = NewFamily();
    tree.LinkChild(parents, p, kAppendPosition);
    Family *m = NewFamily(nullptr, p);
    p->AddAlias("Brown", "Mary", MakeDate(context, "1 Jun 1920").get());
    p->SetEvent(1, MakeDate(context, "5 Jan 1900").get(), "Leeds");

    Person copy;
    FamilyTree::CopyPersonForEditing(*p, copy);
    EXPECT_EQ(copy.surname, "Smith");
    ASSERT_EQ(copy.aliases.size(), 1u);
    EXPECT_NE(copy.aliases[0].get(), p->aliases[0].get());
    EXPECT_NE(copy.aliases[0]->dateOfChange.get(), p->aliases[0]->dateOfChange.get());
    EXPECT_NE(copy.birth.date.get(), p->birth.date.get());
    EXPECT_EQ(copy.parentFamily, parents);
    EXPECT_EQ(copy.marriages, (std::vector<Family *>{m}));
    EXPECT_EQ(copy.sex, 2);
    EXPECT_EQ(copy.code.number, 0);

    // Changing the record leaves the copy as it was; dropping the copy touches nothing.
    p->SetNames("Jones", "Ann");
    p->RemoveAliasAt(0);
    p->SetEvent(1, nullptr, "");
    EXPECT_EQ(copy.surname, "Smith");
    EXPECT_TRUE(copy.birth.HasValue());
    {
        // A copy that goes out of scope must not unlink the record. The checks below show the
        // mother and parent-family links still in place.
        Person dropped;
        FamilyTree::CopyPersonForEditing(*p, dropped);
    }
    EXPECT_EQ(m->mother, p);
    EXPECT_EQ(p->parentFamily, parents);
    ExpectConsistent();

    // CommitPerson writes the copy's values and links back into the record. Names, alias, birth
    // place and date return to what they were when the copy was taken.
    tree.CommitPerson(copy, *p);
    EXPECT_EQ(p->surname, "Smith");
    EXPECT_EQ(p->firstNames, "Mary");
    ASSERT_EQ(p->aliases.size(), 1u);
    EXPECT_EQ(p->birth.place, "Leeds");
    ASSERT_NE(p->birth.date, nullptr);
    EXPECT_EQ(p->marriages, (std::vector<Family *>{m}));
    ExpectConsistent();
}

// The copy remembers old as the parent family. Committing it moves the person back from other and
// drops the child point drawn for other's box.
TEST_F(TreeTest, CommitPersonTakesThePersonOutOfANewParentFamily) {
    Person *p = NewPerson(1);
    Family *old = NewFamily(), *other = NewFamily();
    tree.LinkChild(old, p, kAppendPosition);
    Person copy;
    FamilyTree::CopyPersonForEditing(*p, copy);
    tree.LinkChild(other, p, kAppendPosition);  // the dialog moved the person
    p->childPoint = CanvasPoint{1, 1};
    tree.CommitPerson(copy, *p);
    EXPECT_TRUE(other->children.empty());
    EXPECT_EQ(p->parentFamily, old);
    EXPECT_FALSE(p->childPoint);  // it belonged to the other family's box
}

// The copy was taken before any parent family was linked. Committing it unlinks the child from f
// and drops the child point.
TEST_F(TreeTest, CommitPersonToNoParentFamilyDropsTheChildPoint) {
    Person *p = NewPerson(1);
    Person copy;
    FamilyTree::CopyPersonForEditing(*p, copy);
    Family *f = NewFamily();
    tree.LinkChild(f, p, kAppendPosition);
    p->childPoint = CanvasPoint{1, 1};
    tree.CommitPerson(copy, *p);
    EXPECT_EQ(p->parentFamily, nullptr);
    EXPECT_FALSE(p->childPoint);
    ExpectConsistent();
}

// CopyFamilyForEditing copies the parent and children pointers but gives the copy its own marriage
// date.
TEST_F(TreeTest, CommitFamilyRestoresEventsAndParents) {
    Person *father = NewPerson(1), *other = NewPerson(1), *mother = NewPerson(2);
    Person *c1 = NewPerson(1), *c2 = NewPerson(2);
    Family *f = NewFamily(father, mother);
    tree.LinkChild(f, c1, kAppendPosition);
    tree.LinkChild(f, c2, kAppendPosition);
    f->SetEvent(1, MakeDate(context, "1 Jun 1920").get(), "Leeds");
    f->fatherPoint = CanvasPoint{1, 1};
    f->motherPoint = CanvasPoint{2, 2};

    Family copy;
    FamilyTree::CopyFamilyForEditing(*f, copy);
    EXPECT_EQ(copy.father, father);
    EXPECT_EQ(copy.children, (std::vector<Person *>{c1, c2}));
    EXPECT_NE(copy.marriage.date.get(), f->marriage.date.get());

    // The dialog swaps the father, drops the mother and changes the marriage.
    tree.LinkParent(other, f, kAppendPosition);
    tree.UnlinkParent(mother, f->code);
    f->SetEvent(1, nullptr, "York");
    tree.RevertFamily(copy, *f);
    EXPECT_EQ(f->father, father);
    EXPECT_EQ(f->mother, mother);
    EXPECT_TRUE(other->marriages.empty());
    EXPECT_TRUE(tree.HasMarriage(father, f->code));
    EXPECT_TRUE(tree.HasMarriage(mother, f->code));
    EXPECT_EQ(f->marriage.place, "Leeds");
    ASSERT_NE(f->marriage.date, nullptr);
    EXPECT_EQ(f->children, (std::vector<Person *>{c1, c2}));
    ExpectConsistent();
}

// The copy has no parents. Committing it unlinks a father linked later, from both the family and
// his marriages, and drops his point.
TEST_F(TreeTest, CommitFamilyWithoutParentsDropsTheirPoints) {
    Person *father = NewPerson(1);
    Family *f = NewFamily();
    Family copy;
    FamilyTree::CopyFamilyForEditing(*f, copy);
    tree.LinkParent(father, f, kAppendPosition);
    f->fatherPoint = CanvasPoint{1, 1};
    tree.CommitFamily(copy, *f);
    EXPECT_EQ(f->father, nullptr);
    EXPECT_FALSE(f->fatherPoint);
    EXPECT_TRUE(father->marriages.empty());
    ExpectConsistent();
}

// Every kind of change a person dialog can make is tried here: names, an alias, an extra and a
// removed marriage, and a move to another parent family. RevertPerson must undo all of them on
// both sides of each link.
TEST_F(TreeTest, RevertPersonUndoesTheDialogsLinks) {
    Person *p = NewPerson(1, "Smith", "John");
    Family *parents = NewFamily(), *m1 = NewFamily(p), *extra = NewFamily(), *stepParents = NewFamily();
    tree.LinkChild(parents, p, kAppendPosition);
    Person copy;
    FamilyTree::CopyPersonForEditing(*p, copy);

    p->SetNames("Changed", "Name");
    p->AddAlias("A", "B", nullptr);
    tree.LinkParent(p, extra, 0);
    tree.UnlinkParent(p, m1->code);
    tree.UnlinkChild(parents, p->code);
    tree.LinkChild(stepParents, p, kAppendPosition);
    tree.RevertPerson(copy, *p);

    EXPECT_EQ(p->surname, "Smith");
    EXPECT_TRUE(p->aliases.empty());
    EXPECT_EQ(p->marriages, (std::vector<Family *>{m1}));
    EXPECT_EQ(m1->father, p);
    EXPECT_EQ(extra->father, nullptr);
    EXPECT_EQ(p->parentFamily, parents);
    EXPECT_TRUE(tree.HasChild(parents, p));
    EXPECT_TRUE(stepParents->children.empty());
    ExpectConsistent();
}

// The prompt text names a person or a family. It offers Yes, No and Cancel with No as the default,
// and BreakLinkPrompt returns whatever answer the user gives.
TEST_F(TreeTest, BreakLinkPromptTexts) {
    const struct {
        bool isFamily;
        const char *caption, *word;
    } cases[] = {{false, "Remove Father", "person"}, {true, "Remove Marriage", "family"}};
    for (const auto &c : cases) {
        prompts.asked.clear();
        // The answer given to the next question.
        prompts.answers = {PromptAnswer::Yes};
        EXPECT_EQ(BreakLinkPrompt(prompts, c.caption, c.isFamily), PromptAnswer::Yes);
        ASSERT_EQ(prompts.asked.size(), 1u);
        const std::string w = c.word;
        EXPECT_EQ(prompts.asked[0].text, "You are going to break the link to this " + w +
                                             ". Do you also want to delete this " + w +
                                             " from the tree?");
        EXPECT_EQ(prompts.asked[0].caption, c.caption);
        EXPECT_EQ(prompts.asked[0].buttons, PromptButtons::YesNoCancel);
        EXPECT_EQ(prompts.asked[0].defaultButton, PromptAnswer::No);
    }
    // Cancel is passed through unchanged, like Yes.
    prompts.answers = {PromptAnswer::Cancel};
    EXPECT_EQ(BreakLinkPrompt(prompts, "Remove Child", false), PromptAnswer::Cancel);
}

// Selecting a family twice lists it once. Deselect and ClearSelection clear each family's
// isSelected flag as well as the list.
TEST_F(TreeTest, SelectionKeepsTheFlags) {
    Family *a = NewFamily(), *b = NewFamily();
    tree.Select(a);
    tree.Select(a);
    tree.Select(b);
    EXPECT_EQ(tree.selection, (std::vector<Family *>{a, b}));
    tree.Deselect(a);
    EXPECT_FALSE(a->isSelected);
    tree.ClearSelection();
    EXPECT_FALSE(b->isSelected);
    EXPECT_TRUE(tree.selection.empty());
}

// Each corruption breaks one invariant by hand; the check must name a fault.
TEST_F(TreeTest, InvariantCheckFindsBrokenLinks) {
    using Corruption = void (*)(Person *, Person *, Family *, Family *, FamilyTree &);
    // Each lambda breaks one invariant. The checks compare by pointer or code, so each record must
    // be reached through the arguments it is given. Each entry is paired with the name that is
    // reported if the check misses the break.
    const std::pair<const char *, Corruption> cases[] = {
        {"father not listing the family", [](Person *m, Person *, Family *, Family *, FamilyTree &) { m->marriages.clear(); }},
        {"father of the wrong sex", [](Person *m, Person *, Family *, Family *, FamilyTree &) { m->sex = 2; }},
        {"sex 0 parent", [](Person *m, Person *, Family *, Family *, FamilyTree &) { m->sex = 0; }},
        {"child without its family", [](Person *, Person *c, Family *, Family *, FamilyTree &) { c->parentFamily = nullptr; }},
        {"child listed twice", [](Person *, Person *c, Family *f, Family *, FamilyTree &) { f->children.push_back(c); }},
        {"child of two families", [](Person *, Person *c, Family *, Family *g, FamilyTree &) { g->children.push_back(c); }},
        {"child point without family", [](Person *m, Person *, Family *, Family *, FamilyTree &) { m->childPoint = CanvasPoint{}; }},
        {"mother point without mother", [](Person *, Person *, Family *f, Family *, FamilyTree &) { f->motherPoint = CanvasPoint{}; }},
        {"marriage listed twice", [](Person *m, Person *, Family *f, Family *, FamilyTree &) { m->marriages.push_back(f); }},
        {"father not in the tree", [](Person *, Person *, Family *, Family *g, FamilyTree &) {
             // Static, so the outsider outlives the call and the pointer left in g stays valid.
             // Number 9999 is never inserted, so the tree does not hold this father.
             static Person outsider(RecordCode{PersonKind, 9999}, 1, "", nullptr);
             g->father = &outsider; }},
        {"selection flag without selection", [](Person *, Person *, Family *f, Family *, FamilyTree &) { f->isSelected = true; }},
        {"counter below a number", [](Person *, Person *, Family *, Family *, FamilyTree &t) { t.lastPersonCode.number = 1; }},
    };
    for (const auto &[name, corrupt] : cases) {
        tree.NewTree();
        Person *man = NewPerson(1), *child = NewPerson(2);
        Family *f = NewFamily(man), *g = NewFamily();
        tree.LinkChild(f, child, kAppendPosition);
        // An empty string means no fault. The untouched tree must pass before the corruption, so a
        // miss below cannot come from the setup.
        ASSERT_EQ(tree.CheckInvariants(), "") << name;
        corrupt(man, child, f, g, tree);
        // A non-empty string names the fault found. Only its presence is checked, not its wording.
        EXPECT_NE(tree.CheckInvariants(), "") << name;
        // Undo by hand so that destroying the tree follows only sound links.
        tree.NewTree();
    }
}

}  // namespace
