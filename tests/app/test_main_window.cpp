// The main window at start-up, its command table and greying rules, zoom,
// busy state, data-dialog limit and help.
#include "app_fixture.h"

#include "app/command_ids.h"
#include "app/command_table.h"
#include "guicommon/modal.h"
#include "app/help_window.h"
#include "app/status_bar.h"
#include "dialogs/select_record.h"
#include "model/records.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTextBrowser>

using namespace fixture;

namespace {

// These commands are switched on together when the tree holds people. The tests read Requested,
// which reports what the greying rules ask for rather than whether the action is enabled.
const int kPersonGroup[] = {CmEditPerson, CmDeletePerson, CmPersonNotes, CmPersonObjects,
                            CmPeopleInLimbo};
// Commands tied to families; while the tree has no family, none of them is requested.
const int kFamilyGroup[] = {CmEditFamily, CmDeleteFamily, CmFamilyNotes, CmFamilyObjects,
                            CmGoToFamily, CmStartupFamily};
// Commands that concern the tree as a whole rather than one person or family.
const int kTreeGroup[] = {CmSelectAll, CmTextSearch, CmDateErrors, CmOnThisDay};

// Picks the list entry of a record in the next code-selection dialog.
void ChooseNext(const TreeRecord *record) {
    // The action runs on the next dialog the window opens and casts it to SelectRecordDialog, so
    // it must only be queued before a command that opens the code-selection dialog.
    SetNextDialogAction([record](QDialog &dialog) {
        auto &select = static_cast<SelectRecordDialog &>(dialog);
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("list162"));
        // RowOf maps the record to its list row, so the test need not know the order of the list.
        list->setCurrentRow(select.RowOf(record));
        select.accept();
    });
}

}  // namespace

