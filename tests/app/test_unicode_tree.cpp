// A tree with names in many scripts through the whole program: typed key by
// key (one pasted) into the person dialog, saved, reopened and compared with
// what tarvish-cli dumps; the question before the first save in the newer
// file version, and Cancel on it.
#include "app_fixture.h"
#include "dialog_steps.h"
#include "typing.h"

#include "app/command_ids.h"
#include "app/small_windows.h"
#include "guicommon/qt_text.h"
#include "model/records.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>

using namespace fixture;

namespace {

// One person to enter. When pasted is set the whole text is pasted in one step, otherwise it is
// typed key by key. Only the CJK name is pasted.
struct Name {
    QString surname;
    QString firstNames;
    bool pasted;
};

const std::vector<Name> &Names() {
    static const std::vector<Name> names = {
        {QStringLiteral("ŁUKASIEWICZ"), QStringLiteral("Jan"), false},
        {QStringLiteral("Dvořák"), QStringLiteral("Antonín"), false},
        {QStringLiteral("Čapek"), QStringLiteral("Karel"), false},
        {QStringLiteral("Erdős"), QStringLiteral("Pál"), false},
        {QStringLiteral("Παπαδόπουλος"), QStringLiteral("Σπύρος"), false},
        {QStringLiteral("Чайковский"), QStringLiteral("Пётр"), false},
        {QStringLiteral("בן־גוריון"), QStringLiteral("דוד"), false},
        {QStringLiteral("毛"), QStringLiteral("泽东"), true},
        {QStringLiteral("Álvarez"), QStringLiteral("Áron"), false},
    };
    return names;
}

// TimesShown compares whole texts, so this must match the box's text exactly.
const QString kVersionQuestion =
    QStringLiteral("This tree now holds characters that older versions of Tarvish cannot store. "
                   "It will be saved in a newer file version that they cannot open.");

// The field gets focus before the text goes in, as when a user clicks into it.
void Enter(QLineEdit *edit, const QString &text, bool paste) {
    edit->setFocus();
    if (paste) PasteText(edit, text);
    else TypeText(edit, text);
}

// Add person: the names entered in the dialog, OK.
void AddPerson(MainWindow &window, const Name &name, const QString &birthPlace = {}) {
    // The action captures by copy, so it holds its own name and place whenever the person dialog
    // opens. The place field is filled only when a place is given.
    SetNextDialogAction([=](QDialog &dialog) {
        Enter(dialog.findChild<QLineEdit *>(QStringLiteral("edit130")), name.surname, name.pasted);
        Enter(dialog.findChild<QLineEdit *>(QStringLiteral("edit131")), name.firstNames, name.pasted);
        if (!birthPlace.isEmpty())
            Enter(dialog.findChild<QLineEdit *>(QStringLiteral("edit156")), birthPlace, false);
        ClickButton(dialog, 1);
    });
    window.DispatchCommand(CmAddPerson);
}

int TimesShown(const std::vector<MessageBoxSeam::Shown> &shown, const QString &text) {
    return int(std::count_if(shown.begin(), shown.end(), [&](const auto &box) { return box.text == text; }));
}

// A file that cannot be opened reads as an empty array. For a new tree that was never written, the
// before and after reads are therefore both empty.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits up to 60 seconds. On a timeout or a non-zero exit code it returns the text "<program>
// failed" in place of the output, and that text holds none of the names the callers search for.
QByteArray Run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray(qPrintable(program + QStringLiteral(" failed")));
    return process.readAllStandardOutput();
}

QByteArray Cli(const QStringList &arguments) {
    // TARVISH_DATA_DIR is a string literal macro joined to the program path at compile time.
    return Run(QStringLiteral(TARVISH_DATA_DIR "/tarvish-cli"), arguments);
}

QByteArray Dump(const QString &tree) { return Cli({QStringLiteral("dump"), tree}); }

// The tree of Names() with every person's birth place, entered as the user does.
void EnterNames(Started &s) {
    // Every person gets the same birth place, Łódź, so the dump must contain it too.
    for (const Name &name : Names()) AddPerson(*s.window, name, QStringLiteral("Łódź"));
}

}  // namespace

