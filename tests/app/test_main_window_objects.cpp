// Attached objects reached from the program: the Objects buttons of the
// person and family dialogs, the two Objects commands, and the objects kept
// through Cancel, save and reopen. Dialogs are answered through the seams.
#include "app_fixture.h"

#include "app/command_ids.h"
#include "app/command_table.h"
#include "dialogs/family_dialog.h"
#include "dialogs/person_dialog.h"
#include "dialogs/select_record.h"
#include "guicommon/qt_text.h"
#include "model/record_text.h"
#include "model/records.h"
#include "objects/attached_object.h"
#include "objects/object_copies.h"
#include "objects/objects_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

using namespace fixture;

namespace {

// Queues the answer to the next dialog, which is cast to SelectRecordDialog without any check. It
// fails the test if the record has no row in the list. Otherwise it selects that row and accepts,
// so the command that opened the chooser goes on with that record. It must be queued before the
// command is triggered.
void ChooseNext(const TreeRecord *record) {
    SetNextDialogAction([record](QDialog &dialog) {
        auto &select = static_cast<SelectRecordDialog &>(dialog);
        QVERIFY(select.RowOf(record) >= 0);
        dialog.findChild<QListWidget *>(QStringLiteral("list162"))->setCurrentRow(select.RowOf(record));
        select.accept();
    });
}

// Finds a child button by the object name "button" followed by the id, so id 346 looks for
// "button346". It returns null when there is no such child, and callers click the result directly.
QAbstractButton *ButtonOf(QDialog &dialog, int id) {
    return dialog.findChild<QAbstractButton *>(QStringLiteral("button%1").arg(id));
}

// Writes a solid w-by-h PNG at path, giving the file chooser a real image file to insert.
void WritePng(const QString &path, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path, "PNG"));
}

// What the next Objects dialog showed, and what is done in it.
struct ObjectsSeen {
    QString title;
    // Starts at -1, so a value of -1 after the command shows the answer never ran.
    int entries = -1;
    QStringList descriptions;
};

// Answers the next Objects dialog: notes what it shows, inserts the files
// (embedded) through the Insert object dialog and the file chooser, closes.
void AnswerObjects(ObjectsSeen *seen, const QStringList &insert = {}) {
    // The outer action runs when the Objects dialog opens. It reads the title and row count before
    // any insert, so entries holds the count on entry: a fresh record gives 0 even when a file is
    // then inserted.
    SetNextDialogAction([seen, insert](QDialog &dialog) {
        QVERIFY(dynamic_cast<ObjectsDialog *>(&dialog));
        seen->title = dialog.windowTitle();
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("list105"));
        seen->entries = list->count();
        // For each file, two answers are queued before the click on 345: the first for the class
        // chooser, the second for the file dialog. Answers are used in the order they are queued,
        // so this order must match the order in which those dialogs appear.
        for (const QString &file : insert) {
            SetNextDialogAction([file](QDialog &chooser) {
                auto *classes = chooser.findChild<QListWidget *>(QStringLiteral("list101"));
                // The class entry is picked from the file's extension: "portrait.png" takes "PNG
                // image" and "letter.txt" takes "plain text document". If the list lacks the
                // entry, the test fails and reports that name.
                const QString name = file.endsWith(QStringLiteral(".png")) ? QStringLiteral("PNG image")
                                                                           : QStringLiteral("plain text document");
                const auto found = classes->findItems(name, Qt::MatchExactly);
                QVERIFY2(!found.isEmpty(), qPrintable(name));
                classes->setCurrentItem(found[0]);
                // Clicking button1 accepts the chosen class, which leads to the file dialog
                // answered by the next queued action.
                chooser.findChild<QPushButton *>(QStringLiteral("button1"))->click();
            });
            SetNextDialogAction([file](QDialog &d) {
                // Sets the path, then accepts, so the insert goes on with that file.
                static_cast<QFileDialog &>(d).selectFile(file);
                d.accept();
            });
            ButtonOf(dialog, 345)->click();
        }
        // Runs after every file has been inserted. The Objects dialog is closed only at this
        // point, and that close is the point at which the test expects the new list to be on the
        // record.
        ButtonOf(dialog, 333)->click();
    });
}

}  // namespace

