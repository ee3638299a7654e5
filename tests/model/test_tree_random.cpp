// Long random sequences of tree operations, with every invariant checked after each step.
#include "model/date_value.h"
#include "model/tree_history.h"

#include "tree_fixture.h"
#include "tree_text.h"

#include <random>

namespace {

// The seed parameter feeds mt19937, so each seed replays one fixed sequence of operations. The
// failure messages print the seed so a failing run can be repeated.
class RandomTreeTest : public TreeTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::mt19937 rng{GetParam()};
    // The fixture owns these dates, so pointers from AnyDate stay valid for the whole test.
    std::vector<std::unique_ptr<DateValue>> dates;

    void SetUp() override {
        // The dates include a phrase and the extreme values next to the sort-key limit, so dates
        // that have no key also get stored, undone and redone.
        for (const char *t : {"1 Jan 1900", "5 May 1870", "'unknown", "AFT 31 Dec 9999", "31 Dec 50 BC"})
            dates.push_back(MakeDate(context, t));
    }

    // This returns a value from 0 to n-1; each caller either passes a literal of at least 1 or
    // checks that its container is not empty.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }
    // Pick(100) gives 0 to 99, so Chance(30) is true for 30 of the 100 values.
    bool Chance(int percent) { return int(Pick(100)) < percent; }
    // 30% of the time this asks for an append. Otherwise it draws from 0 to size+1, which includes
    // positions past the end; for size 3 that is 0 to 4.
    std::size_t Position(std::size_t size) { return Chance(30) ? kAppendPosition : Pick(size + 2); }

    // This gathers every record whose kind matches and picks one uniformly. It returns nullptr
    // when there are none, so every caller checks the result.
    template <class T> T *Any(std::uint8_t kind) {
        std::vector<T *> all;
        tree.ForEach([&](TreeRecord &r) {
            if (r.code.kind == kind) all.push_back(static_cast<T *>(&r));
        });
        return all.empty() ? nullptr : all[Pick(all.size())];
    }
    Person *AnyPerson() { return Any<Person>(PersonKind); }
    Family *AnyFamily() { return Any<Family>(FamilyKind); }
    // A quarter of the picks return nullptr, so events are also set with no date.
    const DateValue *AnyDate() { return Chance(25) ? nullptr : dates[Pick(dates.size())].get(); }

    // One link change that a dialog on the person could make.
    void PersonDialogStep(Person *p) {
        Family *f = AnyFamily();
        switch (Pick(5)) {
        case 0: if (f) tree.LinkParent(p, f, Position(p->marriages.size())); break;
        case 1: if (!p->marriages.empty()) tree.UnlinkParentAt(p, Pick(p->marriages.size())); break;
        case 2: if (f) tree.LinkChild(f, p, Position(f->children.size())); break;
        case 3: if (p->parentFamily) tree.UnlinkChild(p->parentFamily, p->code); break;
        default: p->SetNames("Edited", "Name"); p->AddAlias("X", "Y", AnyDate()); p->SetEvent(int(Pick(4)) + 1, AnyDate(), "somewhere"); break;
        }
    }

    // One link change that a dialog on the family could make.
    void FamilyDialogStep(Family *f) {
        Person *p = AnyPerson();
        switch (Pick(5)) {
        case 0: if (p) tree.LinkParent(p, f, kAppendPosition); break;
        case 1: if (f->father) tree.UnlinkParent(f->father, f->code); break;
        case 2: if (p) tree.LinkChild(f, p, Position(f->children.size())); break;
        case 3: if (!f->children.empty()) tree.UnlinkChildAt(f, Pick(f->children.size())); break;
        default: f->SetEvent(1, AnyDate(), "church"); break;
        }
    }

    // Each link is counted once from the person's side: one per marriage, plus one for a parent
    // family.
    std::size_t LinkCount() {
        std::size_t n = 0;
        tree.ForEach([&](TreeRecord &r) {
            if (r.IsPerson()) n += static_cast<Person &>(r).marriages.size() + (static_cast<Person &>(r).parentFamily ? 1 : 0);
        });
        return n;
    }

