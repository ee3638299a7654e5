// The text search dialog and the search results list, driven through the
// main window's commands, with the data dialogs opened from the list.
#include "app_fixture.h"
#include "search_fixture.h"

#include "analysis/search_results.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "dialogs/family_dialog.h"
#include "dialogs/person_dialog.h"
#include "model/records.h"
#include "searchui/search_results_dialog.h"
#include "searchui/text_search_dialog.h"
#include "treeview/tree_view.h"

#include <QAction>
#include <QApplication>

using namespace fixture;
using namespace searchfixture;

namespace {

// Answers the next dialog by recording that it was opened and closing it.
void MarkNext(bool *opened) {
    // The flag shows whether any dialog opened at all. It must outlive that dialog. If no dialog
    // opens, the answer stays queued, which is why one test clears it by hand.
    SetNextDialogAction([opened](QDialog &dialog) {
        *opened = true;
        dialog.reject();
    });
}

// A single click first selects the row, then a double click at the same point fires the list's
// activation. Both use the centre of the item's rectangle in viewport coordinates.
void DoubleClickRow(QListWidget *list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Every search flag off, as a first search finds them.
void NoFieldsTicked(TextSearchOptions &search) { search = TextSearchOptions{}; }

}  // namespace

class TestSearchResults : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with quiet message boxes, whose texts are then read back through
    // MessageBoxSeam::TakeShown.
    void init() { QuietBoxes(); }
    // Any answer a test left queued is dropped here, so it cannot reply to a dialog in the next
    // test.
    void cleanup() { ClearDialogActions(); }

