// The file-name dialogs driven as a user does: keys into the name field,
// Enter, the type list, the two lists and the Help button.
#include "guicommon/modal.h"
#include "printing/file_name_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// ok is the dialog's return value, and path is the name it wrote back. That name is left as given
// when the dialog is cancelled.
struct Outcome {
    bool ok = false;
    QString path;
};

// Runs the real dialog with the test's hands on it.
Outcome Run(FileDialogKind kind, const QString &initial, const QStringList &types,
            std::function<void(QDialog &)> hands) {
    // Queues the hands before the call, because FileNameDialog runs modally and only returns once
    // they have closed the dialog.
    SetNextDialogAction(std::move(hands));
    Outcome outcome;
    outcome.path = initial;
    // The path is passed in as the starting name and comes back as the chosen one.
    outcome.ok = FileNameDialog(nullptr, kind, QString(), outcome.path, types);
    return outcome;
}

// The widgets are found by object name, so each helper depends on the dialog keeping these names.
QLineEdit *NameEdit(QDialog &dialog) { return dialog.findChild<QLineEdit *>(u"edit100"_s); }

// Keys go to whatever widget has focus. Return then either accepts the dialog or leaves it open,
// depending on what was typed.
void Type(QDialog &dialog, const QString &text) {
    // The name field has the focus with its text selected: typing replaces it.
    QWidget *focus = dialog.focusWidget();
    // A failed QVERIFY returns only from this helper; the calling lambda then carries on.
    QVERIFY(focus);
    QTest::keyClicks(focus, text);
    QTest::keyClick(focus, Qt::Key_Return);
}

// Reads the names in column 0 of the file list. It gives an empty list if the list widget is not
// found.
QStringList Files(QDialog &dialog) {
    QStringList names;
    auto *files = dialog.findChild<QTreeWidget *>(u"list102"_s);
    for (int i = 0; files && i < files->topLevelItemCount(); ++i) names << files->topLevelItem(i)->text(0);
    return names;
}

// The label shows the full path of the folder being listed.
QString ShownDirectory(QDialog &dialog) { return dialog.findChild<QLabel *>(u"static101"_s)->text(); }

void Touch(const QString &path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

}  // namespace

class TestFileNameDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString Path(const QString &name) const { return dir_.filePath(name); }

