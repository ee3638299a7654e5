// The editing dialogs from the keyboard: Enter clicks the focused button,
// Tab leaves every field, the record list selects the row it shows focused;
// picture buttons carry tips; data dialogs are wide enough for their texts;
// notes keep CR LF line breaks through save, GEDCOM export and import.
#include "dialog_fixture.h"

#include "app/small_windows.h"
#include "dialogs/aliases_dialog.h"
#include "dialogs/bitmap_button.h"
#include "dialogs/data_dialog.h"
#include "dialogs/notes_editor.h"
#include "dialogs/select_record.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "model/progress.h"
#include "persist/byte_io.h"
#include "persist/stream.h"
#include "persist/tree_file.h"
#include "treeview/custom_zoom_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstring>

using namespace dlg;

namespace {

// Gives the dialog the keyboard and puts the focus on w.
bool FocusIn(QDialog &d, QWidget *w) {
    // The window must be active and waited for before setFocus; otherwise the application's focus
    // widget may not become w. The function returns false if activation times out, and true only
    // when focus really landed on w.
    d.activateWindow();
    if (!QTest::qWaitForWindowActive(&d)) return false;
    w->setFocus(Qt::TabFocusReason);
    return QApplication::focusWidget() == w;
}

// A real Enter key on the focused widget.
void PressEnter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

// The notes editor's text box is found by object name, the same way in every dialog that holds
// one.
QPlainTextEdit *NotesEdit(QDialog &d) { return d.findChild<QPlainTextEdit *>(QStringLiteral("edit101")); }

// Records which dialog a button opened, and closes it.
struct Opened {
    // Stays empty when no dialog opened, so a button that did nothing makes the comparison fail.
    QString name;
    void Expect() {
        // Rejecting at once lets the button's handler return to the outer dialog.
        SetNextDialogAction([this](QDialog &d) {
            name = d.objectName();
            d.reject();
        });
    }
};

}  // namespace

