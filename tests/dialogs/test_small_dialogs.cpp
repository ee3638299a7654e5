// The notes editor with Find and Replace, the aliases and startup-family
// dialogs, and the bitmap push button.
#include "dialog_fixture.h"

#include "dialogs/aliases_dialog.h"
#include "dialogs/bitmap_button.h"
#include "dialogs/data_dialog.h"
#include "dialogs/notes_editor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace dlg;

namespace {

// Returns null when the dialog has no edit named edit101, and every caller dereferences the result
// at once.
QPlainTextEdit *Notes(QDialog &d) { return d.findChild<QPlainTextEdit *>(QStringLiteral("edit101")); }

// A QVERIFY failure here returns only from this helper; the failure is still recorded against the
// running test.
void Check(QDialog &d, int id, bool on) {
    auto *box = d.findChild<QCheckBox *>(QStringLiteral("check%1").arg(id));
    QVERIFY(box);
    box->setChecked(on);
}

// Queues the answers for the next dialog opened, so it must be called before the click that opens
// the Replace dialog. The lambda captures by value because it runs after this helper has returned.
void AnswerReplace(const QString &find, const QString &with, bool caseSensitive, bool all) {
    SetNextDialogAction([=](QDialog &r) {
        Type(r, 101, find);
        Type(r, 102, with);
        Check(r, 103, caseSensitive);
        Check(r, 104, all);
        r.accept();
    });
}

// Like AnswerReplace, but for the Find dialog, which has only the text and the case box.
void AnswerFind(const QString &find, bool caseSensitive) {
    SetNextDialogAction([=](QDialog &f) {
        Type(f, 101, find);
        Check(f, 102, caseSensitive);
        f.accept();
    });
}

}  // namespace

