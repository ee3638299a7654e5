// The file flows of the main window: closing a changed tree, the options at
// exit, a cancelled load, Save As over an existing file, New, and GEDCOM.
#include "app_fixture.h"
#include "../gedcom/zip_fixture.h"

#include "app/button_bar.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/small_windows.h"
#include "app/status_bar.h"
#include "model/records.h"
#include "printing/file_name_dialog.h"
#include "treeview/tree_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

using namespace fixture;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare equal in before-and-after checks.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open makes QVERIFY return from this helper only. The calling test then fails on its
// later checks.
void WriteText(const QString &path, const QByteArray &text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A CRLF GEDCOM with two persons and one family joining them. Tests that import it expect three
// records. The NOTE record is one the import leaves out, and those tests expect the log question.
const QByteArray kSmallGedcom =
    "0 HEAD\r\n1 SOUR OTHER\r\n1 CHAR ANSI\r\n"
    "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 SEX M\r\n1 OCCU Miller\r\n"
    "0 @I2@ INDI\r\n1 NAME Ann /Brown/\r\n1 SEX F\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n"
    "0 @N1@ NOTE A record the import does not use\r\n"
    "0 TRLR\r\n";

// The exact wording of the question that offers the import log, compared in several tests.
const QString kLogQuestion = QStringLiteral(
    "Information was written to GEDERR.TXT during load. Do you want to view this file now?");

}  // namespace

class TestMainWindowFiles : public QObject {
    Q_OBJECT

private slots:
    void init() { QuietBoxes(); }