private slots:
    // Runs once for the whole class. It makes three files with mixed letter case and extensions,
    // plus a folder whose name has a space.
    void initTestCase() {
        Touch(Path(u"hollins.tre"_s));
        Touch(Path(u"Smith.GED"_s));
        Touch(Path(u"notes.txt"_s));
        QVERIFY(QDir(dir_.path()).mkdir(u"Sub Dir"_s));
    }
    // Runs before each test. It clears any actions or names a previous test left queued and
    // returns to the temporary folder, since the dialog lists the current directory and some tests
    // move it.
    void init() {
        ClearDialogActions();
        ClearNextFileNames();
        QVERIFY(QDir::setCurrent(dir_.path()));
    }

    // A typed wildcard lists what it matches and the dialog stays; the name
    // typed next gets the selected type's extension.
    void aWildcardBecomesTheFilter_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("save as") << int(FileDialogKind::SaveAs);
        QTest::newRow("open") << int(FileDialogKind::Open);
    }
    // Starting from *.tre, typing *.ged and Return keeps the dialog open with the wildcard
    // selected, and the list shows Smith.GED. Typing MyTree then returns MyTree.tre, because the
    // type list still has its first entry selected.
    void aWildcardBecomesTheFilter() {
        QFETCH(int, kind);
        const bool open = FileDialogKind(kind) == FileDialogKind::Open;
        const Outcome outcome = Run(FileDialogKind(kind), u"*.tre"_s, TreeFileTypes(), [&](QDialog &d) {
            if (open) QCOMPARE(Files(d), QStringList({u"hollins.tre"_s}));
            Type(d, u"*.ged"_s);
            QVERIFY(d.isVisible());
            QCOMPARE(NameEdit(d)->text(), u"*.ged"_s);
            QCOMPARE(NameEdit(d)->selectedText(), u"*.ged"_s);
            if (open) QCOMPARE(Files(d), QStringList({u"Smith.GED"_s}));  // any letter case
            Type(d, u"MyTree"_s);
        });
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.path, Path(u"MyTree.tre"_s));  // its letter case kept
        // The wildcard is only a filter and is never created as a file.
        QVERIFY(!QFile::exists(Path(u"*.ged"_s)));
    }

    // Typing a folder name moves into it and puts the filter back into the name field. From inside
    // Sub Dir, ../Sub Dir/ resolves to the same folder.
    void aFolderNameChangesIntoIt() {
        const Outcome outcome = Run(FileDialogKind::SaveAs, u"*.tre"_s, TreeFileTypes(), [&](QDialog &d) {
            Type(d, u"Sub Dir"_s);
            QVERIFY(d.isVisible());
            QCOMPARE(ShownDirectory(d), Path(u"Sub Dir"_s));
            QCOMPARE(NameEdit(d)->text(), u"*.tre"_s);
            Type(d, u"../Sub Dir/"_s);  // a closing slash lists it too
            QVERIFY(d.isVisible());
            Type(d, u"x"_s);
        });
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.path, Path(u"Sub Dir/x.tre"_s));
        // The dialog changes the process's current directory; init sets it back before the next
        // test.
        QCOMPARE(QDir::currentPath(), Path(u"Sub Dir"_s));  // the next dialog starts there
    }

    void theSelectedTypeGivesTheExtension_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // Each row gives a dialog kind, what is typed and the expected name. A name without an
        // extension gets .tre, while an extension the user typed is kept unchanged.
        QTest::newRow("open, no extension") << int(FileDialogKind::Open) << u"hollins"_s << u"hollins.tre"_s;
        QTest::newRow("open, gedcom named") << int(FileDialogKind::Open) << u"Smith.GED"_s << u"Smith.GED"_s;
        QTest::newRow("save, other extension kept") << int(FileDialogKind::SaveAs) << u"notes.txt"_s
                                                    << u"notes.txt"_s;
    }
    void theSelectedTypeGivesTheExtension() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        const Outcome outcome =
            Run(FileDialogKind(kind), u"*.tre"_s, TreeFileTypes(), [&](QDialog &d) { Type(d, typed); });
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.path, Path(result));
    }

    // Down on the type list selects its second entry, which rewrites the name to that type's
    // wildcard and filters the list. The name is reselected before typing, because Type relies on
    // the whole text being selected.
    void aTypeChangeReplacesTheExtension() {
        const Outcome outcome = Run(FileDialogKind::Open, u"*.tre"_s, TreeFileTypes(), [&](QDialog &d) {
            auto *types = d.findChild<QComboBox *>(u"combo108"_s);
            QCOMPARE(types->count(), 2);
            QCOMPARE(types->itemText(1), u"GED  PAF GEDCOM file"_s);
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);
            QCOMPARE(types->currentIndex(), 1);
            QCOMPARE(NameEdit(d)->text(), u"*.ged"_s);
            QCOMPARE(Files(d), QStringList({u"Smith.GED"_s}));
            NameEdit(d)->setFocus();
            NameEdit(d)->selectAll();
            Type(d, u"Export"_s);
        });
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.path, Path(u"Export.ged"_s));
    }

    // An initial .ged name selects the second type. Rejecting returns false and leaves the path
    // exactly as it was passed in.
    void anInitialNameSelectsItsType() {
        const Outcome outcome = Run(FileDialogKind::SaveAs, u"family.ged"_s, TreeFileTypes(), [&](QDialog &d) {
            QCOMPARE(d.findChild<QComboBox *>(u"combo108"_s)->currentIndex(), 1);
            QCOMPARE(NameEdit(d)->text(), u"family.ged"_s);
            d.reject();
        });
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.path, u"family.ged"_s);
    }

    // With all the text selected, one Backspace empties the name and disables OK. Return then does
    // nothing, and typing a letter enables OK again.
    void okIsDisabledWhileTheNameIsEmpty() {
        Run(FileDialogKind::SaveAs, u"*.tre"_s, TreeFileTypes(), [&](QDialog &d) {
            auto *ok = d.findChild<QPushButton *>(u"button1"_s);
            QVERIFY(ok->isEnabled());
            QTest::keyClick(NameEdit(d), Qt::Key_Backspace);  // the whole text was selected
            QCOMPARE(NameEdit(d)->text(), QString());
            QVERIFY(!ok->isEnabled());
            QTest::keyClick(NameEdit(d), Qt::Key_Return);
            QVERIFY(d.isVisible());
            QTest::keyClicks(NameEdit(d), u"a"_s);
            QVERIFY(ok->isEnabled());
            d.reject();
        });
    }

    // A path into a folder that does not exist leaves the dialog open on the same folder, with the
    // typed text selected so it can be retyped.
    void aMissingFolderBeepsAndStays() {
        const Outcome outcome = Run(FileDialogKind::Open, u"*.tre"_s, TreeFileTypes(), [&](QDialog &d) {
            Type(d, u"nowhere/*.tre"_s);
            QVERIFY(d.isVisible());
            QCOMPARE(NameEdit(d)->selectedText(), u"nowhere/*.tre"_s);
            QCOMPARE(ShownDirectory(d), dir_.path());
            d.reject();
        });
        QVERIFY(!outcome.ok);
    }

    // An initial folder that does not exist falls back to the current directory with the *.*
    // filter. All three files are listed, ordered by name regardless of letter case.
    void anInitialNameInAMissingFolderFallsBack() {
        Run(FileDialogKind::Open, u"/no/such/folder/*.tre"_s, TreeFileTypes(), [&](QDialog &d) {
            QCOMPARE(ShownDirectory(d), dir_.path());
            QCOMPARE(NameEdit(d)->text(), u"*.*"_s);
            QCOMPARE(Files(d), QStringList({u"hollins.tre"_s, u"notes.txt"_s, u"Smith.GED"_s}));
            d.reject();
        });
    }

    // The handler captures locals by reference. It is reset to empty afterwards so that no later
    // test calls into this finished frame.
    void theHelpButtonShowsItsTopic() {
        QString file;
        int context = -1;
        SetHelpHandler([&](const QString &f, int c) {
            file = f;
            context = c;
        });
        Run(FileDialogKind::SaveAs, u"*.tre"_s, TreeFileTypes(), [&](QDialog &d) {
            QTest::mouseClick(d.findChild<QPushButton *>(u"button998"_s), Qt::LeftButton);
            QVERIFY(d.isVisible());
            d.reject();
        });
        SetHelpHandler({});
        QCOMPARE(file, u"tarvish"_s);
        QCOMPARE(context, 20);
    }

    // An entry of the folder list puts the folder and the filter in the
    // name; Enter there, or a double click, moves into it.
    void theFolderList() {
        const Outcome outcome = Run(FileDialogKind::Open, u"*.tre"_s, TreeFileTypes(), [&](QDialog &d) {
            auto *folders = d.findChild<QListWidget *>(u"list103"_s);
            const QList<QListWidgetItem *> sub = folders->findItems(u"Sub Dir"_s, Qt::MatchExactly);
            QCOMPARE(sub.size(), 1);
            QVERIFY(!folders->findItems(u".."_s, Qt::MatchExactly).isEmpty());
            folders->setFocus();
            folders->setCurrentItem(sub.first());
            QCOMPARE(NameEdit(d)->text(), u"Sub Dir/*.tre"_s);
            QTest::keyClick(folders, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QCOMPARE(ShownDirectory(d), Path(u"Sub Dir"_s));
            QCOMPARE(Files(d), QStringList());
            QListWidgetItem *up = folders->findItems(u".."_s, Qt::MatchExactly).first();
            const QRect rect = folders->visualItemRect(up);
            QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, rect.center());
            QCOMPARE(ShownDirectory(d), dir_.path());
            // Leaving the list clears its selection.
            NameEdit(d)->setFocus();
            QVERIFY(folders->selectedItems().isEmpty());
            // A double click on a file is OK.
            auto *files = d.findChild<QTreeWidget *>(u"list102"_s);
            QTreeWidgetItem *tree = files->topLevelItem(0);
            const QRect fileRect = files->visualItemRect(tree);
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, fileRect.center());
            QCOMPARE(NameEdit(d)->text(), u"hollins.tre"_s);
            QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, fileRect.center());
        });
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.path, Path(u"hollins.tre"_s));
    }

    // The size and date of every file are shown whole.
    void sizeAndDateAreNotCutOff() {
        // Columns 1 and 2 are checked. Each must end within the viewport, and each cell's text
        // must be narrower than its section.
        Run(FileDialogKind::Open, u"*.*"_s, TreeFileTypes(), [&](QDialog &d) {
            auto *files = d.findChild<QTreeWidget *>(u"list102"_s);
            QVERIFY(files->topLevelItemCount() >= 3);
            QCOMPARE(files->columnCount(), 3);
            const QFontMetrics metrics(files->font());
            for (int column = 1; column < 3; ++column) {
                const int right = files->header()->sectionViewportPosition(column) +
                                  files->header()->sectionSize(column);
                QVERIFY2(right <= files->viewport()->width(), qPrintable(QString::number(column)));
                for (int i = 0; i < files->topLevelItemCount(); ++i) {
                    const QString text = files->topLevelItem(i)->text(column);
                    QVERIFY(!text.isEmpty());
                    QVERIFY2(metrics.horizontalAdvance(text) < files->header()->sectionSize(column),
                             qPrintable(text));
                }
            }
            d.reject();
        });
    }

    // Every field has its access key, every button too.
    void accessKeys() {
        // The buddy pairs are sorted, so the order in which findChildren returns the labels does
        // not matter.
        Run(FileDialogKind::Open, u"*.tre"_s, TreeFileTypes(), [&](QDialog &d) {
            const std::pair<const char *, const char *> keys[] = {
                {"button1", "&OK"}, {"button2", "&Cancel"}, {"button998", "&Help"}};
            for (const auto &[name, text] : keys)
                QCOMPARE(d.findChild<QPushButton *>(QString::fromLatin1(name))->text(), QString::fromLatin1(text));
            QStringList buddies;
            for (const QLabel *label : d.findChildren<QLabel *>())
                if (label->buddy()) buddies << label->buddy()->objectName() + u'=' + label->text();
            buddies.sort();
            QCOMPARE(buddies, QStringList({u"combo108=File &type:"_s, u"edit100=File&name:"_s,
                                           u"list102=&Files:"_s, u"list103=&Directories:"_s}));
            // The window must be active before the Alt shortcuts reach it, hence the wait.
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(d.focusWidget()->objectName(), u"list103"_s);
            QTest::keyClick(&d, Qt::Key_N, Qt::AltModifier);
            QCOMPARE(d.focusWidget()->objectName(), u"edit100"_s);
            d.reject();
        });
    }

    // Escape rejects the dialog, so it returns false and the path keeps its initial wildcard.
    void cancelLeavesThePath() {
        const Outcome outcome = Run(FileDialogKind::Open, u"*.tre"_s, TreeFileTypes(), [](QDialog &d) {
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.path, u"*.tre"_s);
    }
};

// QTEST_MAIN creates the application object that the widgets need before the test slots run.
QTEST_MAIN(TestFileNameDialog)
#include "test_file_name_dialog.moc"
