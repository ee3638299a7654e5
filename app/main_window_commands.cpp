// The command dispatch of the main window and the commands that pick a record.
#include "app/main_window.h"

#include "app/app_context.h"
#include "treeview/tree_view.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "app/help_window.h"
#include "app/preferences_dialog.h"
#include "app/small_windows.h"
#include "app/status_bar.h"
#include "model/tree_history.h"
#include "dialogs/select_record.h"
#include "model/records.h"
#include "printing/file_name_dialog.h"
#include "printing/select_printer_dialog.h"
#include "analysis/search_results.h"
#include "searchui/search_commands.h"
#include "treeview/custom_zoom_dialog.h"
#include "treeview/timeline_window.h"

#include <QAction>

#include <algorithm>
#include <cmath>

// Wraps every command in history bookkeeping. Earlier changes are absorbed, stepping commands run
// with the changed flag cleared, and afterwards a change the command marked becomes one step
// labelled by pendingLabel_ or StepLabel.
void MainWindow::DispatchCommand(int command) {
    // While a long operation runs only the Help menu answers.
    const CommandInfo *info = CommandTable::Find(command);
    // Commands missing from the table are refused while busy as well.
    if (busy_ && !(info && info->menu == 5)) return;
    // Ids whose action was not built are ignored.
    if (!commands_->IsBuilt(command)) return;
    // Cleared so that a label left by an earlier command can't name this command's step.
    pendingLabel_.clear();
    // A change made outside any command does not join this command's step.
    history_->Absorb(app_.tree);
    // What the command marks as a change is its step; a side effect it does
    // not mark (a box laid out again after Cancel) is none.
    // The file commands ask about unsaved changes, so they see the flag as it is.
    static constexpr int kNotStepping[] = {CmUndo, CmRedo, CmNew, CmOpen, CmSave, CmSaveAs, CmExit};
    // True for every command except the seven listed.
    const bool stepping =
        std::find(std::begin(kNotStepping), std::end(kNotStepping), command) == std::end(kNotStepping);
    // For example, if the tree was already unsaved and the command changes nothing, marked is
    // false afterwards, the flag goes back to true, and no step is recorded.
    const bool wasChanged = app_.tree.isChanged;
    if (stepping) app_.tree.isChanged = false;
    // Callees set this when they restart the history, and it is reset for every command.
    historyRestarted_ = false;
    switch (command) {
    case CmUndo: UndoCommand(false); break;
    case CmRedo: UndoCommand(true); break;
    case CmNew:
        if (CanClose()) NewFile();
        break;
    case CmOpen: {
        // CanClose may save; Cancel stops the open.
        if (!CanClose()) break;
        QString chosen = QStringLiteral("*.tre");
        // A GEDZIP package opens like a GEDCOM file, through the import.
        const QStringList types = TreeFileTypes() << QStringLiteral("GDZ  GEDZIP package");
        // On success, chosen holds the picked name, which is then converted with ToLocalPath.
        if (FileNameDialog(this, FileDialogKind::Open, QString(), chosen, types))
            OpenFile(ToLocalPath(chosen), "Open File");
        break;
    }
    case CmSave: Save(); break;
    case CmSaveAs: SaveAs(); break;
    case CmPrintSetup: PrintSetupCommand(); break;
    case CmFonts: FontsCommand(); break;
    case CmPageSetup: PageSetupCommand(); break;
    case CmPrint: ReportCommand(true); break;
    case CmPrintPreview: ReportCommand(false); break;
    // close() goes through closeEvent, so the busy and unsaved checks apply.
    case CmExit: close(); break;
    case CmAddPerson: AddPersonCommand(); break;
    case CmAddFamily: AddFamilyCommand(); break;
    case CmEditPerson: EditPersonCommand(); break;
    case CmEditFamily: EditFamilyCommand(); break;
    case CmPersonNotes: NotesCommand(PersonKind); break;
    case CmFamilyNotes: NotesCommand(FamilyKind); break;
    case CmPersonObjects: ObjectsCommand(PersonKind); break;
    case CmFamilyObjects: ObjectsCommand(FamilyKind); break;
    case CmStartupFamily: StartupFamilyCommand(); break;
    case CmDeletePerson: DeletePersonCommand(); break;
    case CmDeleteFamily: DeleteFamilyCommand(); break;
    case CmGoToFamily: GoToFamilyCommand(); break;
    case CmTextSearch:
        // Preset for any change the list makes outside an outermost data dialog, each of which
        // OpenDataDialog records as a step of its own while listSession_ is set.
        pendingLabel_ = QStringLiteral("Edit from search results");
        listSession_ = true;
        if (RunTextSearch(this, *editing_)) AfterEditing();
        // Reset once the list closes, so later dialogs no longer step on their own.
        listSession_ = false;
        break;
    case CmPeopleInLimbo:
    case CmDateErrors:
        // Same stepping as the text search, except that AfterEditing always runs here.
        pendingLabel_ = QStringLiteral("Edit from search results");
        listSession_ = true;
        // Records edited from the list may have made families that need boxes.
        ShowSearchResults(this, command == CmDateErrors ? ResultsMode::DateErrors : ResultsMode::PeopleInLimbo,
                          *editing_);
        listSession_ = false;
        AfterEditing();
        break;
    case CmDateErrorSetup: DateErrorSetup(this, app_.options.tree.dateErrors); break;
    case CmRelationship: ShowRelationship(this, app_.tree, app_.model); break;
    case CmStatistics: ShowStatistics(this, app_.tree, app_.model); break;
    case CmOnThisDay: ShowOnThisDay(this, app_.tree, app_.model); break;
    // Selecting doesn't mark the tree, so it records no step.
    case CmSelectAll: canvas_->SelectAllFamilies(); break;
    case CmZoom100: SetZoom(1.0); break;
    case CmZoom50: SetZoom(0.5); break;
    case CmZoom25: SetZoom(0.25); break;
    case CmZoom10: SetZoom(0.1); break;
    case CmZoomOther: CustomZoomCommand(); break;
    case CmZoomIn: ZoomIn(); break;
    case CmZoomOut: ZoomOut(); break;
    case CmSnapToGrid: ToggleSnapToGrid(); break;
    case CmTimeline: TimelineCommand(); break;
    case CmPreferences: PreferencesCommand(); break;
    case CmStartupFile: StartupFileCommand(); break;
    // Context 0 opens the contents at the top of the main page.
    case CmHelpContents: ShowHelpTopic(QStringLiteral("tarvish"), 0); break;
    case CmHelpSearch: Help()->ShowSearch(); break;
    case CmUsingHelp: ShowHelpTopic(QStringLiteral("tarvish"), kHelpUsingHelp); break;
    case CmGettingStarted: ShowHelpTopic(QStringLiteral("tarvish"), 26); break;
    case CmDialogButtons: ShowHelpTopic(QStringLiteral("tarvish"), 9); break;
    case CmKeyboard: ShowHelpTopic(QStringLiteral("tarvish"), 24); break;
    // The catalog page, from its top.
    case CmOtherProducts: ShowHelpTopic(QStringLiteral("catalog"), 0); break;
    case CmAbout: {
        AboutDialog about(this);
        // The About box marks nothing, so no step is recorded.
        RunModal(about);
        break;
    }
    default: break;
    }
    // Whatever the command changed is one step.
    if (stepping) {
        // Only this command's change is seen here, because the flag was cleared before it ran.
        const bool marked = app_.tree.isChanged;
        // Open, New and Save set the flag themselves.
        if (!historyRestarted_) app_.tree.isChanged = wasChanged || marked;
        // For example, a person deletion records "Delete person P12", taken from pendingLabel_.
        if (marked) RecordStep(pendingLabel_.isEmpty() ? StepLabel(command) : pendingLabel_);
        else history_->Absorb(app_.tree);
        // The Undo and Redo items are refreshed after every stepping command.
        UpdateUndoCommands();
    } else if (command != CmUndo && command != CmRedo) {
        // File commands absorb their effects so they don't join the next command's step; Undo and
        // Redo handle the history themselves.
        history_->Absorb(app_.tree);
    }
    // A checkable item follows the state, not the click.
    if (command >= CmZoom100 && command <= CmZoomOther) SetZoom(ZoomScale());
    // Synced again after every command, for example when Preferences changed the option.
    commands_->SetChecked(CmSnapToGrid, app_.options.snapToGrid != 0);
}