// Each test starts from a fresh UserFolder, usually writing an options file first, runs the window
// through Started, and then checks commands, menus, zoom, dialogs and help through the window's
// accessors and the message box seam.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { QuietBoxes(); }

    // With no options file and no argument, the window opens an empty untitled tree with every
    // record command off.
    void startWithoutFileLeavesAnUntitledTree() {
        UserFolder folder;
        Started s;
        QVERIFY(s.started);
        // A first start has no options file yet: nothing to tell.
        QVERIFY(MessageBoxSeam::TakeShown().empty());
        QCOMPARE(s.window->windowTitle(), QStringLiteral("Tarvish - [Untitled]"));
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(0));
        CommandTable &commands = s.window->Commands();
        for (int id : kPersonGroup) QVERIFY2(!commands.Requested(id), qPrintable(QString::number(id)));
        for (int id : kFamilyGroup) QVERIFY2(!commands.Requested(id), qPrintable(QString::number(id)));
        for (int id : kTreeGroup) QVERIFY2(!commands.Requested(id), qPrintable(QString::number(id)));
        // These three are checked on the actions themselves, not just on the rules.
        for (int id : {CmDeletePerson, CmDeleteFamily, CmGoToFamily})
            QVERIFY(!commands.Action(id)->isEnabled());
        // The canvas starts at 100 %.
        QVERIFY(!commands.Action(CmZoomIn)->isEnabled());
        // Only zoom in is greyed at the start, because 100 % is the largest step.
        QVERIFY(commands.Action(CmZoomOut)->isEnabled());
        QVERIFY(commands.Action(CmZoom100)->isChecked());
    }

    // A file that holds only the magic header must not stop start-up: the window still starts and
    // reports that the options went back to defaults.
    void anOptionsFileThatCannotBeReadIsReported() {
        UserFolder folder;
        QFile broken(folder.Path(QStringLiteral("TARVISH.OPT")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("##FamTree_OPT##");  // cut short after the magic
        broken.close();
        Started s;
        QVERIFY(s.started);
        QVERIFY(WasShown(MessageBoxSeam::TakeShown(),
                         QStringLiteral("Error reading file... Options have been reset to defaults.")));
    }

    void startingTreeComesFromArgumentOrOptions_data() {
        QTest::addColumn<bool>("argument");
        QTest::addColumn<bool>("startupFile");
        QTest::addColumn<QString>("expected");
        // The argument beats the startup file named in the options; with neither, the tree stays
        // untitled.
        QTest::newRow("argument only") << true << false << QStringLiteral("argument.tre");
        QTest::newRow("startup file only") << false << true << QStringLiteral("startup.tre");
        QTest::newRow("argument wins") << true << true << QStringLiteral("argument.tre");
        QTest::newRow("neither") << false << false << QStringLiteral("Untitled");
    }
    void startingTreeComesFromArgumentOrOptions() {
        QFETCH(bool, argument);
        QFETCH(bool, startupFile);
        QFETCH(QString, expected);
        UserFolder folder;
        const QString argPath = folder.Path(QStringLiteral("argument.tre"));
        const QString startupPath = folder.Path(QStringLiteral("startup.tre"));
        QVERIFY(QFile::copy(SamplePath(), argPath));
        QVERIFY(QFile::copy(SamplePath(), startupPath));
        // An empty path writes the options without a startup file.
        folder.WriteOptions(startupFile ? startupPath.toStdString() : std::string());
        Started s(argument ? QStringList{argPath} : QStringList{});
        QVERIFY(s.started);
        QVERIFY(MessageBoxSeam::TakeShown().empty());
        // Untitled is kept as it is, while a file name becomes its full path in the folder, which
        // is what the tree and the title hold.
        const QString name = expected == QStringLiteral("Untitled") ? expected : folder.Path(expected);
        QCOMPARE(QString::fromStdString(s.app.tree.fileName), name);
        QCOMPARE(s.window->windowTitle(), QStringLiteral("Tarvish - [") + name + u']');
        const bool opened = expected != QStringLiteral("Untitled");
        // Only an opened file sets hasTreeFile and turns on the person and tree groups; the family
        // group is not checked here.
        QCOMPARE(s.app.tree.hasTreeFile, opened);
        for (int id : kPersonGroup) QCOMPARE(s.window->Commands().Requested(id), opened);
        for (int id : kTreeGroup) QCOMPARE(s.window->Commands().Requested(id), opened);
    }

    void addingAndDeletingThePersonFollowsTheGreyingRules() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        CommandTable &commands = s.window->Commands();
        // What the person dialog does on OK after "Add new person".
        Person *person = s.app.tree.AddPerson();
        // Turning the person commands on also requests the tree group, while the family group
        // stays off because no family exists.
        s.window->SetPersonCommands(true);
        for (int id : kPersonGroup) QVERIFY(commands.Requested(id));
        for (int id : kTreeGroup) QVERIFY(commands.Requested(id));
        QVERIFY(commands.Action(CmDeletePerson)->isEnabled());
        for (int id : kFamilyGroup) QVERIFY(!commands.Requested(id));

        // Delete person through the command and the code-selection dialog.
        ChooseNext(person);
        // The delete runs through the code-selection dialog that ChooseNext answers, and then
        // marks the tree as changed.
        commands.Action(CmDeletePerson)->trigger();
        QCOMPARE(s.app.tree.RecordCount(), std::size_t(0));
        QVERIFY(s.app.tree.isChanged);
        for (int id : kPersonGroup) QVERIFY(!commands.Requested(id));
        // With no person left, text search goes off, but select all, date errors and on this day
        // stay requested.
        QVERIFY(!commands.Requested(CmTextSearch));
        for (int id : {CmSelectAll, CmDateErrors, CmOnThisDay}) QVERIFY(commands.Requested(id));
    }

    // A remaining family keeps text search and the family commands requested after the last person
    // is deleted.
    void deletingAPersonKeepsTextSearchWhileFamiliesRemain() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        Person *person = s.app.tree.AddPerson();
        s.app.tree.AddFamily();
        s.window->SetPersonCommands(true);
        s.window->SetFamilyCommands(true);
        ChooseNext(person);
        s.window->Commands().Action(CmDeletePerson)->trigger();
        QVERIFY(!s.window->Commands().Requested(CmEditPerson));
        QVERIFY(s.window->Commands().Requested(CmTextSearch));
        QVERIFY(s.window->Commands().Requested(CmGoToFamily));
    }

    void deleteFamilyWithOneSelectedAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        // Yes deletes family 12 of the sample tree and No keeps it; either way, the confirmation
        // text must have been shown.
        QTest::newRow("yes") << int(PromptAnswer::Yes) << true;
        QTest::newRow("no") << int(PromptAnswer::No) << false;
    }
    void deleteFamilyWithOneSelectedAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        Family *family = s.app.tree.FindFamily(12);
        s.app.tree.Select(family);
        // The answer is queued before the trigger, so the confirmation box returns it without user
        // input.
        MessageBoxSeam::SetNextAnswer(PromptAnswer(answer));
        s.window->Commands().Action(CmDeleteFamily)->trigger();
        const auto shown = MessageBoxSeam::TakeShown();
        QVERIFY(WasShown(shown, QStringLiteral("Are you sure you want to delete this family?")));
        QCOMPARE(s.app.tree.FindFamily(12) == nullptr, deleted);
        // No dialog action was queued here, so none may be left over, and the tree must report no
        // broken invariants, which is an empty string.
        QVERIFY(!HasPendingDialogAction());
        QCOMPARE(s.app.tree.CheckInvariants(), std::string());
    }

    void commandTableHoldsTheAccelerators_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("command");
        // Each accelerator is paired with the command id it must reach, and each row is named by
        // its key text.
        const std::pair<const char *, int> table[] = {
            {"F1", 219}, {"F2", 206}, {"Alt+F4", 213}, {"Ctrl+F5", 202}, {"Ctrl+F6", 201},
            {"F5", 203}, {"F6", 204}, {"Shift+F5", 214}, {"Shift+F6", 215}, {"F8", 222},
            {"F9", 225}, {"Alt+F5", 231}, {"Alt+F6", 232}, {"Ctrl+F1", 240}, {"Ctrl+A", 242},
            {"Ctrl+N", 250}, {"Ctrl+V", 259}};
        for (const auto &[key, command] : table) QTest::newRow(key) << QString::fromLatin1(key) << command;
    }
    void commandTableHoldsTheAccelerators() {
        QFETCH(QString, key);
        QFETCH(int, command);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        int found = 0;
        // Every command is scanned, so a key bound twice or bound to the wrong id fails either the
        // count or the compare.
        for (const CommandInfo &info : CommandTable::Infos()) {
            QAction *action = s.window->Commands().Action(info.id);
            if (action->shortcut() == QKeySequence(key)) {
                QCOMPARE(info.id, command);
                // The menu shows the accelerator after a tab.
                QVERIFY(action->text().endsWith(u'\t' + key));
                ++found;
            }
        }
        QCOMPARE(found, 1);
    }

    // Each action must be named command<id>, sit in exactly the menu its info names, and carry the
    // info's hint as its status tip.
    void everyCommandSitsInItsMenu() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        for (const CommandInfo &info : CommandTable::Infos()) {
            QAction *action = s.window->Commands().Action(info.id);
            QCOMPARE(action->objectName(), QStringLiteral("command%1").arg(info.id));
            // Checking every menu, not just the right one, catches an action that was added to two
            // menus.
            for (int m = 0; m < kMenuCount; ++m)
                QCOMPARE(s.window->Menu(m)->actions().contains(action), m == info.menu);
            QCOMPARE(action->statusTip(), QString::fromLatin1(info.hint));
        }
        // Index 0 is File and index 5 is Help, the order that busyStateLeavesOnlyHelp relies on.
        QCOMPARE(s.window->Menu(0)->title(), QStringLiteral("&File"));
        QCOMPARE(s.window->Menu(5)->title(), QStringLiteral("&Help"));
    }

    // Commands not yet built stay disabled even when the sample file makes their rule request
    // them.
    void laterCommandsStayDisabledWhateverTheRulesSay() {
        UserFolder folder;
        folder.WriteOptions();
        Started s({SamplePath()});
        CommandTable &commands = s.window->Commands();
        for (const CommandInfo &info : CommandTable::Infos()) {
            if (commands.IsBuilt(info.id)) continue;
            QVERIFY2(!commands.Action(info.id)->isEnabled(), info.text);
        }
        QVERIFY(commands.Requested(CmEditPerson));  // the rule itself is kept
    }

    // The zoom steps are 1.0, 0.5, 0.25 and 0.1. Zoom in goes to the next larger step and zoom out
    // to the next smaller, stopping at the ends, so 0.75 goes to 1.0 or 0.5, and 0.2 goes to 0.25
    // or 0.1.
    void zoomSteps_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::newRow("100") << 1.0 << 1.0 << 0.5;
        QTest::newRow("75") << 0.75 << 1.0 << 0.5;
        QTest::newRow("50") << 0.5 << 1.0 << 0.25;
        QTest::newRow("37") << 0.37 << 0.5 << 0.25;
        QTest::newRow("25") << 0.25 << 0.5 << 0.1;
        QTest::newRow("20") << 0.2 << 0.25 << 0.1;
        QTest::newRow("10") << 0.1 << 0.25 << 0.1;
    }
    void zoomSteps() {
        QFETCH(double, from);
        QFETCH(double, in);
        QFETCH(double, out);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        // Each direction starts again from the same scale, so only one step is tested at a time.
        s.window->SetZoom(from);
        s.window->ZoomIn();
        QCOMPARE(s.window->ZoomScale(), in);
        s.window->SetZoom(from);
        s.window->ZoomOut();
        QCOMPARE(s.window->ZoomScale(), out);
    }

    void customZoomSetsTheTypedScale() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        // edit101 is the scale field and button1 is the OK button, so clicking OK goes through the
        // dialog's own accept path.
        SetNextDialogAction([](QDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edit101"));
            QVERIFY(edit);
            edit->setText(QStringLiteral("37"));
            auto *ok = dialog.findChild<QAbstractButton *>(QStringLiteral("button1"));
            QVERIFY(ok);
            ok->click();
        });
        s.window->Commands().Action(CmZoomOther)->trigger();
        QCOMPARE(s.window->ZoomScale(), 0.37);
        // At 37 %, zoom out is still available.
        QVERIFY(s.window->Commands().Action(CmZoomOut)->isEnabled());
    }

    void zoomInFromTenPercentReachesNormalAndGreys() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        CommandTable &commands = s.window->Commands();
        commands.Action(CmZoom10)->trigger();
        QCOMPARE(s.window->CheckedZoomItem(), int(CmZoom10));
        // At 10 %, the smallest step, its menu item is checked and zoom out is greyed.
        QVERIFY(!commands.Action(CmZoomOut)->isEnabled());
        const std::pair<double, int> steps[] = {{0.25, CmZoom25}, {0.5, CmZoom50}, {1.0, CmZoom100}};
        // Each zoom in moves one step up the ladder and moves the menu check with it, and zoom out
        // stays enabled after every step.
        for (const auto &[scale, item] : steps) {
            commands.Action(CmZoomIn)->trigger();
            QCOMPARE(s.window->ZoomScale(), scale);
            QCOMPARE(s.window->CheckedZoomItem(), item);
            QVERIFY(commands.Action(item)->isChecked());
            QVERIFY(commands.Action(CmZoomOut)->isEnabled());
        }
        // Back at 100 %, zoom in is greyed again.
        QVERIFY(!commands.Action(CmZoomIn)->isEnabled());
    }

    void customZoom_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("scale");
        // The accepted range includes 10. The values 9 and 101 and plain text are refused with a
        // message, and the scale stays at 1.0.
        QTest::addColumn<bool>("refused");
        QTest::newRow("37") << QStringLiteral("37") << 0.37 << false;
        QTest::newRow("10") << QStringLiteral("10") << 0.1 << false;
        QTest::newRow("9") << QStringLiteral("9") << 1.0 << true;
        QTest::newRow("101") << QStringLiteral("101") << 1.0 << true;
        QTest::newRow("text") << QStringLiteral("half") << 1.0 << true;
    }
    void customZoom() {
        QFETCH(QString, typed);
        QFETCH(double, scale);
        QFETCH(bool, refused);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        SetNextDialogAction([typed](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edit101"))->setText(typed);
            dialog.accept();
        });
        s.window->Commands().Action(CmZoomOther)->trigger();
        QCOMPARE(s.window->ZoomScale(), scale);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(WasShown(shown, QStringLiteral("Scale must be a percentage between 10 and 100")), refused);
        // A scale that matches a fixed step checks that step's item, so 0.37 checks the Other
        // item. Refused rows stay at 1.0 and therefore keep 100 % checked.
        const bool other = scale != 1.0 && scale != 0.1;
        QCOMPARE(s.window->CheckedZoomItem(), other ? int(CmZoomOther) : scale == 0.1 ? int(CmZoom10) : int(CmZoom100));
    }

    // While busy, the first five menus are disabled and commands do nothing, but Help still
    // answers.
    void busyStateLeavesOnlyHelp() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        s.window->SetBusy(true);
        for (int m = 0; m < 5; ++m) QVERIFY(!s.window->Menu(m)->menuAction()->isEnabled());
        QVERIFY(s.window->Menu(5)->menuAction()->isEnabled());
        // Zoom 50 is ignored while busy, so the scale stays at 1.0.
        s.window->DispatchCommand(CmZoom50);
        QCOMPARE(s.window->ZoomScale(), 1.0);
        s.window->DispatchCommand(CmHelpContents);  // Help still answers
        QVERIFY(s.window->Help()->isVisible());
        s.window->SetBusy(false);
        for (int m = 0; m < 5; ++m) QVERIFY(s.window->Menu(m)->menuAction()->isEnabled());
        // The same command works once the busy state ends.
        s.window->DispatchCommand(CmZoom50);
        QCOMPARE(s.window->ZoomScale(), 0.5);
    }

    // Each opened data dialog opens another from its callback, recursing until the window refuses
    // one.
    void aSeventhDataDialogIsRefused() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        int deepest = 0;
        // The callback records the depth and then asks for one more dialog. The refused call does
        // not run the callback, which ends the recursion.
        std::function<void()> open = [&] {
            deepest = std::max(deepest, s.window->DataDialogCount());
            s.window->OpenDataDialog(QStringLiteral("Edit Person"), open);
        };
        QVERIFY(s.window->OpenDataDialog(QStringLiteral("Add Person"), open));
        // The deepest callback saw exactly kMaxDataDialogs open, so the request past that limit is
        // the one that was refused.
        QCOMPARE(deepest, MainWindow::kMaxDataDialogs);
        QCOMPARE(s.window->DataDialogCount(), 0);
        const auto shown = MessageBoxSeam::TakeShown();
        QCOMPARE(shown.size(), std::size_t(1));
        // The refusal is the only message, and its caption names the dialog that was asked for.
        QCOMPARE(shown[0].text, QStringLiteral("You have opened the maximum number of Data Dialogs."));
        QCOMPARE(shown[0].caption, QStringLiteral("Edit Person"));
    }

    void helpCommandsOpenTheirTopics_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("anchor");
        // Contents opens tarvish.html with no anchor, the other topics add their context as the
        // fragment, and other products opens a separate catalog page.
        QTest::newRow("contents") << int(CmHelpContents) << QStringLiteral("tarvish") << QString();
        QTest::newRow("getting started") << int(CmGettingStarted) << QStringLiteral("tarvish") << QStringLiteral("26");
        QTest::newRow("dialog buttons") << int(CmDialogButtons) << QStringLiteral("tarvish") << QStringLiteral("9");
        QTest::newRow("keyboard") << int(CmKeyboard) << QStringLiteral("tarvish") << QStringLiteral("24");
        QTest::newRow("using help") << int(CmUsingHelp) << QStringLiteral("tarvish") << QString::number(kHelpUsingHelp);
        QTest::newRow("other products") << int(CmOtherProducts) << QStringLiteral("catalog") << QString();
    }
    void helpCommandsOpenTheirTopics() {
        QFETCH(int, command);
        QFETCH(QString, file);
        QFETCH(QString, anchor);
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        s.window->Commands().Action(command)->trigger();
        HelpWindow *help = s.window->Help();
        QVERIFY(help->isVisible());
        QCOMPARE(help->Browser()->source().fileName(), file + QStringLiteral(".html"));
        QCOMPARE(help->Browser()->source().fragment(), anchor);
        // The page must actually load, not just be pointed to.
        QVERIFY(!help->Browser()->toPlainText().trimmed().isEmpty());
    }

    // Each help context used by the menu topics and the existing dialogs must have a matching
    // named anchor in the contents page.
    void everyHelpContextHasItsAnchor() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;  // registers the pages
        QFile page(QStringLiteral(":/help/tarvish.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // The menu topics and the Help buttons of the dialogs that exist.
        for (int context : {4, 9, 20, 22, 23, 24, 26, kHelpUsingHelp})
            QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(context)), qPrintable(QString::number(context)));
    }

    void aboutBoxNamesTheVersion() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QString text;
        // The label is read inside the dialog action, because the dialog is accepted before the
        // trigger returns.
        SetNextDialogAction([&text](QDialog &dialog) {
            text = dialog.findChild<QLabel *>(QStringLiteral("aboutText"))->text();
            dialog.accept();
        });
        s.window->Commands().Action(CmAbout)->trigger();
        QVERIFY(text.contains(QStringLiteral("Tarvish")));
        QVERIFY(text.contains(QStringLiteral("Version 3.02")));
    }

    // Two toggles from the written options turn snap on and then off. Each toggle must show a
    // notice, start the clear timer and leave a hint that offers the opposite setting.
    void snapToGridTogglesWithItsNotice() {
        UserFolder folder;
        folder.WriteOptions();
        Started s;
        QAction *snap = s.window->Commands().Action(CmSnapToGrid);
        const std::pair<bool, const char *> steps[] = {{true, "Snap-to grid is now ON"},
                                                       {false, "Snap-to grid is now OFF"}};
        for (const auto &[on, notice] : steps) {
            snap->trigger();
            QCOMPARE(s.app.options.snapToGrid != 0, on);
            QCOMPARE(snap->isChecked(), on);
            QCOMPARE(s.window->Status()->Text(), QString::fromLatin1(notice));
            // Unlike a button hint, the notice is set to clear by timer.
            QVERIFY(s.window->Status()->ClearTimer()->isActive());
            QCOMPARE(s.window->HintFor(CmSnapToGrid),
                     on ? QStringLiteral("Snap-to grid OFF") : QStringLiteral("Snap-to grid ON"));
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
