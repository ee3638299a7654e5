// The relationship calculator: the phrase table, who is named first, the
// common ancestor, and data with wrong links or very long lines.
#include "analysis_fixture.h"

#include "analysis/relationship.h"

namespace {

TEST(RelationPhrase, CountsGiveThePhrase) {
    // gP and gQ are the generations from each person up to the common ancestor, and sex is that of
    // the person named first. gQ = 0 is direct descent and gQ = 1 a sibling or nephew line. From 2
    // on each side it is a cousin of degree min minus 1, removed by the difference, so {9, 4}
    // gives 3rd cousin 5 times removed.
    struct Case {
        int gP, gQ;
        std::uint8_t sex;
        const char *phrase;
    } cases[] = {
        {0, 0, 1, "is the same person as"},
        {1, 0, 1, "is the son of"},
        {1, 0, 2, "is the daughter of"},
        {1, 1, 1, "is the brother of"},
        {1, 1, 2, "is the sister of"},
        {1, 1, 0, "is the sister of"},  // not given: the female word
        {2, 0, 1, "is the grandson of"},
        {2, 0, 2, "is the granddaughter of"},
        {3, 0, 1, "is the greatgrandson of"},
        {4, 0, 1, "is the greatgreatgrandson of"},
        {5, 0, 1, "is the great3grandson of"},
        {6, 0, 2, "is the great4granddaughter of"},
        {2, 1, 1, "is the nephew of"},
        {2, 1, 2, "is the niece of"},
        {3, 1, 1, "is the grandnephew of"},
        {4, 1, 1, "is the greatgrandnephew of"},
        {5, 1, 2, "is the greatgreatgrandniece of"},
        {6, 1, 1, "is the great3grandnephew of"},
        {2, 2, 1, "is the 1st cousin of"},
        {3, 2, 1, "is the 1st cousin once removed of"},
        {4, 2, 1, "is the 1st cousin twice removed of"},
        {5, 2, 1, "is the 1st cousin 3 times removed of"},
        {3, 3, 1, "is the 2nd cousin of"},
        {4, 3, 2, "is the 2nd cousin once removed of"},
        {4, 4, 1, "is the 3rd cousin of"},
        {5, 5, 1, "is the 4th cousin of"},
        {12, 12, 1, "is the 11th cousin of"},
        {13, 13, 1, "is the 12th cousin of"},
        {14, 14, 1, "is the 13th cousin of"},
        {22, 22, 1, "is the 21st cousin of"},
        {23, 23, 1, "is the 22nd cousin of"},
        {24, 24, 1, "is the 23rd cousin of"},
        {114, 114, 1, "is the 113th cousin of"},
        {9, 4, 1, "is the 3rd cousin 5 times removed of"},
    };
    // Greats are written out up to two and counted from three, so gP 5 gives great3grandson. The
    // ordinals give 11th, 12th, 13th and 113th, but 21st, 22nd and 23rd.
    for (const Case &c : cases)
        EXPECT_EQ(RelationPhrase(c.gP, c.gQ, c.sex), c.phrase) << c.gP << "," << c.gQ;
}

class Relations : public AnalysisTree {
protected:
    // (upper code, phrase, lower code) as the dialog shows them.
    std::string Shown(const Person *a, const Person *b) {
        const Relationship r = FindRelationship(*a, *b);
        // CodeText with false gives a code without brackets, as P1.
        return CodeText(r.upper->code, false) + " " + r.phrase + " " + CodeText(r.lower->code, false);
    }
    // A line of descent: each person the son of the one before.
    std::vector<Person *> Chain(int length, Person *top = nullptr) {
        // Each new person is a son in a new family with no mother, so chain[i] is i generations
        // below chain[0].
        std::vector<Person *> chain;
        Person *parent = top ? top : AddPerson(1, "Gen", "0");
        chain.push_back(parent);
        for (int i = 1; i < length; ++i) {
            Person *child = AddPerson(1, "Gen", std::to_string(i));
            AddFamily(parent, nullptr, {child});
            chain.push_back(child);
            parent = child;
        }
        return chain;
    }
};

TEST_F(Relations, WhoIsNamedFirst) {
    Person *father = AddPerson(1, "Tom", "Hill");
    Person *mother = AddPerson(2, "Ann", "Dale");
    Person *sister = AddPerson(2, "Sue", "Hill");
    Person *brother = AddPerson(1, "Bob", "Hill");
    Person *sister2 = AddPerson(2, "Meg", "Hill");
    AddFamily(father, mother, {sister, brother, sister2});

    EXPECT_EQ(Shown(father, father), "P1 is the same person as P1");
    // The descendant is named first, whichever person is passed first.
    EXPECT_EQ(Shown(father, brother), "P4 is the son of P1");
    EXPECT_EQ(Shown(brother, father), "P4 is the son of P1");
    EXPECT_EQ(Shown(mother, sister), "P3 is the daughter of P2");
    // With a brother and a sister, the brother is named first in either order, while two sisters
    // keep the order in which they were passed.
    EXPECT_EQ(Shown(sister, brother), "P4 is the brother of P3");
    EXPECT_EQ(Shown(brother, sister), "P4 is the brother of P3");
    EXPECT_EQ(Shown(sister, sister2), "P3 is the sister of P5");
    EXPECT_EQ(Shown(sister2, sister), "P5 is the sister of P3");
    // Spouses are no blood relations.
    const Relationship spouses = FindRelationship(*mother, *father);
    // Spouses share no ancestor, so related is false and the phrase says there is no blood
    // relation.
    EXPECT_FALSE(spouses.related);
    EXPECT_EQ(Shown(mother, father), "P2 is not a blood relation of P1");

    // RelationshipLines gives the upper person's text, then the phrase, then the lower person's
    // text.
    const auto lines = RelationshipLines(FindRelationship(*father, *brother), context);
    EXPECT_EQ(lines[0], "[P4] Bob Hill");
    EXPECT_EQ(lines[1], "is the son of");
    EXPECT_EQ(lines[2], "[P1] Tom Hill");
    SetEvent(brother, 2, "3 Mar 1850", "Leeds");  // the standard text has the event part
    EXPECT_EQ(RelationshipLines(FindRelationship(*father, *brother), context)[0],
              "[P4] Bob Hill bap. 3 Mar 1850, Leeds");
}

TEST_F(Relations, SiblingsWithoutParentsAndHalfSiblings) {
    Person *a = AddPerson(1, "A", "X");
    Person *b = AddPerson(2, "B", "X");
    // Children of one family count as siblings even when that family has no parents.
    AddFamily(nullptr, nullptr, {a, b});
    EXPECT_EQ(Shown(a, b), "P1 is the brother of P2");

    Person *dad = AddPerson(1, "Dad", "Y");
    Person *mum1 = AddPerson(2, "Mum1", "Y");
    Person *mum2 = AddPerson(2, "Mum2", "Z");
    Person *c = AddPerson(2, "C", "Y");
    Person *d = AddPerson(1, "D", "Y");
    AddFamily(dad, mum1, {c});
    AddFamily(dad, mum2, {d});
    // c and d share only their father, across two families, and are still named brother and
    // sister.
    EXPECT_EQ(Shown(c, d), "P7 is the brother of P6");
    // Through the mother only.
    Person *e = AddPerson(2, "E", "W");
    Person *other = AddPerson(1, "Other", "W");
    AddFamily(other, mum2, {e});
    EXPECT_EQ(Shown(e, d), "P7 is the brother of P8");
    // e and c have no parent in common.
    EXPECT_EQ(Shown(e, c), "P8 is not a blood relation of P6");
}

TEST_F(Relations, GenerationCountsThroughTheTree) {
    // Two lines from one couple: cousins at every distance.
    Person *adam = AddPerson(1, "Adam", "R");
    Person *eve = AddPerson(2, "Eve", "R");
    Person *left = AddPerson(1, "Left", "R");
    Person *right = AddPerson(2, "Right", "R");
    AddFamily(adam, eve, {left, right});
    auto l = Chain(5, left);   // l[0] is left
    auto r = Chain(5, right);
    struct Case {
        Person *a, *b;
        int gA, gB;
        std::string phrase;
        Person *upper;
    } cases[] = {
        {l[1], right, 2, 1, "is the nephew of", l[1]},
        {right, l[2], 1, 3, "is the grandnephew of", l[2]},
        {l[1], r[1], 2, 2, "is the 1st cousin of", l[1]},
        {l[2], r[1], 3, 2, "is the 1st cousin once removed of", l[2]},
        {l[4], r[2], 5, 3, "is the 2nd cousin twice removed of", l[4]},
        {r[4], l[4], 5, 5, "is the 4th cousin of", r[4]},
        {adam, l[4], 0, 5, "is the great3grandson of", l[4]},
    };
    for (const Case &c : cases) {
        // gA and gB follow the argument order, while upper is the person farther from the common
        // couple. So right and l[2] give gA 1 and gB 3, with l[2] named first; at equal depths, as
        // with r[4] and l[4], the first argument is named.
        const Relationship rel = FindRelationship(*c.a, *c.b);
        EXPECT_TRUE(rel.related);
        EXPECT_EQ(rel.gA, c.gA) << c.phrase;
        EXPECT_EQ(rel.gB, c.gB) << c.phrase;
        EXPECT_EQ(rel.phrase, c.phrase);
        EXPECT_EQ(rel.upper, c.upper) << c.phrase;
    }
    // Cousins who marry stay cousins.
    Person *wife = AddPerson(2, "Wife", "R");
    AddFamily(r[1], nullptr, {wife});
    AddFamily(l[2], wife);
    // l[2] and wife are each three generations below adam and eve. Their own marriage adds no
    // blood line, so the phrase stays 2nd cousin.
    EXPECT_EQ(FindRelationship(*l[2], *wife).phrase, "is the 2nd cousin of");
}

// B's father is A's uncle, and B's mother is A's sister: the nearer
// relationship (nephew, not 1st cousin) is the one named.
TEST_F(Relations, TheNearestCommonAncestorWins) {
    Person *x = AddPerson(1, "X", "Old");
    Person *grandfather = AddPerson(1, "Grand", "Father");
    Person *h = AddPerson(1, "H", "Husband");
    AddFamily(x, nullptr, {grandfather, h});
    Person *a = AddPerson(1, "A", "Uncle");
    Person *s = AddPerson(2, "S", "Sister");
    AddFamily(grandfather, nullptr, {a, s});
    Person *b = AddPerson(1, "B", "Nephew");
    AddFamily(h, s, {b});

    // Through the grandfather the counts are 1 and 2, and through x they would be 2 and 2, so the
    // grandfather's nearer pair is kept.
    const Relationship r = FindRelationship(*a, *b);
    EXPECT_EQ(r.gA, 1);
    EXPECT_EQ(r.gB, 2);
    EXPECT_EQ(r.upper, b);
    EXPECT_EQ(r.phrase, "is the nephew of");

    // x is b's grandfather through h and his great-grandfather through s:
    // the shorter line counts, whichever is walked last.
    const Relationship up = FindRelationship(*b, *x);
    EXPECT_EQ(up.gA, 2);
    EXPECT_EQ(up.gB, 0);
    EXPECT_EQ(up.phrase, "is the grandson of");
}

TEST_F(Relations, LinksThatMakeAPersonHisOwnAncestorEndTheWalk) {
    // p1 and p2 are each other's father, and self is his own father; the ancestor walk must stop
    // on such loops and still give an answer.
    Person *p1 = AddPerson(1, "One", "Loop");
    Person *p2 = AddPerson(1, "Two", "Loop");
    Person *p3 = AddPerson(1, "Three", "Loop");
    Family *f1 = AddFamily(p2, nullptr, {p1});  // p2 is p1's father...
    AddFamily(p1, nullptr, {p2});               // ...and p1 is p2's father
    AddFamily(p1, nullptr, {p3});               // p3 moves to this family as a child of p1
    (void)f1;
    Person *self = AddPerson(1, "Self", "Loop");
    AddFamily(self, nullptr, {self});           // his own father
    Person *stranger = AddPerson(2, "Stranger", "None");

    EXPECT_EQ(Shown(stranger, p1), "P5 is not a blood relation of P1");
    EXPECT_EQ(Shown(self, stranger), "P4 is not a blood relation of P5");
    EXPECT_EQ(Shown(self, self), "P4 is the same person as P4");
    EXPECT_TRUE(FindRelationship(*p1, *p2).related);
    EXPECT_TRUE(FindRelationship(*p3, *p2).related);
    // p3's direct line to p1 is found despite the loop above p1.
    EXPECT_EQ(FindRelationship(*p3, *p1).phrase, "is the son of");
}

TEST_F(Relations, FiveThousandGenerations) {
    auto chain = Chain(5000);
    Relationship r;
    // Running on a 64 KiB stack means FindRelationship must get through 5000 generations without
    // one call per generation.
    RunOnSmallStack([&] { r = FindRelationship(*chain.front(), *chain.back()); });
    EXPECT_EQ(r.gA, 0);
    EXPECT_EQ(r.gB, 4999);
    EXPECT_EQ(r.upper, chain.back());
    // 4999 generations give 4997 greats, two fewer than the count.
    EXPECT_EQ(r.phrase, "is the great4997grandson of");
    // Two long lines of one ancestor.
    Person *second = AddPerson(1, "Second", "Son");
    // second is another son of chain[0], so chain[2999] is 2999 generations below chain[0] and
    // other.back() is 3000. The smaller count gives the 2998th cousin, and the difference of one
    // gives once removed.
    AddFamily(chain[0], nullptr, {second});
    auto other = Chain(3000, second);
    Relationship cousins;
    RunOnSmallStack([&] { cousins = FindRelationship(*chain[2999], *other.back()); });
    EXPECT_EQ(cousins.gA, 2999);
    EXPECT_EQ(cousins.gB, 3000);
    EXPECT_EQ(cousins.phrase, "is the 2998th cousin once removed of");
}

}  // namespace
