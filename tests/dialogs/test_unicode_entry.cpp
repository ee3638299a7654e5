// Texts in every script typed and pasted into the editing dialogs: the
// fields' limits count characters (a character outside the Basic
// Multilingual Plane is one, not two), and what is taken reaches the record
// whole, as valid UTF-8.
#include "dialog_fixture.h"
#include "typing.h"

#include "app/gedcom_dialogs.h"
#include "dialogs/data_dialog.h"
#include "dialogs/notes_editor.h"
#include "guicommon/char_limit.h"
#include "guicommon/qt_text.h"
#include "model/unicode_text.h"
#include "objects/attached_object.h"
#include "objects/objects_dialog.h"
#include "persist/tree_options.h"

#include <QPlainTextEdit>

using namespace dlg;
using fixture::PasteText;
using fixture::TypeText;

namespace {

QPlainTextEdit *Notes(QDialog &d) { return d.findChild<QPlainTextEdit *>(QStringLiteral("edit101")); }

// One character of each width: two bytes, three bytes, and four bytes (a
// surrogate pair in the widgets).
const QString kGreek = QStringLiteral("Σ");
const QString kChinese = QStringLiteral("毛");
const QString kOutsideBmp = QString::fromUcs4(U"\U00020000");

// Fills an edit with a limit of limit characters, then checks that the
// limit holds against pasting (undone as one step), typing at the end and in
// the middle, and that a freed place takes a character again. Leaves the
// edit full.
void CheckLimit(QLineEdit *edit, int limit, const QString &character) {
    const QString full = character.repeated(limit);
    const QString before = edit->text();
    edit->setFocus();
    edit->selectAll();
    PasteText(edit, character.repeated(limit + 3));
    QCOMPARE(edit->text(), full);
    TypeText(edit, QStringLiteral("Ж"));
    QCOMPARE(edit->text(), full);
    // The cut paste is one step to undo, and the steps before it stay.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), before);
    edit->redo();
    QCOMPARE(edit->text(), full);
    QTest::keyClick(edit, Qt::Key_Home);
    TypeText(edit, QStringLiteral("Ж"));
    QCOMPARE(edit->text(), full);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, QStringLiteral("Ж"));
    QCOMPARE(edit->text(), character.repeated(limit - 1) + QStringLiteral("Ж"));
    edit->setText(full);
}

}  // namespace

class TestUnicodeEntry : public QObject {
    Q_OBJECT

private slots:
    void init() {
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
        ClearDialogActions();
    }