class TestSmallDialogs : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function. It empties the record of shown message boxes and drops any
    // dialog action a failed test left queued, so leftovers from one test cannot answer the next
    // test's dialogs.
    void init() {
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
        ClearDialogActions();
    }

    // Rows such as "empty deletes" show the rule: replacing "a" with nothing in "xaxa" gives "xx"
    // and leaves no selection. "not found" keeps the text unchanged and expects the not-found
    // message.
    void replace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("selected");
        QTest::newRow("all") << "a a a" << "a" << "bb" << false << true << "bb bb bb" << "bb";
        QTest::newRow("first only") << "a a a" << "a" << "bb" << false << false << "bb a a" << "bb";
        QTest::newRow("empty deletes") << "xaxa" << "a" << "" << false << true << "xx" << "";
        QTest::newRow("case folded") << "Smith smith" << "SMITH" << "Jones" << false << true << "Jones Jones" << "Jones";
        QTest::newRow("case kept") << "Smith smith" << "smith" << "Jones" << true << true << "Smith Jones" << "Jones";
        QTest::newRow("not found") << "abc" << "z" << "y" << false << true << "abc" << "";
    }
    void replace() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, all);
        QFETCH(QString, result);
        QFETCH(QString, selected);
        std::string notes = text.toStdString();
        // The outer action drives the notes editor. Inside it, AnswerReplace queues the Replace
        // dialog's answers before button 107 opens that dialog.
        SetNextDialogAction([&](QDialog &d) {
            AnswerReplace(find, with, caseSensitive, all);
            Click(d, 107);
            QCOMPARE(Notes(d)->textCursor().selectedText(), selected);
            // For the "all" row, lastIndexOf("bb") in "bb bb bb" is 6, so the selection must end
            // at 6 + 2 = 8.
            if (all && !selected.isEmpty())  // the last replacement stays selected
                QCOMPARE(Notes(d)->textCursor().selectionEnd(),
                         int(result.lastIndexOf(selected) + selected.size()));
            Click(d, 1);
        });
        // On OK, EditNotes writes the edited text back into notes, which is compared with the
        // expected result below.
        QCOMPARE(EditNotes(nullptr, notes, QStringLiteral("NOTES - x")), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(notes), result);
        // The not-found message must appear exactly when the text came out unchanged, which
        // happens only in the "not found" row.
        QCOMPARE(Shown(MessageBoxSeam::TakeShown(), QStringLiteral("Search text not found.")), result == text);
    }

    // Button 106 runs Find and 105 runs Find next. In "Smith met smith", a search that ignores
    // case matches at 0, and the next match starts at 10, after "Smith met ".
    void findAndFindNext() {
        std::string notes = "Smith met smith";
        SetNextDialogAction([&](QDialog &d) {
            AnswerFind(QStringLiteral("smith"), false);
            Click(d, 106);
            QCOMPARE(Notes(d)->textCursor().selectionStart(), 0);
            Click(d, 105);
            QCOMPARE(Notes(d)->textCursor().selectionStart(), 10);
            QVERIFY(MessageBoxSeam::TakeShown().empty());
            Click(d, 105);  // past the last match
            auto shown = MessageBoxSeam::TakeShown();
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].text, QStringLiteral("Search text not found."));
            QCOMPARE(shown[0].caption, QStringLiteral("Find next"));
            Click(d, 105);  // nothing until a new Find
            QVERIFY(MessageBoxSeam::TakeShown().empty());
            // A case-sensitive "SMITH" matches nothing, and the message then carries the caption
            // "Find" rather than "Find next".
            AnswerFind(QStringLiteral("SMITH"), true);
            Click(d, 106);
            shown = MessageBoxSeam::TakeShown();
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(shown[0].caption, QStringLiteral("Find"));
            // An empty search is refused with its own message, and it also leaves Find next
            // unavailable.
            AnswerFind(QString(), false);
            Click(d, 106);
            QVERIFY(Shown(MessageBoxSeam::TakeShown(), QStringLiteral("No search text specified.")));
            QVERIFY(!static_cast<NotesEditor &>(d).CanFindNext());
            // The text is edited before Cancel, so the check after the dialog shows that Cancel
            // discards edits.
            Notes(d)->setPlainText(QStringLiteral("changed"));
            Click(d, 2);
        });
        QCOMPARE(EditNotes(nullptr, notes, QStringLiteral("NOTES")), int(QDialog::Rejected));
        QCOMPARE(notes, std::string("Smith met smith"));  // Cancel leaves the notes
    }

    // Text over kMaxNotes is refused whole rather than cut, so the edit keeps "old". Clearing the
    // edit and pressing OK leaves notes empty.
    void clearedNotesBecomeAbsentAndLengthIsLimited() {
        std::string notes = "old";
        SetNextDialogAction([](QDialog &d) {
            Notes(d)->setPlainText(QString(NotesEditor::kMaxNotes + 5, u'x'));
            QCOMPARE(Notes(d)->toPlainText(), QStringLiteral("old"));  // refused
            Notes(d)->clear();
            Click(d, 1);
        });
        EditNotes(nullptr, notes, QStringLiteral("NOTES"));
        QVERIFY(notes.empty());
    }

    // Button 180 stores the edits as an alias after checking that a name is present and the date
    // is valid. Once two aliases exist, button 187 moves the first one back into the edits and
    // disables itself, and 188 deletes the alias that is now first. The alias held in the edits is
    // not stored on close, so none remain.
    void aliasesAddEditDelete() {
        Tree t;
        Person *p = t.Add("BROWN", "Mary", 2);
        SetNextDialogAction([&](QDialog &d) {
            Click(d, 180);  // both names empty
            QVERIFY(Shown(MessageBoxSeam::TakeShown(), QStringLiteral("There must be an entry for Surname or Firstnames.")));
            Type(d, 183, QStringLiteral("JONES"));
            Type(d, 186, QStringLiteral("not a date"));
            Click(d, 180);
            QCOMPARE(MessageBoxSeam::TakeShown().at(0).caption, QStringLiteral("Date entry error"));
            Type(d, 186, QStringLiteral("1 Jun 1900"));
            Click(d, 180);
            QCOMPARE(p->aliases.size(), std::size_t(1));
            QVERIFY(Edit(d, 183)->text().isEmpty());
            Type(d, 183, QStringLiteral("SMITH"));
            Type(d, 184, QStringLiteral("Polly"));
            Click(d, 180);
            List(d, 182)->setCurrentRow(0);
            Click(d, 187);  // back into the edits, out of the person
            QCOMPARE(Edit(d, 183)->text(), QStringLiteral("JONES"));
            QCOMPARE(Edit(d, 186)->text(), QStringLiteral("1 Jun 1900"));
            QCOMPARE(p->aliases.size(), std::size_t(1));
            QVERIFY(!Button(d, 187)->isEnabled());
            List(d, 182)->setCurrentRow(0);
            Click(d, 188);
            Click(d, 333);
        });
        EditAliases(nullptr, t.context, *p);
        QVERIFY(p->aliases.empty());
    }

    // The inner action is queued before button 132 opens the aliases dialog. The alias changes
    // reach the person while the person dialog is open, and that dialog's Cancel restores the old
    // alias.
    void aliasesAreUndoneWithThePersonDialog() {
        Tree t;
        Person *p = t.Add("BROWN", "Mary", 2);
        p->AddAlias("OLD", "Name", nullptr);
        SetNextDialogAction([&](QDialog &d) {
            SetNextDialogAction([](QDialog &aliases) {
                List(aliases, 182)->setCurrentRow(0);
                Click(aliases, 188);
                Type(aliases, 183, QStringLiteral("NEW"));
                Click(aliases, 180);
                Click(aliases, 333);
            });
            Click(d, 132);
            QCOMPARE(p->aliases.at(0)->surname, std::string("NEW"));
            Click(d, 2);
        });
        OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false);
        QCOMPARE(p->aliases.size(), std::size_t(1));
        QCOMPARE(p->aliases.at(0)->surname, std::string("OLD"));
    }

    // Label static100 shows the current choice. Button 341 takes the code picked through
    // ChooseCode, and OK stores it and marks the tree as changed.
    void startupFamily() {
        Tree t;
        Family *f = t.Couple(t.Add("SMITH", "John", 1), nullptr);
        auto shown = [](QDialog &d) { return d.findChild<QLabel *>(QStringLiteral("static100"))->text(); };
        SetNextDialogAction([&](QDialog &d) {
            QCOMPARE(shown(d), QStringLiteral("<None selected>"));
            ChooseCode(f->code.number);
            Click(d, 341);
            QVERIFY(shown(d).contains(QStringLiteral("SMITH")));
            Click(d, 1);
        });
        QCOMPARE(EditStartupFamily(nullptr, t.context), int(QDialog::Accepted));
        QCOMPARE(t.tree.startupFamily, f->code.number);
        QVERIFY(t.tree.isChanged);
        // 99 is a code that no family in this tree has, so the label reports it as gone. Button
        // 332 clears the choice, but only on screen until OK.
        t.tree.startupFamily = 99;
        SetNextDialogAction([&](QDialog &d) {
            QCOMPARE(shown(d), QStringLiteral("<Code no longer exists>"));
            Click(d, 332);
            QCOMPARE(shown(d), QStringLiteral("<None selected>"));
            Click(d, 2);  // Cancel changes nothing
        });
        EditStartupFamily(nullptr, t.context);
        QCOMPARE(t.tree.startupFamily, std::uint16_t(99));
    }

    // The button is 30 by 23, so a release at (60, 60) falls outside it and must not click. While
    // the mouse is pressed the button shows picture 4004 instead of 4003. A disabled button shows
    // 4003 even when set down.
    void bitmapButtonClicksOnlyWhenReleasedInside() {
        QWidget parent;
        auto *button = new BitmapButton(180, 4003, &parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QCOMPARE(button->size(), QSize(30, 23));
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(button->ShownPicture().toImage(), ButtonPicture(4004).toImage());
        QTest::mouseMove(button, QPoint(60, 60));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(clicks.count(), 0);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 1);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 2);
        button->setEnabled(false);
        button->setDown(true);
        QCOMPARE(button->ShownPicture().toImage(), ButtonPicture(4003).toImage());
    }

    // 1234 has no picture, and ButtonPicture returns the same image for it as for 8877. The two
    // inequalities show that the pictures differ from one another, so that equality is not met
    // merely by all images being alike.
    void unknownPictureShowsTheStandIn() {
        QVERIFY(!HasButtonPicture(1234));
        QCOMPARE(ButtonPicture(1234).toImage(), ButtonPicture(8877).toImage());
        QVERIFY(ButtonPicture(4003).toImage() != ButtonPicture(4004).toImage());
        QVERIFY(ButtonPicture(4003).toImage() != ButtonPicture(4006).toImage());
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestSmallDialogs)
#include "test_small_dialogs.moc"
