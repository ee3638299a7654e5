// Undo and Redo through the real commands: each kind of change done, undone
// and redone on the sample tree, with the whole tree compared each time; the
// changed flag; undo after saving, checked in the saved file.
#include "app_fixture.h"
#include "dialog_steps.h"

#include "../model/tree_text.h"
#include "app/button_bar.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "dialogs/notes_editor.h"
#include "dialogs/select_record.h"
#include "model/date_value.h"
#include "model/records.h"
#include "model/tree_history.h"
#include "objects/attached_object.h"
#include "objects/objects_dialog.h"
#include "objects/object_copies.h"
#include "treeview/tree_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QUrl>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>

using namespace fixture;
using tree_text::TreeText;

namespace {

// The next data dialog gets a new text in one of its edits and OK.
void AnswerEdit(int edit, const QString &text) {
    // The action runs later, when the next dialog opens, so edit and text are captured by value;
    // references to the parameters would be gone by then. The edit is found by the object name
    // "edit" plus its number, for example "edit130".
    SetNextDialogAction([=](QDialog &dialog) {
        auto *line = dialog.findChild<QLineEdit *>(QStringLiteral("edit%1").arg(edit));
        // On failure QVERIFY2 returns from this lambda only, so setText and OK are skipped and the
        // failure is recorded with the missing edit's number.
        QVERIFY2(line, qPrintable(QStringLiteral("no edit %1").arg(edit)));
        line->setText(text);
        ClickButton(dialog, 1);
    });
}

// The Undo and Redo texts carry the step's label and the shortcut, for example "&Undo Edit person
// P3\tCtrl+Z". The tests compare them whole.
QString UndoText(MainWindow &window) { return window.Commands().Action(CmUndo)->text(); }
QString RedoText(MainWindow &window) { return window.Commands().Action(CmRedo)->text(); }

// Goes through the same QAction as the menu, so enabling and the command's own handling are
// exercised.
void Trigger(MainWindow &window, int command) { window.Commands().Action(command)->trigger(); }

// Drags the box of family by the offset, as the user does with the mouse.
void DragBox(TreeView &canvas, const Family &family, QPoint offset) {
    // The press point is 6 pixels inside the box's left edge, at its vertical middle. For a box
    // with left 100, top 40 and bottom 80 that is (106, 60), in tree coordinates before
    // ToViewport.
    const BoxRect &box = *family.boxRect;
    const QPoint from = canvas.ToViewport(QPoint(box.left + 6, (box.top + box.bottom) / 2));
    QTest::mousePress(canvas.viewport(), Qt::LeftButton, {}, from);
    // The move is sent as a raw event so that its buttons hold LeftButton and the view sees the
    // move as part of a drag with the button down.
    QMouseEvent move(QEvent::MouseMove, from + offset, canvas.viewport()->mapToGlobal(from + offset),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &move);
    // The release point is the press point plus the offset, so the drag covers the whole offset in
    // a single move.
    QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, {}, from + offset);
}

// Answers the next Objects dialog by inserting an embedded picture.
void InsertPicture(const QString &png) {
    // The png path is captured by value because the outer action runs only when the Objects dialog
    // opens.
    SetNextDialogAction([png](QDialog &dialog) {
        // On a different dialog the check fails and returns from the action before any button is
        // clicked.
        QVERIFY(dynamic_cast<ObjectsDialog *>(&dialog));
        // These answers are queued only once the Objects dialog is open. The class chooser picks
        // the "PNG image" entry by its exact text, then the file dialog selects the picture. They
        // must be set before the button clicks below, which open those dialogs.
        SetNextDialogAction([](QDialog &chooser) {
            auto *classes = chooser.findChild<QListWidget *>(QStringLiteral("list101"));
            const auto found = classes->findItems(QStringLiteral("PNG image"), Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            classes->setCurrentItem(found[0]);
            chooser.findChild<QPushButton *>(QStringLiteral("button1"))->click();
        });
        SetNextDialogAction([png](QDialog &d) {
            // The cast does not check the type; this answer goes to whichever dialog opens after
            // the chooser.
            static_cast<QFileDialog &>(d).selectFile(png);
            d.accept();
        });
        // The chooser and file-dialog answers queued above are used up by dialogs that open during
        // these clicks.
        dialog.findChild<QAbstractButton *>(QStringLiteral("button345"))->click();
        dialog.findChild<QAbstractButton *>(QStringLiteral("button333"))->click();
    });
}

// In the family dialog on F1: the first entry of a list (0: none) and a
// remove button, the break-link question answered, OK.
void RemoveInFamilyDialog(Started &s, int list, int button, PromptAnswer answer) {
    // With nothing selected, the Edit Family command takes its family from the record that
    // ChooseNext gives, here F1.
    s.app.tree.ClearSelection();
    ChooseNext(s.app.tree.FindFamily(1));
    SetNextDialogAction([=](QDialog &dialog) {
        // A list of 0 leaves every list alone, for removals such as the father's that need no row
        // chosen.
        if (list) dialog.findChild<QListWidget *>(QStringLiteral("list%1").arg(list))->setCurrentRow(0);
        // The answer is set before the remove click because the break-link question is asked
        // during that click.
        MessageBoxSeam::SetNextAnswer(answer);
        ClickButton(dialog, button);
        ClickButton(dialog, 1);
    });
    // Runs the command; the queued action then works the family dialog while it is open.
    Trigger(*s.window, CmEditFamily);
}

// In the dialog of a person or family, chosen through its Edit command: the
// steps, then OK.
void InDataDialog(Started &s, TreeRecord *record, std::function<void(QDialog &)> steps) {
    // The selection is cleared so that the record given to ChooseNext is the one the Edit command
    // opens.
    s.app.tree.ClearSelection();
    ChooseNext(record);
    // The steps run first and OK comes last, so anything the steps open inside the dialog is
    // answered before it closes.
    SetNextDialogAction([steps](QDialog &dialog) {
        steps(dialog);
        ClickButton(dialog, 1);
    });
    // The command is picked from the record's kind, so one helper serves both the person and the
    // family dialog.
    Trigger(*s.window, record->IsPerson() ? CmEditPerson : CmEditFamily);
}

// Answers the next Aliases dialog with its steps and Close.
void InAliasesDialog(std::function<void(QDialog &)> steps) {
    // The steps run inside the Aliases dialog; the click on 333 then closes it, as the comment
    // above says.
    SetNextDialogAction([steps](QDialog &aliases) {
        steps(aliases);
        ClickButton(aliases, 333);
    });
}

// Fills the surname and first-names edits of the Aliases dialog without pressing any button. The
// caller adds or saves the alias.
void TypeAlias(QDialog &aliases, const QString &surname, const QString &firstNames) {
    aliases.findChild<QLineEdit *>(QStringLiteral("edit183"))->setText(surname);
    aliases.findChild<QLineEdit *>(QStringLiteral("edit184"))->setText(firstNames);
}

// A minimal GEDCOM with CRLF line ends: two individuals and one family. That is three records,
// which is why the import test expects the record count to grow by 3.
const QByteArray kSmallGedcom =
    "0 HEAD\r\n1 SOUR OTHER\r\n1 CHAR ANSI\r\n"
    "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 SEX M\r\n"
    "0 @I2@ INDI\r\n1 NAME Ann /Brown/\r\n1 SEX F\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n"
    "0 TRLR\r\n";

// Runs the command-line tool's dump on a saved tree, so saved files are compared through its
// output rather than byte by byte.
QByteArray Dump(const QString &tree) {
    QProcess cli;
    cli.start(QStringLiteral(TARVISH_DATA_DIR "/tarvish-cli"), {QStringLiteral("dump"), tree});
    // A timeout after 30 s or a non-zero exit gives the fixed text "dump failed" instead of
    // output.
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0) return QByteArray("dump failed");
    return cli.readAllStandardOutput();
}

}  // namespace