    void personFieldLimitsCountCharacters_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("character");
        const struct {
            const char *name;
            int edit;
            int limit;
        } fields[] = {{"surname", 130, DataDialog::kNameLength},
                      {"first names", 131, DataDialog::kNameLength},
                      {"birth place", 156, DataDialog::kFieldLength},
                      {"user field", 105, DataDialog::kFieldLength}};
        for (const auto &field : fields)
            for (const QString &character : {kGreek, kChinese, kOutsideBmp})
                QTest::addRow("%s %s", field.name, qPrintable(character))
                    << field.edit << field.limit << character;
    }
    void personFieldLimitsCountCharacters() {
        QFETCH(int, edit);
        QFETCH(int, limit);
        QFETCH(QString, character);
        Tree t;
        Person *p = t.Add("OLD", "Name", 1);
        SetNextDialogAction([&](QDialog &d) {
            CheckLimit(Edit(d, edit), limit, character);
            Click(d, 1);
        });
        QCOMPARE(OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false), int(QDialog::Accepted));
        const std::string stored = edit == 130   ? p->surname
                                   : edit == 131 ? p->firstNames
                                   : edit == 156 ? p->EventAt(1)->place
                                                 : p->userField1;
        QCOMPARE(stored, ToCore(character.repeated(limit)));
        QCOMPARE(CharCount(stored), std::size_t(limit));
    }

    void aliasLimitsCountCharacters() {
        Tree t;
        Person *p = t.Add("OLD", "Name", 1);
        SetNextDialogAction([&](QDialog &person) {
            SetNextDialogAction([&](QDialog &aliases) {
                CheckLimit(Edit(aliases, 183), DataDialog::kNameLength, kOutsideBmp);
                CheckLimit(Edit(aliases, 184), DataDialog::kNameLength, kGreek);
                Click(aliases, 180);
                Click(aliases, 333);
            });
            Click(person, 132);
            Click(person, 1);
        });
        OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false);
        QCOMPARE(p->aliases.size(), std::size_t(1));
        QCOMPARE(p->aliases[0]->surname, ToCore(kOutsideBmp.repeated(DataDialog::kNameLength)));
        QCOMPARE(p->aliases[0]->firstNames, ToCore(kGreek.repeated(DataDialog::kNameLength)));
    }

    // Names in every script typed key by key and one pasted, as the user
    // enters them; the record holds them as typed.
    void namesInEveryScriptAreTakenAsTyped() {
        Tree t;
        Person *p = t.Add("", "", 1);
        SetNextDialogAction([&](QDialog &d) {
            TypeText(Edit(d, 130), QStringLiteral("Παπαδόπουλος"));
            TypeText(Edit(d, 131), QStringLiteral("Σπύρος"));
            TypeText(Edit(d, 156), QStringLiteral("Łódź, Kraków"));
            TypeText(Edit(d, 158), QStringLiteral("ירושלים"));
            Edit(d, 105)->setFocus();
            PasteText(Edit(d, 105), QStringLiteral("毛泽东 Пётр Чайковский Erdős"));
            Click(d, 1);
        });
        QCOMPARE(OpenPersonDialog(nullptr, t.context, p, 0, nullptr, false), int(QDialog::Accepted));
        QCOMPARE(p->surname, std::string("Παπαδόπουλος"));
        QCOMPARE(p->firstNames, std::string("Σπύρος"));
        QCOMPARE(p->EventAt(1)->place, std::string("Łódź, Kraków"));
        QCOMPARE(p->EventAt(2)->place, std::string("ירושלים"));
        QCOMPARE(p->userField1, std::string("毛泽东 Пётр Чайковский Erdős"));
    }

    void notesLimitCountsCharacters() {
        const int max = NotesEditor::kMaxNotes;
        // Notes longer than the editor takes are shown cut between characters.
        std::string notes = ToCore(kOutsideBmp.repeated(max + 2));
        SetNextDialogAction([&](QDialog &d) {
            QPlainTextEdit *edit = Notes(d);
            QCOMPARE(edit->toPlainText(), kOutsideBmp.repeated(max));
            edit->clear();
            edit->setFocus();
            TypeText(edit, QStringLiteral("דוד בן־גוריון"));
            QTest::keyClick(edit, Qt::Key_Return);
            TypeText(edit, QStringLiteral("毛泽东"));
            const QString typed = edit->toPlainText();
            QCOMPARE(typed, QStringLiteral("דוד בן־גוריון\n毛泽东"));
            // A line break counts two, as stored.
            PasteText(edit, kOutsideBmp.repeated(max - int(CodePointCount(typed)) - 1));
            QCOMPARE(CodePointCount(edit->toPlainText()), qsizetype(max - 1));
            TypeText(edit, QStringLiteral("ж"));  // beyond the limit: refused
            QCOMPARE(CodePointCount(edit->toPlainText()), qsizetype(max - 1));
            Click(d, 1);
        });
        QCOMPARE(EditNotes(nullptr, notes, QStringLiteral("NOTES")), int(QDialog::Accepted));
        QVERIFY(IsValidUtf8(notes));
        QCOMPARE(CharCount(notes), std::size_t(max));
        QVERIFY(notes.starts_with("דוד בן־גוריון\r\n毛泽东"));
    }

    void objectDescriptionLimitCountsCharacters() {
        ObjectListData list;
        for (const char *name : {"Object1", "Object2"}) {
            AttachedObject object;
            object.name = name;
            object.mimeType = "text/plain";
            object.fileName = "a.txt";
            object.bytes = "text";
            list.objects.push_back(object);
        }
        ObjectsDialog dialog(nullptr, list, QStringLiteral("OBJECTS - test"), false);
        dialog.show();
        auto *rows = dialog.findChild<QListWidget *>(QStringLiteral("list105"));
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edit106"));
        rows->setCurrentRow(0);
        CheckLimit(edit, 99, kGreek);
        rows->setCurrentRow(1);
        QCOMPARE(list.objects[0].description, ToCore(kGreek.repeated(99)));
        CheckLimit(edit, 99, kOutsideBmp);
        rows->setCurrentRow(0);
        QCOMPARE(list.objects[1].description, ToCore(kOutsideBmp.repeated(99)));
    }

    // The submitter fields keep their characters (60 on a line, 200 in the
    // address with a line break counting two) in the options block too.
    void gedcomSubmitterFieldsCountCharacters() {
        GedcomExportBlock block;
        bool utf8 = true;
        bool gedcom7 = false;
        ExportGedcomDialog dialog(nullptr, block, utf8, gedcom7);
        dialog.show();
        CheckLimit(dialog.findChild<QLineEdit *>(QStringLiteral("edit105")), 60, kGreek);
        CheckLimit(dialog.findChild<QLineEdit *>(QStringLiteral("edit107")), 60, kOutsideBmp);
        auto *address = dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit106"));
        address->setFocus();
        TypeText(address, QStringLiteral("Łódź"));
        QTest::keyClick(address, Qt::Key_Return);
        PasteText(address, kChinese.repeated(200));
        const QString kept = QStringLiteral("Łódź\n") + kChinese.repeated(200 - 6);
        QCOMPARE(address->toPlainText(), kept);
        dialog.accept();
        QCOMPARE(block.submitterName.Get(), ToCore(kGreek.repeated(60)));
        QCOMPARE(block.phone.Get(), ToCore(kOutsideBmp.repeated(60)));
        QCOMPARE(block.address.Get(), ToCore(QStringLiteral("Łódź\r\n") + kChinese.repeated(200 - 6)));
    }
};

QTEST_MAIN(TestUnicodeEntry)
#include "test_unicode_entry.moc"