class TestDialogKeys : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot. It empties the recorded message boxes and any queued dialog actions,
    // so a leftover action from one test never runs in the next.
    void init() { MessageBoxSeam::Reset(); MessageBoxSeam::SetQuiet(true); ClearDialogActions(); }

    // Enter on Cancel after a change: the change is not stored.
    void enterOnCancelOfADataDialogStoresNothing_data() {
        QTest::addColumn<bool>("family");
        QTest::newRow("person") << false;
        QTest::newRow("family") << true;
    }
    // Field 108 (family) or 130 (person) is changed, then Enter is pressed with Cancel focused.
    // Neither the change nor isChanged may be stored.
    void enterOnCancelOfADataDialogStoresNothing() {
        QFETCH(bool, family);
        Tree t;
        Person *p = t.Add("LEE", "Pat", 1);
        Family *f = t.Couple(p, nullptr);
        bool focused = false;
        SetNextDialogAction([&](QDialog &d) {
            Type(d, family ? 108 : 130, QStringLiteral("Changed"));
            focused = FocusIn(d, Button(d, 2));
            PressEnter();
        });
        const int result = family ? OpenFamilyDialog(nullptr, t.context, f, 0, nullptr, false)
                                  : OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false);
        QVERIFY(focused);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(p->surname, std::string("LEE"));
        QCOMPARE(f->marriage.place, std::string());
        QVERIFY(!t.tree.isChanged);
    }

    // Enter on a picture or text button runs that button's action.
    void enterOnAButtonRunsItsAction_data() {
        QTest::addColumn<bool>("family");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("opens");
        // Each row pairs a button id with the object name of the dialog it opens. dialog904 serves
        // both Identify marriage and Identify mother.
        QTest::newRow("person aliases") << false << 132 << QStringLiteral("dialog906");
        QTest::newRow("person notes") << false << 342 << QStringLiteral("dialog9900");
        QTest::newRow("person identify marriage") << false << 189 << QStringLiteral("dialog904");
        QTest::newRow("person new parent family") << false << 103 << QStringLiteral("dialog900");
        QTest::newRow("family new child") << true << 180 << QStringLiteral("dialog903");
        QTest::newRow("family identify mother") << true << 116 << QStringLiteral("dialog904");
        QTest::newRow("family notes") << true << 342 << QStringLiteral("dialog9900");
    }
    void enterOnAButtonRunsItsAction() {
        QFETCH(bool, family);
        QFETCH(int, button);
        QFETCH(QString, opens);
        Tree t;
        Person *p = t.Add("LEE", "Pat", 1);
        Family *f = t.Couple(p, nullptr);
        Opened opened;
        bool focused = false, stillOpen = false;
        // The catcher is queued before Enter so it takes the nested dialog. stillOpen shows that
        // Enter ran the button instead of closing the outer dialog.
        SetNextDialogAction([&](QDialog &d) {
            focused = FocusIn(d, Button(d, button));
            opened.Expect();
            PressEnter();
            stillOpen = d.isVisible();
            d.reject();
        });
        if (family) OpenFamilyDialog(nullptr, t.context, f, 0, nullptr, false);
        else OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false);
        QVERIFY(focused);
        QCOMPARE(opened.name, opens);
        QVERIFY(stillOpen);
        QCOMPARE(t.tree.CheckInvariants(), std::string());
    }

    void enterInTheStartupFamilyDialog() {
        Tree t;
        Family *f = t.Couple(t.Add("LEE", "Pat", 1), nullptr);
        t.tree.startupFamily = f->code.number;
        bool focused = true;
        QString afterNone;
        Opened opened;
        SetNextDialogAction([&](QDialog &d) {
            // Chaining with && keeps focused false once any FocusIn fails.
            focused = focused && FocusIn(d, Button(d, 332));
            PressEnter();  // None
            // Button 332 (None) is expected to set the label to "<None selected>".
            afterNone = d.findChild<QLabel *>(QStringLiteral("static100"))->text();
            focused = focused && FocusIn(d, Button(d, 341));
            opened.Expect();
            PressEnter();  // Change
            QVERIFY(d.isVisible());
            focused = focused && FocusIn(d, Button(d, 2));
            PressEnter();  // Cancel
        });
        QCOMPARE(EditStartupFamily(nullptr, t.context), int(QDialog::Rejected));
        QVERIFY(focused);
        QCOMPARE(afterNone, QStringLiteral("<None selected>"));
        QCOMPARE(opened.name, QStringLiteral("dialog904"));
        // Because the dialog ended with Cancel, the None is not stored.
        QCOMPARE(t.tree.startupFamily, f->code.number);
        QVERIFY(!t.tree.isChanged);
    }

    // Enter in field 183 adds the typed alias. Row 0 is then deleted with 188, and 333 closes the
    // dialog. Only JONES is left, so row 0 held the existing OLD alias.
    void enterInTheAliasesDialog() {
        Tree t;
        Person *p = t.Add("BROWN", "Mary", 2);
        p->AddAlias("OLD", "Molly", nullptr);
        bool focused = true;
        SetNextDialogAction([&](QDialog &d) {
            Type(d, 183, QStringLiteral("JONES"));
            focused = focused && FocusIn(d, Edit(d, 183));
            PressEnter();  // adds the alias typed
            QVERIFY(d.isVisible());
            List(d, 182)->setCurrentRow(0);
            focused = focused && FocusIn(d, Button(d, 188));
            PressEnter();  // deletes the selected alias
            QVERIFY(d.isVisible());
            focused = focused && FocusIn(d, Button(d, 333));
            PressEnter();  // Close
            QVERIFY(!d.isVisible());
        });
        EditAliases(nullptr, t.context, *p);
        QVERIFY(focused);
        QCOMPARE(p->aliases.size(), std::size_t(1));
        QCOMPARE(p->aliases[0]->surname, std::string("JONES"));
    }

    // Cancel in the notes editor leaves the caller's string as it was. Cancel in the record choice
    // returns null even after "1" is typed into 160.
    void enterOnCancelOfTheNotesEditorAndTheRecordChoice() {
        Tree t;
        t.Add("LEE", "Pat", 1);
        std::string notes = "kept";
        bool focused = true;
        SetNextDialogAction([&](QDialog &d) {
            NotesEdit(d)->setPlainText(QStringLiteral("changed"));
            focused = focused && FocusIn(d, Button(d, 2));
            PressEnter();
            QVERIFY(!d.isVisible());  // closed by Cancel
        });
        QCOMPARE(EditNotes(nullptr, notes, QStringLiteral("NOTES")), int(QDialog::Rejected));
        QCOMPARE(notes, std::string("kept"));
        SetNextDialogAction([&](QDialog &d) {
            Type(d, 160, QStringLiteral("1"));
            focused = focused && FocusIn(d, Button(d, 2));
            PressEnter();
            QVERIFY(!d.isVisible());
        });
        QVERIFY(!SelectRecord(nullptr, t.tree, t.model, PersonKind, QStringLiteral("Edit Person")));
        QVERIFY(focused);
    }

    // The small dialogs outside the editing ones behave alike.
    void enterOnCancelOfTheZoomAndAboutDialogs() {
        // AskCustomZoom is expected to return a false value when cancelled after its field is
        // changed.
        bool focused = true;
        SetNextDialogAction([&](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("edit101"))->setText(QStringLiteral("50"));
            focused = focused && FocusIn(d, Button(d, 2));
            PressEnter();
            QVERIFY(!d.isVisible());
        });
        QVERIFY(!AskCustomZoom(nullptr, 1.0));
        // The About dialog is shown modelessly here, so Enter on button 1 must hide it.
        AboutDialog about(nullptr);
        about.show();
        focused = focused && FocusIn(about, Button(about, 1));
        PressEnter();
        QVERIFY(!about.isVisible());
        QVERIFY(focused);
    }

    // In the single-line fields Enter still means OK.
    void enterInAFieldClicksOk() {
        // Enter in a single-line field accepts the dialog, and the typed surname is stored.
        Tree t;
        Person *p = t.Add("LEE", "Pat", 1);
        bool focused = false;
        SetNextDialogAction([&](QDialog &d) {
            Type(d, 130, QStringLiteral("SHAW"));
            focused = FocusIn(d, Edit(d, 130));
            PressEnter();
        });
        QCOMPARE(OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false), int(QDialog::Accepted));
        QVERIFY(focused);
        QCOMPARE(p->surname, std::string("SHAW"));
    }

    // Ids 104, 111, 180 and 189 carry different tips in the family and person dialogs, so each
    // dialog gets its own table.
    void pictureButtonsHaveTips() {
        Tree t;
        Person *p = t.Add("LEE", "Pat", 1);
        Family *f = t.Couple(nullptr, nullptr);
        QMap<int, QString> familyTips{{104, QStringLiteral("Identify father")}, {103, QStringLiteral("New father")},
                                      {122, QStringLiteral("Edit father")}, {111, QStringLiteral("Remove father")},
                                      {116, QStringLiteral("Identify mother")}, {117, QStringLiteral("New mother")},
                                      {123, QStringLiteral("Edit mother")}, {118, QStringLiteral("Remove mother")},
                                      {189, QStringLiteral("Identify child")}, {180, QStringLiteral("New child")},
                                      {187, QStringLiteral("Edit child")}, {181, QStringLiteral("Remove child")},
                                      {190, QStringLiteral("Clear selection")}};
        QMap<int, QString> personTips{{132, QStringLiteral("Aliases")},
                                      {104, QStringLiteral("Identify parent family")},
                                      {111, QStringLiteral("Remove parent family")},
                                      {189, QStringLiteral("Identify marriage")},
                                      {180, QStringLiteral("New marriage")}};
        // Every BitmapButton needs a non-empty tip, and a failure names the button by objectName.
        // The listed ids must also carry exactly the given text.
        auto check = [](QDialog &d, const QMap<int, QString> &tips) {
            const auto buttons = d.findChildren<QAbstractButton *>();
            QVERIFY(!buttons.isEmpty());
            for (const QAbstractButton *b : buttons)
                if (dynamic_cast<const BitmapButton *>(b)) QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
            for (auto it = tips.begin(); it != tips.end(); ++it)
                QCOMPARE(Button(d, it.key())->toolTip(), it.value());
        };
        SetNextDialogAction([&](QDialog &d) { check(d, familyTips); d.reject(); });
        OpenFamilyDialog(nullptr, t.context, f, 0, nullptr, false);
        SetNextDialogAction([&](QDialog &d) {
            check(d, personTips);
            SetNextDialogAction([&](QDialog &a) {
                QCOMPARE(Button(a, 180)->toolTip(), QStringLiteral("Add alias"));
                QCOMPARE(Button(a, 188)->toolTip(), QStringLiteral("Delete alias"));
                a.reject();
            });
            Click(d, 132);
            d.reject();
        });
        OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false);
    }

    // A 40-character place and the whole parent line fit; typing starts at
    // the marriage date.
    void dataDialogsFitTheirTextsAndFocusTheFirstField() {
        Tree t;
        const char *place = "Heptonstall Slack, Halifax, W. Yorkshire";
        // The place is checked to be exactly 40 characters, so the width test measures that
        // length.
        QCOMPARE(std::strlen(place), std::size_t(40));
        Person *father = t.Add("WADDINGTON", "George Frederick", 1, "15 Jan 1845");
        father->birth.place = "Keighley, Yorkshire";
        Person *mother = t.Add("HOLLINS", "Elizabeth Ann", 2);
        Family *f = t.Couple(father, mother);
        f->marriage.place = place;
        Person *child = t.Add("WADDINGTON", "Ann", 2);
        t.tree.LinkChild(f, child, kAppendPosition);
        // The text's pixel width must fit inside the field's contents width, less the left and
        // right margins and a further 4 pixels.
        auto fits = [](QLineEdit *edit, const QString &text) {
            const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right();
            return QFontMetrics(edit->font()).horizontalAdvance(text) <= room - 4;
        };
        bool focused = false;
        SetNextDialogAction([&](QDialog &d) {
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // No FocusIn here: the dialog's own first focus must already be field 107.
            focused = QApplication::focusWidget() == Edit(d, 107);
            QVERIFY2(fits(Edit(d, 108), QString::fromLatin1(place)), "marriage place cut");
            QVERIFY2(fits(Edit(d, 101), Edit(d, 101)->text()), "father line cut");
            d.reject();
        });
        OpenFamilyDialog(nullptr, t.context, f, 0, nullptr, false);
        QVERIFY(focused);
        f->marriage.place.clear();  // a family line without its place
        SetNextDialogAction([&](QDialog &d) {
            // The child's birth place field must also hold a 40-character place, and field 152 its
            // whole shown text.
            QVERIFY2(fits(Edit(d, 156), QString::fromLatin1(place)), "birth place cut");
            QVERIFY2(fits(Edit(d, 152), Edit(d, 152)->text()), "parent family line cut");
            d.reject();
        });
        OpenPersonDialog(nullptr, t.context, child, 0, nullptr, false);
    }

    // Tab into the list selects the row it shows focused; Down the next one.
    void tabIntoTheRecordListSelectsTheFocusedRow() {
        // Tab from field 160 must land on list 162 with exactly row 0 selected. Down moves to row
        // 1, BAKER, and the selection follows. Enter then chooses BAKER.
        Tree t;
        t.Add("ADAMS", "Ann", 2);
        t.Add("BAKER", "Bob", 1);
        t.Add("CLARK", "Cy", 1);
        TreeRecord *chosen = nullptr;
        SetNextDialogAction([&](QDialog &d) {
            QVERIFY(FocusIn(d, Edit(d, 160)));
            QTest::keyClick(Edit(d, 160), Qt::Key_Tab);
            QListWidget *list = List(d, 162);
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(list->selectedItems().size(), 1);
            QCOMPARE(list->currentRow(), 0);
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->currentRow(), 1);
            QCOMPARE(list->selectedItems().size(), 1);
            QCOMPARE(list->selectedItems()[0]->text().left(5), QStringLiteral("BAKER"));
            PressEnter();
        });
        chosen = SelectRecord(nullptr, t.tree, t.model, PersonKind, QStringLiteral("Edit Person"));
        QVERIFY(chosen);
        QCOMPARE(static_cast<Person *>(chosen)->surname, std::string("BAKER"));
    }

    // Tab leaves the notes; Alt+F, Alt+N and Alt+R reach the search buttons.
    void notesEditorTabAndAccessKeys() {
        // Finding "smith" matches "Smith" at 0, so case is ignored. Find Next goes to 10, because
        // "Smith met " is 10 characters long.
        std::string notes = "Smith met Smith";
        Opened replace;
        SetNextDialogAction([&](QDialog &d) {
            QPlainTextEdit *edit = NotesEdit(d);
            QVERIFY(FocusIn(d, edit));
            QTest::keyClick(edit, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != edit);
            QCOMPARE(edit->toPlainText(), QStringLiteral("Smith met Smith"));
            SetNextDialogAction([](QDialog &f) {
                Type(f, 101, QStringLiteral("smith"));
                f.accept();
            });
            // An access key clicks its button a moment later, as a mouse would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
            // QTRY waits because the access key clicks its button later. An empty queue shows the
            // Find dialog opened and took its action.
            QTRY_VERIFY(!HasPendingDialogAction());
            QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("Smith"));
            QCOMPARE(edit->textCursor().selectionStart(), 0);
            // Focus returns to the text box, so the next access keys start from there.
            QVERIFY(FocusIn(d, edit));  // back from the Find dialog
            QTest::keyClick(edit, Qt::Key_N, Qt::AltModifier);
            QTRY_COMPARE(edit->textCursor().selectionStart(), 10);
            replace.Expect();
            QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
            QTRY_COMPARE(replace.name, QStringLiteral("dialog902"));
            d.reject();
        });
        EditNotes(nullptr, notes, QStringLiteral("NOTES"));
        QCOMPARE(replace.name, QStringLiteral("dialog902"));
        QVERIFY(!HasPendingDialogAction());
    }

    // Lines typed with Enter are stored with CR LF, and come back equal from
    // the tree file and from a GEDCOM export read in again.
    void notesKeepCrLfThroughSaveExportAndImport() {
        Tree t;
        Person *p = t.Add("LEE", "Pat", 1);
        // The editor shows both CR LF and a lone CR as line breaks. On OK, every break is saved as
        // CR LF, including the former lone CR.
        p->notes = "old\r\nlines\rhere";
        SetNextDialogAction([&](QDialog &d) {
            QPlainTextEdit *edit = NotesEdit(d);
            QCOMPARE(edit->toPlainText(), QStringLiteral("old\nlines\nhere"));
            QVERIFY(FocusIn(d, edit));
            edit->moveCursor(QTextCursor::End);
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, QStringLiteral("First line"));
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, QStringLiteral("Second line"));
            Click(d, 1);
        });
        QCOMPARE(EditNotes(nullptr, p->notes, QStringLiteral("NOTES")), int(QDialog::Accepted));
        const std::string expected = "old\r\nlines\r\nhere\r\nFirst line\r\nSecond line";
        QCOMPARE(p->notes, expected);

        // The notes are written to an in-memory tree stream and read into a fresh tree.
        MemorySink sink;
        StreamWriter out(sink);
        QVERIFY(WriteTreeStream(out, t.tree, ObjectSources{}, nullptr, nullptr));
        MemorySource source(sink.Bytes());
        StreamReader in(source);
        FamilyTree read;
        QCOMPARE(ReadTree(in, read, nullptr, nullptr), int(kTreeRead));
        QCOMPARE(read.FindPerson(p->code.number)->notes, expected);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The GEDCOM is exported to a temporary file and imported into another fresh tree; Pat,
        // the only person, is looked up as number 1.
        const std::string path = dir.filePath(QStringLiteral("notes.ged")).toStdString();
        GedcomExportRequest request;
        request.path = path;
        NoProgress progress;
        QCOMPARE(ExportGedcom(request, t.tree, t.prompts, progress), 1);
        GedcomImportRequest importRequest;
        importRequest.path = path;
        importRequest.options.displayHeaderAndSubmitter = false;
        std::string log;
        importRequest.logText = &log;
        importRequest.context = &t.model;
        FamilyTree imported;
        QCOMPARE(ImportGedcom(importRequest, imported, t.prompts, progress, nullptr), int(kImportDone));
        const Person *back = imported.FindPerson(1);
        QVERIFY(back);
        QCOMPARE(back->notes, expected);
        // The import log must stay empty, and on failure it is printed as the message.
        QVERIFY2(log.empty(), log.c_str());
    }
};

// QTEST_MAIN creates the application and runs every slot; the moc include serves the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestDialogKeys)
#include "test_dialog_keys.moc"