    // The columns are the answer to the close question, the Save As answer, whether the window
    // closes and whether a file is written.
    void closingAChangedUntitledTree_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");  // the Save As answer; empty: cancelled
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        // A Yes whose Save As is then cancelled still lets the window close without writing
        // anything.
        QTest::newRow("yes, save as cancelled") << int(PromptAnswer::Yes) << QString() << true << false;
        QTest::newRow("yes, saved") << int(PromptAnswer::Yes) << QStringLiteral("kept.tre") << true << true;
        QTest::newRow("no") << int(PromptAnswer::No) << QString() << true << false;
        QTest::newRow("cancel") << int(PromptAnswer::Cancel) << QString() << false << false;
    }
    void closingAChangedUntitledTree() {
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        // A person is added and the tree is flagged changed, so closing has unsaved data to ask
        // about.
        s.app.tree.AddPerson()->SetNames("DOE", "Jane");
        s.app.tree.isChanged = true;  // as the person dialog leaves it
        MessageBoxSeam::SetNextAnswer(PromptAnswer(answer));
        const QString target = saveAs.isEmpty() ? QString() : folder.Path(saveAs);
        // A file name is queued only for Yes. The HasNextFileName check below then shows that Save
        // As appeared in that case and in no other.
        if (PromptAnswer(answer) == PromptAnswer::Yes) SetNextFileName(target);
        // close() returns whether the window accepted the close. Cancel refuses it and leaves the
        // window visible.
        QCOMPARE(s.window->close(), closes);
        QCOMPARE(s.window->isVisible(), !closes);
        QVERIFY(!HasNextFileName());  // Save As was shown exactly when it should be
        const auto shown = MessageBoxSeam::TakeShown();
        QVERIFY(!shown.empty());
        QCOMPARE(shown[0].text, QStringLiteral("The current tree has changed. Save changes?"));
        QCOMPARE(shown[0].caption, QStringLiteral("Tarvish - Close File"));
        // Without a target, nothing counts as saved. Otherwise the row says whether the named file
        // must exist.
        QCOMPARE(!target.isEmpty() && QFile::exists(target), saved);
    }

    void optionsAtExit_data() {
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("first run, yes") << true << int(PromptAnswer::Yes) << true << true;
        QTest::newRow("first run, no") << true << int(PromptAnswer::No) << true << false;
        QTest::newRow("read from the file") << false << int(PromptAnswer::Yes) << false << true;
    }
    void optionsAtExit() {
        QFETCH(bool, firstRun);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        UserFolder folder;
        const QString optionsPath = folder.Path(QStringLiteral("TARVISH.OPT"));
        // Only the row marked as read from the file starts with an options file; the first-run
        // rows start without one.
        if (!firstRun) folder.WriteOptions();
        // The snapshot is empty when there is no file yet, so any write afterwards shows up as a
        // difference.
        const QByteArray before = ReadAll(optionsPath);
        Started s;
        // Boxes from start-up are dropped, so only the boxes shown at exit are examined.
        MessageBoxSeam::TakeShown();
        s.window->Commands().Action(CmSnapToGrid)->trigger();  // a change worth keeping
        // In the row where options came from the file, no question is asked and the queued answer
        // goes unused.
        MessageBoxSeam::SetNextAnswer(PromptAnswer(answer));
        QVERIFY(s.window->close());
        const auto shown = MessageBoxSeam::TakeShown();
        const QString question = QStringLiteral(
            "The options were not loaded from TARVISH.OPT. Do you want to save the current options in a new file?");
        QCOMPARE(WasShown(shown, question), asked);
        // When the question is asked, it is the first box at exit, so its caption is read from
        // shown[0].
        if (asked) QCOMPARE(shown[0].caption, QStringLiteral("Write options file"));
        // In the row read from the file, the options are rewritten without any question.
        QCOMPARE(ReadAll(optionsPath) != before, written);
        if (written) {
            ProgramOptions reread;
            // Reading the file into fresh options and finding snapToGrid set to 1 proves that the
            // toggled option was written.
            QCOMPARE(ReadOptions(optionsPath.toStdString(), reread), int(kOptionsRead));
            QCOMPARE(int(reread.snapToGrid), 1);
        }
    }

    void escapeCancelsALoadAndKeepsTheOpenTree() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const std::size_t records = s.app.tree.RecordCount();
        const QString other = folder.Path(QStringLiteral("other.tre"));
        // The copy is a valid tree under another name, so the load would succeed if the Escape did
        // not stop it.
        QVERIFY(QFile::copy(SamplePath(), other));
        // The key reaches the window while the load pumps its messages.
        QCoreApplication::postEvent(s.window.get(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // OpenFile runs synchronously. The Escape posted beforehand is delivered while the load
        // pumps events, and it sets the cancel request.
        s.window->OpenFile(other.toStdString(), "Open File");
        QVERIFY(s.window->Status()->CancelRequested());
        // The cancelled load keeps the old tree, with its original file name and record count.
        QCOMPARE(QString::fromStdString(s.app.tree.fileName), SamplePath());
        QCOMPARE(s.app.tree.RecordCount(), records);
        QCOMPARE(s.window->Status()->Text(), QStringLiteral("Operation terminated by user"));
        QVERIFY(!s.window->IsBusy());
        // A cancel by the user shows no message box; it only sets the status text.
        QVERIFY(MessageBoxSeam::TakeShown().empty());
    }

    void escapeForAnotherWindowDoesNotCancel() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QWidget other;
        other.show();
        // An Escape aimed at another top-level widget must not set the window's cancel request, so
        // the load goes through.
        QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        s.window->OpenFile(SamplePath().toStdString(), "Open File");
        QVERIFY(!s.window->Status()->CancelRequested());
        QCOMPARE(QString::fromStdString(s.app.tree.fileName), SamplePath());
        // CheckInvariants returns an empty string when the loaded tree is consistent.
        QCOMPARE(s.app.tree.CheckInvariants(), std::string());
    }

    void saveAsOverAnExistingFile_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("overwritten");
        QTest::addColumn<bool>("secondSaved");
        // Yes overwrites the file and needs no second name. No brings the dialog back for another
        // name. Cancel ends the command without saving.
        QTest::newRow("yes") << int(PromptAnswer::Yes) << true << false;
        QTest::newRow("no, then another name") << int(PromptAnswer::No) << false << true;
        QTest::newRow("cancel") << int(PromptAnswer::Cancel) << false << false;
    }
    void saveAsOverAnExistingFile() {
        QFETCH(int, answer);
        QFETCH(bool, overwritten);
        QFETCH(bool, secondSaved);
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const QString existing = folder.Path(QStringLiteral("existing.tre"));
        const QString second = folder.Path(QStringLiteral("second.tre"));
        // The existing file holds text that is not a tree, so an overwrite shows as a change of
        // content.
        WriteText(existing, "not a tree");
        // A renamed person and the changed flag give the save something to write.
        s.app.tree.FindPerson(1)->SetNames("HOLLINS", "Tom");
        s.app.tree.isChanged = true;
        // The names are used in queue order: the first for the initial Save As, the second only if
        // the dialog is shown again after No.
        SetNextFileName(existing);
        MessageBoxSeam::SetNextAnswer(PromptAnswer(answer));
        SetNextFileName(second);  // used only when the dialog comes back
        s.window->Commands().Action(CmSaveAs)->trigger();
        const auto shown = MessageBoxSeam::TakeShown();
        QVERIFY(WasShown(shown, QStringLiteral("This file already exists. Do you want to overwrite it?")));
        QCOMPARE(ReadAll(existing) != QByteArray("not a tree"), overwritten);
        QCOMPARE(QFile::exists(second), secondSaved);
        const bool saved = overwritten || secondSaved;
        // The changed flag is cleared only when one of the two files was actually written.
        QCOMPARE(s.app.tree.isChanged, !saved);
        if (saved) {
            const QString target = overwritten ? existing : second;
            QCOMPARE(QString::fromStdString(s.app.tree.fileName), target);
            // After a save, the title shows the full target path in brackets.
            QCOMPARE(s.window->windowTitle(), QStringLiteral("Tarvish - [") + target + u']');
        }
    }

    void saveOnAnUntitledTreeIsSaveAs() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        // The changed flag is not set here, yet Save on an untitled tree still goes through Save
        // As to pick a name.
        s.app.tree.AddPerson();
        const QString target = folder.Path(QStringLiteral("Mixed Case.tre"));
        SetNextFileName(target);
        s.window->Commands().Action(CmSave)->trigger();
        QVERIFY(QFile::exists(target));  // the letter case of the name is kept
        // After the save the tree has a file of its own, so a later Save writes to it directly.
        QVERIFY(s.app.tree.hasTreeFile);
        QVERIFY(!s.app.tree.isChanged);
    }

    void saveInTheNewerVersionAsksOnce_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(PromptAnswer::Ok);
        QTest::newRow("cancel") << int(PromptAnswer::Cancel);
    }
    void saveInTheNewerVersionAsksOnce() {
        QFETCH(int, answer);
        const bool agreed = PromptAnswer(answer) == PromptAnswer::Ok;
        const QString question = QStringLiteral(
            "This tree now holds characters that older versions of Tarvish cannot store. It will be saved in "
            "a newer file version that they cannot open.");
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        // A name in non-ANSI characters, which makes the save warn about the newer file version.
        s.app.tree.AddPerson()->SetNames("\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2",
                                         "\u03A3\u03C0\u03CD\u03C1\u03BF\u03C2");
        s.app.tree.isChanged = true;
        const QString target = folder.Path(QStringLiteral("greek.tre"));
        SetNextFileName(target);
        MessageBoxSeam::SetNextAnswer(PromptAnswer(answer));
        s.window->Commands().Action(CmSave)->trigger();
        auto shown = MessageBoxSeam::TakeShown();
        // Exactly one box: the version warning, shown before anything is written.
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].text, question);
        QCOMPARE(shown[0].caption, QStringLiteral("Save As File"));
        // Cancel writes nothing and leaves the tree changed. OK writes the file and clears the
        // flag.
        QCOMPARE(QFile::exists(target), agreed);
        QCOMPARE(s.app.tree.isChanged, !agreed);
        if (!agreed) return;
        QCOMPARE(ReadAll(target).mid(18, 6), QByteArray("\x83\0\0\0\0\0", 6));  // version 4.0

        // Not again for the same tree.
        s.app.tree.FindPerson(1)->SetNotes("\u041F\u0451\u0442\u0440");
        // More non-ANSI text and a fresh changed flag give the second save something to write. No
        // answer is queued, because no box is expected.
        s.app.tree.isChanged = true;
        // The tree now has a file name, so Save writes straight to it without a file dialog.
        s.window->Commands().Action(CmSave)->trigger();
        QVERIFY(MessageBoxSeam::TakeShown().empty());
        QVERIFY(!s.app.tree.isChanged);
        // The checked bytes in the file show that the second save did write, even though no
        // question was asked.
        QVERIFY(ReadAll(target).contains("\xD0\x9F\xD1\x91\xD1\x82\xD1\x80"));
    }

    void newEmptiesTheTreeAfterTheCloseQuestion() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        // A changed tree makes New ask the close question first. No discards the changes and goes
        // on.
        s.app.tree.isChanged = true;
        MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
        s.window->Commands().Action(CmNew)->trigger();
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(0));
        QCOMPARE(s.window->windowTitle(), QStringLiteral("Tarvish - [Untitled]"));
        QVERIFY(!s.app.tree.hasTreeFile);
        // After New, CmEditFamily is not requested, unlike after a GEDCOM import that brings in a
        // family.
        QVERIFY(!s.window->Commands().Requested(CmEditFamily));
    }

    void openRefusesOtherFileTypes() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        const QString text = folder.Path(QStringLiteral("notes.txt"));
        WriteText(text, "hello");
        SetNextFileName(text);
        s.window->Commands().Action(CmOpen)->trigger();
        const auto shown = MessageBoxSeam::TakeShown();
        // A text file is refused with a single message under the Open File caption, and nothing is
        // loaded.
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("File must be a .TRE or a .GED type."));
        QCOMPARE(shown[0].caption, QStringLiteral("Open File"));
    }

    // Neither a tree nor a GEDCOM name: told, asked again, nothing written.
    void saveAsRefusesOtherFileTypes() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const QString text = folder.Path(QStringLiteral("family.txt"));
        const QString tree = folder.Path(QStringLiteral("family.tre"));
        SetNextFileName(text);
        // The first name is refused, and the second answers the dialog when it comes back after
        // the message.
        SetNextFileName(tree);  // the dialog comes back after the message
        s.window->Commands().Action(CmSaveAs)->trigger();
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("File must be a .TRE or a .GED type."));
        QCOMPARE(shown[0].caption, QStringLiteral("Save As File"));
        QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
        QVERIFY(!QFile::exists(text));
        // Both queued names were used, so the dialog was shown twice.
        QVERIFY(!HasNextFileName());
        QVERIFY(QFile::exists(tree));
        QCOMPARE(QString::fromStdString(s.app.tree.fileName), tree);
    }

    // A refused name is told with the window free, not busy.
    void theTypeIsCheckedBeforeTheWindowTurnsBusy_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("other type") << QStringLiteral("notes.txt")
                                    << QStringLiteral("File must be a .TRE or a .GED type.");
        // The missing tree row writes no file, so opening it fails with a file error instead of a
        // type error.
        QTest::newRow("missing tree") << QStringLiteral("missing.tre")
                                      << QStringLiteral("File error... Cannot open this file.");
    }
    void theTypeIsCheckedBeforeTheWindowTurnsBusy() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        const QString path = folder.Path(name);
        if (name.endsWith(QStringLiteral(".txt"))) WriteText(path, "hello");
        // Quiet mode is turned off so a real QMessageBox appears and can be inspected while it is
        // up.
        MessageBoxSeam::SetQuiet(false);  // a real box, looked at while it is up
        bool seen = false, busyWhileShown = true;
        QString text;
        // OpenFile blocks in the box's own event loop, so this zero-delay timer fires while the
        // box is showing. It reads the box's state and then accepts it.
        QTimer::singleShot(0, [&] {
            // With no modal box present, seen stays false and the test fails below.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            seen = true;
            text = box->text();
            // busyWhileShown starts true and becomes false only if the window is not busy and its
            // button bar is enabled at that moment.
            busyWhileShown = s.window->IsBusy() || !s.window->Buttons()->isEnabled();
            box->accept();
        });
        s.window->OpenFile(path.toStdString(), "Open File");
        // Quiet mode is restored before the checks, so a failure below leaves no real boxes on for
        // later tests.
        MessageBoxSeam::SetQuiet(true);
        QVERIFY(seen);
        QCOMPARE(text, message);
        QVERIFY(!busyWhileShown);
        QVERIFY(!s.window->IsBusy());
    }

    // The header and the submitter are shown once each, in the info dialog.
    void gedcomHeaderAndSubmitterAreShownOnce() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        const QString ged = folder.Path(QStringLiteral("header.ged"));
        // The header carries a creation date, and a SUBM record carries a name and a phone number,
        // beside one person.
        WriteText(ged, "0 HEAD\r\n1 SOUR OTHER\r\n1 DATE 1 JAN 2000\r\n1 CHAR ANSI\r\n"
                       "0 @S1@ SUBM\r\n1 NAME Jo Sender\r\n1 PHON 123\r\n"
                       "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 SEX M\r\n0 TRLR\r\n");
        SetNextDialogAction([](QDialog &dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("dialog9501"));
            // This test ticks check105 on the import dialog, where the other import tests clear
            // it.
            dialog.findChild<QCheckBox *>(QStringLiteral("check105"))->setChecked(true);
            dialog.accept();
        });
        QStringList infoShown;
        // Four catch-all actions are queued, more than the two expected, so an extra info dialog
        // would be recorded instead of left unanswered.
        for (int i = 0; i < 4; ++i)
            SetNextDialogAction([&infoShown](QDialog &dialog) {
                const auto *edit = dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit101"));
                infoShown << dialog.objectName() + u'|' + dialog.windowTitle() + u'|' +
                                 (edit ? edit->toPlainText() : QString());
                dialog.accept();
            });
        s.window->OpenFile(ged.toStdString(), "Open File");
        // The unused catch-all actions are dropped so they cannot answer a later dialog.
        ClearDialogActions();
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(1));
        // Exactly two info dialogs appear, header before submitter, each listing label and value
        // separated by a tab.
        QCOMPARE(infoShown,
                 QStringList({QStringLiteral("dialog9500|GEDCOM File Header|SOURCE SYSTEM:\tOTHER\n"
                                             "CREATION DATE:\t1 JAN 2000\nCHARACTER SET:\tANSI"),
                              QStringLiteral("dialog9500|GEDCOM File Submitter|NAME:\tJo Sender\nPHONE:\t123")}));
        // No message box may carry a GEDCOM File caption, since the header and submitter belong in
        // the info dialog only.
        for (const auto &box : MessageBoxSeam::TakeShown())
            QVERIFY2(!box.caption.startsWith(QStringLiteral("GEDCOM File")), qPrintable(box.caption));
    }

    void openingAGedcomFileImportsItAndOffersTheLog() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const QString ged = folder.Path(QStringLiteral("Smith.ged"));
        WriteText(ged, kSmallGedcom);
        SetNextFileName(ged);
        SetNextDialogAction([](QDialog &dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("dialog9501"));
            // Clearing check105 here is what leaves displayHeader at 0 in the options, as checked
            // below.
            dialog.findChild<QCheckBox *>(QStringLiteral("check105"))->setChecked(false);
            dialog.accept();
        });
        // The answer is queued now, but the log question waits until the new family has been
        // placed.
        MessageBoxSeam::SetNextAnswer(PromptAnswer::Yes);  // view the log
        s.window->Commands().Action(CmOpen)->trigger();
        // Three records come from the two persons and one family in kSmallGedcom. The sample tree
        // opened earlier is replaced.
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(3));
        // An imported tree stays untitled and is marked changed, so it must be saved under a name
        // of its own.
        QCOMPARE(s.window->windowTitle(), QStringLiteral("Tarvish - [Untitled]"));
        QVERIFY(s.app.tree.isChanged);
        QVERIFY(s.window->Commands().Requested(CmEditFamily));
        QCOMPARE(s.app.options.tree.gedcomImport.displayHeader, std::uint16_t(0));
        // The new family waits for the placing click; the log question waits with it.
        TreeView *canvas = s.window->Canvas();
        QCOMPARE(canvas->Mode(), CanvasMode::Placing);
        // TakeShown also empties the list, so the check after the click sees only the boxes raised
        // by that click.
        QVERIFY(!WasShown(MessageBoxSeam::TakeShown(), kLogQuestion));
        QVERIFY(!s.window->LogViewer());
        // The click places the waiting family, which ends placing mode and brings the log
        // question.
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(canvas->Mode(), CanvasMode::Idle);
        QVERIFY(s.app.tree.FindFamily(1) && s.app.tree.FindFamily(1)->boxRect);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, kLogQuestion);
        QCOMPARE(shown[0].caption, QStringLiteral("Import GEDCOM file"));
        QVERIFY(s.window->LogViewer() && s.window->LogViewer()->isVisible());
        // The log viewer opens with the import log, which holds record lines such as "Record = ".
        QVERIFY(s.window->LogViewer()->Text().contains(QStringLiteral("Record = ")));
        // Asked once: a later placing click asks nothing.
        s.window->LogViewer()->close();
        // A new family and PlaceNewFamilies start placing mode again, to show that the log
        // question is not repeated.
        s.app.tree.AddFamily();
        canvas->PlaceNewFamilies();
        QCOMPARE(canvas->Mode(), CanvasMode::Placing);
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(canvas->Mode(), CanvasMode::Idle);
        QVERIFY(!WasShown(MessageBoxSeam::TakeShown(), kLogQuestion));
    }

    // With no family to place the question comes at once.
    void importWithoutFamiliesOffersTheLogAtOnce() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        const QString ged = folder.Path(QStringLiteral("persons.ged"));
        // This GEDCOM has a person and an unused NOTE record but no family, so the import writes a
        // log and leaves nothing to place.
        WriteText(ged, "0 HEAD\r\n1 SOUR OTHER\r\n1 CHAR ANSI\r\n"
                       "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 SEX M\r\n"
                       "0 @N1@ NOTE A record the import does not use\r\n0 TRLR\r\n");
        SetNextDialogAction([](QDialog &dialog) {
            dialog.findChild<QCheckBox *>(QStringLiteral("check105"))->setChecked(false);
            dialog.accept();
        });
        MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
        s.window->OpenFile(ged.toStdString(), "Open File");
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(1));
        // The canvas stays idle because there is no family to place.
        QCOMPARE(s.window->Canvas()->Mode(), CanvasMode::Idle);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, kLogQuestion);
        // Answering No leaves no log viewer open.
        QVERIFY(!s.window->LogViewer());  // answered No
    }

    // The Open dialog offers packages beside trees and GEDCOM files; a package
    // opened goes through the import, its media attached to their person.
    void openingAGedzipPackageImportsItWithItsMedia() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        const QString gdz = folder.Path(QStringLiteral("Smith.gdz"));
        // The package's gedcom.ged points a person at john.png, while spare.png is referenced by
        // no record.
        QVERIFY(WriteZip(gdz.toStdString(),
                         {{"gedcom.ged", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME John /Smith/\n"
                                         "1 OBJE\n2 FILE john.png\n0 TRLR\n"},
                          {"john.png", "\x89PNG john"},
                          {"spare.png", "not pointed to"}}));
        QStringList types;
        // The first Open only collects the file types from combo108 and rejects the dialog, so
        // nothing is loaded.
        SetNextDialogAction([&types](QDialog &dialog) {
            auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("combo108"));
            for (int i = 0; combo && i < combo->count(); ++i) types << combo->itemText(i);
            dialog.reject();
        });
        s.window->Commands().Action(CmOpen)->trigger();
        // The types are offered in this order: tree, GEDCOM, then package.
        QCOMPARE(types, QStringList({QStringLiteral("TRE  Tarvish tree file"),
                                     QStringLiteral("GED  PAF GEDCOM file"),
                                     QStringLiteral("GDZ  GEDZIP package")}));

        // The second Open chooses the package and clears check105 on the import dialog.
        SetNextFileName(gdz);
        SetNextDialogAction([](QDialog &dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("dialog9501"));
            dialog.findChild<QCheckBox *>(QStringLiteral("check105"))->setChecked(false);
            dialog.accept();
        });
        MessageBoxSeam::SetNextAnswer(PromptAnswer::No);
        s.window->Commands().Action(CmOpen)->trigger();
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(1));
        const Person *john = s.app.tree.FindPerson(1);
        // The imported person must have hasObjects and objectsInScratch set for the media in the
        // package.
        QVERIFY(john && john->hasObjects && john->objectsInScratch);
        // The file no one points to is in the log, which is offered.
        const auto shown = MessageBoxSeam::TakeShown();
        // The spare file goes into the log, so the log question is the only box shown.
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, kLogQuestion);
    }

    // A log that cannot be written is named; the import itself stands.
    void aLogThatCannotBeWrittenIsReported() {
        UserFolder folder;
        folder.WriteOptions();
        // A directory named GEDERR.TXT occupies the log's path, so the log file cannot be created
        // there.
        QVERIFY(QDir(folder.Path({})).mkdir(QStringLiteral("GEDERR.TXT")));
        Started s;
        const QString ged = folder.Path(QStringLiteral("persons.ged"));
        WriteText(ged, "0 HEAD\r\n1 SOUR OTHER\r\n1 CHAR ANSI\r\n"
                       "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 SEX M\r\n"
                       "0 @N1@ NOTE A record the import does not use\r\n0 TRLR\r\n");
        SetNextDialogAction([](QDialog &dialog) {
            dialog.findChild<QCheckBox *>(QStringLiteral("check105"))->setChecked(false);
            dialog.accept();
        });
        s.window->OpenFile(ged.toStdString(), "Open File");
        // The import still yields its one person, even though writing the log failed.
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(1));
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        // The message must name the log file. Only its start and end are matched, so the folder
        // path in between may be anything.
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("Unable to write the file ")) &&
                     shown[0].text.endsWith(QStringLiteral("GEDERR.TXT.")),
                 qPrintable(shown[0].text));
        QCOMPARE(shown[0].caption, QStringLiteral("Import GEDCOM file"));
        // The directory is left in place, and no log viewer opens because there is no log to show.
        QVERIFY(QFileInfo(folder.Path(QStringLiteral("GEDERR.TXT"))).isDir());
        QVERIFY(!s.window->LogViewer());
    }

    void cancellingTheImportDialogKeepsTheTree() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const QString ged = folder.Path(QStringLiteral("smith.GED"));
        WriteText(ged, kSmallGedcom);
        // Rejecting the import dialog ends the open before the current tree is touched.
        SetNextDialogAction([](QDialog &dialog) { dialog.reject(); });
        s.window->OpenFile(ged.toStdString(), "Open File");
        QCOMPARE(QString::fromStdString(s.app.tree.fileName), SamplePath());
        // The sample tree is still loaded with all 52 of its records and its file name.
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(52));
    }

    void saveAsGedcomExports() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        const QString ged = folder.Path(QStringLiteral("Export.ged"));
        SetNextFileName(ged);
        SetNextDialogAction([](QDialog &dialog) {
            // The export dialog is accepted with its defaults.
            QCOMPARE(dialog.objectName(), QStringLiteral("dialog9502"));
            dialog.accept();
        });
        s.window->Commands().Action(CmSaveAs)->trigger();
        const QByteArray text = ReadAll(ged);
        QVERIFY(text.startsWith("0 HEAD"));
        QVERIFY(text.contains("0 TRLR"));
        // The export holds a header, a trailer and HOLLINS, a name taken from the sample tree.
        QVERIFY(text.contains("HOLLINS"));
        // An export is no save of the tree.
        QCOMPARE(QString::fromStdString(s.app.tree.fileName), SamplePath());
    }

    // The character set chosen in the dialog reaches the file and stays
    // chosen for the next export of this run.
    void saveAsGedcomInUtf8OrAnsi() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        // Both rounds run in one application, so a choice made in round 0 is still in effect in
        // round 1.
        for (int round = 0; round < 2; ++round) {
            const QString ged = folder.Path(QStringLiteral("Export%1.ged").arg(round));
            SetNextFileName(ged);
            // Round 0 finds check110 ticked and clicks it off. Round 1 must find it unticked.
            SetNextDialogAction([round](QDialog &dialog) {
                auto *utf8 = dialog.findChild<QCheckBox *>(QStringLiteral("check110"));
                QVERIFY(utf8);
                // UTF-8 is the default; ANSI, once chosen, stays chosen.
                QCOMPARE(utf8->isChecked(), round == 0);
                if (round == 0) utf8->click();
                dialog.accept();
            });
            s.window->Commands().Action(CmSaveAs)->trigger();
            const QByteArray text = ReadAll(ged);
            // Both files are written in ANSI: round 0 because of the click, round 1 because the
            // choice stayed.
            QVERIFY(text.contains("1 CHAR ANSI\r\n"));
            QVERIFY(!text.contains("CHAR UTF-8"));
            QVERIFY(text.contains("HOLLINS"));
        }
        // The application's gedcomExportUtf8 flag holds the ANSI choice after both exports.
        QVERIFY(!s.app.gedcomExportUtf8);
    }

    // A tree holding characters ANSI lacks is offered UTF-8 even after ANSI
    // was chosen, so that nothing is lost by default.
    void saveAsGedcomOffersUtf8WhenAnsiWouldLoseCharacters() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        // The flag is preset to false, as if ANSI had been chosen earlier in the run.
        s.app.gedcomExportUtf8 = false;
        // The plain round runs first. The Greek rename then stays in the tree for the second
        // round.
        for (const bool greek : {false, true}) {
            if (greek) s.app.tree.FindPerson(1)->SetNames("\u03a0\u0391\u03a0\u0391\u0394\u038c\u03a0\u039f\u03a5\u039b\u039f\u03a3",
                                                          "\u03a3\u03c0\u03cd\u03c1\u03bf\u03c2");
            const QString ged = folder.Path(greek ? QStringLiteral("Greek.ged") : QStringLiteral("Plain.ged"));
            SetNextFileName(ged);
            bool offered = false;
            SetNextDialogAction([&offered](QDialog &dialog) {
                // Records whether check110 was ticked when the dialog appeared, before anything is
                // changed.
                offered = dialog.findChild<QCheckBox *>(QStringLiteral("check110"))->isChecked();
                dialog.accept();
            });
            s.window->Commands().Action(CmSaveAs)->trigger();
            QCOMPARE(offered, greek);
            const QByteArray text = ReadAll(ged);
            // Only the Greek round writes a UTF-8 header; the plain round keeps ANSI.
            QCOMPARE(text.contains("1 CHAR UTF-8\r\n"), greek);
            // The name is written with the given name first and the surname between slashes, in
            // UTF-8 and ending with CRLF.
            if (greek)
                QVERIFY(text.contains("1 NAME \u03a3\u03c0\u03cd\u03c1\u03bf\u03c2 /\u03a0\u0391\u03a0\u0391\u0394\u038c\u03a0\u039f\u03a5\u039b\u039f\u03a3/\r\n"));
        }
    }

    void theSampleTreeOpensWhole() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        QCOMPARE(s.app.tree.CheckInvariants(), std::string());
        int persons = 0, families = 0, placed = 0, noted = 0;
        // Counts persons and families, families with boxes, and records of either kind that have
        // notes.
        s.app.tree.ForEach([&](const TreeRecord &record) {
            if (!record.notes.empty()) ++noted;
            if (record.IsPerson()) {
                ++persons;
                return;
            }
            ++families;
            if (static_cast<const Family &>(record).boxRect) ++placed;
        });
        // The person count is checked only within a range, so small changes to the sample tree
        // still pass.
        QVERIFY(persons >= 35 && persons <= 45);
        // Every family in the sample tree must have a box.
        QCOMPARE(placed, families);
        QVERIFY(noted > 0);
        // The sample tree's startup family is 1, which the editing tests also rely on.
        QCOMPARE(int(s.app.tree.startupFamily), 1);
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot.
QTEST_MAIN(TestMainWindowFiles)
#include "test_main_window_files.moc"