// Each slot starts its own window on a fresh user folder. Only init and cleanup are shared between
// them.
class TestMainWindowUndo : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test slot.
    void init() { QuietBoxes(); }
    // Drops any dialog answers a test left queued, for example after a failed check, so they
    // cannot answer a dialog in the next test.
    void cleanup() { ClearDialogActions(); }

    // A table of changes, each done on a fresh sample tree, then undone and redone. The whole tree
    // text is compared at each stage, along with the changed flag and the menu texts.
    void eachKindOfChangeIsUndoneAndRedone() {
        struct Kind {
            const char *name;
            QString label;  // the step's name in the menu
            // Makes one change through the user interface. It may check its own effect, and it
            // must leave no dialog answer unused.
            std::function<void(Started &)> change;
        };
        const std::vector<Kind> kinds = {
            {"edit person", QStringLiteral("Edit person P3"),
             [](Started &s) {
                 ChooseNext(s.app.tree.FindPerson(3));
                 AnswerEdit(130, QStringLiteral("CHANGED"));
                 Trigger(*s.window, CmEditPerson);
             }},
            {"family dialog opened from the person dialog", QStringLiteral("Edit person P11"),
             [](Started &s) {
                 ChooseNext(s.app.tree.FindPerson(11));
                 SetNextDialogAction([](QDialog &person) {
                     person.findChild<QLineEdit *>(QStringLiteral("edit130"))->setText(QStringLiteral("OUTER"));
                     // The marriage's own dialog, on top: a new marriage date, OK.
                     AnswerEdit(107, QStringLiteral("2 Feb 1897"));
                     person.findChild<QListWidget *>(QStringLiteral("list154"))->setCurrentRow(0);
                     ClickButton(person, 187);
                     ClickButton(person, 1);
                 });
                 // The marriage date is read before the change so the check below can show that
                 // the inner dialog's new date was applied.
                 const std::int32_t married = s.app.tree.FindFamily(6)->marriage.date->DayNumber;
                 Trigger(*s.window, CmEditPerson);
                 // Both records changed, in the one step.
                 QCOMPARE(s.window->History().StepCount(), std::size_t(1));
                 QCOMPARE(s.app.tree.FindPerson(11)->surname, std::string("OUTER"));
                 QVERIFY(s.app.tree.FindFamily(6)->marriage.date->DayNumber != married);
             }},
            {"edit family", QStringLiteral("Edit family F12"),
             [](Started &s) {
                 s.app.tree.ClearSelection();
                 ChooseNext(s.app.tree.FindFamily(12));
                 AnswerEdit(107, QStringLiteral("4 Apr 1890"));
                 Trigger(*s.window, CmEditFamily);
             }},
            {"add person", QStringLiteral("Add person P%1"),
             [](Started &s) {
                 AnswerEdit(130, QStringLiteral("NEWCOMER"));
                 Trigger(*s.window, CmAddPerson);
             }},
            {"person notes", QStringLiteral("Edit notes of P5"),
             [](Started &s) {
                 ChooseNext(s.app.tree.FindPerson(5));
                 SetNextDialogAction([](QDialog &dialog) {
                     // The notes dialog holds a plain text edit, so the text is set directly and
                     // AnswerEdit, which looks for a line edit, is not used.
                     dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit101"))
                         ->setPlainText(QStringLiteral("new notes"));
                     ClickButton(dialog, 1);
                 });
                 Trigger(*s.window, CmPersonNotes);
             }},
            {"delete person", QStringLiteral("Delete person P4"),
             [](Started &s) {
                 ChooseNext(s.app.tree.FindPerson(4));
                 Trigger(*s.window, CmDeletePerson);
             }},
            {"delete family", QStringLiteral("Delete family F2"),
             [](Started &s) {
                 // Here the family is selected rather than given by ChooseNext. The Yes answers
                 // the question the delete asks.
                 s.app.tree.ClearSelection();
                 s.app.tree.Select(s.app.tree.FindFamily(2));
                 MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);
                 Trigger(*s.window, CmDeleteFamily);
             }},
            {"unlink a child in the family dialog", QStringLiteral("Edit family F1"),
             [](Started &s) { RemoveInFamilyDialog(s, 112, 181, PromptAnswer::No); }},
            {"unlink and delete a child in the family dialog", QStringLiteral("Edit family F1"),
             [](Started &s) { RemoveInFamilyDialog(s, 112, 181, PromptAnswer::Yes); }},
            {"unlink the father in the family dialog", QStringLiteral("Edit family F1"),
             [](Started &s) { RemoveInFamilyDialog(s, 0, 111, PromptAnswer::No); }},
            {"identify a child of another family in the family dialog", QStringLiteral("Edit family F12"),
             [](Started &s) {
                 s.app.tree.ClearSelection();
                 Person *child = s.app.tree.FindPerson(37);
                 // A precondition: P37 must have a parent family other than F12, so that
                 // identifying it moves it out of that family.
                 QVERIFY(child->parentFamily && child->parentFamily->code.number != 12);
                 ChooseNext(s.app.tree.FindFamily(12));
                 SetNextDialogAction([child](QDialog &dialog) {
                     // ChooseNext and the Yes answer are queued inside the family dialog because
                     // the identify click asks for the child and then asks about its other family.
                     ChooseNext(child);
                     MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);  // from its other family
                     ClickButton(dialog, 189);
                     ClickButton(dialog, 1);
                 });
                 Trigger(*s.window, CmEditFamily);
                 // The child's parent family has changed to F12 in the same step.
                 QCOMPARE(int(child->parentFamily->code.number), 12);
             }},
            {"startup family", QStringLiteral("Change startup family"),
             [](Started &s) {
                 SetNextDialogAction([](QDialog &dialog) {
                     ClickButton(dialog, 332);
                     ClickButton(dialog, 1);
                 });
                 Trigger(*s.window, CmStartupFamily);
             }},
            {"alias added in the aliases dialog", QStringLiteral("Edit person P3"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindPerson(3), [](QDialog &person) {
                     // The Aliases answer is queued before the click on 132, which opens that
                     // dialog inside the person dialog.
                     InAliasesDialog([](QDialog &aliases) {
                         TypeAlias(aliases, QStringLiteral("HOLLINGS"), QStringLiteral("Bill"));
                         ClickButton(aliases, 180);
                     });
                     ClickButton(person, 132);
                 });
                 // P3 starts with no aliases here, so one alias after the change means the new one
                 // was kept.
                 QCOMPARE(s.app.tree.FindPerson(3)->aliases.size(), std::size_t(1));
             }},
            {"alias edited in the aliases dialog", QStringLiteral("Edit person P7"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindPerson(7), [](QDialog &person) {
                     InAliasesDialog([](QDialog &aliases) {
                         // The first alias row is chosen before 187 so the edit acts on that
                         // alias; the later checks show P7 has an alias to start with.
                         aliases.findChild<QListWidget *>(QStringLiteral("list182"))->setCurrentRow(0);
                         ClickButton(aliases, 187);
                         aliases.findChild<QLineEdit *>(QStringLiteral("edit183"))->setText(QStringLiteral("EDITED"));
                         ClickButton(aliases, 180);
                     });
                     ClickButton(person, 132);
                 });
                 // The change shows on the first alias's surname only after the person dialog's
                 // OK.
                 QCOMPARE(s.app.tree.FindPerson(7)->aliases.front()->surname, std::string("EDITED"));
             }},
            {"alias deleted in the aliases dialog", QStringLiteral("Edit person P7"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindPerson(7), [](QDialog &person) {
                     InAliasesDialog([](QDialog &aliases) {
                         aliases.findChild<QListWidget *>(QStringLiteral("list182"))->setCurrentRow(0);
                         ClickButton(aliases, 188);
                     });
                     ClickButton(person, 132);
                 });
                 // P7 is left with no alias, so P7 has exactly one alias in the sample tree.
                 QVERIFY(s.app.tree.FindPerson(7)->aliases.empty());
             }},
            {"object inserted in the family objects dialog", QStringLiteral("Edit objects of F3"),
             [](Started &s) {
                 // The temporary folder and picture exist only inside this change. The picture is
                 // read while the dialog is answered, before the lambda returns.
                 QTemporaryDir dir;
                 const QString png = dir.filePath(QStringLiteral("f3.png"));
                 QImage image(20, 10, QImage::Format_RGB32);
                 image.fill(Qt::darkBlue);
                 QVERIFY(image.save(png, "PNG"));
                 s.app.tree.ClearSelection();
                 ChooseNext(s.app.tree.FindFamily(3));
                 InsertPicture(png);
                 Trigger(*s.window, CmFamilyObjects);
                 // The family's flag shows it now holds at least one object.
                 QVERIFY(s.app.tree.FindFamily(3)->hasObjects);
             }},
            {"new marriage in the person dialog", QStringLiteral("Edit person P12"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindPerson(12), [](QDialog &person) {
                     // The answer for the new family's dialog is queued before the click that
                     // opens it from the person dialog.
                     AnswerEdit(107, QStringLiteral("3 Mar 1920"));
                     ClickButton(person, 180);
                 });
                 // P12 starts with no marriages; after the change it has exactly one.
                 QCOMPARE(s.app.tree.FindPerson(12)->marriages.size(), std::size_t(1));
             }},
            {"new parent family in the person dialog", QStringLiteral("Edit person P33"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindPerson(33), [](QDialog &person) {
                     AnswerEdit(107, QStringLiteral("5 May 1870"));
                     // Button 103 opens a family dialog for a parent family; its date answer is
                     // queued just above.
                     ClickButton(person, 103);
                 });
                 QVERIFY(s.app.tree.FindPerson(33)->parentFamily);
             }},
            {"new child in the family dialog", QStringLiteral("Edit family F12"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindFamily(12), [](QDialog &family) {
                     AnswerEdit(130, QStringLiteral("NEWCHILD"));
                     ClickButton(family, 180);
                 });
                 // F12 goes from one child to two, so the new child was added to this family.
                 QCOMPARE(s.app.tree.FindFamily(12)->children.size(), std::size_t(2));
             }},
            {"father removed and a new one made in the family dialog", QStringLiteral("Edit family F1"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindFamily(1), [](QDialog &family) {
                     // The No answer belongs to the question asked when the father is removed by
                     // 111, so it is set just before that click.
                     MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
                     ClickButton(family, 111);
                     AnswerEdit(130, QStringLiteral("NEWFATHER"));
                     ClickButton(family, 103);
                 });
                 // The new person made from the family dialog is now F1's father.
                 QCOMPARE(s.app.tree.FindFamily(1)->father->surname, std::string("NEWFATHER"));
             }},
            {"identify the father in the family dialog", QStringLiteral("Edit family F1"),
             [](Started &s) {
                 Person *other = s.app.tree.FindPerson(33);
                 InDataDialog(s, s.app.tree.FindFamily(1), [other](QDialog &family) {
                     MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
                     ClickButton(family, 111);
                     ChooseNext(other);
                     // ChooseNext must be set before 104 because that click asks which person to
                     // take as father.
                     ClickButton(family, 104);
                 });
                 QCOMPARE(s.app.tree.FindFamily(1)->father, other);
                 // P1, the removed father, keeps no marriage, so unlinking left him without F1.
                 QVERIFY(s.app.tree.FindPerson(1)->marriages.empty());
             }},
            {"identify the mother in the family dialog", QStringLiteral("Edit family F1"),
             [](Started &s) {
                 Person *other = s.app.tree.FindPerson(30);
                 InDataDialog(s, s.app.tree.FindFamily(1), [other](QDialog &family) {
                     MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
                     ClickButton(family, 118);
                     ChooseNext(other);
                     ClickButton(family, 116);
                 });
                 QCOMPARE(s.app.tree.FindFamily(1)->mother, other);
                 // P30 already had a marriage; F1 is her second.
                 QCOMPARE(other->marriages.size(), std::size_t(2));
             }},
            {"identify a marriage, taken from another mother, in the person dialog",
             QStringLiteral("Edit person P12"),
             [](Started &s) {
                 Family *f5 = s.app.tree.FindFamily(5);
                 InDataDialog(s, s.app.tree.FindPerson(12), [f5](QDialog &person) {
                     ChooseNext(f5);
                     // The Yes confirms taking F5 away from its present mother.
                     MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);  // a different mother
                     ClickButton(person, 189);
                 });
                 QCOMPARE(f5->mother, s.app.tree.FindPerson(12));
                 // P6 had F5 as her only marriage and is left with none.
                 QVERIFY(s.app.tree.FindPerson(6)->marriages.empty());
             }},
            {"identify the parent family in the person dialog", QStringLiteral("Edit person P33"),
             [](Started &s) {
                 Family *f9 = s.app.tree.FindFamily(9);
                 InDataDialog(s, s.app.tree.FindPerson(33), [f9](QDialog &person) {
                     ChooseNext(f9);
                     // No question is answered here, so identifying a parent family asks nothing
                     // beyond the record.
                     ClickButton(person, 104);
                 });
                 QCOMPARE(s.app.tree.FindPerson(33)->parentFamily, f9);
             }},
            {"unlink from the parent family in the person dialog", QStringLiteral("Edit person P13"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindPerson(13), [](QDialog &person) {
                     MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
                     ClickButton(person, 111);
                 });
                 // The No keeps P13 as a record, only unlinked; the check shows the parent link is
                 // gone.
                 QVERIFY(!s.app.tree.FindPerson(13)->parentFamily);
             }},
            {"unlink a marriage in the person dialog", QStringLiteral("Edit person P11"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindPerson(11), [](QDialog &person) {
                     person.findChild<QListWidget *>(QStringLiteral("list154"))->setCurrentRow(0);
                     MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
                     ClickButton(person, 181);
                 });
                 QVERIFY(s.app.tree.FindPerson(11)->marriages.empty());
                 // With No, the family F6 stays in the tree after the unlink.
                 QVERIFY(s.app.tree.FindFamily(6));
             }},
            {"unlink and delete a marriage in the person dialog", QStringLiteral("Edit person P11"),
             [](Started &s) {
                 InDataDialog(s, s.app.tree.FindPerson(11), [](QDialog &person) {
                     person.findChild<QListWidget *>(QStringLiteral("list154"))->setCurrentRow(0);
                     MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);
                     ClickButton(person, 181);
                 });
                 // With Yes, F6 is deleted as well as unlinked.
                 QVERIFY(!s.app.tree.FindFamily(6));
             }},
            {"edit from the text search results", QStringLiteral("Edit from search results"),
             [](Started &s) {
                 TextSearchOptions &search = s.app.options.tree.textSearch;
                 // The search options are reset to their defaults so settings from earlier use do
                 // not change what is found.
                 search = TextSearchOptions{};
                 search.searchText.Set("Heptonstall");
                 search.searchBirth = 1;
                 // Two answers queued in order: the first for the search options dialog, then one
                 // for the results list it leads to.
                 SetNextDialogAction([](QDialog &dialog) { ClickButton(dialog, 1); });
                 SetNextDialogAction([](QDialog &results) {
                     auto *lines = results.findChild<QListWidget *>(QStringLiteral("list330"));
                     QVERIFY(lines->count() > 0);
                     // A line starting with "[P" is a person, so the edit on 130 opened by 334 is
                     // a person dialog.
                     QVERIFY(lines->item(0)->text().startsWith(QStringLiteral("[P")));
                     lines->setCurrentRow(0);
                     // Queued inside the results action so it answers the person dialog that the
                     // click on 334 opens.
                     AnswerEdit(130, QStringLiteral("FOUND"));
                     ClickButton(results, 334);
                     ClickButton(results, 333);
                 });
                 Trigger(*s.window, CmTextSearch);
                 // One edit from the results is a single step, whatever else the search did.
                 QCOMPARE(s.window->History().StepCount(), std::size_t(1));
             }},
            {"drag with snap to grid", QStringLiteral("Move family F1"),
             [](Started &s) {
                 // The snap command is a setting, not a change of the tree.
                 Trigger(*s.window, CmSnapToGrid);
                 QVERIFY(s.app.options.snapToGrid);
                 // Undo is still disabled, so switching snap on did not add a step.
                 QVERIFY(!s.window->Commands().Action(CmUndo)->isEnabled());
                 TreeView &canvas = *s.window->Canvas();
                 Family *a = s.app.tree.FindFamily(1);
                 // The canvas is scrolled to F1 so its box is in the viewport before the mouse is
                 // used on it.
                 canvas.ScrollToFamily(1);
                 s.app.tree.ClearSelection();
                 s.app.tree.Select(a);
                 // The top is kept to show the drag really moved the box.
                 const int top = a->boxRect->top;
                 DragBox(canvas, *a, QPoint(20, 37));
                 QVERIFY(a->boxRect->top != top);
                 // SnapY leaves a value that is already on the grid unchanged, so equality means
                 // the new top lies on the grid.
                 QCOMPARE(canvas.SnapY(a->boxRect->top), a->boxRect->top);
             }},
            {"family dialog from a double click on its box, a parent renamed", QStringLiteral("Edit family F2"),
             [](Started &s) {
                 TreeView &canvas = *s.window->Canvas();
                 Family *f2 = s.app.tree.FindFamily(2);
                 canvas.ScrollToFamily(2);
                 s.app.tree.ClearSelection();
                 const std::string shown = f2->boxNamesText;
                 // The outer action answers the family dialog the double click opens. The inner
                 // answer on 130 is for the person dialog that 122 opens from it.
                 SetNextDialogAction([](QDialog &family) {
                     AnswerEdit(130, QStringLiteral("CANVAS"));
                     ClickButton(family, 122);
                     ClickButton(family, 1);
                 });
                 const BoxRect &box = *f2->boxRect;
                 const QPoint at = canvas.ToViewport(QPoint(box.left + 6, (box.top + box.bottom) / 2));
                 // A single click first, then the double click, at the same point inside F2's box.
                 // The extra release closes the press the double click leaves.
                 QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, at);
                 QTest::mouseDClick(canvas.viewport(), Qt::LeftButton, {}, at);
                 QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, {}, at);
                 // No pending answer means the family dialog did open and take its action.
                 QVERIFY(!HasPendingDialogAction());
                 QCOMPARE(s.app.tree.FindPerson(3)->surname, std::string("CANVAS"));
                 // The names shown in F2's box are rebuilt after the parent's rename.
                 QVERIFY(f2->boxNamesText != shown);
             }},
            {"drag of two boxes", QStringLiteral("Move 2 families"),
             [](Started &s) {
                 TreeView &canvas = *s.window->Canvas();
                 Family *a = s.app.tree.FindFamily(1), *b = s.app.tree.FindFamily(2);
                 canvas.ScrollToFamily(1);
                 s.app.tree.ClearSelection();
                 s.app.tree.Select(a);
                 s.app.tree.Select(b);
                 // Only F1's box is dragged; with F2 also selected both move, which gives the
                 // label "Move 2 families".
                 DragBox(canvas, *a, QPoint(40, 30));
             }},
        };
        for (const Kind &kind : kinds) {
            // Each kind gets its own user folder, options and window, so no change carries over
            // into the next kind.
            UserFolder folder;
            folder.WriteOptions();
            Started s({SamplePath()});
            QVERIFY(s.started);
            // A freshly opened tree has nothing to undo or redo.
            QVERIFY(!s.window->Commands().Action(CmUndo)->isEnabled());
            QVERIFY(!s.window->Commands().Action(CmRedo)->isEnabled());
            const std::string before = TreeText(s.app.tree);
            // Read before the change, since adding a person raises the last code.
            const std::uint16_t nextPerson = s.app.tree.lastPersonCode.number + 1;
            kind.change(s);
            QVERIFY2(!HasPendingDialogAction(), kind.name);
            const std::string after = TreeText(s.app.tree);
            // Each change must alter the tree text, or the undo comparisons below would prove
            // nothing.
            QVERIFY2(after != before, kind.name);
            QVERIFY2(s.app.tree.isChanged, kind.name);
            // Only labels containing % are filled with the number; the others are used as they
            // stand.
            const QString label = kind.label.contains(u'%') ? kind.label.arg(nextPerson) : kind.label;
            QCOMPARE(UndoText(*s.window), QStringLiteral("&Undo ") + label + QStringLiteral("\tCtrl+Z"));
            QVERIFY2(s.window->Commands().Action(CmUndo)->isEnabled(), kind.name);

            Trigger(*s.window, CmUndo);
            // Undo must restore the exact text from before, leave the tree consistent and clear
            // the changed flag. Undo is then disabled because this was the only step.
            QCOMPARE(TreeText(s.app.tree), before);
            QVERIFY2(s.app.tree.CheckInvariants().empty(), kind.name);
            QVERIFY2(!s.app.tree.isChanged, kind.name);
            QVERIFY2(!s.window->Commands().Action(CmUndo)->isEnabled(), kind.name);
            QCOMPARE(RedoText(*s.window), QStringLiteral("&Redo ") + label + QStringLiteral("\tCtrl+Y"));

            // Redo must give the exact text from after the change and set the changed flag again.
            // Redo is disabled after the single step has been redone.
            Trigger(*s.window, CmRedo);
            QCOMPARE(TreeText(s.app.tree), after);
            QVERIFY2(s.app.tree.CheckInvariants().empty(), kind.name);
            QVERIFY2(s.app.tree.isChanged, kind.name);
            QVERIFY2(!s.window->Commands().Action(CmRedo)->isEnabled(), kind.name);
        }
    }

    // Importing a GEDCOM file into the open tree adds all its records in a single undoable step.
    void importIntoTheOpenTreeIsOneStep() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const std::string before = TreeText(s.app.tree);
        const std::size_t records = s.app.tree.RecordCount();
        // The file is written into the test's own user folder and given to the open command as the
        // next file name.
        const QString ged = folder.Path(QStringLiteral("Smith.ged"));
        QFile file(ged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kSmallGedcom);
        file.close();
        SetNextFileName(ged);
        SetNextDialogAction([](QDialog &dialog) {
            dialog.findChild<QRadioButton *>(QStringLiteral("radio102"))->setChecked(true);
            dialog.findChild<QCheckBox *>(QStringLiteral("check105"))->setChecked(false);
            dialog.accept();
        });
        // The queued No answers the question the open asks before importing.
        MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
        Trigger(*s.window, CmOpen);
        // Clears any answer the import did not use, so it cannot reach a later dialog in this
        // test.
        ClearDialogActions();
        QCOMPARE(s.app.tree.RecordCount(), records + 3);
        const std::string after = TreeText(s.app.tree);
        QCOMPARE(UndoText(*s.window), QStringLiteral("&Undo Import GEDCOM file\tCtrl+Z"));
        Trigger(*s.window, CmUndo);
        QCOMPARE(TreeText(s.app.tree), before);
        // Nothing is left waiting to be placed.
        QVERIFY(s.window->Canvas()->PlacementQueue().empty());
        // After undo the canvas is idle, not waiting to place the imported family.
        QCOMPARE(s.window->Canvas()->Mode(), CanvasMode::Idle);
        Trigger(*s.window, CmRedo);
        QCOMPARE(TreeText(s.app.tree), after);
        // Redo puts the one imported family back in the queue to be placed.
        QCOMPARE(s.window->Canvas()->PlacementQueue().size(), std::size_t(1));
    }

    // A new family is one step, its placing click another.
    void placingIsAStep() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const std::string before = TreeText(s.app.tree);
        SetNextDialogAction([](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edit107"))->setText(QStringLiteral("1 Jan 1900"));
            ClickButton(dialog, 1);
        });
        Trigger(*s.window, CmAddFamily);
        // The new family has the last family code, read after the add.
        const std::uint16_t added = s.app.tree.lastFamilyCode.number;
        QCOMPARE(UndoText(*s.window), QStringLiteral("&Undo Add family F%1\tCtrl+Z").arg(added));
        TreeView &canvas = *s.window->Canvas();
        // After adding, the canvas waits for a click to place the family's box.
        QCOMPARE(canvas.Mode(), CanvasMode::Placing);
        // The tree after the add but before placing; the first undo must return to this text.
        const std::string unplaced = TreeText(s.app.tree);
        // The click at (30, 30) in the viewport places the box and adds the second step.
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(s.app.tree.FindFamily(added)->boxRect);
        const std::string placed = TreeText(s.app.tree);
        QCOMPARE(UndoText(*s.window), QStringLiteral("&Undo Place family F%1\tCtrl+Z").arg(added));
        Trigger(*s.window, CmUndo);
        QCOMPARE(TreeText(s.app.tree), unplaced);
        // Undoing the placing returns the canvas to waiting for a click, not to idle.
        QCOMPARE(canvas.Mode(), CanvasMode::Placing);
        Trigger(*s.window, CmUndo);
        QCOMPARE(TreeText(s.app.tree), before);
        // Undoing the add as well leaves nothing to place.
        QCOMPARE(canvas.Mode(), CanvasMode::Idle);
        Trigger(*s.window, CmRedo);
        // Two redos replay the add and the placing, and the canvas ends idle.
        Trigger(*s.window, CmRedo);
        QCOMPARE(TreeText(s.app.tree), placed);
        QCOMPARE(canvas.Mode(), CanvasMode::Idle);
    }

    // Each record edited from a search results list is a step of its own.
    void editsFromTheLimboListAreStepsOneByOne() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        // The person is added straight to the tree, not through a command, so it adds no step. It
        // is also part of states[0].
        Person *lonely = s.app.tree.AddPerson();
        lonely->SetNames("LONELY", "Lena");
        std::vector<std::string> states{TreeText(s.app.tree)};
        // Captures by reference because states and s are used while the list dialog is open.
        SetNextDialogAction([&](QDialog &list) {
            auto *lines = list.findChild<QListWidget *>(QStringLiteral("list330"));
            // The list shows exactly one line, the person just added.
            QCOMPARE(lines->count(), 1);
            for (const char *surname : {"FIRST", "SECOND"}) {
                lines->setCurrentRow(0);
                // The surname is captured by value because the action runs after the loop has
                // moved on.
                SetNextDialogAction([&, surname](QDialog &person) {
                    person.findChild<QLineEdit *>(QStringLiteral("edit130"))->setText(QLatin1String(surname));
                    ClickButton(person, 1);
                });
                ClickButton(list, 334);
                // After each edit the tree text is stored, so states ends with three entries:
                // before, after FIRST, after SECOND.
                states.push_back(TreeText(s.app.tree));
            }
            // Looked at and cancelled: no step.
            lines->setCurrentRow(0);
            // ClickButton with 2 cancels the person dialog, so this look adds no step.
            SetNextDialogAction([](QDialog &person) { ClickButton(person, 2); });
            ClickButton(list, 334);
            ClickButton(list, 333);
        });
        Trigger(*s.window, CmPeopleInLimbo);
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(lonely->surname, std::string("SECOND"));
        // Two edits made inside the one list dialog give two steps, not one.
        QCOMPARE(s.window->History().StepCount(), std::size_t(2));
        QCOMPARE(UndoText(*s.window), QStringLiteral("&Undo Edit from search results\tCtrl+Z"));
        Trigger(*s.window, CmUndo);
        // One undo goes back only to the FIRST edit, and the second to the tree before either.
        QCOMPARE(TreeText(s.app.tree), states[1]);
        Trigger(*s.window, CmUndo);
        QCOMPARE(TreeText(s.app.tree), states[0]);
        Trigger(*s.window, CmRedo);
        Trigger(*s.window, CmRedo);
        QCOMPARE(TreeText(s.app.tree), states[2]);
    }

    void keysUndoAndRedo() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const std::string before = TreeText(s.app.tree);
        ChooseNext(s.app.tree.FindPerson(3));
        AnswerEdit(130, QStringLiteral("KEYED"));
        Trigger(*s.window, CmEditPerson);
        const std::string after = TreeText(s.app.tree);
        // The window is activated and focused so the key clicks reach its shortcuts.
        s.window->activateWindow();
        s.window->setFocus();
        QTest::keyClick(s.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TreeText(s.app.tree), before);
        QTest::keyClick(s.window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(TreeText(s.app.tree), after);
        QTest::keyClick(s.window.get(), Qt::Key_Z, Qt::ControlModifier);
        // After Ctrl+Z, Ctrl+Shift+Z redoes as Ctrl+Y does: before, after, before, then after
        // again.
        QTest::keyClick(s.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(TreeText(s.app.tree), after);
        // The button bar's buttons follow the commands.
        BarButton *undo = s.window->Buttons()->ButtonFor(CmUndo);
        BarButton *redo = s.window->Buttons()->ButtonFor(CmRedo);
        QVERIFY(undo && redo);
        // After the Shift+Z redo, undo is possible and there is nothing left to redo.
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        // The tooltip and hint are the menu text without the & and the shortcut.
        QCOMPARE(undo->toolTip(), QStringLiteral("Undo Edit person P3"));
        QCOMPARE(s.window->HintFor(CmUndo), QStringLiteral("Undo Edit person P3"));
        undo->click();
        // QTRY_COMPARE keeps checking until the tree matches or its timeout ends.
        QTRY_COMPARE(TreeText(s.app.tree), before);
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
    }

    void newChangeDropsRedoAndOpenEmptiesHistory() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        ChooseNext(s.app.tree.FindPerson(3));
        AnswerEdit(130, QStringLiteral("FIRST"));
        Trigger(*s.window, CmEditPerson);
        // The undo leaves one step to redo, so Redo is enabled here.
        Trigger(*s.window, CmUndo);
        QVERIFY(s.window->Commands().Action(CmRedo)->isEnabled());
        ChooseNext(s.app.tree.FindPerson(5));
        AnswerEdit(130, QStringLiteral("SECOND"));
        // A new change after an undo drops the step that could have been redone.
        Trigger(*s.window, CmEditPerson);
        QVERIFY(!s.window->Commands().Action(CmRedo)->isEnabled());
        // With nothing to redo the text has no label, only the shortcut.
        QCOMPARE(RedoText(*s.window), QStringLiteral("&Redo\tCtrl+Y"));
        QCOMPARE(s.window->History().StepCount(), std::size_t(1));
        // A cancelled dialog is no step.
        ChooseNext(s.app.tree.FindPerson(6));
        // ClickButton with 2 cancels the dialog.
        SetNextDialogAction([](QDialog &dialog) { ClickButton(dialog, 2); });
        Trigger(*s.window, CmEditPerson);
        QCOMPARE(s.window->History().StepCount(), std::size_t(1));
        // Opening a tree starts the history again (the change is given up).
        MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
        s.window->OpenFile(SamplePath().toStdString(), "Open File");
        // Opening a tree starts an empty history, so Undo is disabled and no steps remain.
        QVERIFY(!s.window->Commands().Action(CmUndo)->isEnabled());
        QCOMPARE(s.window->History().StepCount(), std::size_t(0));
        // A new tree also starts with Undo disabled.
        Trigger(*s.window, CmNew);
        QVERIFY(!s.window->Commands().Action(CmUndo)->isEnabled());
    }

    // Saving moves every object list into the new file and empties the
    // scratch file; the lists the steps hold must follow.
    void objectsThroughSavesUndoAndRedo() {
        // The URL opener is replaced by one that reports success, and reset at the end of the
        // test.
        SetUrlOpener([](const QUrl &) { return true; });
        UserFolder folder;
        folder.WriteOptions();
        const QString original = folder.Path(QStringLiteral("tree.tre"));
        QVERIFY(QFile::copy(SamplePath(), original));
        // The copy is made owner readable and writable so the window can save over it.
        QFile::setPermissions(original, QFile::ReadOwner | QFile::WriteOwner);
        // The dump before any object is inserted; it is the state after two undos below.
        const QByteArray none = Dump(original);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString png = folder.Path(QStringLiteral("one.png"));
        QVERIFY(image.save(png, "PNG"));
        Started s({original});
        ChooseNext(s.app.tree.FindPerson(3));
        InsertPicture(png);
        Trigger(*s.window, CmPersonObjects);
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(UndoText(*s.window), QStringLiteral("&Undo Edit objects of P3\tCtrl+Z"));
        Trigger(*s.window, CmSave);
        // The save goes to the opened file, so its dump must now name the picture.
        const QByteArray one = Dump(original);
        QVERIFY(one != none);
        QVERIFY(one.contains("one.png"));
        ChooseNext(s.app.tree.FindPerson(3));
        InsertPicture(png);
        Trigger(*s.window, CmPersonObjects);
        const QString twoFile = folder.Path(QStringLiteral("two.tre"));
        SetNextFileName(twoFile);
        // The second insert is saved under a new name; two is the state at the start of the moves
        // below.
        Trigger(*s.window, CmSaveAs);
        const QByteArray two = Dump(twoFile);
        QVERIFY(two != one);
        // Back one step and two, saved each time; then forward again.
        const std::vector<std::pair<int, const QByteArray *>> moves = {
            {CmUndo, &one}, {CmUndo, &none}, {CmRedo, &one}, {CmRedo, &two}, {CmUndo, &one}};
        int n = 0;
        for (const auto &[command, expected] : moves) {
            Trigger(*s.window, command);
            // Each move is saved under a new name, step1.tre to step5.tre, so no save overwrites
            // an earlier one.
            const QString file = folder.Path(QStringLiteral("step%1.tre").arg(++n));
            SetNextFileName(file);
            Trigger(*s.window, CmSaveAs);
            // The failure message names the move by its number.
            QVERIFY2(Dump(file) == *expected, qPrintable(QStringLiteral("move %1").arg(n)));
        }
        SetUrlOpener(nullptr);
    }

    // A description changed and an object deleted in the Objects dialog are
    // steps; undone and redone, the saved file holds the list as it was.
    void objectDescriptionAndDeleteAreUndoneInTheSavedFile() {
        SetUrlOpener([](const QUrl &) { return true; });
        UserFolder folder;
        folder.WriteOptions();
        const QString original = folder.Path(QStringLiteral("tree.tre"));
        QVERIFY(QFile::copy(SamplePath(), original));
        QFile::setPermissions(original, QFile::ReadOwner | QFile::WriteOwner);
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        const QString png = folder.Path(QStringLiteral("one.png"));
        QVERIFY(image.save(png, "PNG"));
        Started s({original});
        int saves = 0;
        // Each call saves under a new name, save1.tre, save2.tre and so on, and returns that
        // file's dump.
        auto saveAndDump = [&] {
            const QString file = folder.Path(QStringLiteral("save%1.tre").arg(++saves));
            SetNextFileName(file);
            Trigger(*s.window, CmSaveAs);
            return Dump(file);
        };
        // Opens P3's Objects dialog with its first object selected, runs the steps, then clicks
        // 333. It checks that every queued answer was used.
        auto inObjectsDialog = [&](std::function<void(QDialog &)> steps) {
            ChooseNext(s.app.tree.FindPerson(3));
            SetNextDialogAction([steps](QDialog &dialog) {
                QVERIFY(dynamic_cast<ObjectsDialog *>(&dialog));
                dialog.findChild<QListWidget *>(QStringLiteral("list105"))->setCurrentRow(0);
                steps(dialog);
                ClickButton(dialog, 333);
            });
            Trigger(*s.window, CmPersonObjects);
            QVERIFY(!HasPendingDialogAction());
        };
        ChooseNext(s.app.tree.FindPerson(3));
        InsertPicture(png);
        Trigger(*s.window, CmPersonObjects);
        // The saved state with the one inserted picture.
        const QByteArray inserted = saveAndDump();
        QVERIFY(inserted.contains("one.png"));

        inObjectsDialog([](QDialog &dialog) {
            auto *description = dialog.findChild<QLineEdit *>(QStringLiteral("edit106"));
            description->setText(QStringLiteral("Mill outing 1890"));
            // Return in the description edit commits the new text while the dialog stays open.
            QTest::keyClick(description, Qt::Key_Return);
        });
        QCOMPARE(UndoText(*s.window), QStringLiteral("&Undo Edit objects of P3\tCtrl+Z"));
        const QByteArray described = saveAndDump();
        QVERIFY(described.contains("Mill outing 1890"));
        Trigger(*s.window, CmUndo);
        // Undo gives back exactly the saved file from before the description, and redo the one
        // after.
        QCOMPARE(saveAndDump(), inserted);
        Trigger(*s.window, CmRedo);
        QCOMPARE(saveAndDump(), described);

        inObjectsDialog([](QDialog &dialog) { ClickButton(dialog, 332); });
        // The delete, on the only object, leaves P3 with no objects.
        QVERIFY(!s.app.tree.FindPerson(3)->hasObjects);
        QCOMPARE(UndoText(*s.window), QStringLiteral("&Undo Edit objects of P3\tCtrl+Z"));
        const QByteArray deleted = saveAndDump();
        QVERIFY(!deleted.contains("Mill outing 1890"));
        Trigger(*s.window, CmUndo);
        // Undo gives P3 its object back, and the saved file matches the described state.
        QVERIFY(s.app.tree.FindPerson(3)->hasObjects);
        QCOMPARE(saveAndDump(), described);
        QVERIFY(s.app.tree.CheckInvariants().empty());
        // Redoing the delete saves the same file as the delete did.
        Trigger(*s.window, CmRedo);
        QCOMPARE(saveAndDump(), deleted);
        SetUrlOpener(nullptr);
    }

    // An alias edit and a box moved, both undone: the saved file is the one
    // opened.
    void aliasEditAndMoveUndoneGiveTheOpenedFile() {
        UserFolder folder;
        folder.WriteOptions();
        const QString original = folder.Path(QStringLiteral("tree.tre"));
        QVERIFY(QFile::copy(SamplePath(), original));
        QFile::setPermissions(original, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray opened = Dump(original);
        // A dump starting with "{" is real output, not Dump's fixed failure text.
        QVERIFY(opened.startsWith('{'));
        Started s({original});
        InDataDialog(s, s.app.tree.FindPerson(7), [](QDialog &person) {
            InAliasesDialog([](QDialog &aliases) {
                aliases.findChild<QListWidget *>(QStringLiteral("list182"))->setCurrentRow(0);
                // The first alias is chosen and opened with 187; a date goes into 186 and 180
                // saves it.
                ClickButton(aliases, 187);
                aliases.findChild<QLineEdit *>(QStringLiteral("edit186"))->setText(QStringLiteral("1 Jan 1850"));
                ClickButton(aliases, 180);
            });
            ClickButton(person, 132);
        });
        TreeView &canvas = *s.window->Canvas();
        Family *f2 = s.app.tree.FindFamily(2);
        canvas.ScrollToFamily(2);
        s.app.tree.ClearSelection();
        s.app.tree.Select(f2);
        // The drag of F2's box is the second step after the alias edit.
        DragBox(canvas, *f2, QPoint(50, 40));
        QCOMPARE(s.window->History().StepCount(), std::size_t(2));
        const QString changedFile = folder.Path(QStringLiteral("changed.tre"));
        SetNextFileName(changedFile);
        Trigger(*s.window, CmSaveAs);
        const QByteArray changed = Dump(changedFile);
        // The saved changes must differ from the opened file, or the final comparison would prove
        // nothing.
        QVERIFY(changed != opened);
        Trigger(*s.window, CmUndo);
        // Two undos take back the move and then the alias edit.
        Trigger(*s.window, CmUndo);
        const QString undone = folder.Path(QStringLiteral("undone.tre"));
        SetNextFileName(undone);
        Trigger(*s.window, CmSaveAs);
        // After both undos the saved file dumps the same as the file first opened.
        QCOMPARE(Dump(undone), opened);
    }

    void undoAfterSaveGivesBackTheSavedFile() {
        UserFolder folder;
        folder.WriteOptions();
        const QString original = folder.Path(QStringLiteral("tree.tre"));
        QVERIFY(QFile::copy(SamplePath(), original));
        QFile::setPermissions(original, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray originalDump = Dump(original);
        QVERIFY(originalDump.startsWith('{'));
        Started s({original});
        // Two changes, saved; then both undone and saved under another name.
        ChooseNext(s.app.tree.FindPerson(3));
        AnswerEdit(130, QStringLiteral("SAVED"));
        Trigger(*s.window, CmEditPerson);
        ChooseNext(s.app.tree.FindPerson(4));
        Trigger(*s.window, CmDeletePerson);
        Trigger(*s.window, CmSave);
        // Saving clears the changed flag.
        QVERIFY(!s.app.tree.isChanged);
        const QByteArray changedDump = Dump(original);
        QVERIFY(changedDump != originalDump);
        Trigger(*s.window, CmUndo);
        // Undoing past the save sets the flag again, because the tree now differs from the saved
        // file.
        QVERIFY(s.app.tree.isChanged);
        Trigger(*s.window, CmRedo);
        // Redoing the step reaches the saved tree again, so the flag is cleared.
        QVERIFY2(!s.app.tree.isChanged, "back at the saved state");
        Trigger(*s.window, CmUndo);
        // The second undo, after the one above, takes back the edit, leaving the opened tree.
        Trigger(*s.window, CmUndo);
        const QString undone = folder.Path(QStringLiteral("undone.tre"));
        SetNextFileName(undone);
        Trigger(*s.window, CmSaveAs);
        QCOMPARE(Dump(undone), originalDump);
        // And forward again to the first save's tree.
        Trigger(*s.window, CmRedo);
        // Two redos replay the edit and the delete, which is the tree of the first save.
        Trigger(*s.window, CmRedo);
        const QString redone = folder.Path(QStringLiteral("redone.tre"));
        SetNextFileName(redone);
        Trigger(*s.window, CmSaveAs);
        QCOMPARE(Dump(redone), changedDump);
    }
};

// Creates the application, runs each private slot with init before and cleanup after, and exits
// with the result.
QTEST_MAIN(TestMainWindowUndo)
#include "test_main_window_undo.moc"