    // Ops 0 to 14 each do one kind of change, and any other value reaches the default. A returned
    // label that contains "step:" carries an invariant fault found in the middle of a dialog
    // sequence.
    std::string Step(int op) {
        switch (op) {
        case 0: {
            Person *p = tree.AddPerson();
            if (p) p->SetSex(std::uint8_t(Pick(3)));
            return "add person";
        }
        case 1:
            if (Family *f = tree.AddFamily()) {
                if (Chance(50)) f->boxRect = BoxRect{0, 0, 100, 50};
            }
            return "add family";
        case 2: {
            Person *p = AnyPerson();
            Family *f = AnyFamily();
            if (p && f) tree.LinkParent(p, f, Position(p->marriages.size()));
            if (f && Chance(30)) {
                if (f->father) f->fatherPoint = CanvasPoint{1, 2};
                if (f->mother) f->motherPoint = CanvasPoint{3, 4};
            }
            return "link parent";
        }
        case 3: {
            Person *p = AnyPerson();
            // Pick(size+1) can return size, one past the last marriage, so UnlinkParentAt also
            // gets an index out of range.
            if (p && !p->marriages.empty()) tree.UnlinkParentAt(p, Pick(p->marriages.size() + 1));
            return "unlink parent at";
        }
        case 4: {
            Person *p = AnyPerson();
            Family *f = AnyFamily();
            if (p && f) tree.UnlinkParent(p, f->code);
            return "unlink parent";
        }
        case 5: {
            Person *p = AnyPerson();
            Family *f = AnyFamily();
            if (p && f) tree.LinkChild(f, p, Position(f->children.size()));
            if (p && p->parentFamily && Chance(40)) p->childPoint = CanvasPoint{5, 6};
            return "link child";
        }
        case 6: {
            Family *f = AnyFamily();
            if (f && !f->children.empty()) {
                // Here too the index can be one past the last child.
                if (Chance(50)) tree.UnlinkChildAt(f, Pick(f->children.size() + 1));
                else tree.UnlinkChild(f, f->children[Pick(f->children.size())]->code);
            }
            return "unlink child";
        }
        case 7:
            if (Person *p = AnyPerson()) tree.DeletePerson(p);
            return "delete person";
        case 8:
            if (Family *f = AnyFamily()) tree.DeleteFamily(f);
            return "delete family";
        case 9:
            if (Chance(50)) {
                if (Person *p = AnyPerson()) tree.RemoveRecord(p);
            } else if (Family *f = AnyFamily()) {
                tree.RemoveRecord(f);
            }
            return "remove record";
        case 10: {
            Person *p = AnyPerson();
            if (!p) return "person dialog";
            // The backup taken before the dialog steps lets the case end like a dialog: half the
            // time it reverts everything, otherwise it keeps the changes and sorts.
            Person backup;
            FamilyTree::CopyPersonForEditing(*p, backup);
            for (std::size_t i = 0, n = Pick(6); i < n; ++i) {
                PersonDialogStep(p);
                // Invariants must hold after every single dialog step, not only once the dialog
                // closes.
                std::string fault = tree.CheckInvariants();
                if (!fault.empty()) return "person dialog step: " + fault;
            }
            if (Chance(50)) tree.RevertPerson(backup, *p);
            else tree.SortMarriages(p);
            return "person dialog";
        }
        case 11: {
            Family *f = AnyFamily();
            if (!f) return "family dialog";
            Family backup;
            FamilyTree::CopyFamilyForEditing(*f, backup);
            for (std::size_t i = 0, n = Pick(6); i < n; ++i) {
                FamilyDialogStep(f);
                std::string fault = tree.CheckInvariants();
                if (!fault.empty()) return "family dialog step: " + fault;
            }
            if (Chance(50)) tree.RevertFamily(backup, *f);
            else tree.SortChildren(f);
            return "family dialog";
        }
        case 12: {
            // The dialogs change the sex only of a person who is no parent.
            Person *p = AnyPerson();
            if (p && p->marriages.empty()) p->SetSex(std::uint8_t(Pick(3)));
            return "set sex";
        }
        case 13: {
            Person *p = AnyPerson();
            Family *f = AnyFamily();
            // The event kind is 1 or 2.
            if (p) p->SetEvent(int(Pick(2)) + 1, AnyDate(), "");
            if (f) f->SetEvent(1, AnyDate(), "");
            if (f) tree.SortChildren(f);
            if (p) tree.SortMarriages(p);
            return "sort";
        }
        case 14: {
            Family *f = AnyFamily();
            if (f && Chance(50)) tree.Select(f);
            else if (f) tree.Deselect(f);
            if (Person *p = AnyPerson()) tree.QueueRelated(p);
            if (Chance(10)) tree.redrawQueue.clear();
            return "select and queue";
        }
        default:
            // Only 2% of the picks that reach the default clear the tree.
            if (Chance(2)) tree.NewTree();
            return "new tree";
        }
    }
};

