// The editing wiring of the main window: a double-click on a family box,
// the notes commands and the startup family, driven through the real
// commands with the dialogs answered through the seams.
#include "app_fixture.h"
#include "dialog_steps.h"

#include "app/command_ids.h"
#include "app/command_table.h"
#include "dialogs/family_dialog.h"
#include "dialogs/notes_editor.h"
#include "dialogs/select_record.h"
#include "model/date_value.h"
#include "model/records.h"
#include "treeview/tree_view.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace fixture;

namespace {

// Answers the next notes editor with a new text, by OK or Cancel; keeps its caption.
void AnswerNotes(const QString &text, bool ok, QString *caption) {
    // The action is queued now and runs when the next dialog opens. It copies the text, the flag
    // and the caption pointer, so the caller's QString must still be alive when the command is
    // triggered.
    SetNextDialogAction([=](QDialog &dialog) {
        // On failure QVERIFY returns from the lambda only, but QtTest still records the failure,
        // so a wrong dialog type fails the test.
        QVERIFY(dynamic_cast<NotesEditor *>(&dialog));
        *caption = dialog.windowTitle();
        // The new text replaces whatever the editor loaded, so the stored notes equal exactly this
        // string when the answer is OK.
        dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit101"))->setPlainText(text);
        // The helper maps its ok flag to button 1 and otherwise to button 2.
        ClickButton(dialog, ok ? 1 : 2);
    });
}

// A viewport point that no family box covers.
QPoint EmptySpot(FamilyTree &tree, const TreeView &canvas) {
    // Walks the viewport on a 10-pixel grid, starting 5 pixels in from the corner, and returns the
    // first point that no box covers.
    const QSize size = canvas.viewport()->size();
    for (int y = 5; y < size.height(); y += 10)
        for (int x = 5; x < size.width(); x += 10) {
            // Family boxes are held in canvas coordinates, so each viewport point is mapped with
            // ToCanvas before it is tested.
            const QPoint p = canvas.ToCanvas(QPoint(x, y));
            bool covered = false;
            // Persons are skipped. A family with an empty boxRect has no box on the canvas, so it
            // covers nothing.
            tree.ForEach([&](const TreeRecord &record) {
                if (record.IsPerson()) return;
                const auto &r = static_cast<const Family &>(record).boxRect;
                // A 10-unit margin around each box keeps the chosen point clear of box edges. The
                // left and top bounds are inclusive and the right and bottom bounds exclusive: for
                // a box with left 100 and right 200, canvas x from 90 to 209 counts as covered.
                if (r && p.x() >= r->left - 10 && p.x() < r->right + 10 && p.y() >= r->top - 10 &&
                    p.y() < r->bottom + 10)
                    covered = true;
            });
            // The viewport point is returned, not the canvas point, because the mouse events are
            // sent to the viewport.
            if (!covered) return {x, y};
        }
    // When every grid point is covered, the caller gets (-1, -1). That point lies outside the
    // viewport, so the caller's contains check fails.
    return {-1, -1};
}

}  // namespace

