// The person and family dialogs driven through their controls: links made
// from inside them, nesting, Cancel, the sex rules, dates and sorting.
#include "dialog_fixture.h"

#include "app/command_ids.h"
#include "app/command_table.h"
#include "app_fixture.h"
#include "dialogs/data_dialog.h"
#include "model/record_text.h"

#include <QRadioButton>

using namespace dlg;

namespace {

// Joins each person's first names with a semicolon after every one, so Ann then Bob gives
// "Ann;Bob;" and an empty list gives an empty string; the sorting rows compare against this form.
std::string Names(const std::vector<Person *> &people) {
    std::string out;
    for (const Person *p : people) out += p->firstNames + ";";
    return out;
}

}  // namespace

// Each slot hands the next opened dialog to a lambda through SetNextDialogAction, and that lambda
// types, clicks and checks while the dialog is modal. The test then inspects the tree afterwards,
// and most slots expect CheckInvariants to report an empty string.
class TestDataDialogs : public QObject {
    Q_OBJECT

private slots:
    // The cancelled Add Person leaves the record count at 0, yet the accepted person that follows
    // gets number 2, not 1. A number handed to a cancelled person is therefore not given out
    // again.
    void addPersonCancelledKeepsItsNumberUsed() {
        fixture::UserFolder folder;
        folder.WriteOptions();
        fixture::QuietBoxes();
        fixture::Started s;
        QVERIFY(s.started);
        // Field 131 takes the first names and button 2 is Cancel, so this first dialog closes
        // without storing anything.
        SetNextDialogAction([](QDialog &d) {
            Type(d, 131, QStringLiteral("Gone"));
            Click(d, 2);
        });
        s.window->DispatchCommand(CmAddPerson);
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(0));
        // The names set here end up on the record made by the next person dialog, as the surname
        // check on Walter shows.
        NamePerson(QStringLiteral("SHAW"), QStringLiteral("Walter"));
        s.window->DispatchCommand(CmAddPerson);
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(1));
        // Number 1 belonged to the cancelled person and must stay unused.
        QVERIFY(!s.app.tree.FindPerson(1));
        const Person *walter = s.app.tree.FindPerson(2);
        QVERIFY(walter);
        QCOMPARE(walter->surname, std::string("SHAW"));
        QCOMPARE(walter->sex, std::uint8_t(1));  // starts male, OK keeps it
        QVERIFY(s.app.tree.isChanged);
        // Accepting a new person is expected to request CmEditPerson from the window's command
        // table.
        QVERIFY(s.window->Commands().Requested(CmEditPerson));
        // No data dialog may stay counted as open once the command returns.
        QCOMPARE(s.window->DataDialogCount(), 0);
    }

    // Bob is born 1 Jan 1901 and Ann on 2 Feb 1902, but Ann is added first. With
    // sortChildrenMarriages on, the order becomes "Bob;Ann;"; with it off, the order of adding is
    // kept.
    void familyWithNewParentsAndChildrenSortedByBirth_data() {
        QTest::addColumn<bool>("sorting");
        QTest::addColumn<QString>("order");
        QTest::newRow("sorted") << true << QStringLiteral("Bob;Ann;");
        QTest::newRow("as added") << false << QStringLiteral("Ann;Bob;");
    }
    void familyWithNewParentsAndChildrenSortedByBirth() {
        QFETCH(bool, sorting);
        QFETCH(QString, order);
        Tree t;
        t.tree.sortChildrenMarriages = sorting;
        Family *family = t.tree.AddFamily();
        // Nested steps: 103 makes a new father, 117 a new mother and 180 each new child. Each
        // NamePerson comes before the click that opens the person dialog it fills.
        SetNextDialogAction([](QDialog &d) {
            NamePerson(QStringLiteral("SMITH"), QStringLiteral("John"));
            Click(d, 103);
            NamePerson(QStringLiteral("JONES"), QStringLiteral("Mary"));
            Click(d, 117);
            // The children get no surname here; the checks below expect SMITH, taken from the
            // father.
            NamePerson(QString(), QStringLiteral("Ann"), QStringLiteral("2 Feb 1902"));
            Click(d, 180);
            NamePerson(QString(), QStringLiteral("Bob"), QStringLiteral("1 Jan 1901"));
            Click(d, 180);
            // Both new children must be in list 112 before OK, which is button 1.
            QCOMPARE(List(d, 112)->count(), 2);
            Click(d, 1);
        });
        QCOMPARE(OpenFamilyDialog(nullptr, t.context, family, 0, nullptr, true), int(QDialog::Accepted));
        QVERIFY(family->father && family->mother);
        QCOMPARE(family->father->firstNames, std::string("John"));
        QCOMPARE(family->mother->surname, std::string("JONES"));
        // Mary is given no sex, so sex 2 comes from her being created through New mother.
        QCOMPARE(family->mother->sex, std::uint8_t(2));
        QCOMPARE(QString::fromStdString(Names(family->children)), order);
        for (const Person *child : family->children) {
            QCOMPARE(child->surname, std::string("SMITH"));  // the father's surname
            QCOMPARE(child->sex, std::uint8_t(1));
            QCOMPARE(child->parentFamily, family);
        }
        // Five records: the family, two parents and two children.
        QCOMPARE(t.tree.RecordCount(), std::size_t(5));
        QCOMPARE(t.tree.CheckInvariants(), std::string());
        // ownCount is expected to be back at 0 once every nested dialog has closed.
        QCOMPARE(t.context.ownCount, 0);
    }

    // An empty message means OK is expected to accept; otherwise that exact text must appear each
    // time OK is pressed.
    void sexRules_data() {
        QTest::addColumn<int>("role");     // 0 none, 1 father, 2 mother of a family
        QTest::addColumn<int>("checked");  // radio checked: 0 none, 1 male, 2 female
        QTest::addColumn<QString>("message");
        QTest::newRow("no marriage, no sex") << 0 << 0 << QStringLiteral("You must specify this person's gender - male or female.");
        QTest::newRow("father checked female") << 1 << 2 << QStringLiteral("This person is the father of a family and must be male.");
        QTest::newRow("mother checked male") << 2 << 1 << QStringLiteral("This person is the mother of a family and must be female.");
        QTest::newRow("father checked male") << 1 << 1 << QString();
        QTest::newRow("no marriage, female") << 0 << 2 << QString();
    }
    void sexRules() {
        QFETCH(int, role);
        QFETCH(int, checked);
        QFETCH(QString, message);
        Tree t;
        // The stored sex matches the role (1 father, 2 mother, 0 otherwise), so the radios open
        // showing it.
        Person *p = t.Add("LEE", "Pat", role == 2 ? 2 : role == 1 ? 1 : 0);
        if (role) t.Couple(role == 1 ? p : nullptr, role == 2 ? p : nullptr);
        SetNextDialogAction([&](QDialog &d) {
            auto *male = d.findChild<QRadioButton *>(QStringLiteral("radio134"));
            auto *female = d.findChild<QRadioButton *>(QStringLiteral("radio135"));
            QCOMPARE(male->isChecked(), p->sex == 1);
            QCOMPARE(female->isChecked(), p->sex == 2);
            // An auto-exclusive Qt radio cannot be unchecked by setChecked(false). Exclusivity is
            // turned off first so both radios can end up unchecked.
            if (checked == 0) {
                male->setAutoExclusive(false);
                male->setChecked(false);
                female->setAutoExclusive(false);
                female->setChecked(false);
            } else {
                (checked == 1 ? male : female)->setChecked(true);
            }
            // OK is pressed twice to show that the refusal repeats, with one box per press and the
            // dialog still visible. When no message is expected, the first press accepts and the
            // loop stops.
            for (int attempt = 0; attempt < 2; ++attempt) {  // refused every time
                Click(d, 1);
                // TakeShown drains the recorded boxes, so the second attempt sees only its own
                // box.
                const auto shown = MessageBoxSeam::TakeShown();
                if (message.isEmpty()) break;
                QVERIFY(d.isVisible());
                QCOMPARE(shown.size(), std::size_t(1));
                QCOMPARE(shown[0].text, message);
                QCOMPARE(shown[0].caption, QStringLiteral("Person"));
            }
            // A refused dialog is closed with Cancel, which makes the expected result Rejected.
            if (d.isVisible()) Click(d, 2);
        });
        const int result = OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false);
        QCOMPARE(result, int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        // After acceptance, the stored sex equals the radio checked, which here is 1 or 2.
        if (message.isEmpty()) QCOMPARE(int(p->sex), checked);
        QCOMPARE(t.tree.CheckInvariants(), std::string());
    }

    // Fields 155 and 161 take dates that are both checked against the same rule.
    void badDateKeepsTheDialogOpen_data() {
        QTest::addColumn<int>("field");
        QTest::newRow("birth") << 155;
        QTest::newRow("burial") << 161;
    }
    void badDateKeepsTheDialogOpen() {
        QFETCH(int, field);
        Tree t;
        Person *p = t.Add("LEE", "Pat", 1);
        SetNextDialogAction([&](QDialog &d) {
            // Field 157 gets a valid date, which ends up as the baptism date. "32 Jan 1900" has no
            // such day.
            Type(d, 157, QStringLiteral("3 Mar 1850"));
            Type(d, field, QStringLiteral("32 Jan 1900"));
            // OK with the bad date keeps the dialog visible and shows one "Date entry error" box.
            Click(d, 1);
            QVERIFY(d.isVisible());
            const auto shown = MessageBoxSeam::TakeShown();
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].caption, QStringLiteral("Date entry error"));
            QVERIFY(!shown[0].text.isEmpty());
            QLineEdit *edit = Edit(d, field);
            // The whole bad text is left selected so it can be typed over.
            QCOMPARE(edit->selectedText(), QStringLiteral("32 Jan 1900"));
            // An emptied date field is accepted, and it leaves the event with no date at all.
            edit->clear();
            Click(d, 1);
        });
        QCOMPARE(OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false), int(QDialog::Accepted));
        QVERIFY(p->baptism.date);
        // The stored baptism date reads back in the same text form as typed.
        QCOMPARE(DateValueToText(p->baptism.date.get(), DateFormat{1, ' '}, true, 60, t.model.dates),
                 std::string("3 Mar 1850"));
        QVERIFY(!p->birth.date);
        QVERIFY(!p->burial.date);
    }

    // Cancel undoes the family's own changes, gives a child taken from
    // another family back, and keeps what a confirmed nested dialog did.
    void cancelAfterNestedEditsRestoresEveryTouchedRecord() {
        // Setup: John and Mary have Ann; the Browns family has no parents and the children Sue
        // then Tom.
        Tree t;
        Person *john = t.Add("SMITH", "John", 1);
        Person *mary = t.Add("JONES", "Mary", 2);
        Person *ann = t.Add("SMITH", "Ann", 2);
        Person *tom = t.Add("BROWN", "Tom", 1);
        Person *sue = t.Add("BROWN", "Sue", 2);
        Family *smiths = t.Couple(john, mary);
        t.tree.LinkChild(smiths, ann, kAppendPosition);
        Family *browns = t.Couple(nullptr, nullptr);
        t.tree.LinkChild(browns, sue, kAppendPosition);
        t.tree.LinkChild(browns, tom, kAppendPosition);
        SetNextDialogAction([&](QDialog &d) {
            Type(d, 107, QStringLiteral("5 May 1880"));
            List(d, 112)->setCurrentRow(0);
            // A nested action must be queued before the click that opens its dialog, because that
            // dialog runs modally inside Click.
            SetNextDialogAction([](QDialog &child) {
                Type(child, 131, QStringLiteral("Annie"));
                Click(child, 1);
            });
            // This nested edit ends with OK, so its change (Annie) must survive the outer Cancel.
            Click(d, 187);                              // edit Ann, confirmed
            // No at the Remove father prompt unlinks John without deleting him; the unchanged
            // record count confirms this.
            MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
            Click(d, 111);                              // father unlinked
            // ChooseCode names Tom for the identify step; Yes agrees to take him from the Browns.
            ChooseCode(tom->code.number);
            MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);
            Click(d, 189);                              // Tom taken from the Browns
            NamePerson(QString(), QStringLiteral("New"));
            Click(d, 180);                              // a new child, confirmed
            // Ann, Tom and the new child are now the three children.
            QCOMPARE(smiths->children.size(), std::size_t(3));
            QVERIFY(!smiths->father);
            Click(d, 2);
        });
        const std::size_t before = t.tree.RecordCount();
        // After Cancel, every one of these changes is undone except the confirmed edit of Ann.
        QCOMPARE(OpenFamilyDialog(nullptr, t.context, smiths, 0, nullptr, false), int(QDialog::Rejected));
        QCOMPARE(smiths->father, john);
        QCOMPARE(john->marriages, std::vector<Family *>{smiths});
        QCOMPARE(smiths->children, std::vector<Person *>{ann});
        QVERIFY(!smiths->marriage.date);
        QCOMPARE(ann->firstNames, std::string("Annie"));
        QCOMPARE(tom->parentFamily, browns);
        // Tom must return after Sue, at his old position, not merely to the family.
        QCOMPARE(browns->children, (std::vector<Person *>{sue, tom}));
        // The new child made inside the cancelled dialog is removed again, so the count is
        // unchanged.
        QCOMPARE(t.tree.RecordCount(), before);
        QCOMPARE(t.tree.CheckInvariants(), std::string());
    }

    // A marriage taken from another father comes back to him on Cancel.
    void cancelGivesATakenMarriageBack() {
        // Otto is f's father. Ned's dialog identifies f as his marriage (189), and Yes agrees to
        // take it from Otto.
        Tree t;
        Person *old = t.Add("OLD", "Otto", 1);
        Person *other = t.Add("NEW", "Ned", 1);
        Family *f = t.Couple(old, nullptr);
        SetNextDialogAction([&](QDialog &d) {
            ChooseCode(f->code.number);
            MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);
            Click(d, 189);
            QCOMPARE(f->father, other);
            Click(d, 2);
        });
        // The result is not checked; the action inside ends with Cancel.
        OpenPersonDialog(nullptr, t.context, other, 0, nullptr, false);
        QCOMPARE(f->father, old);
        QCOMPARE(old->marriages, std::vector<Family *>{f});
        QVERIFY(other->marriages.empty());
        QCOMPARE(t.tree.CheckInvariants(), std::string());
    }

    // A family deleted by a nested dialog is not brought back by the outer Cancel.
    void cancelDoesNotRestoreAFamilyDeletedMeanwhile() {
        // John and Mary are the couple of two separate families.
        Tree t;
        Person *p = t.Add("SMITH", "John", 1);
        Person *m = t.Add("JONES", "Mary", 2);
        Family *first = t.Couple(p, m);
        Family *second = t.Couple(p, m);
        const std::uint16_t secondNumber = second->code.number;
        // Chain of dialogs: John's marriage row 0 is edited with 187 in a family dialog. There,
        // 123 opens Mary's person dialog, where her row 1 is removed with 181 and Yes. Every
        // nested level ends with OK.
        SetNextDialogAction([&](QDialog &d) {
            List(d, 154)->setCurrentRow(0);
            SetNextDialogAction([&](QDialog &family) {
                SetNextDialogAction([&](QDialog &mother) {
                    List(mother, 154)->setCurrentRow(1);
                    MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);
                    Click(mother, 181);
                    Click(mother, 1);
                });
                Click(family, 123);
                Click(family, 1);
            });
            Click(d, 187);
            // The second family must already be gone before the outer Cancel.
            QVERIFY(!t.tree.FindFamily(secondNumber));
            Click(d, 2);
        });
        OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false);
        // The outer Cancel must not bring back a family that a confirmed nested dialog deleted.
        QVERIFY(!t.tree.FindFamily(secondNumber));
        QCOMPARE(p->marriages, std::vector<Family *>{first});
        QCOMPARE(first->father, p);
        QCOMPARE(t.tree.CheckInvariants(), std::string());
    }

    // Trace of the nesting. Level 1 (family) makes a person, level 2 (person) makes a family, and
    // so on up to level 6, a person dialog. Its click on 180 would open a seventh dialog and is
    // refused.
    void seventhDataDialogIsRefused() {
        Tree t;
        Family *family = t.tree.AddFamily();
        int depth = 0;
        // A std::function is used so the lambda can queue itself by reference.
        std::function<void(QDialog &)> level = [&](QDialog &d) {
            const int mine = ++depth;
            // Levels 1 to 5 queue the next level; level 6 does not, because its dialog is never
            // opened.
            if (mine < 6) SetNextDialogAction(level);
            Click(d, 180);  // a new child in a family, a new marriage of a person
            if (mine == 6) {
                const auto shown = MessageBoxSeam::TakeShown();
                QCOMPARE(shown.size(), std::size_t(1));
                QCOMPARE(shown[0].text, QStringLiteral("You have opened the maximum number of Data Dialogs."));
                QCOMPARE(shown[0].caption, QStringLiteral("Add Family"));
                // One starting family plus five records made by levels 1 to 5 gives 6. The family
                // made for the refused dialog has been removed.
                QCOMPARE(t.tree.RecordCount(), std::size_t(6));  // the refused family is gone again
            }
            Click(d, 2);
        };
        SetNextDialogAction(level);
        OpenFamilyDialog(nullptr, t.context, family, 0, nullptr, false);
        QCOMPARE(depth, 6);
        // Cancelling all six levels takes the tree back to the single family.
        QCOMPARE(t.tree.RecordCount(), std::size_t(1));
        QCOMPARE(t.context.ownCount, 0);
        QCOMPARE(t.tree.CheckInvariants(), std::string());
    }

    // Yes then OK deletes the child from the tree, and No then OK only unlinks. Either followed by
    // Cancel puts the child back. A Cancel answer changes nothing even after OK.
    void removeChildWithEachAnswer_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("inFamily");
        QTest::addColumn<bool>("inTree");
        QTest::newRow("Yes, OK: deleted") << int(PromptAnswer::Yes) << true << false << false;
        QTest::newRow("Yes, Cancel: back") << int(PromptAnswer::Yes) << false << true << true;
        QTest::newRow("No, OK: unlinked") << int(PromptAnswer::No) << true << false << true;
        QTest::newRow("No, Cancel: back") << int(PromptAnswer::No) << false << true << true;
        QTest::newRow("Cancel: unchanged") << int(PromptAnswer::Cancel) << true << true << true;
    }
    void removeChildWithEachAnswer() {
        QFETCH(int, answer);
        QFETCH(bool, ok);
        QFETCH(bool, inFamily);
        QFETCH(bool, inTree);
        Tree t;
        Person *child = t.Add("SMITH", "Ann", 2);
        Family *f = t.Couple(nullptr, nullptr);
        t.tree.LinkChild(f, child, kAppendPosition);
        const std::uint16_t number = child->code.number;
        SetNextDialogAction([&](QDialog &d) {
            List(d, 112)->setCurrentRow(0);
            MessageBoxSeam::SetNextAnswer(PromptAnswer(answer));
            Click(d, 181);
            const auto shown = MessageBoxSeam::TakeShown();
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].caption, QStringLiteral("Remove Child"));
            // After Yes or No, list 112 empties at once, before OK; after a Cancel answer, the
            // child stays listed.
            QCOMPARE(List(d, 112)->count(), PromptAnswer(answer) == PromptAnswer::Cancel ? 1 : 0);
            Click(d, ok ? 1 : 2);
        });
        OpenFamilyDialog(nullptr, t.context, f, 0, nullptr, false);
        QCOMPARE(t.tree.FindPerson(number) != nullptr, inTree);
        QCOMPARE(f->children.size(), std::size_t(inFamily ? 1 : 0));
        // The child pointer is only read while its record still exists.
        if (inTree) QCOMPARE(child->parentFamily, inFamily ? f : nullptr);
        QCOMPARE(t.tree.CheckInvariants(), std::string());
    }

    // The option is wifeAliasOnMarriage. married means a marriage date is typed into 107 before
    // the husband is identified.
    void wifesAlias_data() {
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("married");
        QTest::newRow("on, dated") << true << true;
        QTest::newRow("on, undated") << true << false;
        QTest::newRow("off") << false << true;
    }
    void wifesAlias() {
        QFETCH(bool, option);
        QFETCH(bool, married);
        Tree t;
        t.options.tree.preferences.wifeAliasOnMarriage = option ? 1 : 0;
        Person *mary = t.Add("BROWN", "Mary", 2);
        Person *jones = t.Add("JONES", "William", 1);
        Family *f = t.Couple(nullptr, mary);
        // Steps: optional date, ChooseCode William, 104 identifies the father, then OK.
        SetNextDialogAction([&](QDialog &d) {
            if (married) Type(d, 107, QStringLiteral("1 Jun 1900"));
            ChooseCode(jones->code.number);
            Click(d, 104);
            Click(d, 1);
        });
        OpenFamilyDialog(nullptr, t.context, f, 0, nullptr, false);
        QCOMPARE(f->father, jones);
        // One alias is added with the option on and none with it off.
        QCOMPARE(mary->aliases.size(), std::size_t(option ? 1 : 0));
        if (!option) return;
        // The alias holds the husband's surname and the wife's own first names.
        const Alias &alias = *mary->aliases.front();
        QCOMPARE(alias.surname, std::string("JONES"));
        QCOMPARE(alias.firstNames, std::string("Mary"));
        // The alias has a date of change only when a marriage date was typed, and that date is the
        // marriage date.
        QCOMPARE(alias.dateOfChange != nullptr, married);
        if (married)
            QCOMPARE(DateValueToText(alias.dateOfChange.get(), DateFormat{1, ' '}, true, 60, t.model.dates),
                     std::string("1 Jun 1900"));
    }

    // Jo is chosen first. The answer No to the "make male" prompt leads to a second choice, and
    // Al, who is already male, is accepted. Both choices are queued before the click on 104.
    void identifyFatherWhoIsNotMaleAsksAgain() {
        Tree t;
        Person *woman = t.Add("KAY", "Jo", 2);
        Person *man = t.Add("KAY", "Al", 1);
        Family *f = t.Couple(nullptr, nullptr);
        SetNextDialogAction([&](QDialog &d) {
            ChooseCode(woman->code.number);
            MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
            ChooseCode(man->code.number);
            Click(d, 104);
            Click(d, 1);
        });
        OpenFamilyDialog(nullptr, t.context, f, 0, nullptr, false);
        QCOMPARE(f->father, man);
        // The refused change leaves Jo female.
        QCOMPARE(woman->sex, std::uint8_t(2));
        // The prompt text must be among the boxes shown during the dialog.
        QVERIFY(Shown(MessageBoxSeam::TakeShown(),
                      QStringLiteral("The person you have selected as Father is not male. Do you want to make this person male now?")));
    }

    // A sex changed by Identify Father or Mother comes back on Cancel.
    void cancelRestoresASexChangedByIdentify_data() {
        QTest::addColumn<int>("role");  // 1 father, 2 mother
        QTest::newRow("father") << 1;
        QTest::newRow("mother") << 2;
    }
    // The person starts with the sex opposite to the role, so identifying them asks to change it,
    // and Yes changes it at once.
    void cancelRestoresASexChangedByIdentify() {
        QFETCH(int, role);
        Tree t;
        const int oldSex = role == 1 ? 2 : 1;
        Person *person = t.Add("KAY", "Jo", oldSex);
        Family *f = t.Couple(nullptr, nullptr);
        SetNextDialogAction([&](QDialog &d) {
            ChooseCode(person->code.number);
            MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);
            Click(d, role == 1 ? 104 : 116);
            QCOMPARE(int(person->sex), role);
            QCOMPARE(role == 1 ? f->father : f->mother, person);
            Click(d, 2);
        });
        QCOMPARE(OpenFamilyDialog(nullptr, t.context, f, 0, nullptr, false), int(QDialog::Rejected));
        // The action must have been used, which shows the dialog really opened.
        QVERIFY(!HasPendingDialogAction());
        // Cancel restores both the sex and the empty family: no parent and no marriage left on the
        // person.
        QCOMPARE(int(person->sex), oldSex);
        QVERIFY(!f->father && !f->mother);
        QVERIFY(person->marriages.empty());
        QCOMPARE(t.tree.CheckInvariants(), std::string());
    }

    // With mode 4 and p passed as caller, the four father buttons are disabled and Identify mother
    // stays enabled. Button 346 stays disabled in any case.
    void buttonsFollowModeAndCaller() {
        Tree t;
        Person *p = t.Add("SMITH", "John", 1);
        Family *f = t.Couple(p, nullptr);
        SetNextDialogAction([&](QDialog &d) {
            for (int id : {104, 103, 122, 111}) QVERIFY(!Button(d, id)->isEnabled());  // mode 4
            QVERIFY(Button(d, 116)->isEnabled());
            QVERIFY(!Button(d, 346)->isEnabled());  // objects come later
            QCOMPARE(d.windowTitle().left(9), QStringLiteral("FAMILY : "));
            Click(d, 2);
        });
        // Mode 4 with p, the current father, as caller.
        OpenFamilyDialog(nullptr, t.context, f, 4, p, false);
        // With mode 1 and f as caller, selecting row 0 (the caller's line) disables 187 and 181,
        // while 190 stays enabled.
        SetNextDialogAction([&](QDialog &d) {
            List(d, 154)->setCurrentRow(0);  // the caller's line
            QVERIFY(!Button(d, 187)->isEnabled());
            QVERIFY(!Button(d, 181)->isEnabled());
            QVERIFY(Button(d, 190)->isEnabled());
            Click(d, 2);
        });
        OpenPersonDialog(nullptr, t.context, p, 1, f, false);
    }
};

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because this
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDataDialogs)
#include "test_data_dialogs.moc"
