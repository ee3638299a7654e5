// The Objects and Insert object dialogs on real widgets: drawing with the
// 120-pixel rule, descriptions, insert with the size limit, clipboard
// cut/copy/paste/paste link, and the verbs with private copies taken back.
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "tests/app/access_keys.h"
#include "objects/attached_object.h"
#include "objects/object_clipboard.h"
#include "objects/insert_object_dialog.h"
#include "objects/object_copies.h"
#include "objects/object_picture.h"
#include "objects/objects_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

namespace {

// A PNG of w x h pixels at 96 dpi, all of one colour.
std::string Png(int w, int h, QColor colour) {
    // Format_RGB32 filled with one colour, so any pixel of a drawn copy can be compared with that
    // colour; 3780 dots per metre also feeds the size check on Bounds below.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// An embedded-looking red PNG of w by h pixels; kind is left as constructed, which the dialog
// shows as embedded.
AttachedObject Picture(const std::string &description, int w, int h) {
    AttachedObject o;
    o.description = description;
    o.name = "Object1";
    o.mimeType = "image/png";
    o.fileName = "p.png";
    o.bytes = Png(w, h, Qt::red);
    return o;
}

// Draws one list entry, with no text, on a white 300 by 60 canvas at the same dots per metre as
// the pictures, so pixels can be checked at known places.
QImage DrawEntry(const AttachedObject &object, bool displayLarge) {
    QImage canvas(300, 60, QImage::Format_RGB32);
    canvas.setDotsPerMeterX(3780);
    canvas.setDotsPerMeterY(3780);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    DrawObjectEntry(painter, QRect(0, 0, 300, 60), ObjectPicture(object), QString(), displayLarge);
    return canvas;
}

// An entry of a menu the dialog filled.
QAction *MenuAction(const QMenu &menu, const QString &name) {
    // Finds the entry by objectName; a missing one logs its name and gives null.
    for (QAction *a : menu.actions())
        if (a->objectName() == name) return a;
    qWarning("no %s", qPrintable(name));
    return nullptr;
}

// Gives the dialog the keyboard.
bool Activate(QDialog &d) {
    // Waits until the window is active, so key clicks sent afterwards reach its focus widget;
    // gives false if it never becomes active.
    d.show();
    d.activateWindow();
    return QTest::qWaitForWindowActive(&d);
}

// Searches children at any depth; a missing one logs its name and gives null.
template <typename T> T *Child(QDialog &d, const QString &name) {
    T *w = d.findChild<T *>(name);
    if (!w) qWarning("no %s", qPrintable(name));
    return w;
}

}  // namespace

class TestObjectsDialog : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test: message boxes are reset and made quiet, queued dialog actions are
    // dropped, and the URL opener is replaced by one that appends to opened and returns true, so
    // each object the dialog opens shows up there as a URL.
    void init() {
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
        ClearDialogActions();
        opened.clear();
        SetUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    void largeObjectsAreRectanglesUnlessAsked() {
        // 200 pixels wide, 100 high: scaled to 58 x 29, centred in the cell at (20, 1).
        const AttachedObject big = Picture("", 200, 100);
        // The centre of the 58 by 58 cell is (49, 30): white with the option off, where only a
        // rectangle is drawn, and red with it on; (20, 16), 14 rows above the centre at the left
        // edge, lies on the rectangle's outline, and (49, 3) lies above the 29-pixel-high picture.
        const QImage off = DrawEntry(big, false), on = DrawEntry(big, true);
        const QPoint centre(20 + 29, 1 + 29);
        QCOMPARE(off.pixelColor(centre), QColor(Qt::white));
        QCOMPARE(on.pixelColor(centre), QColor(Qt::red));
        QVERIFY(off.pixelColor(20, 1 + 29 - 14) != QColor(Qt::white));  // the rectangle's edge
        QCOMPARE(on.pixelColor(20 + 29, 3), QColor(Qt::white));           // above the picture
        // 100 pixels is drawn scaled up even with the option off.
        QCOMPARE(DrawEntry(Picture("", 100, 100), false).pixelColor(centre), QColor(Qt::red));
        // These match 200 and 100 pixels over 3780 dots per metre, counted in hundred-thousandths
        // of a metre: 5291.0 and 2645.50, the second rounded to 2646.
        QCOMPARE(ObjectPicture(big).Bounds(), QSize(5291, 2646));
    }

    void descriptionStaysWithItsObjectAndTextsTell() {
        ObjectListData list;
        list.objects = {Picture("First", 10, 10), Picture("Second", 10, 10)};
        list.objects[1].kind = uint8_t(ObjectKind::Linked);
        list.objects[1].path = "/no/such/file.png";
        // The dialog edits list in place, so descriptions, print flags and removals show up in
        // list.objects while it is open.
        ObjectsDialog dialog(nullptr, list, QStringLiteral("OBJECTS - test"), false);
        dialog.show();
        auto *listWidget = Child<QListWidget>(dialog, QStringLiteral("list105"));
        auto *edit = Child<QLineEdit>(dialog, QStringLiteral("edit106"));
        auto *text = Child<QLabel>(dialog, QStringLiteral("text101"));
        auto *print = Child<QCheckBox>(dialog, QStringLiteral("check112"));
        // button332 is disabled while no row is current; once one is, it is enabled, and clicking
        // it removes the selected entry.
        QVERIFY(!Child<QPushButton>(dialog, QStringLiteral("button332"))->isEnabled());
        listWidget->setCurrentRow(0);
        QCOMPARE(text->text(), QStringLiteral("This is an embedded PNG image object"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Wedding"));
        // Typing alone does not count as a change yet; the text reaches the object only when
        // another row is chosen.
        QVERIFY(!dialog.Changed());
        listWidget->setCurrentRow(1);
        QCOMPARE(list.objects[0].description, std::string("Wedding"));
        QCOMPARE(edit->text(), QStringLiteral("Second"));
        QCOMPARE(text->text(), QStringLiteral("This is a linked PNG image object (file not found)"));
        QVERIFY(Child<QPushButton>(dialog, QStringLiteral("button332"))->isEnabled());
        // The click clears the print flag of the second object, the one now selected, not of the
        // first.
        print->click();
        QCOMPARE(list.objects[1].printWithNotes, uint8_t(0));
        QVERIFY(dialog.Changed());

        // A missing linked file cannot be opened.
        dialog.RunCommand(ObjectsDialog::CmFirstVerb);
        auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("An error occurred involving the object's application."));
        QCOMPARE(shown[0].caption, QStringLiteral("OLE Operation Failed"));
        QVERIFY(opened.isEmpty());

        // The verb menu of the selection: two verbs under the class's name.
        QMenu menu;
        // UpdateMenu fills the given menu for the current selection; the verbs submenu is titled
        // with the class name and an access key on Object.
        dialog.UpdateMenu(&menu);
        QAction *verbs = menu.findChild<QAction *>(QStringLiteral("objectVerbs"));
        QVERIFY(verbs && verbs->menu());
        QCOMPARE(verbs->text(), QStringLiteral("PNG image &Object"));
        QCOMPARE(verbs->menu()->actions().size(), 2);
        QCOMPARE(verbs->menu()->actions()[0]->text(), QStringLiteral("Open"));
        QCOMPARE(verbs->menu()->actions()[1]->objectName(), QStringLiteral("command208"));

        Child<QPushButton>(dialog, QStringLiteral("button332"))->click();
        QCOMPARE(list.objects.size(), size_t(1));
        QCOMPARE(listWidget->count(), 1);
        QCOMPARE(edit->text(), QString());
        // After the removal no row is selected, so the description is blank and command128 and the
        // verbs submenu are disabled.
        dialog.UpdateMenu(&menu);
        QVERIFY(!MenuAction(menu, QStringLiteral("command128"))->isEnabled());
        QVERIFY(!menu.findChild<QAction *>(QStringLiteral("objectVerbs"))->isEnabled());
    }

    void insertEmbedsOrLinksAndRefusesLargeFiles() {
        // QTemporaryDir removes the folder and its files when the test ends.
        QTemporaryDir folder;
        const QString png = folder.filePath(QStringLiteral("photo.png"));
        {
            QFile f(png);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString(Png(30, 20, Qt::blue)));
        }
        const QString big = folder.filePath(QStringLiteral("big.png"));
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit, all zeros; it must be refused on its size.
            QVERIFY(f.resize(qint64(kMaxEmbeddedBytes) + 1));
        }
        ObjectListData list;
        ObjectsDialog dialog(nullptr, list, QStringLiteral("OBJECTS"), false);
        dialog.show();
        // Queues two dialog answers in order: the Insert object dialog picks PNG image, sets the
        // link check box and presses button1; then the file chooser, whose first filter must
        // include *.png, selects file and is accepted.
        auto answer = [](const QString &file, bool link) {
            SetNextDialogAction([link](QDialog &d) {
                auto *classes = d.findChild<QListWidget *>(QStringLiteral("list101"));
                QCOMPARE(d.windowTitle(), QStringLiteral("Insert object"));
                auto found = classes->findItems(QStringLiteral("PNG image"), Qt::MatchExactly);
                QVERIFY(!found.isEmpty());
                classes->setCurrentItem(found[0]);
                d.findChild<QCheckBox *>(QStringLiteral("check102"))->setChecked(link);
                d.findChild<QPushButton *>(QStringLiteral("button1"))->click();
            });
            SetNextDialogAction([file](QDialog &d) {
                auto &chooser = static_cast<QFileDialog &>(d);
                QVERIFY(chooser.nameFilters().constFirst().contains(QStringLiteral("*.png")));
                chooser.selectFile(file);
                static_cast<QDialog &>(chooser).accept();
            });
        };
        auto *insert = Child<QPushButton>(dialog, QStringLiteral("button345"));
        answer(png, false);
        insert->click();
        QCOMPARE(list.objects.size(), size_t(1));
        const AttachedObject &embedded = list.objects[0];
        QVERIFY(embedded.IsEmbedded());
        // The description is the readable class name, the print flag is 1 and the name is a fresh
        // Object name.
        QCOMPARE(embedded.description, std::string("PNG image"));
        QCOMPARE(embedded.fileName, std::string("photo.png"));
        QCOMPARE(embedded.mimeType, std::string("image/png"));
        QCOMPARE(embedded.bytes, Png(30, 20, Qt::blue));
        QCOMPARE(embedded.printWithNotes, uint8_t(1));
        QVERIFY(QString::fromStdString(embedded.name).startsWith(QStringLiteral("Object")));

        // A linked one goes before the selected entry.
        answer(png, true);
        insert->click();
        QCOMPARE(list.objects.size(), size_t(2));
        QVERIFY(list.objects[0].IsLinked());
        QCOMPARE(QString::fromStdString(list.objects[0].path), png);
        QVERIFY(list.objects[0].bytes.empty());

        // Refusing the big file leaves the list at two entries and shows kObjectTooLargeText once,
        // while Changed still reflects the two inserts.
        answer(big, false);
        insert->click();
        QCOMPARE(list.objects.size(), size_t(2));
        auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].text, QString::fromLatin1(kObjectTooLargeText));
        QCOMPARE(shown[0].caption, QStringLiteral("Insert object"));
        QVERIFY(dialog.Changed());
    }

    void clipboardCutCopyPasteAndPasteLink() {
        QTemporaryDir folder;
        const QString txt = folder.filePath(QStringLiteral("notes.txt"));
        {
            QFile f(txt);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Born in Leeds.\n");
        }
        ObjectListData list;
        list.objects = {Picture("Photo", 10, 10)};
        list.objects[0].printWithNotes = 0;
        ObjectsDialog dialog(nullptr, list, QStringLiteral("OBJECTS"), false);
        dialog.show();
        auto *listWidget = Child<QListWidget>(dialog, QStringLiteral("list105"));
        listWidget->setCurrentRow(0);
        // Copying an embedded PNG offers it both as image data and as the URL of its private copy.
        dialog.RunCommand(ObjectsDialog::CmCopy);
        const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
        QVERIFY(clip->hasImage());
        QVERIFY(clip->hasUrls());
        // The URL is the private copy of an embedded object, gone at exit: no link to it.
        QMenu menu;
        dialog.UpdateMenu(&menu);
        // For this clipboard command160 is enabled and command176 disabled, and CmPasteLink run
        // anyway adds nothing.
        QVERIFY(MenuAction(menu, QStringLiteral("command160"))->isEnabled());
        QVERIFY(!MenuAction(menu, QStringLiteral("command176"))->isEnabled());
        dialog.RunCommand(ObjectsDialog::CmPasteLink);
        QCOMPARE(list.objects.size(), size_t(1));
        // With the entry selected the copy goes before it, with its own name,
        // its description and its print flag.
        dialog.RunCommand(ObjectsDialog::CmPaste);
        QCOMPARE(list.objects.size(), size_t(2));
        QCOMPARE(list.objects[0].bytes, list.objects[1].bytes);
        QVERIFY(list.objects[0].name != list.objects[1].name);
        QCOMPARE(QString::fromStdString(list.objects[0].description), QStringLiteral("Photo"));
        QCOMPARE(list.objects[0].printWithNotes, uint8_t(0));

        listWidget->setCurrentRow(1);
        // Cutting removes the selected entry and leaves no row current.
        dialog.RunCommand(ObjectsDialog::CmCut);
        QCOMPARE(list.objects.size(), size_t(1));
        QCOMPARE(listWidget->currentRow(), -1);

        // A file on the clipboard: Paste embeds it at the end, Paste Link links it
        // before the pasted entry, which is selected now.
        auto *files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile(txt)});
        QGuiApplication::clipboard()->setMimeData(files);
        // With nothing selected, Paste appends at index 1 and selects the new entry; Paste Link
        // then inserts before it, which moves the embedded text to index 2 and puts the link at 1.
        dialog.RunCommand(ObjectsDialog::CmPaste);
        dialog.RunCommand(ObjectsDialog::CmPasteLink);
        QCOMPARE(list.objects.size(), size_t(3));
        QCOMPARE(list.objects[2].bytes, std::string("Born in Leeds.\n"));
        QCOMPARE(list.objects[2].mimeType, std::string("text/plain"));
        QVERIFY(list.objects[1].IsLinked());
        QCOMPARE(QString::fromStdString(list.objects[1].path), txt);
        listWidget->clearSelection();
        listWidget->setCurrentRow(-1);

        // A pasted file takes the readable name of its MIME type as its description, and its print
        // flag is set.
        QCOMPARE(QString::fromStdString(list.objects[2].description), ReadableClassName(QStringLiteral("text/plain")));
        QCOMPARE(list.objects[2].printWithNotes, uint8_t(1));

        // A linked object copied links to its own file again, description and all.
        listWidget->setCurrentRow(1);
        // setText alone, with no change of row, is enough for Copy to carry the new description.
        Child<QLineEdit>(dialog, QStringLiteral("edit106"))->setText(QStringLiteral("Leeds notes"));
        dialog.RunCommand(ObjectsDialog::CmCopy);
        dialog.UpdateMenu(&menu);
        QVERIFY(MenuAction(menu, QStringLiteral("command176"))->isEnabled());
        // The clipboard now holds a linked object, so Paste Link is enabled and inserts a new link
        // before row 1, leaving the copied link at row 2; removing row 1 brings the list back to
        // three.
        dialog.RunCommand(ObjectsDialog::CmPasteLink);
        QCOMPARE(list.objects.size(), size_t(4));
        QVERIFY(list.objects[1].IsLinked());
        QCOMPARE(QString::fromStdString(list.objects[1].path), txt);
        QCOMPARE(list.objects[1].description, std::string("Leeds notes"));
        listWidget->setCurrentRow(1);
        Child<QPushButton>(dialog, QStringLiteral("button332"))->click();
        QCOMPARE(list.objects.size(), size_t(3));
        listWidget->clearSelection();
        listWidget->setCurrentRow(-1);

        // An image alone becomes a PNG; Paste Link has nothing to link.
        auto *image = new QMimeData;
        QImage green(8, 8, QImage::Format_RGB32);
        green.fill(Qt::green);
        image->setImageData(green);
        QGuiApplication::clipboard()->setMimeData(image);
        dialog.UpdateMenu(&menu);
        QVERIFY(!MenuAction(menu, QStringLiteral("command176"))->isEnabled());
        QVERIFY(MenuAction(menu, QStringLiteral("command160"))->isEnabled());
        // With nothing selected, the image is appended as entry 3 and stored as PNG bytes that
        // decode to the same green.
        dialog.RunCommand(ObjectsDialog::CmPaste);
        QCOMPARE(list.objects.size(), size_t(4));
        QCOMPARE(list.objects[3].mimeType, std::string("image/png"));
        QCOMPARE(QImage::fromData(QByteArray::fromStdString(list.objects[3].bytes)).pixelColor(1, 1),
                 QColor(Qt::green));
    }

    // Descriptions hold 99 characters, never a part of one, typed or pasted;
    // an older program's clipboard description is Windows-1252.
    void descriptionsAreCutOnCharacters() {
        // Each Σ is two bytes in UTF-8, so 120 of them make 240 bytes and 99 characters are the
        // first 198 bytes; a cut at 99 bytes would split a character.
        std::string sigmas;
        for (int i = 0; i < 120; ++i) sigmas += "\u03A3";
        const std::string cut = sigmas.substr(0, 2 * 99);
        ObjectListData list;
        list.objects = {Picture("First", 10, 10), Picture("Second", 10, 10)};
        ObjectsDialog dialog(nullptr, list, QStringLiteral("OBJECTS"), false);
        dialog.show();
        auto *listWidget = Child<QListWidget>(dialog, QStringLiteral("list105"));
        listWidget->setCurrentRow(0);
        // The change of row that follows stores the description, cut to 99 characters.
        Child<QLineEdit>(dialog, QStringLiteral("edit106"))->setText(QString::fromUtf8(sigmas.c_str()));
        listWidget->setCurrentRow(1);
        QCOMPARE(list.objects[0].description, cut);

        const struct {
            QByteArray stored;
            std::string description;
        } pasted[] = {
            {QByteArray(sigmas.c_str()), cut},
            {QByteArray("Caf\xC3\xA9 \xE6\xAF\x9B"), "Caf\u00E9 \u6BDB"},
            {QByteArray("Caf\xE9 \x80"), "Caf\u00E9 \u20AC"},
        };
        // Each paste offers object data together with a record of two bytes followed by the stored
        // description; valid UTF-8 is kept and cut to 99 characters like typed text, while the
        // last entry, which is not valid UTF-8, is read as Windows-1252.
        for (const auto &p : pasted) {
            auto *data = new QMimeData;
            const std::string object = EncodeObjectData(Picture("", 4, 4));
            data->setData(QStringLiteral("application/x-tarvish-object"), QByteArray::fromStdString(object));
            data->setData(QStringLiteral("application/x-tarvish-object-record"),
                          QByteArray("\x01\x01", 2) + p.stored);
            QGuiApplication::clipboard()->setMimeData(data);
            // Row 0 is reselected each time, so every paste lands before it at index 0.
            listWidget->setCurrentRow(0);
            dialog.RunCommand(ObjectsDialog::CmPaste);
            QCOMPARE(list.objects[0].description, p.description);
        }
    }

    void verbsOpenPrivateCopiesAndTakeBackEdits() {
        ObjectListData list;
        list.objects = {Picture("Photo", 10, 10)};
        // A name made of path parts and a space still gives a plain file name, evilname.png,
        // inside the private folder.
        list.objects[0].name = "../../evil name";
        QString copy;
        {
            ObjectsDialog dialog(nullptr, list, QStringLiteral("OBJECTS"), false);
            dialog.show();
            Child<QListWidget>(dialog, QStringLiteral("list105"))->setCurrentRow(0);
            auto *item = Child<QListWidget>(dialog, QStringLiteral("list105"))->item(0);
            auto *viewport = Child<QListWidget>(dialog, QStringLiteral("list105"))->viewport();
            const QPoint at = Child<QListWidget>(dialog, QStringLiteral("list105"))->visualItemRect(item).center();
            // A click to select, then a double click on the same spot, runs the first verb once.
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
            QCOMPARE(opened.size(), 1);
            QVERIFY(opened[0].isLocalFile());
            copy = opened[0].toLocalFile();
            const QFileInfo info(copy);
            QCOMPARE(info.fileName(), QStringLiteral("evilname.png"));
            struct stat st {};
            // The folder holding the copy allows only its owner to read, write and enter it, and
            // it is the folder PrivateObjectFolder reports.
            QCOMPARE(::stat(QFile::encodeName(info.absolutePath()).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 0777), 0700);
            QCOMPARE(info.absolutePath(), PrivateObjectFolder());
            // Opening a copy is not a change to the list.
            QVERIFY(!dialog.Changed());

            // The application writes the copy; coming back takes it in.
            QTest::qWait(20);
            {
                QFile f(copy);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(QByteArray::fromStdString(Png(12, 12, Qt::yellow)));
            }
            // Taking the copy back reads the rewritten file into bytes and marks the dialog
            // changed.
            dialog.TakeBackEditedCopies();
            QVERIFY(dialog.Changed());
            QCOMPARE(list.objects[0].bytes, Png(12, 12, Qt::yellow));
            // A second verb opens another copy, recorded as opened[1].
            dialog.RunCommand(ObjectsDialog::CmFirstVerb + 16);  // Edit
            QCOMPARE(opened.size(), 2);
        }
        // Closing the list removes the copies.
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(opened[1].toLocalFile()));
    }

    void mouseClicksShowTheClickedObject() {
        // A click makes the row current before it selects it.
        ObjectListData list;
        list.objects = {Picture("First", 10, 10), Picture("Second", 10, 10)};
        ObjectsDialog dialog(nullptr, list, QStringLiteral("OBJECTS"), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *listWidget = Child<QListWidget>(dialog, QStringLiteral("list105"));
        auto *edit = Child<QLineEdit>(dialog, QStringLiteral("edit106"));
        // Clicks the centre of a row's rectangle in the viewport, where the list's mouse events
        // arrive.
        auto click = [&](int row) {
            const QPoint at = listWidget->visualItemRect(listWidget->item(row)).center();
            QTest::mouseClick(listWidget->viewport(), Qt::LeftButton, {}, at);
        };
        click(1);
        // The click makes row 1 current and selected, and the description, kind text, remove
        // button and print check box all follow it.
        QCOMPARE(dialog.SelectedIndex(), 1);
        QCOMPARE(edit->text(), QStringLiteral("Second"));
        QCOMPARE(Child<QLabel>(dialog, QStringLiteral("text101"))->text(),
                 QStringLiteral("This is an embedded PNG image object"));
        QVERIFY(Child<QPushButton>(dialog, QStringLiteral("button332"))->isEnabled());
        QVERIFY(Child<QCheckBox>(dialog, QStringLiteral("check112"))->isEnabled());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Census"));
        // Clicking another row stores the typed text on the row left behind and leaves object 0
        // untouched.
        click(0);
        QCOMPARE(list.objects[1].description, std::string("Census"));
        QCOMPARE(edit->text(), QStringLiteral("First"));
        QCOMPARE(list.objects[0].description, std::string("First"));
    }

    // A keyboard user: the list selects what it shows focused, the description
    // waits for a selection and Enter ends it, Ctrl+C and Ctrl+V work before
    // the Edit menu was ever opened, and every access key has one control.
    void keyboardAloneEditsTheRightObject() {
        ObjectListData list;
        list.objects = {Picture("First", 10, 10), Picture("Second", 10, 10)};
        ObjectsDialog dialog(nullptr, list, QStringLiteral("OBJECTS"), false);
        QCOMPARE(fixture::SharedAccessKeys(dialog), QStringList());
        auto *listWidget = Child<QListWidget>(dialog, QStringLiteral("list105"));
        auto *edit = Child<QLineEdit>(dialog, QStringLiteral("edit106"));
        QVERIFY(!edit->isEnabled());
        // Focus is taken off the list first, so the Tab focus given after activation is a new
        // focus-in.
        listWidget->clearFocus();
        QVERIFY(Activate(dialog));
        listWidget->setFocus(Qt::TabFocusReason);
        // Focus arriving by Tab selects row 0, which enables the description and fills it in.
        QCOMPARE(dialog.SelectedIndex(), 0);
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->text(), QStringLiteral("First"));
        QTest::keyClick(listWidget, Qt::Key_Down);
        QCOMPARE(dialog.SelectedIndex(), 1);
        QCOMPARE(edit->text(), QStringLiteral("Second"));

        // Alt+D to the description; Enter keeps it and starts nothing.
        QTest::keyClick(listWidget, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), edit);
        bool inserting = false;
        // Any dialog shown from here on sets inserting and is rejected; Return in the description
        // must not start an insert.
        SetNextDialogAction([&](QDialog &d) {
            inserting = true;
            d.reject();
        });
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Wedding"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!inserting);
        // Drops the unused queued action so it cannot answer a later dialog.
        ClearDialogActions();
        QCOMPARE(list.objects[1].description, std::string("Wedding"));
        QCOMPARE(QApplication::focusWidget(), listWidget);
        QCOMPARE(dialog.SelectedIndex(), 1);

        QGuiApplication::clipboard()->clear();
        QTest::keyClick(listWidget, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(CanPasteObject(QGuiApplication::clipboard()->mimeData()));
        // Ctrl+V inserts the copy before row 1 with its description; Ctrl+X then removes an entry
        // and leaves nothing selected.
        QTest::keyClick(listWidget, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(list.objects.size(), size_t(3));
        QCOMPARE(list.objects[1].description, std::string("Wedding"));
        QTest::keyClick(listWidget, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(list.objects.size(), size_t(2));

        // Nothing selected: no description to type, no Cut or Copy.
        QCOMPARE(dialog.SelectedIndex(), -1);
        QVERIFY(!edit->isEnabled());
        for (QAction *a : dialog.actions())
            if (a->objectName() == QStringLiteral("command128") || a->objectName() == QStringLiteral("command144"))
                QVERIFY(!a->isEnabled());
    }

    // The kinds people attach lead the list; the names sort without regard to case.
    void insertObjectListsCommonKindsFirst() {
        // The dialog keeps each kind's MIME type under Qt::UserRole, which rowOf searches, giving
        // -1 when a type is absent.
        InsertObjectDialog dialog(nullptr);
        auto *classes = Child<QListWidget>(dialog, QStringLiteral("list101"));
        QVERIFY(classes->count() > 20);
        auto rowOf = [&](const QString &mime) {
            for (int i = 0; i < classes->count(); ++i)
                if (classes->item(i)->data(Qt::UserRole).toString() == mime) return i;
            return -1;
        };
        const int png = rowOf(QStringLiteral("image/png")), pdf = rowOf(QStringLiteral("application/pdf"));
        const int text = rowOf(QStringLiteral("text/plain"));
        QVERIFY(png >= 0 && pdf >= 0 && text >= 0);
        QVERIFY(png < 10);
        QVERIFY(png < pdf && pdf < text);
        QVERIFY(text < 20);
        // After the leading kinds every name follows the one before, case aside.
        int lead = 0;
        for (const char *office : {"application/msword", "application/vnd.oasis.opendocument.text",
                                   "application/vnd.ms-excel", "application/vnd.ms-powerpoint"})
            lead = std::max(lead, rowOf(QLatin1String(office)) + 1);
        QVERIFY(lead > text && lead < 40);
        int unsorted = 0;
        // From lead on, each adjacent pair is compared without regard to case, and any pair out of
        // order is counted.
        for (int i = lead + 1; i < classes->count(); ++i)
            if (classes->item(i - 1)->text().compare(classes->item(i)->text(), Qt::CaseInsensitive) > 0) ++unsorted;
        QCOMPARE(unsorted, 0);
        // The first kind is chosen already: OK goes on with it.
        QVERIFY(classes->currentItem() && classes->currentItem()->isSelected());
        Child<QPushButton>(dialog, QStringLiteral("button1"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ClassName(), classes->item(0)->data(Qt::UserRole).toString());
    }

    void editOfACopyJustBeforeClosingCounts() {
        // The application writes the copy while the dialog stays in front;
        // Close follows without the dialog being activated again.
        ObjectListData list;
        list.objects = {Picture("Photo", 10, 10)};
        // The queued action runs on the dialog EditObjects shows: it selects the object, opens a
        // copy, rewrites it and presses button333 to close, all without activating the dialog
        // again.
        SetNextDialogAction([this](QDialog &d) {
            auto &dialog = static_cast<ObjectsDialog &>(d);
            Child<QListWidget>(d, QStringLiteral("list105"))->setCurrentRow(0);
            dialog.RunCommand(ObjectsDialog::CmFirstVerb + 16);  // Edit
            QCOMPARE(opened.size(), 1);
            QTest::qWait(20);
            QFile f(opened[0].toLocalFile());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray::fromStdString(Png(12, 12, Qt::yellow)));
            f.close();
            Child<QPushButton>(d, QStringLiteral("button333"))->click();
        });
        // EditObjects reports true, the queued action was used up, the rewritten bytes were taken
        // in at close, and the copy is gone.
        QVERIFY(EditObjects(nullptr, list, QStringLiteral("OBJECTS"), false));
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(list.objects[0].bytes, Png(12, 12, Qt::yellow));
        QVERIFY(!QFileInfo::exists(opened[0].toLocalFile()));
    }

private:
    // URLs handed to the opener set in init, in call order; init clears them before each test.
    QList<QUrl> opened;
};

// Builds the application object and runs each private slot as a test, with init before each one.
QTEST_MAIN(TestObjectsDialog)
#include "test_objects_dialog.moc"