    // Every flag is cleared first, so only the box ticked below decides what matches. With an
    // empty search text, OK is refused and the dialog stays open. A second OK with text then opens
    // the results list.
    void textSearchAsksForTextThenListsTheMatches() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        QVERIFY(s.started);
        NoFieldsTicked(s.app.options.tree.textSearch);
        bool stayedOpen = false;
        QWidget *focusAfterRefusal = nullptr;
        SetNextDialogAction([&](QDialog &d) {
            QVERIFY(dynamic_cast<TextSearchDialog *>(&d));
            QCOMPARE(d.windowTitle(), QStringLiteral("Text search"));
            QVERIFY(Edit(d, 101)->text().isEmpty());
            Button(d, 1)->click();
            // These are read straight after the refused click and before the second OK, so they
            // describe the refusal itself.
            stayedOpen = d.isVisible();
            focusAfterRefusal = d.focusWidget();
            Edit(d, 101)->setText(QStringLiteral("Hebden"));
            Check(d, 108)->setChecked(true);
            Button(d, 1)->click();
        });
        QStringList lines;
        QString searchedFor;
        bool editEnabled = true;
        SetNextDialogAction([&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Search Results"));
            lines = Lines(List(d, 330));
            searchedFor = Edit(d, 331)->text();
            // Button 334 is read before any row is selected. It must start disabled.
            editEnabled = Button(d, 334)->isEnabled();
            Button(d, 333)->click();
        });
        // F8 reaches the command from the main window.
        QTest::keyClick(s.window.get(), Qt::Key_F8);
        QVERIFY(!HasPendingDialogAction());
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("You must specify text to search for."));
        QCOMPARE(shown[0].caption, QStringLiteral("Search"));
        QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
        QVERIFY(stayedOpen);
        QVERIFY(focusAfterRefusal && focusAfterRefusal->objectName() == QStringLiteral("edit101"));

        QCOMPARE(searchedFor, QStringLiteral("Hebden"));
        QVERIFY(!editEnabled);
        QVERIFY(lines.size() >= 2);
        for (const QString &line : lines) {
            QVERIFY2(line.startsWith(QStringLiteral("[P")), qPrintable(line));
            QVERIFY2(line.endsWith(QStringLiteral(" {Birth}")), qPrintable(line));
        }
        // Every line must be a person code ending in {Birth}, because only the box stored as
        // searchBirth was ticked. P5 comes first.
        QCOMPARE(lines.first(), QStringLiteral("[P5] John HOLLINS {Birth}"));
        // Stored on OK, so the next search starts from them.
        const TextSearchOptions &stored = s.app.options.tree.textSearch;
        QCOMPARE(stored.searchText.Get(), std::string("Hebden"));
        QCOMPARE(stored.searchBirth, std::uint16_t(1));
        QCOMPARE(stored.searchName, std::uint16_t(0));

        // Cancel stores nothing and shows no results.
        SetNextDialogAction([](QDialog &d) {
            // The dialog reopens with the stored text and box. The text and tick changed here are
            // then thrown away by Cancel.
            QCOMPARE(Edit(d, 101)->text(), QStringLiteral("Hebden"));
            QVERIFY(Check(d, 108)->isChecked());
            Edit(d, 101)->setText(QStringLiteral("Leeds"));
            Check(d, 106)->setChecked(true);
            Button(d, 2)->click();
        });
        bool resultsOpened = false;
        MarkNext(&resultsOpened);
        s.window->DispatchCommand(CmTextSearch);
        // Cancel must not open the results list. searchName staying 0 shows the newly ticked box
        // was dropped along with "Leeds".
        QVERIFY(!resultsOpened);
        QCOMPARE(stored.searchText.Get(), std::string("Hebden"));
        QCOMPARE(stored.searchName, std::uint16_t(0));
    }

    // An empty user field name gives the "(user N)" caption. A set name is used as it is. An
    // ampersand is doubled so that Qt shows it literally instead of taking it as a shortcut
    // marker.
    void userFieldCaptions_data() {
        QTest::addColumn<QString>("name1");
        QTest::addColumn<QString>("name2");
        QTest::addColumn<QString>("check112");
        QTest::addColumn<QString>("check113");
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("(user 1)") << QStringLiteral("(user 2)");
        QTest::newRow("named") << QStringLiteral("Occupation") << QString() << QStringLiteral("Occupation")
                               << QStringLiteral("(user 2)");
        QTest::newRow("ampersand shown as typed") << QString() << QStringLiteral("R&D")
                                                  << QStringLiteral("(user 1)") << QStringLiteral("R&&D");
    }
    void userFieldCaptions() {
        QFETCH(QString, name1);
        QFETCH(QString, name2);
        ProgramOptions options;
        SetDefaultOptions(options);
        options.tree.preferences.userField1Name.Set(name1.toStdString());
        options.tree.preferences.userField2Name.Set(name2.toStdString());
        TextSearchDialog dialog(nullptr, options);
        // QTEST compares the caption with the data column of the same name.
        QTEST(Check(dialog, 112)->text(), "check112");
        QTEST(Check(dialog, 113)->text(), "check113");
    }

    // With every field unticked, even a common surname matches nothing, so the dialog shows one
    // no-match line. HasResults is false. Selecting that line leaves 334 disabled. Neither a
    // double click nor OpenSelected opens a dialog or shows a box.
    void nothingFoundShowsOneLineThatOpensNothing() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        NoFieldsTicked(s.app.options.tree.textSearch);
        s.app.options.tree.textSearch.searchText.Set("HOLLINS");
        SearchResultsDialog dialog(s.window.get(), ResultsMode::TextSearch, s.window->Editing());
        dialog.show();
        QListWidget *list = List(dialog, 330);
        QCOMPARE(Lines(list), QStringList{QStringLiteral("NO MATCHES FOUND")});
        QVERIFY(!dialog.HasResults());
        list->setCurrentRow(0);
        QVERIFY(!Button(dialog, 334)->isEnabled());
        bool opened = false;
        MarkNext(&opened);
        DoubleClickRow(list, 0);
        dialog.OpenSelected();
        QVERIFY(!opened);
        QVERIFY(MessageBoxSeam::TakeShown().empty());
    }

    void editFromTheLimboListIsSaved() {
        UserFolder folder;
        folder.WriteOptions();
        // The sample is copied into the user folder and given owner read and write, so Save can
        // write to the copy without touching the shared sample.
        const QString path = folder.Path(QStringLiteral("family.tre"));
        QVERIFY(QFile::copy(SamplePath(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            Started s({path});
            QVERIFY(s.started);
            // A new person with no family is the only one in limbo. The results list therefore
            // holds just that line.
            Person *lonely = s.app.tree.AddPerson();
            lonely->SetNames("LONELY", "Lena");
            const int number = lonely->code.number;
            QStringList before, after;
            Person *edited = nullptr;
            SetNextDialogAction([&](QDialog &d) {
                QCOMPARE(Edit(d, 331)->text(), QStringLiteral("PEOPLE IN LIMBO"));
                QListWidget *list = List(d, 330);
                before = Lines(list);
                QVERIFY(!Button(d, 334)->isEnabled());
                list->setCurrentRow(0);
                QVERIFY(Button(d, 334)->isEnabled());
                // This answer is queued while the results list is open, so it replies to the
                // person dialog that 334 opens. That dialog's parent must be the list dialog, not
                // the main window.
                SetNextDialogAction([&](QDialog &person) {
                    auto *dialog = dynamic_cast<PersonDialog *>(&person);
                    QVERIFY(dialog);
                    QCOMPARE(person.parentWidget(), static_cast<QWidget *>(&d));
                    edited = dialog->Record();
                    Edit(person, 130)->setText(QStringLiteral("LONESOME"));
                    Edit(person, 156)->setText(QStringLiteral("Todmorden"));
                    Button(person, 1)->click();
                });
                Button(d, 334)->click();
                QVERIFY(!HasPendingDialogAction());
                after = Lines(list);
                Button(d, 333)->click();
            });
            s.window->DispatchCommand(CmPeopleInLimbo);
            QVERIFY(!HasPendingDialogAction());
            QCOMPARE(edited, lonely);
            QCOMPARE(before.size(), 1);
            QVERIFY2(before[0].startsWith(QStringLiteral("[P%1] Lena LONELY").arg(number)), qPrintable(before[0]));
            // The person dialog has closed, so no data dialog is left. The tree is marked changed
            // until Save. The reload then finds the new surname and birth place under number 41.
            QCOMPARE(after, before);  // the list is not rebuilt
            QCOMPARE(s.window->DataDialogCount(), 0);
            QVERIFY(s.app.tree.isChanged);
            QVERIFY(s.window->Save());
            QVERIFY(!s.app.tree.isChanged);
            QVERIFY(s.window->close());
        }
        Started again({path});
        Person *saved = again.app.tree.FindPerson(41);
        QVERIFY(saved);
        QCOMPARE(saved->surname, std::string("LONESOME"));
        QCOMPARE(saved->birth.place, std::string("Todmorden"));
    }

    void doubleClickOpensTheFamilyAndNewFamiliesArePlacedAfterwards() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        // Search matches people first and families after, so a family line can never be row 0.
        QCOMPARE(s.window->Canvas()->Mode(), CanvasMode::Idle);
        TextSearchOptions &search = s.app.options.tree.textSearch;
        NoFieldsTicked(search);
        search.searchText.Set("Heptonstall");
        search.searchMarriage = 1;
        search.searchBirth = 1;
        Family *opened = nullptr;
        QString familyLine;
        // The first answer clicks OK on the text search dialog. The second answer handles the
        // results list that follows.
        SetNextDialogAction([](QDialog &d) { Button(d, 1)->click(); });
        SetNextDialogAction([&](QDialog &d) {
            QListWidget *list = List(d, 330);
            int row = -1;
            for (int i = 0; i < list->count() && row < 0; ++i)
                if (list->item(i)->text().startsWith(QStringLiteral("[F"))) row = i;
            QVERIFY(row > 0);  // persons come first
            familyLine = list->item(row)->text();
            SetNextDialogAction([&](QDialog &family) {
                auto *dialog = dynamic_cast<FamilyDialog *>(&family);
                QVERIFY(dialog);
                opened = dialog->Record();
                // A family made while the dialog is open has no box yet.
                s.app.tree.AddFamily();
                Button(family, 1)->click();
            });
            DoubleClickRow(list, row);
            QVERIFY(!HasPendingDialogAction());
            // Still listing: nothing is placed while the list is open.
            QCOMPARE(s.window->Canvas()->Mode(), CanvasMode::Idle);
            Button(d, 333)->click();
        });
        s.window->DispatchCommand(CmTextSearch);
        QVERIFY(!HasPendingDialogAction());
        // RecordCodeOfLine must recover the family's number from the line that was double-clicked.
        // FindFamily with that number must give back the record that the dialog opened.
        const auto code = RecordCodeOfLine(familyLine.toStdString());
        QVERIFY(code && opened);
        QCOMPARE(opened, s.app.tree.FindFamily(code->number));
        // Closing the list asks for boxes for the families made from it.
        QCOMPARE(s.window->Canvas()->Mode(), CanvasMode::Placing);
    }

    // kind -1 marks a line with no code. A family code wins over an earlier person code: "[P4] Ann
    // [F9] x" yields F9. A code is refused if a bracket is missing, the digits are missing,
    // letters follow the digits, or a blank appears inside.
    void recordCodeOfLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");  // -1: none
        QTest::addColumn<int>("number");
        QTest::newRow("person") << QStringLiteral("[P12] John SMITH {Name}") << int(PersonKind) << 12;
        QTest::newRow("family") << QStringLiteral("[F3] - [P1] A = [P2] B") << int(FamilyKind) << 3;
        QTest::newRow("family named after a person") << QStringLiteral("[P4] Ann [F9] x") << int(FamilyKind) << 9;
        QTest::newRow("no bracket") << QStringLiteral("NO MATCHES FOUND") << -1 << 0;
        QTest::newRow("no closing bracket") << QStringLiteral("[P12 John") << -1 << 0;
        QTest::newRow("no number") << QStringLiteral("[P] John") << -1 << 0;
        QTest::newRow("letters") << QStringLiteral("[P1x] John") << -1 << 0;
        QTest::newRow("blank inside") << QStringLiteral("[P 1] John") << -1 << 0;
    }
    void recordCodeOfLine() {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(int, number);
        const auto code = RecordCodeOfLine(line.toStdString());
        QCOMPARE(code.has_value(), kind >= 0);
        if (code) {
            QCOMPARE(int(code->kind), kind);
            QCOMPARE(int(code->number), number);
        }
    }

    // The list is built when the dialog is made and is not built again. Deleting P1 afterwards
    // leaves its line in place. Edit on that line must open nothing and show one box.
    void aLineWhoseRecordIsGoneIsRefused() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        TextSearchOptions &search = s.app.options.tree.textSearch;
        NoFieldsTicked(search);
        search.searchText.Set("HOLLINS");
        search.searchName = 1;
        SearchResultsDialog dialog(s.window.get(), ResultsMode::TextSearch, s.window->Editing());
        QVERIFY(dialog.HasResults());
        QListWidget *list = List(dialog, 330);
        QCOMPARE(list->item(0)->text(), QStringLiteral("[P1] Thomas HOLLINS {Name}"));
        // The list is not rebuilt, so a line can outlive its record.
        s.app.tree.DeletePerson(s.app.tree.FindPerson(1));
        list->setCurrentRow(0);
        bool opened = false;
        MarkNext(&opened);
        Button(dialog, 334)->click();
        QVERIFY(!opened);
        // The MarkNext answer was never used. Clearing it here keeps it from replying to a later
        // dialog in this test.
        ClearDialogActions();
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("Unable to determine the item you have selected. "
                                               "Select using code and check for errors."));
        QCOMPARE(shown[0].caption, QStringLiteral("Open data dialog"));
    }

    // The person's first name contains "[F1]", so the line holds a family code. RecordCodeOfLine
    // would prefer that code, as the "family named after a person" row shows. Yet Edit opens the
    // dialog named dialog903 and shows no box.
    void aCodeTypedIntoANameDoesNotRedirectEdit() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        Person *odd = s.app.tree.AddPerson();
        odd->SetNames("QUAINT", "Ann [F1]");
        TextSearchOptions &search = s.app.options.tree.textSearch;
        NoFieldsTicked(search);
        search.searchText.Set("QUAINT");
        search.searchName = 1;
        SearchResultsDialog dialog(s.window.get(), ResultsMode::TextSearch, s.window->Editing());
        QListWidget *list = List(dialog, 330);
        QCOMPARE(list->count(), 1);
        QVERIFY(list->item(0)->text().contains(QStringLiteral("[F1]")));
        list->setCurrentRow(0);
        QString opened;
        SetNextDialogAction([&opened](QDialog &d) {
            opened = d.objectName();
            d.reject();
        });
        Button(dialog, 334)->click();
        QCOMPARE(opened, QStringLiteral("dialog903"));
        QVERIFY(MessageBoxSeam::TakeShown().empty());
    }

    // The fourth argument caps the list at 3 lines. Once the cap is reached, the list keeps the
    // lines it has, still starting with P1, and reports ListFull. One exclamation box is shown,
    // and no override cursor is left set.
    void aFullListKeepsItsLinesAndTells() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        TextSearchOptions &search = s.app.options.tree.textSearch;
        NoFieldsTicked(search);
        search.searchText.Set("HOLLINS");
        search.searchName = 1;
        SearchResultsDialog dialog(s.window.get(), ResultsMode::TextSearch, s.window->Editing(), 3);
        QVERIFY(dialog.ListFull());
        QVERIFY(dialog.HasResults());
        const QStringList lines = Lines(List(dialog, 330));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("[P1] Thomas HOLLINS {Name}"));
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("Too many entries for list."));
        QCOMPARE(shown[0].caption, QStringLiteral("Search"));
        QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
        QVERIFY(!QApplication::overrideCursor());
    }
};

// QTEST_MAIN runs each private slot in turn. The moc include supplies the code Q_OBJECT needs for
// a class declared in this .cpp file.
QTEST_MAIN(TestSearchResults)
#include "test_search_results.moc"