// Each slot builds its own UserFolder and Started application, so trees and options do not carry
// between tests. Only queued dialog actions could leak from one test to the next, and cleanup
// drops them.
class TestMainWindowEditing : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each slot and cleanup after it.
    void init() { QuietBoxes(); }
    // A test that fails before its dialog appears leaves its queued action behind. Without this
    // clear, that action would answer the next test's dialog.
    void cleanup() { ClearDialogActions(); }

    void doubleClickOnABoxEditsThatFamily() {
        UserFolder folder;
        // An options file is written before start-up, so the run reads its options from the file,
        // as a normal start does.
        folder.WriteOptions();
        // Started opens the given sample tree at start-up, and its started flag reports whether
        // that succeeded.
        Started s({SamplePath()});
        QVERIFY(s.started);
        // Family 12 must already have a box, because the double-click point is derived from its
        // boxRect.
        Family *family = s.app.tree.FindFamily(12);
        QVERIFY(family && family->boxRect);
        TreeView *canvas = s.window->Canvas();
        QCOMPARE(canvas->Mode(), CanvasMode::Idle);
        // Scrolling first brings the box into view, so the mapped point lands inside the viewport.
        // The check below relies on this.
        canvas->ScrollToFamily(family->code.number);
        const BoxRect &box = *family->boxRect;
        // The point is 6 units inside the left edge at the box's vertical middle. For a box with
        // top 40 and bottom 80, that gives canvas y 60, which is then mapped back to viewport
        // coordinates.
        const QPoint at = canvas->ToViewport(QPoint(box.left + 6, (box.top + box.bottom) / 2));
        QVERIFY(canvas->viewport()->rect().contains(at));

        Family *edited = nullptr;
        // The action records which family the dialog was opened for, enters a marriage date in the
        // edit field and presses button 1.
        SetNextDialogAction([&edited](QDialog &dialog) {
            auto *familyDialog = dynamic_cast<FamilyDialog *>(&dialog);
            QVERIFY(familyDialog);
            edited = familyDialog->Record();
            dialog.findChild<QLineEdit *>(QStringLiteral("edit107"))->setText(QStringLiteral("4 Apr 1890"));
            ClickButton(dialog, 1);
        });
        // The system's order: press, release, double click, release.
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, at);
        // No pending action left means a dialog did open and consumed the queued answer.
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(edited, family);
        QVERIFY(family->marriage.date);
        // The stored date is turned back into text with a fixed format. Equality with the typed
        // text shows that the edit field reached family->marriage.date.
        QCOMPARE(DateValueToText(family->marriage.date.get(), DateFormat{1, ' '}, true, 60, s.app.model.dates),
                 std::string("4 Apr 1890"));
        QVERIFY(s.app.tree.isChanged);
        // No data dialog is left open once the edit has been confirmed.
        QCOMPARE(s.window->DataDialogCount(), 0);

        // A double-click on empty canvas opens nothing.
        const QPoint empty = EmptySpot(s.app.tree, *canvas);
        QVERIFY(canvas->viewport()->rect().contains(empty));
        bool opened = false;
        // If any dialog opened, this action would set the flag and reject it. A double-click on
        // empty canvas must leave the flag false.
        SetNextDialogAction([&opened](QDialog &dialog) {
            opened = true;
            dialog.reject();
        });
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, empty);
        QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, empty);
        QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, empty);
        // The unused action stays queued here; cleanup removes it before the next test.
        QVERIFY(!opened);
    }

    void personNotesStoreTheTextOnOk() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        // Person 3 of the sample tree is the target, picked through the chooser because nothing is
        // selected.
        Person *person = s.app.tree.FindPerson(3);
        QVERIFY(person);
        // The notes as loaded are kept to prove that Cancel leaves them untouched.
        const std::string before = person->notes;
        QString caption;

        // Cancel leaves the notes and the tree unchanged.
        ChooseNext(person);
        AnswerNotes(QStringLiteral("Thrown away"), false, &caption);
        s.window->Commands().Action(CmPersonNotes)->trigger();
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(person->notes, before);
        // Cancel must also leave isChanged false, so a cancelled edit never counts as an unsaved
        // change.
        QVERIFY(!s.app.tree.isChanged);

        ChooseNext(person);
        AnswerNotes(QStringLiteral("Miller at Halifax\nMoved 1880"), true, &caption);
        s.window->Commands().Action(CmPersonNotes)->trigger();
        QVERIFY(!HasPendingDialogAction());
        // The caption must begin with the notes prefix and name the person. The surname is matched
        // case-insensitively, so a caption showing it in other letter case still passes.
        QVERIFY(caption.startsWith(QStringLiteral("NOTES - ")));
        QVERIFY2(caption.contains(QString::fromStdString(person->surname), Qt::CaseInsensitive),
                 qPrintable(caption));
        // Carriage returns are stripped before the comparison, since the stored notes may hold
        // \r\n where the editor gave \n.
        QCOMPARE(QString::fromStdString(person->notes).remove(u'\r'),
                 QStringLiteral("Miller at Halifax\nMoved 1880"));
        QVERIFY(s.app.tree.isChanged);
    }

    // Two rows: one with the family already selected in the tree, and one with no selection, where
    // the family is picked through the chooser.
    void familyNotesOfTheSelectedOrChosenFamily_data() {
        QTest::addColumn<bool>("selected");
        QTest::newRow("one family selected") << true;
        QTest::newRow("chosen from the list") << false;
    }
    void familyNotesOfTheSelectedOrChosenFamily() {
        QFETCH(bool, selected);
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        Family *family = s.app.tree.FindFamily(12);
        Family *other = s.app.tree.FindFamily(1);
        QVERIFY(family && other && family != other);
        const std::string otherNotes = other->notes;
        // With a selection nothing is queued for the chooser. Without one, ChooseNext supplies the
        // family the command asks for.
        if (selected) s.app.tree.Select(family);
        else ChooseNext(family);
        QString caption;
        AnswerNotes(QStringLiteral("Married twice"), true, &caption);
        s.window->Commands().Action(CmFamilyNotes)->trigger();
        QVERIFY(!HasPendingDialogAction());  // no choice asked with a selection
        QVERIFY(caption.startsWith(QStringLiteral("NOTES - ")));
        QCOMPARE(family->notes, std::string("Married twice"));
        // The other family's notes are unchanged, so the text went only to the selected or chosen
        // family.
        QCOMPARE(other->notes, otherNotes);
        QVERIFY(s.app.tree.isChanged);
    }

    void startupFamilyFromTheMenuStoresTheChoice() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        Family *family = s.app.tree.FindFamily(12);
        QVERIFY(family);
        // The sample tree starts with startup family 1, which the two rounds below either keep or
        // replace.
        QCOMPARE(int(s.app.tree.startupFamily), 1);
        QAction *command = s.window->Commands().Action(CmStartupFamily);
        // The command must be enabled while a tree is open, or triggering it would do nothing.
        QVERIFY(command->isEnabled());

        // Change, then Cancel: the startup family stays.
        SetNextDialogAction([family](QDialog &dialog) {
            // The chooser answer is queued from inside the dialog, before button 341 is pressed,
            // so it is ready for any choice that press asks for.
            ChooseNext(family);
            ClickButton(dialog, 341);
            ClickButton(dialog, 2);
        });
        command->trigger();
        QVERIFY(!HasPendingDialogAction());
        // Cancel after the change must keep both the startup family and the unchanged flag.
        QCOMPARE(int(s.app.tree.startupFamily), 1);
        QVERIFY(!s.app.tree.isChanged);

        QString shown;
        SetNextDialogAction([family, &shown](QDialog &dialog) {
            ChooseNext(family);
            ClickButton(dialog, 341);
            // The label is read after the change and before OK, so it holds what the dialog shows
            // for the new choice.
            shown = dialog.findChild<QLabel *>(QStringLiteral("static100"))->text();
            ClickButton(dialog, 1);
        });
        command->trigger();
        QVERIFY(!HasPendingDialogAction());
        // With OK, the chosen family's number becomes the startup family, and the tree is marked
        // changed so the choice gets saved.
        QCOMPARE(s.app.tree.startupFamily, family->code.number);
        QVERIFY(s.app.tree.isChanged);
        QVERIFY(!shown.isEmpty() && !shown.startsWith(u'<'));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot in order.
QTEST_MAIN(TestMainWindowEditing)
#include "test_main_window_editing.moc"