TreeRecord *MainWindow::ChooseRecord(int kind, const QString &title) {
    // Callers treat a null result as no choice made.
    return SelectRecord(this, app_.tree, app_.model, kind, title);
}

TreeRecord *MainWindow::ChooseFamilyOrSelected(const QString &title) {
    // When exactly one family is selected, it is used without asking; otherwise the user picks
    // from a list.
    if (app_.tree.selection.size() == 1) return app_.tree.selection.front();
    return ChooseRecord(FamilyKind, title);
}

void MainWindow::DeletePersonCommand() {
    // The cast relies on a PersonKind selection returning a person.
    auto *person = static_cast<Person *>(ChooseRecord(PersonKind, QStringLiteral("Delete Person")));
    if (!person) return;
    // The label is built before the record is deleted.
    pendingLabel_ = QStringLiteral("Delete person P%1").arg(person->code.number);
    app_.tree.DeletePerson(person);
    // Marks the change so DispatchCommand records it as one step.
    app_.tree.isChanged = true;
    // The re-layout of the boxes happens now, so it joins this step.
    canvas_->FlushRelayout();
    RefreshTimeline();
    GreyIfNoPersons();
}

void MainWindow::DeleteFamilyCommand() {
    Family *family = nullptr;
    // Deleting the single selected family asks for confirmation, with No as the default; a family
    // picked from the list is deleted without asking.
    if (app_.tree.selection.size() == 1) {
        if (MessageBox(this, QStringLiteral("Are you sure you want to delete this family?"),
                       QStringLiteral("Delete Family"), PromptIcon::Question, PromptButtons::YesNo,
                       PromptAnswer::No) != PromptAnswer::Yes)
            return;
        family = app_.tree.selection.front();
    } else {
        family = static_cast<Family *>(ChooseRecord(FamilyKind, QStringLiteral("Delete Family")));
    }
    if (!family) return;
    pendingLabel_ = QStringLiteral("Delete family F%1").arg(family->code.number);
    app_.tree.DeleteFamily(family);
    app_.tree.isChanged = true;
    canvas_->FlushRelayout();
    RefreshTimeline();
    GreyIfNoFamilies();
}

