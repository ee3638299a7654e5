// The undo history: steps hold only what changed, undo and redo restore the
// tree exactly, the changed flag follows the saved state, the depth is kept.
#include "model/tree_history.h"

#include "tree_fixture.h"
#include "tree_text.h"

namespace {

using tree_text::TreeText;

// Each test gets a fresh history beside the fixture's tree and calls Reset on that tree before any
// change, so later Records compare against the tree as it stood at Reset.
struct HistoryTest : TreeTest {
    TreeHistory history;
};

// Record returns false when the tree matches the state the history last held, so no step is added
// and CanUndo stays false.
TEST_F(HistoryTest, NothingChangedMakesNoStep) {
    NewFamily(NewPerson(1, "A"), NewPerson(2, "B"));
    history.Reset(tree);
    EXPECT_FALSE(history.Record(tree, "nothing"));
    EXPECT_FALSE(history.CanUndo());
    // The selection is not part of a step.
    tree.Select(tree.FindFamily(1));
    // Selecting a family changes the tree's selection only, and Record still sees no difference,
    // so no step is added.
    EXPECT_FALSE(history.Record(tree, "select"));
}

// Each case makes one kind of change and records it as one step. The states vector holds the tree
// text before any change (index 0) and after each case (index k+1). Undoing all the steps must
// walk back through states exactly, and redoing them must walk forward again.
TEST_F(HistoryTest, UndoAndRedoOfLinksCreatesAndDeletes) {
    Person *father = NewPerson(1, "Smith", "John");
    Person *mother = NewPerson(2, "Jones", "Mary");
    Family *family = NewFamily(father, mother);
    family->boxRect = BoxRect{10, 20, 110, 60};
    family->fatherPoint = CanvasPoint{30, 30};
    history.Reset(tree);
    std::vector<std::string> states{TreeText(tree)};
    struct Case {
        const char *label;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"add child", [&] {
             Person *child = NewPerson(1, "Smith", "Tom");
             tree.LinkChild(family, child, kAppendPosition);
             child->childPoint = CanvasPoint{40, 50};
             child->SetEvent(1, MakeDate(context, "5 May 1870").get(), "Leeds");
         }},
        {"edit names and alias", [&] {
             father->SetNames("Smyth", "Jon");
             father->AddAlias("Old", "Name", nullptr);
             father->notes = "a note";
         }},
        {"move box", [&] { family->boxRect = BoxRect{200, 20, 300, 60}; }},
        {"unlink mother", [&] { tree.UnlinkParent(mother, family->code); }},
        {"delete person", [&] { tree.DeletePerson(tree.FindPerson(3)); }},
        {"delete family", [&] { tree.DeleteFamily(family); }},
        {"startup and counters", [&] {
             tree.startupFamily = 7;
             tree.AddFamily();
         }},
    };
    // Invariants are asserted before Record, so a failure points at the change itself and not at
    // the history.
    for (const Case &c : cases) {
        c.change();
        ASSERT_EQ(tree.CheckInvariants(), "") << c.label;
        ASSERT_TRUE(history.Record(tree, c.label)) << c.label;
        states.push_back(TreeText(tree));
    }
    EXPECT_EQ(history.UndoLabel(), "startup and counters");
    // The loop runs i from cases.size()-1 down to 0; undoing case i must give states[i], the text
    // from before that case. With 7 cases, the first undo gives states[6].
    for (std::size_t i = cases.size(); i-- > 0;) {
        ASSERT_TRUE(history.Undo(tree));
        EXPECT_EQ(TreeText(tree), states[i]) << "undo of " << cases[i].label;
        EXPECT_EQ(tree.CheckInvariants(), "") << cases[i].label;
    }
    EXPECT_FALSE(history.CanUndo());
    // Back at the state taken at Reset, the tree counts as unchanged.
    EXPECT_FALSE(tree.isChanged);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(history.Redo(tree));
        // Redoing case i must give states[i+1], the text recorded just after it.
        EXPECT_EQ(TreeText(tree), states[i + 1]) << "redo of " << cases[i].label;
        EXPECT_EQ(tree.CheckInvariants(), "") << cases[i].label;
    }
    EXPECT_TRUE(tree.isChanged);
}

// Undoing a step that moved boxes selects exactly the families whose boxes it moved. Undoing a
// step with no box changes leaves the current selection as it is.
TEST_F(HistoryTest, MovedBoxesBecomeTheSelection) {
    Family *a = NewFamily(NewPerson(1, "A"), nullptr);
    Family *b = NewFamily(NewPerson(1, "B"), nullptr);
    Family *c = NewFamily(NewPerson(1, "C"), nullptr);
    // All three start with the same box, so the "move" step holds box changes for a and b only.
    for (Family *f : {a, b, c}) f->boxRect = BoxRect{0, 0, 50, 20};
    history.Reset(tree);
    a->boxRect = BoxRect{100, 0, 150, 20};
    b->boxRect = BoxRect{100, 50, 150, 70};
    history.Record(tree, "move");
    tree.ClearSelection();
    tree.Select(c);
    tree.FindPerson(3)->notes = "no box moves";
    history.Record(tree, "notes");
    // This undoes the notes step, which has no box changes, so c stays selected.
    history.Undo(tree);
    EXPECT_EQ(tree.selection, std::vector<Family *>{c}) << "a step without box changes keeps it";
    history.Undo(tree);
    EXPECT_EQ(tree.selection, (std::vector<Family *>{a, b}));
    EXPECT_TRUE(a->isSelected && b->isSelected && !c->isSelected);
}