TEST_P(RandomTreeTest, UndoAndRedoRestoreEveryStep) {
    TreeHistory history;
    // A depth of 1000 is above the 600 steps made here, so no step is dropped and undo can reach
    // the starting state.
    history.SetDepth(1000);
    history.Reset(tree);
    std::vector<std::string> states{tree_text::TreeText(tree)};
    for (int i = 0; i < 600; ++i) {
        // In the first 100 steps, half the picks are an add (op 0 or 1). Pick(15) gives 0 to 14,
        // which never reaches the NewTree default.
        const int op = i < 100 && Chance(50) ? int(Pick(2)) : int(Pick(15));  // no NewTree
        const std::string what = Step(op);
        ASSERT_EQ(what.find("step:"), std::string::npos) << what;
        // A state is pushed only when Record reports a change. The assertion after it then shows
        // that a step Record skipped left the tree text the same.
        if (history.Record(tree, what)) states.push_back(tree_text::TreeText(tree));
        ASSERT_EQ(tree_text::TreeText(tree), states.back()) << "step " << i;
    }
    // At least 300 recorded steps keep the undo and redo walks from trivially passing.
    ASSERT_GT(states.size(), 300u);
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(history.Undo(tree));
        ASSERT_EQ(tree_text::TreeText(tree), states[i]) << "undo to state " << i << ", seed " << GetParam();
        ASSERT_EQ(tree.CheckInvariants(), "") << "undo to state " << i;
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.Redo(tree));
        ASSERT_EQ(tree_text::TreeText(tree), states[i]) << "redo to state " << i << ", seed " << GetParam();
        ASSERT_EQ(tree.CheckInvariants(), "") << "redo to state " << i;
    }
}

TEST_P(RandomTreeTest, EveryOperationKeepsTheInvariants) {
    std::size_t links = 0;
    for (int i = 0; i < 4000; ++i) {
        // Adds are more frequent early on so the tree fills up.
        int op = i < 200 && Chance(50) ? int(Pick(2)) : int(Pick(16));
        std::string what = Step(op);
        ASSERT_EQ(what.find("step:"), std::string::npos) << "step " << i << ": " << what;
        std::string fault = tree.CheckInvariants();
        ASSERT_EQ(fault, "") << "step " << i << " (" << what << "), seed " << GetParam();
        // This sums the link count after every step. Over 4000 steps, a total above 4000 means an
        // average above one link per step.
        links += LinkCount();
    }
    // The sequence must have exercised linked trees, not only empty ones.
    EXPECT_GT(links, 4000u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomTreeTest, ::testing::Values(1u, 2u, 3u, 17u, 2024u, 99991u));

}  // namespace
