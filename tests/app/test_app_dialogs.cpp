// The GEDCOM dialogs and the file-name dialog.
#include "app/gedcom_dialogs.h"
#include "guicommon/modal.h"
#include "persist/tree_options.h"
#include "printing/file_name_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

// QTest runs each private slot as one test, in declaration order; a slot ending in _data fills a
// table whose rows its namesake reads with QFETCH, one run per row.
class TestAppDialogs : public QObject {
    Q_OBJECT

private slots:
    // The dialog opens with radio101 checked; choosing radio102 instead and accepting turns into
    // createNewTree 0 and importIntoCurrentTree 1, so the two radios map onto those two fields.
    void importDialogStoresItsChoices() {
        GedcomImportBlock block;
        ImportGedcomDialog dialog(nullptr, block);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Import GEDCOM File"));
        QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("radio101"))->isChecked());
        dialog.findChild<QRadioButton *>(QStringLiteral("radio102"))->setChecked(true);
        dialog.findChild<QCheckBox *>(QStringLiteral("check103"))->setChecked(true);
        dialog.findChild<QCheckBox *>(QStringLiteral("check106"))->setChecked(false);
        dialog.accept();
        QCOMPARE(int(block.createNewTree), 0);
        QCOMPARE(int(block.importIntoCurrentTree), 1);
        QCOMPARE(int(block.storeExtraInNotes), 1);
        QCOMPARE(int(block.convertInvalidDates), 0);
        // A second dialog on a fresh block shows the block is written only on accept: check103 is
        // ticked, the dialog rejected, and storeExtraInNotes stays 0.
        GedcomImportBlock untouched;
        ImportGedcomDialog cancelled(nullptr, untouched);
        cancelled.findChild<QCheckBox *>(QStringLiteral("check103"))->setChecked(true);
        cancelled.reject();
        QCOMPARE(int(untouched.storeExtraInNotes), 0);
    }

    void exportObjectsNeedProgramData() {
        GedcomExportBlock block;
        bool utf8 = false;
        bool gedcom7 = false;
        block.comments.Set("old comments");
        block.submitterName.Set("A. Person");
        ExportGedcomDialog dialog(nullptr, block, utf8, gedcom7);
        dialog.show();
        auto *programData = dialog.findChild<QCheckBox *>(QStringLiteral("check109"));
        auto *objects = dialog.findChild<QCheckBox *>(QStringLiteral("check104"));
        QVERIFY(programData->isChecked());
        QVERIFY(objects->isEnabled());
        // Each click toggles the program-data box: unticking it disables the objects box, ticking
        // it again enables it.
        programData->click();
        QVERIFY(!objects->isEnabled());
        programData->click();
        QVERIFY(objects->isEnabled());
        // The comments belong to one export; the rest is remembered.
        QVERIFY(dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit108"))->toPlainText().isEmpty());
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edit105"))->text(), QStringLiteral("A. Person"));
        // Choosing radio103 sets onePerson to 1 and allFamilies to 0, as checked after accept.
        dialog.findChild<QRadioButton *>(QStringLiteral("radio103"))->setChecked(true);
        dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit106"))->setPlainText(QStringLiteral("1 Mill Lane\nHalifax"));
        dialog.accept();
        QCOMPARE(int(block.onePerson), 1);
        QCOMPARE(int(block.allFamilies), 0);
        // The editor gives its line break as "\n"; the block receives "\r\n", so the text stored
        // is CR LF separated.
        QCOMPARE(block.address.Get(), std::string("1 Mill Lane\r\nHalifax"));
        // Although the block held "old comments" before the dialog opened, accepting with the
        // empty box leaves the comments empty.
        QCOMPARE(block.comments.Get(), std::string());
    }

    // The character set is chosen for the running program only: the options
    // block keeps its size and bytes.
    void exportDialogChoosesUtf8() {
        GedcomExportBlock block;
        // A byte copy of the untouched block, compared at the end, proves the UTF-8 choice lives
        // only in the separate utf8 flag.
        const GedcomExportBlock before = block;
        bool utf8 = false;
        bool gedcom7 = false;
        {
            ExportGedcomDialog dialog(nullptr, block, utf8, gedcom7);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("check110"));
            QVERIFY(box);
            QVERIFY(!box->isChecked());
            QVERIFY(box->text().contains(QStringLiteral("&U")));
            QVERIFY(!box->toolTip().isEmpty());
            // The dialog must be the active window before the Alt key is sent, or the access key
            // does not reach it; the focus widget is the key's target.
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            // The access key clicks the box a moment later, as a mouse would.
            QTest::keyClick(focus, Qt::Key_U, Qt::AltModifier);
            // QTRY_VERIFY polls until the box is ticked, since the access key's click arrives only
            // after the event loop runs.
            QTRY_VERIFY(box->isChecked());
            dialog.reject();
            // Rejecting leaves utf8 false even though the box was ticked on screen.
            QVERIFY(!utf8);
        }
        {
            // The box starts unticked because utf8 is false; one click ticks it and accept copies
            // that into utf8.
            ExportGedcomDialog dialog(nullptr, block, utf8, gedcom7);
            dialog.findChild<QCheckBox *>(QStringLiteral("check110"))->click();
            dialog.accept();
            QVERIFY(utf8);
        }
        // memcmp over the whole block: not one byte changed across the two dialogs.
        QCOMPARE(std::memcmp(&block, &before, sizeof block), 0);
        {
            ExportGedcomDialog dialog(nullptr, block, utf8, gedcom7);
            auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("check110"));
            // The third dialog opens ticked because utf8 is now true; unticking and accepting
            // writes false back.
            QVERIFY(box->isChecked());
            box->click();
            dialog.accept();
            QVERIFY(!utf8);
        }
    }

    // GEDCOM 7.0 beside 5.5.1; 7.0 is UTF-8 only, and the 5.5.1 character
    // set is kept for when 5.5.1 is chosen again.
    void exportDialogChoosesGedcom7() {
        GedcomExportBlock block;
        bool utf8 = false;
        bool gedcom7 = false;
        {
            ExportGedcomDialog dialog(nullptr, block, utf8, gedcom7);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto *version = dialog.findChild<QComboBox *>(QStringLiteral("combo111"));
            auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("check110"));
            QVERIFY(version);
            QCOMPARE(version->count(), 2);
            QCOMPARE(version->itemText(0), QStringLiteral("GEDCOM 5.5.1"));
            QCOMPARE(version->itemText(1), QStringLiteral("GEDCOM 7.0"));
            QCOMPARE(version->currentIndex(), 0);
            QVERIFY(box->isEnabled());
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            // Alt+V moves focus to the version combo, which has no other access key in this
            // dialog's test.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
            QTRY_VERIFY(version->hasFocus());
            // Picking 7.0 ticks the UTF-8 box and disables it, since 7.0 has no other character
            // set.
            version->setCurrentIndex(1);
            QVERIFY(box->isChecked());
            QVERIFY(!box->isEnabled());
            dialog.accept();
            QVERIFY(gedcom7);
            // The ticked box under 7.0 does not reach utf8: it keeps its earlier false, which is
            // the 5.5.1 choice kept for later.
            QVERIFY(!utf8);
        }
        {
            ExportGedcomDialog dialog(nullptr, block, utf8, gedcom7);
            auto *version = dialog.findChild<QComboBox *>(QStringLiteral("combo111"));
            auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("check110"));
            // gedcom7 true reopens the dialog on index 1 with the box disabled; going back to 0
            // enables it again.
            QCOMPARE(version->currentIndex(), 1);
            QVERIFY(!box->isEnabled());
            version->setCurrentIndex(0);
            QVERIFY(box->isEnabled());
            dialog.accept();
            QVERIFY(!gedcom7);
        }
    }

    void multiLineFieldsShowEveryLineBreakAndLetTabLeave() {
        GedcomExportBlock block;
        bool utf8 = false;
        bool gedcom7 = false;
        // A lone "\r" and a "\r\n" pair both count as line breaks: the editor shows three lines
        // joined by "\n".
        block.address.Set("1 Mill Lane\rHalifax\r\nYorkshire");
        ExportGedcomDialog dialog(nullptr, block, utf8, gedcom7);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *address = dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit106"));
        QCOMPARE(address->toPlainText(), QStringLiteral("1 Mill Lane\nHalifax\nYorkshire"));
        for (const char *name : {"edit106", "edit108"}) {
            auto *edit = dialog.findChild<QPlainTextEdit *>(QString::fromLatin1(name));
            edit->setFocus();
            const QString before = edit->toPlainText();
            // Tab must move focus out of the editor and insert nothing, so the text is compared
            // before and after.
            QTest::keyClick(edit, Qt::Key_Tab);
            QVERIFY2(!edit->hasFocus(), name);
            QCOMPARE(edit->toPlainText(), before);
        }
        dialog.accept();
        // On accept every break, including the lone "\r", is stored as "\r\n".
        QCOMPARE(block.address.Get(), std::string("1 Mill Lane\r\nHalifax\r\nYorkshire"));
    }

    void multiLineFieldsKeepTheirLength() {
        GedcomExportBlock block;
        bool utf8 = false;
        bool gedcom7 = false;
        ExportGedcomDialog dialog(nullptr, block, utf8, gedcom7);
        auto *address = dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit106"));
        // 250 characters are typed; accept keeps only the first 200.
        address->setPlainText(QString(250, u'a'));
        dialog.accept();
        QCOMPARE(block.address.Get().size(), std::size_t(200));
    }

    // The values of the header stand in one column, whatever the labels' width.
    void infoDialogLinesUpTheValues() {
        const QString text = QStringLiteral("SOURCE SYSTEM:\tOTHER\r\nCREATION DATE:\t1 JAN 2000\r\nFILE:\tx.ged");
        GedcomInfoDialog dialog(nullptr, QStringLiteral("GEDCOM File Header"), text);
        auto *edit = dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit101"));
        // The "\r\n" breaks in the header text show as "\n" in the editor.
        QCOMPARE(edit->toPlainText(), QStringLiteral("SOURCE SYSTEM:\tOTHER\nCREATION DATE:\t1 JAN 2000\nFILE:\tx.ged"));
        const QFontMetrics metrics = edit->fontMetrics();
        for (const QString &label : {QStringLiteral("SOURCE SYSTEM:"), QStringLiteral("CREATION DATE:")})
            QVERIFY(edit->tabStopDistance() > metrics.horizontalAdvance(label));
        // The stop is at least 70 quarters of an average character; with an 8-pixel average that
        // is 140 pixels.
        QVERIFY(edit->tabStopDistance() >= 70.0 * metrics.averageCharWidth() / 4.0);
    }

    void defaultExtensionFromTheType_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("result");
        // Each row gives a path, an index into TreeFileTypes (0 TRE, 1 GED) and the expected
        // result.
        QTest::newRow("tree") << QStringLiteral("/home/u/MyTree") << 0 << QStringLiteral("/home/u/MyTree.tre");
        QTest::newRow("gedcom") << QStringLiteral("/home/u/Export") << 1 << QStringLiteral("/home/u/Export.ged");
        // A dot in the folder name is not an extension, so ".tre" is still added.
        QTest::newRow("dotted folder") << QStringLiteral("/home/u.v/Name") << 0 << QStringLiteral("/home/u.v/Name.tre");
        // A path that has an extension keeps it, even one of another type and another case.
        QTest::newRow("has one") << QStringLiteral("/home/u/Old.TRE") << 1 << QStringLiteral("/home/u/Old.TRE");
    }
    void defaultExtensionFromTheType() {
        QFETCH(QString, path);
        QFETCH(int, type);
        QFETCH(QString, result);
        QCOMPARE(WithDefaultExtension(path, TreeFileTypes().at(type)), result);
    }

    void typeListsAreTheProgramsOwn() {
        // Each entry is three type letters, two spaces and a description; TypeLetters takes the
        // letters, as the GED line shows.
        QCOMPARE(TreeFileTypes(), QStringList({QStringLiteral("TRE  Tarvish tree file"),
                                               QStringLiteral("GED  PAF GEDCOM file")}));
        QCOMPARE(TextFileTypes(), QStringList({QStringLiteral("TXT  Text file")}));
        QCOMPARE(TypeLetters(TreeFileTypes().at(1)), QStringLiteral("GED"));
    }

    void saveDialogAddsTheChosenTypesExtension() {
        QTemporaryDir dir;
        // The temporary folder becomes the current one, so the bare name typed below resolves
        // inside it.
        QDir::setCurrent(dir.path());
        // The action must be set before the modal dialog opens; it picks type 1 (GED), types a
        // name without extension and presses button1.
        SetNextDialogAction([](QDialog &dialog) {
            dialog.findChild<QComboBox *>(QStringLiteral("combo108"))->setCurrentIndex(1);
            dialog.findChild<QLineEdit *>(QStringLiteral("edit100"))->setText(QStringLiteral("Family Export"));
            dialog.findChild<QPushButton *>(QStringLiteral("button1"))->click();
        });
        QString path = QStringLiteral("*.tre");
        QVERIFY(FileNameDialog(nullptr, FileDialogKind::SaveAs, QString(), path, TreeFileTypes()));
        // The result is absolute, with ".ged" added from the chosen type rather than the "*.tre"
        // the path started with.
        QCOMPARE(path, QDir(dir.path()).absoluteFilePath(QStringLiteral("Family Export.ged")));
    }

    void cancelledDialogLeavesThePath() {
        SetNextDialogAction([](QDialog &d) { d.reject(); });
        QString path = QStringLiteral("*.tre");
        // A rejected dialog returns false and leaves the path as it was given.
        QVERIFY(!FileNameDialog(nullptr, FileDialogKind::Open, QString(), path, TreeFileTypes()));
        QCOMPARE(path, QStringLiteral("*.tre"));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs the slots; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAppDialogs)
#include "test_app_dialogs.moc"