void MainWindow::GoToFamilyCommand() {
    TreeRecord *family = ChooseRecord(FamilyKind, QStringLiteral("GoTo Family"));
    // Only scrolls and marks nothing, so no step is recorded.
    if (family) canvas_->ScrollToFamily(family->code.number);
}

void MainWindow::CustomZoomCommand() {
    CustomZoomDialog dialog(this, ZoomScale());
    // For example, a percent of 30 gives 0.3, which checks CmZoomOther.
    if (RunModal(dialog) == QDialog::Accepted) SetZoom(dialog.Percent() / 100.0);
}

void MainWindow::PreferencesCommand() {
    // Remembered so the canvas is repainted only when the text threshold changed.
    const double threshold = app_.options.textThreshold;
    PreferencesDialog dialog(this, app_.options, app_.model.dates.monthTable, app_.model.dates.dayNameTable);
    RunModal(dialog);
    // A format stored before a later check refused OK stays stored, so apply after Cancel too.
    app_.ApplyOptions();
    if (app_.options.textThreshold != threshold) canvas_->viewport()->update();
    // The date format may have changed.
    if (timelineVisible_) timeline_->RefreshTimelineWindow();
}

void MainWindow::PrintSetupCommand() {
    // Busy while the printer dialog is open, so only the Help menu answers.
    SetBusy(true);
    SelectPrinter(this, app_.printer);
    SetBusy(false);
}

void MainWindow::StartupFileCommand() {
    StartupFileDialog dialog(this, app_.options);
    RunModal(dialog);
}

void MainWindow::ToggleSnapToGrid() {
    // Flips between 0 and 1.
    app_.options.snapToGrid = app_.options.snapToGrid ? 0 : 1;
    commands_->SetChecked(CmSnapToGrid, app_.options.snapToGrid != 0);
    statusBar_->ShowStatusText(app_.options.snapToGrid ? QStringLiteral("Snap-to grid is now ON")
                                                       : QStringLiteral("Snap-to grid is now OFF"),
                               true);
}

HelpWindow *MainWindow::Help() {
    // Without a parent, so that the dialog whose Help button opened it does not block it.
    if (!help_) {
        // Created on first use and kept until the destructor deletes it.
        help_ = new HelpWindow(nullptr);
        // Place centres the window over this one, on its screen.
        help_->SetAnchor(this);
    }
    return help_;
}

// The help commands and the dialogs' Help buttons both come through here.
void MainWindow::ShowHelpTopic(const QString &file, int context) { Help()->ShowTopic(file, context); }
