// The date error setup, relationship, statistics and On this day dialogs,
// the greying and accelerators of the search commands, and Go to family.
#include "app_fixture.h"
#include "search_fixture.h"
#include "typing.h"

#include "app/command_ids.h"
#include "app/command_table.h"
#include "model/date_value.h"
#include "model/records.h"
#include "searchui/date_error_setup_dialog.h"
#include "searchui/on_this_day_dialog.h"
#include "searchui/statistics_dialog.h"
#include "treeview/tree_view.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QScrollBar>

using namespace fixture;
using namespace searchfixture;

namespace {

// Parses the text with TextToDateValue in DateFormat{1, ' '} against the model's date tables, and
// stores the result as the given event only if parsing succeeds. QVERIFY returns from this void
// helper on failure, so a refused date leaves the event unset. In
// setupRulesDecideTheDateErrorList, event 1 on 5 May 1900 and event 2 on 4 May 1900 produce the
// {bap. before b.} line.
void SetDate(AppContext &app, Person *person, int event, const char *text) {
    DateValue date;
    std::string message;
    QVERIFY(TextToDateValue(date, text, DateFormat{1, ' '}, message, false, app.model.dates));
    person->SetEvent(event, &date, "");
}

// Queues an answer for the next dialog: it copies the lines of list 330 and then clicks 333 to
// close. After that it dispatches the command. The lambda holds lines by reference, so it must run
// inside DispatchCommand, while the results dialog is open. If no dialog opens, the result is
// empty and the answer stays queued until cleanup clears it.
QStringList ResultLinesOf(MainWindow &window, int command) {
    QStringList lines;
    SetNextDialogAction([&lines](QDialog &d) {
        lines = Lines(List(d, 330));
        Button(d, 333)->click();
    });
    window.DispatchCommand(command);
    return lines;
}

}  // namespace

class TestSearchDialogs : public QObject {
    Q_OBJECT

private slots:
    // QuietBoxes runs before each test function. Each test then reads the boxes it caused through
    // MessageBoxSeam::TakeShown.
    void init() { QuietBoxes(); }
    // Drops any answer still queued, for example when a test fails before its dialog opens.
    // Without this, that answer would reply to a dialog in the next test.
    void cleanup() { ClearDialogActions(); }

