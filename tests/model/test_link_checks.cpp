// The checks that keep a person from becoming his own ancestor and a family
// from holding two parents in one role.
#include "model/link_checks.h"

#include "tree_fixture.h"

namespace {

// Three generations: grandparents G (gf, gm) with child dad; dad and mum
// with children kid and sis; kid founded a family with one child, grandkid.
struct Lineage : TreeTest {
    Person *gf = NewPerson(1, "OLD", "Gramps");
    Person *gm = NewPerson(2, "OLD", "Granny");
    Person *dad = NewPerson(1, "OLD", "Dad");
    Person *mum = NewPerson(2, "NEW", "Mum");
    Person *kid = NewPerson(1, "OLD", "Kid");
    Person *sis = NewPerson(2, "OLD", "Sis");
    Person *wife = NewPerson(2, "WED", "Wife");
    Person *grandkid = NewPerson(1, "OLD", "Grandkid");
    Person *stranger = NewPerson(1, "FAR", "Stranger");
    Family *g = NewFamily(gf, gm);
    Family *f = NewFamily(dad, mum);
    Family *k = NewFamily(kid, wife);
    Lineage() {
        tree.LinkChild(g, dad, kAppendPosition);
        tree.LinkChild(f, kid, kAppendPosition);
        tree.LinkChild(f, sis, kAppendPosition);
        tree.LinkChild(k, grandkid, kAppendPosition);
    }
};

TEST_F(Lineage, ChildMayNotBeAParentOrAnAncestorOfTheFamily) {
    const struct {
        const char *name;
        Person *Lineage::*person;
        Family *Lineage::*family;
        bool loops;
    } cases[] = {
        {"father as own child", &Lineage::dad, &Lineage::f, true},
        {"mother as own child", &Lineage::mum, &Lineage::f, true},
        {"grandfather below his grandson", &Lineage::gf, &Lineage::k, true},
        {"grandmother below her son", &Lineage::gm, &Lineage::f, true},
        {"father below his son", &Lineage::dad, &Lineage::k, true},
        {"the son's wife below him is no loop", &Lineage::wife, &Lineage::f, false},
        {"a sister below her brother is no loop", &Lineage::sis, &Lineage::k, false},
        {"a stranger anywhere", &Lineage::stranger, &Lineage::g, false},
        {"a grandchild above is no loop for a child", &Lineage::grandkid, &Lineage::g, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WouldLoopAsChild(*(this->*c.person), *(this->*c.family)), c.loops) << c.name;
}

TEST_F(Lineage, ParentMayNotDescendFromTheFamily) {
    const struct {
        const char *name;
        Person *Lineage::*person;
        Family *Lineage::*family;
        bool loops;
    } cases[] = {
        {"child as parent of his own family", &Lineage::kid, &Lineage::f, true},
        {"grandchild as parent of the grandparents", &Lineage::grandkid, &Lineage::g, true},
        {"son as parent of his grandparents", &Lineage::dad, &Lineage::g, true},
        {"a daughter-in-law is no descendant", &Lineage::wife, &Lineage::f, false},
        {"a grandfather as parent below is no loop here", &Lineage::gf, &Lineage::k, false},
        {"a stranger", &Lineage::stranger, &Lineage::f, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WouldLoopAsParent(*(this->*c.person), *(this->*c.family)), c.loops) << c.name;
}

TEST_F(Lineage, PartnerOfSexZeroCountsAsParent) {
    Person *partner = NewPerson(0, "ZED", "Partner");
    Family *z = NewFamily(partner);
    Person *child = NewPerson(1, "ZED", "Child");
    tree.LinkChild(z, child, kAppendPosition);
    EXPECT_TRUE(WouldLoopAsChild(*partner, *z));
    Family *below = NewFamily(child);
    EXPECT_TRUE(WouldLoopAsChild(*partner, *below));
    EXPECT_TRUE(WouldLoopAsParent(*child, *z));
}

// A loop already in the tree (as an old file may hold) must not hang the walk.
TEST_F(Lineage, WalksEndOnATreeThatAlreadyHoldsALoop) {
    gf->parentFamily = k;  // the grandfather made his great-grandson's child
    k->children.push_back(gf);
    EXPECT_FALSE(WouldLoopAsChild(*stranger, *f));
    EXPECT_FALSE(WouldLoopAsParent(*stranger, *g));
    EXPECT_TRUE(WouldLoopAsChild(*kid, *g));
    EXPECT_TRUE(WouldLoopAsParent(*gf, *f));
    k->children.pop_back();
    gf->parentFamily = nullptr;
}

// Thousands of generations: no recursion depth to run out of.
TEST_F(TreeTest, WalksCopeWithAVeryDeepLine) {
    constexpr int kGenerations = 5000;
    Person *top = NewPerson(1, "LINE", "Top");
    Person *parent = top;
    Family *last = nullptr;
    for (int i = 0; i < kGenerations; ++i) {
        last = NewFamily(parent);
        Person *child = NewPerson(1, "LINE", "Next");
        tree.LinkChild(last, child, kAppendPosition);
        parent = child;
    }
    Person *outsider = NewPerson(2, "OUT", "Side");
    EXPECT_TRUE(WouldLoopAsChild(*top, *last));
    EXPECT_FALSE(WouldLoopAsChild(*outsider, *last));
    EXPECT_TRUE(WouldLoopAsParent(*parent, *top->marriages.front()));
    EXPECT_FALSE(WouldLoopAsParent(*outsider, *top->marriages.front()));
}

TEST_F(TreeTest, ParentRoleConflictAndSetParentSex) {
    Person *tom = NewPerson(1, "HOLL", "Tom");
    Person *mary = NewPerson(2, "PET", "Mary");
    Person *pat = NewPerson(0, "ZED", "Pat");
    Family *f1 = NewFamily(tom, mary);
    Family *f2 = NewFamily();
    Family *f3 = NewFamily(nullptr, nullptr);
    tree.LinkParent(pat, f1, kAppendPosition);  // listed only
    tree.LinkParent(pat, f3, kAppendPosition);

    // Mary is mother of f1: she cannot become male, and nothing changes.
    EXPECT_EQ(ParentRoleConflict(*mary, 1), f1);
    EXPECT_EQ(ParentRoleConflict(*mary, 0), f1);
    EXPECT_EQ(ParentRoleConflict(*mary, 2), nullptr);
    EXPECT_EQ(ParentRoleConflict(*mary, 1, f1), nullptr);
    EXPECT_FALSE(tree.SetParentSex(mary, 1));
    EXPECT_EQ(mary->sex, 2);
    EXPECT_EQ(f1->mother, mary);
    EXPECT_EQ(f1->father, tom);

    // Pat is only listed in f1, whose father and mother are taken.
    EXPECT_EQ(ParentRoleConflict(*pat, 1), f1);
    EXPECT_EQ(ParentRoleConflict(*pat, 2), f1);
    EXPECT_FALSE(tree.SetParentSex(pat, 1));
    EXPECT_EQ(f1->father, tom);
    tree.UnlinkParent(pat, f1->code);
    // In f3 the role is free: the new sex takes it.
    EXPECT_TRUE(tree.SetParentSex(pat, 2));
    EXPECT_EQ(f3->mother, pat);
    EXPECT_EQ(f3->father, nullptr);

    // A person without marriages takes any sex.
    Person *solo = NewPerson(1, "SOLO", "Sam");
    EXPECT_EQ(ParentRoleConflict(*solo, 2), nullptr);
    EXPECT_TRUE(tree.SetParentSex(solo, 2));
    EXPECT_EQ(f2->father, nullptr);
    ExpectConsistent();
}

}  // namespace

namespace {

TEST_F(TreeTest, RevertParentSexLeavesTheRolesTheNewSexTook) {
    Person *pat = NewPerson(0, "ZED", "Pat");
    Family *f = NewFamily(pat);
    ASSERT_TRUE(tree.SetParentSex(pat, 1));
    EXPECT_EQ(f->father, pat);
    tree.RevertParentSex(pat, 0);
    EXPECT_EQ(pat->sex, 0);
    EXPECT_EQ(f->father, nullptr);
    EXPECT_EQ(pat->marriages, std::vector<Family *>{f});
    ExpectConsistent();
}

}  // namespace