class TestUnicodeTree : public QObject {
    Q_OBJECT

private slots:
    void init() { QuietBoxes(); }
    // Pending dialog actions are dropped after each test, so an action a failed test left unused
    // cannot answer a dialog in the next test.
    void cleanup() { ClearDialogActions(); }

    void typedNamesAreSavedAndReopenedWhole() {
        UserFolder folder;
        folder.WriteOptions();
        const QString target = folder.Path(QStringLiteral("scripts.tre"));
        {
            // The first session runs inside its own block, so it has ended before the file is
            // dumped and reopened.
            Started s;
            QVERIFY(s.started);
            EnterNames(s);
            // Only people were added, so the record count equals the number of names.
            QCOMPARE(s.app.tree.RecordCount(), Names().size());
            Person *first = s.app.tree.FindPerson(1);
            QCOMPARE(first->surname, std::string("ŁUKASIEWICZ"));
            QCOMPARE(s.app.tree.FindPerson(8)->firstNames, std::string("泽东"));
            // The record-choice list shows them as typed.
            QStringList listed;
            // The action lists every row of the record choice and then rejects it, so Edit Person
            // goes no further.
            SetNextDialogAction([&](QDialog &dialog) {
                auto *list = dialog.findChild<QListWidget *>(QStringLiteral("list162"));
                for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
                dialog.reject();
            });
            s.window->DispatchCommand(CmEditPerson);
            QCOMPARE(listed.size(), int(Names().size()));
            for (const Name &name : Names())
                QVERIFY2(listed.filter(name.firstNames).size() == 1, qPrintable(name.firstNames));
            // ChooseNext(first) comes before the notes dialog action, and the notes are then
            // checked on first, so the Person Notes command works on that person.
            ChooseNext(first);
            SetNextDialogAction([](QDialog &dialog) {
                auto *notes = dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit101"));
                notes->setFocus();
                TypeText(notes, QStringLiteral("Заметка: 毛泽东"));
                ClickButton(dialog, 1);
            });
            s.window->DispatchCommand(CmPersonNotes);
            QCOMPARE(first->notes, std::string("Заметка: 毛泽东"));

            // Asked once, before the first save in the newer version.
            SetNextFileName(target);
            // The OK answer is queued for the version question, so the save goes ahead in the
            // newer version.
            MessageBoxSeam::SetNextAnswer(PromptAnswer::Ok);
            s.window->DispatchCommand(CmSave);
            QCOMPARE(TimesShown(MessageBoxSeam::TakeShown(), kVersionQuestion), 1);
            QVERIFY(QFile::exists(target));
            QVERIFY(!s.app.tree.isChanged);
            // The field is set on the record directly and isChanged is set by hand, so this second
            // save writes a tree already in the newer version and must not ask again.
            s.app.tree.FindPerson(2)->SetUserField(1, "Prague, Praha, Прага");
            s.app.tree.isChanged = true;
            s.window->DispatchCommand(CmSave);
            QCOMPARE(TimesShown(MessageBoxSeam::TakeShown(), kVersionQuestion), 0);
            QVERIFY(!s.app.tree.isChanged);
        }
        const QByteArray dump = Dump(target);
        for (const Name &name : Names()) {
            QVERIFY2(dump.contains(name.surname.toUtf8()), qPrintable(name.surname));
            QVERIFY2(dump.contains(name.firstNames.toUtf8()), qPrintable(name.firstNames));
        }
        QVERIFY(dump.contains(QStringLiteral("Заметка: 毛泽东").toUtf8()));
        QVERIFY(dump.contains(QStringLiteral("Prague, Praha, Прага").toUtf8()));
        QVERIFY(dump.contains(QStringLiteral("Łódź").toUtf8()));

        // Reopened: every name as typed; saved again unchanged, the same bytes
        // and no question for a tree read in the newer version.
        const QByteArray saved = ReadAll(target);
        // The saved file is opened in a new session. The names are checked by code against
        // Names(), and FromCore turns each stored name back into a QString.
        Started again({target});
        QVERIFY(again.started);
        for (std::size_t i = 0; i < Names().size(); ++i) {
            const Person *person = again.app.tree.FindPerson(std::uint16_t(i + 1));
            QVERIFY(person);
            QCOMPARE(FromCore(person->surname), Names()[i].surname);
            QCOMPARE(FromCore(person->firstNames), Names()[i].firstNames);
        }
        again.app.tree.isChanged = true;
        again.window->DispatchCommand(CmSave);
        QCOMPARE(TimesShown(MessageBoxSeam::TakeShown(), kVersionQuestion), 0);
        // A resave with nothing new writes the same bytes, and the dump from tarvish-cli is
        // unchanged.
        QCOMPARE(ReadAll(target), saved);
        QCOMPARE(Dump(target), dump);
    }