    // Each row pairs an edit with text it must refuse. Edit 109 gets a negative number, a word and
    // a fraction. Edit 104 gets 32768, one past the largest signed 16-bit value. Edit 112 gets
    // nothing at all.
    void invalidNumbersAreRefused_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("typed");
        QTest::newRow("negative") << 109 << QStringLiteral("-1");
        QTest::newRow("letters") << 109 << QStringLiteral("ten");
        QTest::newRow("fraction") << 109 << QStringLiteral("1.5");
        QTest::newRow("too large") << 104 << QStringLiteral("32768");
        QTest::newRow("empty") << 112 << QString();
    }
    // A refused OK must leave the dialog open and show exactly one exclamation box. It must also
    // put the focus back on the bad edit with all its text selected, so the user can retype over
    // it.
    void invalidNumbersAreRefused() {
        QFETCH(int, edit);
        QFETCH(QString, typed);
        DateErrorOptions options;
        DateErrorSetupDialog dialog(nullptr, options);
        dialog.show();
        // Unticking 101 is a valid change. The unchanged checkbox value below therefore shows that
        // a refused OK stores none of the fields, not only the bad one.
        Check(dialog, 101)->setChecked(false);
        Edit(dialog, edit)->setText(typed);
        Button(dialog, 1)->click();
        QVERIFY(dialog.isVisible());
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("This entry must be a positive number"));
        QCOMPARE(shown[0].caption, QStringLiteral("Invalid entry"));
        QCOMPARE(shown[0].icon, PromptIcon::Exclamation);
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(Edit(dialog, edit)));
        QCOMPARE(Edit(dialog, edit)->selectedText(), typed);
        // Nothing is stored.
        QCOMPARE(options.checkBaptismBeforeBirth, std::uint16_t(1));
        QCOMPARE(options.minMotherAgeYears.Get(), std::string("10"));
    }

    // 112 is filled in before 104, yet the focus lands on 104 and only one box appears. The dialog
    // checks its edits in its own fixed order and stops at the first failure, whatever order they
    // were typed in.
    void theFirstInvalidNumberTakesTheFocus() {
        DateErrorOptions options;
        DateErrorSetupDialog dialog(nullptr, options);
        dialog.show();
        Edit(dialog, 112)->setText(QStringLiteral("x"));
        Edit(dialog, 104)->setText(QStringLiteral("y"));
        Button(dialog, 1)->click();
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(Edit(dialog, 104)));
        QCOMPARE(MessageBoxSeam::TakeShown().size(), std::size_t(1));
    }

    // Default options are written first, so the sample opens with known rules and no date errors.
    // A new person whose event 2 falls a day before event 1 then adds one line, which carries that
    // person's code.
    void setupRulesDecideTheDateErrorList() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        QVERIFY(s.started);
        QCOMPARE(ResultLinesOf(*s.window, CmDateErrors), QStringList{QStringLiteral("NO DATE ERRORS")});
        Person *early = s.app.tree.AddPerson();
        early->SetNames("EARLY", "Edna");
        SetDate(s.app, early, 1, "5 May 1900");
        SetDate(s.app, early, 2, "4 May 1900");
        // The number comes from the code AddPerson assigned, not from a fixed value, so the
        // expected line matches whatever number the tree handed out.
        const QString expected = QStringLiteral("[P%1] Edna EARLY {bap. before b.}").arg(early->code.number);
        QCOMPARE(ResultLinesOf(*s.window, CmDateErrors), QStringList{expected});

        // Rule 1 off, and a mother's age of 0 accepted.
        SetNextDialogAction([](QDialog &d) {
            // The dialog opens showing the stored defaults. Setting 109 to 0 passes, while -1 was
            // refused above, so zero is in range. Unticking 101 turns off the rule that listed
            // EARLY.
            QCOMPARE(d.windowTitle(), QStringLiteral("Report date error if..."));
            QVERIFY(Check(d, 101)->isChecked());
            QCOMPARE(Edit(d, 104)->text(), QStringLiteral("150"));
            QCOMPARE(Edit(d, 109)->text(), QStringLiteral("10"));
            QCOMPARE(Edit(d, 112)->text(), QStringLiteral("40"));
            Check(d, 101)->setChecked(false);
            Edit(d, 109)->setText(QStringLiteral("0"));
            Button(d, 1)->click();
        });
        // OK must store both changes without any box. The following date error run lists nothing,
        // because the only error came from the rule now switched off.
        s.window->DispatchCommand(CmDateErrorSetup);
        QVERIFY(MessageBoxSeam::TakeShown().empty());
        QCOMPARE(s.app.options.tree.dateErrors.checkBaptismBeforeBirth, std::uint16_t(0));
        QCOMPARE(s.app.options.tree.dateErrors.minMotherAgeYears.Get(), std::string("0"));
        QCOMPARE(ResultLinesOf(*s.window, CmDateErrors), QStringList{QStringLiteral("NO DATE ERRORS")});

        // Cancel keeps what was stored.
        SetNextDialogAction([](QDialog &d) {
            // Ticking 101 and then pressing 2 (Cancel) must leave the stored 0 in place.
            Check(d, 101)->setChecked(true);
            Button(d, 2)->click();
        });
        s.window->DispatchCommand(CmDateErrorSetup);
        QCOMPARE(s.app.options.tree.dateErrors.checkBaptismBeforeBirth, std::uint16_t(0));
    }

    // Changes made in the text search and date error dialogs are written when the window closes. A
    // second start reads them back into both dialogs and into the app options.
    void searchSettingsSurviveARestart() {
        UserFolder folder;
        folder.WriteOptions();
        {
            Started s({SamplePath()});
            SetNextDialogAction([](QDialog &d) {
                Edit(d, 101)->setText(QStringLiteral("Leeds"));
                Check(d, 102)->setChecked(true);
                Check(d, 114)->setChecked(true);
                Button(d, 1)->click();
            });
            // The second answer is for the results list that opens after the text search's OK.
            // Queued answers reply to the dialogs in the order they open.
            SetNextDialogAction([](QDialog &d) { Button(d, 333)->click(); });
            s.window->DispatchCommand(CmTextSearch);
            SetNextDialogAction([](QDialog &d) {
                Check(d, 111)->setChecked(false);
                Edit(d, 112)->setText(QStringLiteral("44"));
                Button(d, 1)->click();
            });
            s.window->DispatchCommand(CmDateErrorSetup);
            // The braces end the first Started before the second is built. The second instance
            // therefore sees only what the first wrote on close.
            QVERIFY(s.window->close());  // writes the options
        }
        Started again({SamplePath()});
        QVERIFY(again.started);
        SetNextDialogAction([](QDialog &d) {
            QCOMPARE(Edit(d, 101)->text(), QStringLiteral("Leeds"));
            QVERIFY(Check(d, 102)->isChecked());
            QVERIFY(Check(d, 114)->isChecked());
            // 106 was never ticked, so it must come back unticked. A restart must not tick boxes
            // the user left alone.
            QVERIFY(!Check(d, 106)->isChecked());
            Button(d, 2)->click();
        });
        again.window->DispatchCommand(CmTextSearch);
        SetNextDialogAction([](QDialog &d) {
            QVERIFY(!Check(d, 111)->isChecked());
            QCOMPARE(Edit(d, 112)->text(), QStringLiteral("44"));
            Button(d, 2)->click();
        });
        again.window->DispatchCommand(CmDateErrorSetup);
        // No answer is left over, so both dialogs opened. The final check shows the reloaded value
        // also reached the app options, not only the dialog.
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(again.app.options.tree.dateErrors.maxWeeksAfterFatherDeath.Get(), std::string("44"));
    }

    // Sixty characters, whatever their script; a character beyond the Basic
    // Multilingual Plane counts once, not as its two UTF-16 halves.
    void searchTextHoldsSixtyCharacters() {
        // 59 copies of the character plus "Łu" make 61 characters. The edit keeps the first 60, so
        // only "u" is lost. A limit counted in UTF-16 units would already be passed by the 59
        // copies, which take 118 units.
        Started s({SamplePath()});
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        QString typed;
        SetNextDialogAction([&](QDialog &d) {
            QLineEdit *edit = Edit(d, 101);
            edit->clear();
            edit->setFocus();
            // The text goes through the focused edit with fixture::PasteText rather than straight
            // into its value. This checks what a user's paste leaves behind.
            fixture::PasteText(edit, emoji.repeated(59) + QStringLiteral("Łu"));
            typed = edit->text();
            Button(d, 2)->click();
        });
        s.window->DispatchCommand(CmTextSearch);
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(typed, emoji.repeated(59) + QStringLiteral("Ł"));
    }

    // ChooseNext answers the two person pickers in order: the father first, then the son. The
    // dialog shows the second choice in the upper edit and the first in the lower edit, with the
    // phrase linking them.
    void relationshipAfterTwoChoices() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        Person *father = s.app.tree.FindPerson(1);
        Person *son = s.app.tree.FindPerson(5);
        QString firstTitle, secondTitle;
        ChooseNext(father, &firstTitle);
        ChooseNext(son, &secondTitle);
        QString upper, phrase, lower, caption;
        SetNextDialogAction([&](QDialog &d) {
            caption = d.windowTitle();
            upper = Edit(d, 102)->text();
            phrase = Control<QLabel>(d, QStringLiteral("static104"))->text();
            lower = Edit(d, 103)->text();
            // Both person edits are read-only. The dialog shows a result; it is not a place to
            // change names.
            QVERIFY(Edit(d, 102)->isReadOnly() && Edit(d, 103)->isReadOnly());
            Button(d, 1)->click();
        });
        s.window->DispatchCommand(CmRelationship);
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(firstTitle, QStringLiteral("Select first person"));
        // The title is cut to 60 characters.
        const QString full = QStringLiteral("Select relation of [P1] Thomas HOLLINS");
        QVERIFY(full.size() <= 60);
        QCOMPARE(secondTitle, full);
        QCOMPARE(caption, QStringLiteral("Relationship"));
        QCOMPARE(upper, QStringLiteral("[P5] John HOLLINS b. 2 Apr 1851, Hebden Bridge, Yorkshire"));
        QCOMPARE(phrase, QStringLiteral("is the son of"));
        QCOMPARE(lower, QStringLiteral("[P1] Thomas HOLLINS b. 14 Feb 1821, Heptonstall, Yorkshire"));

        // Cancel at the first choice ends the command.
        ChooseNext(nullptr);
        // ChooseNext(nullptr) just above cancels the first picker. The answer queued here would
        // set more if any later dialog opened. It stays queued, and cleanup drops it.
        bool more = false;
        SetNextDialogAction([&more](QDialog &d) {
            more = true;
            d.reject();
        });
        s.window->DispatchCommand(CmRelationship);
        QVERIFY(!more);
    }

    void aLongFirstNameCutsTheSecondTitle() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        // "Select relation of [P1] " is 24 characters. The English first names add 35, reaching
        // 59, so the 60th character is the space before HOLLINS. The Greek first names add 36
        // characters, but each Greek letter takes two UTF-8 bytes. The cut still lands on
        // character 60 ("Παναγ").
        Person *person = s.app.tree.FindPerson(1);
        // 60 characters, whatever their length in bytes.
        const std::pair<const char *, QString> cases[] = {
            {"Thomas Bartholomew Ebenezer Obadiah",
             QStringLiteral("Select relation of [P1] Thomas Bartholomew Ebenezer Obadiah ")},
            {"Σπύρος Κωνσταντίνος Αλέξανδρος Παναγιώτης",
             QStringLiteral("Select relation of [P1] Σπύρος Κωνσταντίνος Αλέξανδρος Παναγ")},
        };
        for (const auto &[firstNames, expected] : cases) {
            person->SetNames("HOLLINS", firstNames);
            QString title;
            // The first picker gets the person, and the second is answered with a cancel once its
            // title has been captured. Each pass therefore needs only these two answers.
            ChooseNext(person);
            ChooseNext(nullptr, &title);
            s.window->DispatchCommand(CmRelationship);
            QCOMPARE(title, expected);
            QCOMPARE(title.size(), 60);
        }
    }

    // The ten read-only edits 101 to 110 are compared against fixed figures from the sample. Path
    // and size are compared with the file itself, so the test does not depend on where the sample
    // lives.
    void statisticsOfTheSampleAndOfAnEmptyTree() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        QStringList labels;
        QMap<int, QString> values;
        SetNextDialogAction([&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tree statistics"));
            for (int id = 101; id <= 110; ++id) {
                QVERIFY(Edit(d, id)->isReadOnly());
                values[id] = Edit(d, id)->text();
            }
            Button(d, 1)->click();
        });
        s.window->DispatchCommand(CmStatistics);
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(values[101], SamplePath());
        QCOMPARE(values[102], QStringLiteral("%1 bytes").arg(QFileInfo(SamplePath()).size()));
        QCOMPARE(values[103], QStringLiteral("40"));
        QCOMPARE(values[109], QStringLiteral("20"));
        QCOMPARE(values[110], QStringLiteral("20"));
        QCOMPARE(values[104], QStringLiteral("12"));
        QCOMPARE(values[105], QStringLiteral("5 from [P1] Thomas HOLLINS"));
        // Only the start of edit 106 is checked. The rest of that line depends on the data after
        // "born ".
        QVERIFY(values[106].startsWith(QStringLiteral("[P1]  born ")));

        // A new empty tree is given straight to the dialog, with no window. The counts show 0 and
        // the other text fields stay empty instead of showing a placeholder.
        FamilyTree empty;
        empty.NewTree();
        StatisticsDialog dialog(nullptr, empty, s.app.model);
        QCOMPARE(Edit(dialog, 103)->text(), QStringLiteral("0"));
        QCOMPARE(Edit(dialog, 104)->text(), QStringLiteral("0"));
        for (int id : {102, 105, 106, 107, 108}) QVERIFY(Edit(dialog, id)->text().isEmpty());
        // The labels stand in the order of the fields.
        QStringList shown;
        // findChildren returns the labels in the order they were made as children. The comparison
        // therefore fixes the order in which the dialog builds them.
        for (QLabel *label : dialog.findChildren<QLabel *>()) shown << label->text();
        QCOMPARE(shown, (QStringList{QStringLiteral("Filename"), QStringLiteral("File size"),
                                     QStringLiteral("People"), QStringLiteral("Male"),
                                     QStringLiteral("Female"), QStringLiteral("Families"),
                                     QStringLiteral("Generations"), QStringLiteral("Earliest date"),
                                     QStringLiteral("Biggest family"), QStringLiteral("Oldest person")}));
    }

    // The dialog starts on today's date: the day number in 102 and the month index in combo 103,
    // which holds 12 entries. For example, March sets index 2.
    void onThisDay() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        OnThisDayDialog dialog(s.window.get(), s.app.tree, s.app.model);
        dialog.show();
        const QDate today = QDate::currentDate();
        QCOMPARE(Edit(dialog, 102)->text(), QString::number(today.day()));
        auto *month = Control<QComboBox>(dialog, QStringLiteral("combo103"));
        QCOMPARE(month->count(), 12);
        QCOMPARE(month->currentIndex(), today.month() - 1);
        QCOMPARE(month->itemText(1), QStringLiteral("February"));
        QListWidget *list = List(dialog, 101);

        month->setCurrentIndex(1);
        Edit(dialog, 102)->setText(QStringLiteral("147"));  // only "14" is read
        // 349 runs the search for 14 February. It finds two births on that day in different years.
        Button(dialog, 349)->click();
        const QStringList found = Lines(list);
        QCOMPARE(found, (QStringList{
                            QStringLiteral("14 February 1821 : [P1] Thomas HOLLINS born at Heptonstall, Yorkshire"),
                            QStringLiteral("14 February 1920 : [P36] Jean HOLDSWORTH born at Harrogate, Yorkshire")}));

        // Day 30 of February is refused; the list keeps its lines.
        Edit(dialog, 102)->setText(QStringLiteral("30"));
        Button(dialog, 349)->click();
        auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("Day must be a number between 1 and 29"));
        QCOMPARE(shown[0].caption, QStringLiteral("Invalid day"));
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(Edit(dialog, 102)));
        QCOMPARE(Edit(dialog, 102)->selectedText(), QStringLiteral("30"));
        QCOMPARE(Lines(list), found);

        // 29 is accepted. Nothing in the sample matches, so the list is replaced by its single
        // no-match line rather than keeping the earlier lines.
        Edit(dialog, 102)->setText(QStringLiteral("29"));
        Button(dialog, 349)->click();
        QVERIFY(MessageBoxSeam::TakeShown().empty());
        QCOMPARE(Lines(list), QStringList{QStringLiteral("No matching dates found")});
    }

    // With no file open, the commands that need a tree are greyed out, while statistics,
    // relationship and date error setup stay enabled. Opening the sample enables the first group.
    // F8 must then reach text search, and the dialog's title proves it.
    void greyingAndAccelerators() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        CommandTable &commands = s.window->Commands();
        for (int id : {CmTextSearch, CmPeopleInLimbo, CmDateErrors, CmOnThisDay, CmGoToFamily})
            QVERIFY2(!commands.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        for (int id : {CmStatistics, CmRelationship, CmDateErrorSetup})
            QVERIFY2(commands.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        s.window->OpenFile(SamplePath().toStdString(), "Open File");
        for (int id : {CmTextSearch, CmPeopleInLimbo, CmDateErrors, CmOnThisDay, CmGoToFamily})
            QVERIFY2(commands.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        QString title;
        SetNextDialogAction([&title](QDialog &d) {
            title = d.windowTitle();
            d.reject();
        });
        QTest::keyClick(s.window.get(), Qt::Key_F8);
        QCOMPARE(title, QStringLiteral("Text search"));
    }

    // Both scroll bars are set to 0 first, so any later scroll comes from the command. After F9
    // and the picker, the middle of the family's box, mapped into viewport coordinates, must lie
    // inside the visible area. For example, left 100 and right 301 give x = 200 under integer
    // division.
    void goToFamilyScrollsToTheBox() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        TreeView *canvas = s.window->Canvas();
        Family *family = s.app.tree.FindFamily(12);
        QVERIFY(family && family->boxRect);
        canvas->horizontalScrollBar()->setValue(0);
        canvas->verticalScrollBar()->setValue(0);
        QString title;
        ChooseNext(family, &title);
        QTest::keyClick(s.window.get(), Qt::Key_F9);
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(title, QStringLiteral("GoTo Family"));
        const BoxRect &box = *family->boxRect;
        const QPoint centre = canvas->ToViewport(QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
        QVERIFY(canvas->viewport()->rect().contains(centre));

        // Cancel leaves the canvas where it is.
        const int x = canvas->horizontalScrollBar()->value(), y = canvas->verticalScrollBar()->value();
        ChooseNext(nullptr);
        s.window->DispatchCommand(CmGoToFamily);
        QCOMPARE(canvas->horizontalScrollBar()->value(), x);
        QCOMPARE(canvas->verticalScrollBar()->value(), y);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSearchDialogs)
#include "test_search_dialogs.moc"
