// A tree with scripted prompts and helpers that build linked records.
#pragma once

#include "model/family_tree.h"
#include "model/records.h"

#include "model_fixture.h"

struct TreeTest : ::testing::Test {
    ScriptedPrompts prompts;
    // prompts is declared before tree, so it is already built when the tree takes its address, and
    // answers scripted in it reach the tree's questions.
    FamilyTree tree{nullptr, &prompts};
    ModelContext context = EnglishContext();

    // Gives null after a failed expectation when AddPerson returns none, so a test can go on
    // without dereferencing it.
    Person *NewPerson(std::uint8_t sex, const char *surname = "", const char *firstNames = "") {
        Person *p = tree.AddPerson();
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->SetSex(sex);
        p->SetNames(surname, firstNames);
        return p;
    }
    Family *NewFamily(Person *father = nullptr, Person *mother = nullptr) {
        Family *f = tree.AddFamily();
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        if (father) tree.LinkParent(father, f, kAppendPosition);
        if (mother) tree.LinkParent(mother, f, kAppendPosition);
        return f;
    }
    void ExpectConsistent() { EXPECT_EQ(tree.CheckInvariants(), ""); }
};