    // Out to GEDCOM (UTF-8, with a submitter typed in the export dialog) and
    // back in: the same names, the submitter shown in the header dialog.
    void gedcomExportAndImportKeepTheNames() {
        UserFolder folder;
        folder.WriteOptions();
        const QString ged = folder.Path(QStringLiteral("scripts.ged"));
        {
            Started s;
            QVERIFY(s.started);
            EnterNames(s);
            SetNextFileName(ged);
            // The first save as GEDCOM opens dialog9502 with check110 already ticked. The
            // submitter field is cleared before typing, so only the typed name is left in it.
            SetNextDialogAction([](QDialog &dialog) {
                QCOMPARE(dialog.objectName(), QStringLiteral("dialog9502"));
                QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("check110"))->isChecked());
                auto *submitter = dialog.findChild<QLineEdit *>(QStringLiteral("edit105"));
                submitter->clear();
                submitter->setFocus();
                TypeText(submitter, QStringLiteral("Σπύρος Παπαδόπουλος"));
                dialog.accept();
            });
            s.window->DispatchCommand(CmSaveAs);
            const QByteArray text = ReadAll(ged);
            QVERIFY(text.contains("1 CHAR UTF-8"));
            for (const Name &name : Names())
                QVERIFY2(text.contains(name.surname.toUtf8()), qPrintable(name.surname));