class TestMainWindowObjects : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with message boxes quieted and a URL opener that reports success without
    // opening anything.
    void init() {
        QuietBoxes();
        SetUrlOpener([](const QUrl &) { return true; });
    }
    void cleanup() {
        // Drops any answers still queued, so a test that fails part way cannot answer the dialogs
        // of the next test.
        ClearDialogActions();
        SetUrlOpener(nullptr);
    }

    // Objects attached from a data dialog stay when that dialog is
    // cancelled: Cancel restores the record's own fields, and the object list
    // was written on closing the Objects dialog.
    void objectsButtonKeepsObjectsThroughCancel_data() {
        // Each row runs the same steps, through the person dialog (false) or the family dialog
        // (true).
        QTest::addColumn<bool>("family");
        QTest::newRow("person dialog") << false;
        QTest::newRow("family dialog") << true;
    }
    void objectsButtonKeepsObjectsThroughCancel() {
        QFETCH(bool, family);
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const QString png = folder.Path(QStringLiteral("portrait.png"));
        WritePng(png, 40, 30);
        // Person 3 and family 12 of the sample tree are used. The check below requires that
        // neither has objects yet.
        TreeRecord *record = family ? static_cast<TreeRecord *>(s.app.tree.FindFamily(12))
                                    : static_cast<TreeRecord *>(s.app.tree.FindPerson(3));
        QVERIFY(record && !record->hasObjects);
        // The expected title text is built before the dialog edits anything, so it matches the
        // record as it was when the dialog opened.
        const std::string expectedText =
            family ? FamilyText(*static_cast<Family *>(record), TextOmitEvent, 200, s.app.model)
                   : PersonText(*static_cast<Person *>(record), TextOmitEvent, 200, s.app.model);
        // These are snapshots of the field the dialog edits below, taken so the test can check
        // that Cancel gives it back.
        const std::string surname = family ? std::string() : static_cast<Person *>(record)->surname;
        const bool hadMarriage = family && static_cast<Family *>(record)->marriage.date != nullptr;

        ObjectsSeen first, second;
        bool markedBefore = true, markedAfter = false;
        // With a family selected, the family command goes straight to it, as the "family selected"
        // row below also shows. The person command asks through the chooser, so the chooser's
        // answer is queued.
        if (family) s.app.tree.Select(static_cast<Family *>(record));
        else ChooseNext(record);
        // This is queued after any chooser answer, so it answers the edit dialog that opens next.
        SetNextDialogAction([&](QDialog &dialog) {
            QAbstractButton *objects = ButtonOf(dialog, 346);
            QVERIFY(objects && objects->isEnabled());
            QVERIFY(!objects->toolTip().isEmpty());
            // The button carries a "hasObjects" property. It must be false before the insert and
            // true after it.
            markedBefore = objects->property("hasObjects").toBool();
            // An edit of the record's own fields, undone by Cancel below.
            dialog.findChild<QLineEdit *>(QStringLiteral("edit%1").arg(family ? 107 : 130))
                ->setText(family ? QStringLiteral("1 Jan 1901") : QStringLiteral("CHANGED"));
            // This is queued while the edit dialog's action is running, so it answers the Objects
            // dialog that the next click opens. The click returns only after that dialog has
            // closed, which is why the property can be read straight after it.
            AnswerObjects(&first, {png});
            objects->click();
            markedAfter = objects->property("hasObjects").toBool();
            // The Objects dialog shows the list again, with the new object.
            AnswerObjects(&second);
            objects->click();
            ButtonOf(dialog, 2)->click();
        });
        s.window->Commands().Action(family ? CmEditFamily : CmEditPerson)->trigger();
        // Every queued answer was used, so each expected dialog did appear.
        QVERIFY(!HasPendingDialogAction());
        // The title is "OBJECTS - " followed by the record's text built with TextOmitEvent and
        // 200.
        QCOMPARE(first.title, QStringLiteral("OBJECTS - ") + FromCore(expectedText));
        QCOMPARE(first.entries, 0);
        QCOMPARE(second.entries, 1);
        QVERIFY(!markedBefore);
        QVERIFY(markedAfter);
        // Cancel gave back the fields, and kept the objects.
        if (family) QCOMPARE(static_cast<Family *>(record)->marriage.date != nullptr, hadMarriage);
        else QCOMPARE(static_cast<Person *>(record)->surname, surname);
        QVERIFY(record->hasObjects);
        // The new list stays marked objectsInScratch until the tree is saved. The reopened record
        // below has this flag cleared.
        QVERIFY(record->objectsInScratch);
        QVERIFY(s.app.tree.isChanged);

        // Saved and opened again, the object is there.
        const QString target = folder.Path(QStringLiteral("with objects.tre"));
        // Answers the Save As file prompt with target.
        SetNextFileName(target);
        s.window->Commands().Action(CmSaveAs)->trigger();
        QVERIFY(!s.app.tree.isChanged);
        s.window->OpenFile(target.toStdString(), "Open File");
        // Opening the file again rebuilds the tree, so the record is looked up again by its number
        // instead of reusing record.
        TreeRecord *read = family ? static_cast<TreeRecord *>(s.app.tree.FindFamily(12))
                                  : static_cast<TreeRecord *>(s.app.tree.FindPerson(3));
        QVERIFY(read && read->hasObjects && !read->objectsInScratch);
        ObjectsSeen reopened;
        if (family) s.app.tree.Select(static_cast<Family *>(read));
        else ChooseNext(read);
        // Here the Objects command opens the dialog directly, with no edit dialog around it.
        AnswerObjects(&reopened);
        s.window->Commands().Action(family ? CmFamilyObjects : CmPersonObjects)->trigger();
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(reopened.entries, 1);
        // Looking without changing anything leaves the tree unchanged.
        QVERIFY(!s.app.tree.isChanged);
    }

    // Add person opens the person dialog for a new record. An object is inserted through it, and
    // then the dialog is cancelled.
    void addedPersonCancelledWithObjectsIsRemoved() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const QString png = folder.Path(QStringLiteral("p.png"));
        WritePng(png, 10, 10);
        const std::size_t before = s.app.tree.RecordCount();
        ObjectsSeen seen;
        SetNextDialogAction([&](QDialog &dialog) {
            // The Objects answer is queued inside the edit dialog's action, so it applies to the
            // click on 346 that follows.
            AnswerObjects(&seen, {png});
            ButtonOf(dialog, 346)->click();
            ButtonOf(dialog, 2)->click();
        });
        s.window->Commands().Action(CmAddPerson)->trigger();
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(seen.entries, 0);
        // An equal record count shows that the cancelled new person, together with its object, is
        // not left in the tree.
        QCOMPARE(s.app.tree.RecordCount(), before);
        // The tree still saves and reads back whole.
        const QString target = folder.Path(QStringLiteral("after.tre"));
        SetNextFileName(target);
        s.window->Commands().Action(CmSaveAs)->trigger();
        // Saving still works after the cancel, and it clears isChanged.
        QVERIFY(QFile::exists(target));
        QVERIFY(!s.app.tree.isChanged);
    }

    void damagedObjectsAreToldAndNotShown() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const QString png = folder.Path(QStringLiteral("p.png"));
        WritePng(png, 10, 10);
        Person *person = s.app.tree.FindPerson(3);
        ObjectsSeen seen;
        ChooseNext(person);
        // The person is chosen and an object is inserted through the Objects command alone, so the
        // saved file holds one embedded PNG.
        AnswerObjects(&seen, {png});
        s.window->Commands().Action(CmPersonObjects)->trigger();
        QVERIFY(person->hasObjects);
        const QString target = folder.Path(QStringLiteral("damaged.tre"));
        SetNextFileName(target);
        s.window->Commands().Action(CmSaveAs)->trigger();
        QVERIFY(!s.app.tree.isChanged);

        // Spoil the version byte of the object data; the framing stays whole.
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Finds the stored image type in the saved file. The version byte sits two bytes before
        // it, as the QCOMPARE confirms before anything is written. The check mime > 2 rules out
        // "not found" (-1) and keeps mime - 2 inside the array.
        const qsizetype mime = bytes.indexOf(QByteArray("\x09\x00image/png", 11));
        QVERIFY(mime > 2);
        QCOMPARE(int(bytes[mime - 2]), int(kObjectDataVersion));
        // Replaces only the version with 0. The length and every other byte stay the same, so the
        // file still opens.
        bytes[mime - 2] = 0;
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        s.window->OpenFile(target.toStdString(), "Open File");
        Person *read = s.app.tree.FindPerson(3);
        QVERIFY(read && read->hasObjects);
        // Throws away any boxes shown so far, for example during the open, so the count below sees
        // only those raised from the edit dialog.
        MessageBoxSeam::TakeShown();
        bool objectsShown = false, marked = false;
        ChooseNext(read);
        SetNextDialogAction([&](QDialog &dialog) {
            // This would answer an Objects dialog if one opened. objectsShown stays false when the
            // damaged data stops the dialog from opening.
            SetNextDialogAction([&objectsShown](QDialog &d) {
                objectsShown = true;
                d.reject();
            });
            ButtonOf(dialog, 346)->click();
            marked = ButtonOf(dialog, 346)->property("hasObjects").toBool();
            // Drops the inner answer if it went unused, so it cannot answer a later dialog.
            ClearDialogActions();
            ButtonOf(dialog, 2)->click();
        });
        s.window->Commands().Action(CmEditPerson)->trigger();
        QVERIFY(!objectsShown);
        const auto shown = MessageBoxSeam::TakeShown();
        // The failed read is reported exactly once.
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("Disk error. Cannot read objects."));
        QCOMPARE(shown[0].caption, QStringLiteral("Open objects"));
        // The record keeps its list where it was, and the rest of the tree is usable.
        QVERIFY(marked);
        QVERIFY(read->hasObjects && !read->objectsInScratch);
        QVERIFY(!s.app.tree.isChanged);
        const QString again = folder.Path(QStringLiteral("again.tre"));
        SetNextFileName(again);
        s.window->Commands().Action(CmSaveAs)->trigger();
        QVERIFY(QFile::exists(again));
    }

    void objectsCommandsFollowTheRecordGroups() {
        UserFolder folder;
        folder.WriteOptions();
        // Started with no file, there is no tree, and both Objects commands are disabled. Opening
        // the sample enables them.
        Started empty;
        QAction *person = empty.window->Commands().Action(CmPersonObjects);
        QAction *family = empty.window->Commands().Action(CmFamilyObjects);
        // The text holds the menu mnemonic, and after a tab, the shortcut shown in the menu.
        QCOMPARE(person->text(), QStringLiteral("Person ob&jects...\tAlt+F5"));
        QCOMPARE(family->text(), QStringLiteral("Family o&bjects...\tAlt+F6"));
        QVERIFY(!person->isEnabled());
        QVERIFY(!family->isEnabled());
        empty.window->OpenFile(SamplePath().toStdString(), "Open File");
        QVERIFY(person->isEnabled());
        QVERIFY(family->isEnabled());
    }

    void objectsCommandsChooseTheRecordAndMarkChanges_data() {
        QTest::addColumn<bool>("family");
        QTest::addColumn<bool>("selected");
        // The person is always chosen through the chooser. A family is either chosen the same way
        // or already selected.
        QTest::newRow("person") << false << false;
        QTest::newRow("family chosen") << true << false;
        QTest::newRow("family selected") << true << true;
    }
    void objectsCommandsChooseTheRecordAndMarkChanges() {
        QFETCH(bool, family);
        QFETCH(bool, selected);
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const QString text = folder.Path(QStringLiteral("letter.txt"));
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Dear Sarah,\r\n");
        }
        TreeRecord *record = family ? static_cast<TreeRecord *>(s.app.tree.FindFamily(1))
                                    : static_cast<TreeRecord *>(s.app.tree.FindPerson(2));
        QVERIFY(record);
        QString captionAsked;
        if (selected) {
            s.app.tree.Select(static_cast<Family *>(record));
        } else {
            // Keeps the chooser's title, so the test can check that it names the command that
            // opened it.
            SetNextDialogAction([record, &captionAsked](QDialog &dialog) {
                captionAsked = dialog.windowTitle();
                auto &select = static_cast<SelectRecordDialog &>(dialog);
                dialog.findChild<QListWidget *>(QStringLiteral("list162"))->setCurrentRow(select.RowOf(record));
                select.accept();
            });
        }
        ObjectsSeen seen;
        AnswerObjects(&seen, {text});
        s.window->Commands().Action(family ? CmFamilyObjects : CmPersonObjects)->trigger();
        QVERIFY(!HasPendingDialogAction());
        // There is a caption only when the chooser was used.
        if (!selected)
            QVERIFY2(captionAsked.contains(family ? QStringLiteral("Family objects") : QStringLiteral("Person objects")),
                     qPrintable(captionAsked));
        QVERIFY(seen.title.startsWith(QStringLiteral("OBJECTS - ")));
        QVERIFY(record->hasObjects);
        QVERIFY(s.app.tree.isChanged);

        // Cancelling the choice opens nothing.
        s.app.tree.isChanged = false;
        s.app.tree.ClearSelection();
        bool objectsShown = false;
        // The first answer rejects the chooser. The second would answer an Objects dialog, which
        // must not open, and ClearDialogActions then drops it.
        SetNextDialogAction([](QDialog &dialog) { dialog.reject(); });
        SetNextDialogAction([&objectsShown](QDialog &dialog) {
            objectsShown = true;
            dialog.reject();
        });
        s.window->Commands().Action(family ? CmFamilyObjects : CmPersonObjects)->trigger();
        QVERIFY(!objectsShown);
        ClearDialogActions();
        QVERIFY(!s.app.tree.isChanged);
    }
};

QTEST_MAIN(TestMainWindowObjects)
#include "test_main_window_objects.moc"