// Record, Undo and Redo set isChanged by whether the history now stands at the step marked saved.
TEST_F(HistoryTest, ChangedFlagFollowsTheSavedState) {
    Person *p = NewPerson(1, "A");
    history.Reset(tree);
    p->SetNames("B", "");
    history.Record(tree, "one");
    EXPECT_TRUE(tree.isChanged);
    // The test clears isChanged itself after MarkSaved, as a save would.
    history.MarkSaved();
    tree.isChanged = false;
    p->SetNames("C", "");
    history.Record(tree, "two");
    EXPECT_TRUE(tree.isChanged);
    history.Undo(tree);
    EXPECT_FALSE(tree.isChanged) << "back at the saved state";
    history.Undo(tree);
    EXPECT_TRUE(tree.isChanged);
    history.Redo(tree);
    EXPECT_FALSE(tree.isChanged);
    // A new change after undo drops the redo steps; the saved state is then gone.
    history.Undo(tree);
    p->SetNames("D", "");
    history.Record(tree, "three");
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.StepCount(), 1u);
    history.Undo(tree);
    EXPECT_TRUE(tree.isChanged) << "the saved state was dropped with the redo steps";
    EXPECT_EQ(p->surname, "A");
}

// A save may change the file's version (texts beyond Windows-1252 need the
// newer one); that is no change to the tree, and no undo takes it back.
TEST_F(HistoryTest, TheFileVersionIsNoPartOfAStep) {
    Person *p = NewPerson(1, "A");
    history.Reset(tree);
    p->SetNames("\u0141ukasiewicz", "");
    ASSERT_TRUE(history.Record(tree, "rename"));
    // The version field changes with no Record between, as a save would change it.
    tree.version = 4.0;  // what saving it did
    history.MarkSaved();
    tree.isChanged = false;
    // The version change alone is not seen as a difference, so there is no step and isChanged
    // stays false.
    EXPECT_FALSE(history.Record(tree, "nothing"));
    EXPECT_FALSE(tree.isChanged);
    history.Undo(tree);
    EXPECT_EQ(p->surname, "A");
    // Undo restores the name but leaves the version as the save set it. Redo does the same below.
    EXPECT_EQ(tree.version, 4.0);
    history.Redo(tree);
    EXPECT_EQ(tree.version, 4.0);
    EXPECT_FALSE(tree.isChanged);
}

// Recording 150 steps with the default depth drops the oldest ones. The loop below makes exactly
// 100 undos, from states[149] down to states[50], and then CanUndo must be false, so this test
// needs a default depth of 100.
TEST_F(HistoryTest, KeepsTheDepthAndDropsTheOldest) {
    Person *p = NewPerson(1, "0");
    history.Reset(tree);
    std::vector<std::string> states{TreeText(tree)};
    for (int i = 1; i <= 150; ++i) {
        p->SetNames(std::to_string(i), "");
        ASSERT_TRUE(history.Record(tree, std::to_string(i)));
        states.push_back(TreeText(tree));
    }
    EXPECT_EQ(history.StepCount(), TreeHistory::kDefaultDepth);
    for (int i = 149; i >= 50; --i) {
        ASSERT_TRUE(history.Undo(tree));
        ASSERT_EQ(TreeText(tree), states[std::size_t(i)]);
    }
    EXPECT_FALSE(history.CanUndo());
    // The saved state taken at Reset went with the dropped steps, so even the oldest reachable
    // state counts as changed.
    EXPECT_TRUE(tree.isChanged) << "the saved state fell off the end";
}

// With 2000 families of two people each, the tree holds 6000 records. The full image is asserted
// to exceed 100 bytes per record, while one edited record must make a step of under 2000 bytes.
TEST_F(HistoryTest, OneRecordStepHoldsOneRecord) {
    for (int i = 0; i < 2000; ++i) NewFamily(NewPerson(1, "Father"), NewPerson(2, "Mother"));
    history.Reset(tree);
    const std::size_t images = history.ImageBytes();
    EXPECT_GT(images, 6000u * 100);
    Person *p = tree.FindPerson(1001);
    p->notes = "changed";
    ASSERT_TRUE(history.Record(tree, "edit"));
    // One before image and one after image, nowhere near a copy of 6000 records.
    EXPECT_LT(history.StepBytes(), 2000u);
    EXPECT_GT(history.StepBytes(), 0u);
}

}  // namespace