            // In ANSI the nearest letters, and the log names what was replaced.
            const QString ansi = folder.Path(QStringLiteral("ansi.ged"));
            SetNextFileName(ansi);
            // check110 is clicked only when it is ticked, so this export writes the ANSI form, as
            // the 1 CHAR ANSI check confirms.
            SetNextDialogAction([](QDialog &dialog) {
                auto *utf8 = dialog.findChild<QCheckBox *>(QStringLiteral("check110"));
                if (utf8->isChecked()) utf8->click();
                dialog.accept();
            });
            s.window->DispatchCommand(CmSaveAs);
            const QByteArray ansiText = ReadAll(ansi);
            QVERIFY(ansiText.contains("1 CHAR ANSI"));
            // Ł is written as a plain L, while Á stays as its single Windows-1252 byte.
            QVERIFY(ansiText.contains("LUKASIEWICZ"));
            QVERIFY(ansiText.contains("\xc1lvarez"));  // Á is in Windows-1252
            // The log file GEDERR.TXT in the user folder names the surname whose letter was
            // replaced.
            const QString log = QString::fromUtf8(ReadAll(folder.Path(QStringLiteral("GEDERR.TXT"))));
            QVERIFY2(log.contains(QStringLiteral("ŁUKASIEWICZ")), qPrintable(log));
            // The boxes raised by both exports are taken and discarded, so they do not count
            // later.
            MessageBoxSeam::TakeShown();
        }
        Started s;
        QVERIFY(s.started);
        SetNextFileName(ged);
        // Importing opens dialog9501, where check105 is ticked before accepting.
        SetNextDialogAction([](QDialog &dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("dialog9501"));
            dialog.findChild<QCheckBox *>(QStringLiteral("check105"))->setChecked(true);
            dialog.accept();
        });
        QString shownHeaders;
        // Two actions are queued for up to two more dialogs. Each adds the text of the edit101
        // field when the dialog has one, then accepts. ClearDialogActions drops any action left
        // unused.
        for (int i = 0; i < 2; ++i)
            SetNextDialogAction([&shownHeaders](QDialog &dialog) {
                if (const auto *edit = dialog.findChild<QPlainTextEdit *>(QStringLiteral("edit101")))
                    shownHeaders += edit->toPlainText();
                dialog.accept();
            });
        MessageBoxSeam::SetNextAnswer(PromptAnswer::No);  // no log
        s.window->DispatchCommand(CmOpen);
        ClearDialogActions();
        QVERIFY2(shownHeaders.contains(QStringLiteral("Σπύρος Παπαδόπουλος")), qPrintable(shownHeaders));
        QCOMPARE(s.app.tree.RecordCount(), Names().size());
        QStringList surnames;
        s.app.tree.ForEach([&](const TreeRecord &record) {
            if (record.IsPerson()) surnames << FromCore(static_cast<const Person &>(record).surname);
        });
        for (const Name &name : Names())
            QVERIFY2(surnames.contains(name.surname, Qt::CaseInsensitive), qPrintable(name.surname));
    }

    // The text search without regard to case folds by Unicode's rules.
    void textSearchFindsTheNameInAnyCase() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QVERIFY(s.started);
        EnterNames(s);
        QStringList lines;
        // The search text is typed in lower case, although ŁUKASIEWICZ is stored in capitals.
        // check102 is cleared and check106 ticked before the search runs.
        SetNextDialogAction([](QDialog &dialog) {
            auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("edit101"));
            text->clear();
            text->setFocus();
            TypeText(text, QStringLiteral("łukasiewicz"));
            dialog.findChild<QCheckBox *>(QStringLiteral("check102"))->setChecked(false);
            dialog.findChild<QCheckBox *>(QStringLiteral("check106"))->setChecked(true);
            ClickButton(dialog, 1);
        });
        // The results dialog's rows are collected from list330, and button 333 then closes it.
        SetNextDialogAction([&](QDialog &dialog) {
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("list330"));
            for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
            ClickButton(dialog, 333);
        });
        s.window->DispatchCommand(CmTextSearch);
        QCOMPARE(lines.size(), 1);
        // Exactly one line is found, and it starts with the code, first name and surname of person
        // 1.
        QVERIFY2(lines[0].startsWith(QStringLiteral("[P1] Jan ŁUKASIEWICZ")), qPrintable(lines[0]));
    }

    // Saved, then reported by tarvish-cli: a PDF whose text holds every name,
    // and the index in the order of the letters (Á among the A's, Č after C).
    void pdfTextAndIndexOrder() {
        UserFolder folder;
        folder.WriteOptions();
        const QString tree = folder.Path(QStringLiteral("scripts.tre"));
        {
            Started s;
            QVERIFY(s.started);
            EnterNames(s);
            SetNextFileName(tree);
            // OK is queued for the version question, since these names need the newer file
            // version.
            MessageBoxSeam::SetNextAnswer(PromptAnswer::Ok);
            s.window->DispatchCommand(CmSave);
            QVERIFY(QFile::exists(tree));
        }
        const QString pdf = folder.Path(QStringLiteral("details.pdf"));
        // pdftotext writes to standard output because of "-", and Run returns that output.
        Cli({QStringLiteral("report"), QStringLiteral("person-details"), tree, QStringLiteral("--pdf"), pdf});
        // Compatibility forms folded: a CJK font's glyph for 毛 maps back to
        // the Kangxi radical of the same shape in the extracted text.
        const QString pdfText =
            QString::fromUtf8(Run(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}))
                .normalized(QString::NormalizationForm_KC);
        for (const Name &name : Names()) {
            // Surnames are matched without regard to case because the report may print them in
            // capitals. First names must match exactly.
            QVERIFY2(pdfText.contains(name.surname, Qt::CaseInsensitive), qPrintable(name.surname));
            QVERIFY2(pdfText.contains(name.firstNames), qPrintable(name.firstNames));
        }
        const QString index = folder.Path(QStringLiteral("index.txt"));
        Cli({QStringLiteral("report"), QStringLiteral("index"), tree, QStringLiteral("--text"), index});
        const QString indexText = QString::fromUtf8(ReadAll(index));
        // at starts at -1, and each surname must be found after the previous one. A surname that
        // is missing gives -1, which also fails the check.
        qsizetype at = -1;
        for (const char *surname : {"ÁLVAREZ", "ČAPEK", "DVOŘÁK", "ERDŐS", "ŁUKASIEWICZ", "ΠΑΠΑΔΌΠΟΥΛΟΣ"}) {
            const qsizetype found = indexText.indexOf(QString::fromUtf8(surname), 0, Qt::CaseInsensitive);
            QVERIFY2(found > at, surname);
            at = found;
        }
    }

    // Cancel on the question writes nothing: no new file, an existing one
    // keeps its bytes, and the tree stays changed.
    void cancelOnTheVersionQuestionWritesNothing_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new tree") << false;
        QTest::newRow("tree from a file") << true;
    }
    void cancelOnTheVersionQuestionWritesNothing() {
        QFETCH(bool, existing);
        UserFolder folder;
        folder.WriteOptions();
        const QString target = folder.Path(QStringLiteral("cancelled.tre"));
        // For the "tree from a file" row the sample is copied in first. For the new tree the file
        // does not exist, and before is empty.
        if (existing) QVERIFY(QFile::copy(SamplePath(), target));
        const QByteArray before = ReadAll(target);
        Started s(existing ? QStringList{target} : QStringList{});
        QVERIFY(s.started);
        // Names()[4] is the Greek name, so saving asks the version question.
        AddPerson(*s.window, Names()[4]);
        SetNextFileName(target);
        MessageBoxSeam::SetNextAnswer(PromptAnswer::Cancel);
        s.window->DispatchCommand(CmSave);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(TimesShown(shown, kVersionQuestion), 1);
        QCOMPARE(shown.size(), std::size_t(1));  // and no error after it
        QCOMPARE(QFile::exists(target), existing);
        // The file is absent or keeps the bytes read before, and the tree is still changed, so
        // nothing was written.
        QCOMPARE(ReadAll(target), before);
        QVERIFY(s.app.tree.isChanged);
    }

    void aWindows1252TreeSavedUnchangedKeepsItsBytes() {
        UserFolder folder;
        folder.WriteOptions();
        const QString target = folder.Path(QStringLiteral("hollins.tre"));
        QVERIFY(QFile::copy(SamplePath(), target));
        // The copy is made owner-readable and writable whatever mode it took from the sample, so
        // the save can write it.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        Started s({target});
        QVERIFY(s.started);
        s.app.tree.isChanged = true;
        s.window->DispatchCommand(CmSave);
        QCOMPARE(TimesShown(MessageBoxSeam::TakeShown(), kVersionQuestion), 0);
        // Nothing new was entered, so the save asks no question and writes exactly the sample's
        // bytes.
        QCOMPARE(ReadAll(target), ReadAll(SamplePath()));
    }

    // The log viewer reads UTF-8, and Windows-1252 where a file is not UTF-8.
    void logViewerShowsEitherEncoding() {
        QTemporaryDir dir;
        // Each file pairs its raw bytes with the text expected in the viewer. The CRLF at the end
        // of each line shows as a single newline.
        const struct {
            QByteArray bytes;
            QString shown;
        } files[] = {{QByteArray("Łukasiewicz \xce\xa3\r\n"), QStringLiteral("Łukasiewicz Σ\n")},
                     {QByteArray("M\xfcller \x80\r\n"), QStringLiteral("Müller €\n")}};
        for (const auto &file : files) {
            // Both files use the same path. Truncate makes the second write replace the first, and
            // a new viewer reads each file.
            const QString path = dir.filePath(QStringLiteral("import.log"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(file.bytes);
            out.close();
            TextViewer viewer(nullptr);
            QVERIFY(viewer.ShowFile(path));
            QCOMPARE(viewer.Text(), file.shown);
        }
    }
};

QTEST_MAIN(TestUnicodeTree)
#include "test_unicode_tree.moc"
