// The file flows of the main window: Open, Save, Save As, New, the GEDCOM
// import and export around them, and what happens at exit.
#include "app/main_window.h"

#include "app/app_context.h"
#include "treeview/tree_view.h"
#include "app/command_ids.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "app/gedcom_dialogs.h"
#include "app/help_window.h"
#include "app/small_windows.h"
#include "app/status_bar.h"
#include "dialogs/select_record.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "model/program_strings.h"
#include "model/records.h"
#include "persist/tree_file.h"
#include "printing/file_name_dialog.h"

#include <QFileInfo>

namespace {

// This is a case-insensitive substring test, not an end-of-name test. Both "fam.tre" and "FAM.TRE"
// match ".TRE", and so does any path that contains ".tre" elsewhere.
bool Names(const std::string &path, const char *extension) {
    return FromLocalPath(path).contains(QLatin1StringView(extension), Qt::CaseInsensitive);
}

}  // namespace

void MainWindow::OpenFile(const std::string &path, const std::string &caption) {
    // Only a tree file that opens is read while busy; a refused name, an
    // unreadable file and a GEDCOM file are told with the window free.
    const QFileInfo file(FromLocalPath(path));
    // The window is marked busy only for a .TRE name that is a readable regular file. Any other
    // path goes through OpenTreeFile with the window free.
    const bool reads = Names(path, ".TRE") && file.isFile() && file.isReadable();
    if (reads) SetBusy(true);
    bool importGedcom = false;
    // OpenTreeFile reports in importGedcom whether the path should be read as GEDCOM instead. Only
    // the Installed result replaces the tree.
    const TreeFiles::OpenResult result = files_->OpenTreeFile(path, caption, &importGedcom);
    if (reads) SetBusy(false);
    if (result == TreeFiles::OpenResult::Installed) {
        AfterTreeInstalled();
        return;
    }
    if (importGedcom) ImportGedcomFile(path);
}

// Clearing the pending log path drops any import-log question from the previous tree. Resetting
// the history stops Undo from reaching into the tree that was replaced.
void MainWindow::AfterTreeInstalled() {
    pendingLogPath_.clear();
    ResetHistory();
    UpdateCaption();
    SetPersonCommands(true);
    SetFamilyCommands(true);
    GreyIfNoPersons();
    GreyIfNoFamilies();
    canvas_->ResetCanvas();
    // The view goes to the origin first, so a tree without a startup family starts at the top
    // left.
    canvas_->ScrollToDevice(0, 0);
    if (app_.tree.startupFamily) canvas_->ScrollToFamily(app_.tree.startupFamily);
    // Families read without a box wait for the user's click.
    canvas_->PlaceNewFamilies();
    RefreshTimeline();
}

void MainWindow::ImportGedcomFile(const std::string &path) {
    const QString caption = QString::fromLatin1(kImportCaption);
    // Unreadable paths and directories are refused before the import dialog opens.
    if (!QFileInfo(FromLocalPath(path)).isReadable() || QFileInfo(FromLocalPath(path)).isDir()) {
        MessageBox(this, QStringLiteral("File error... Cannot open this file."), caption,
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        return;
    }
    ImportGedcomDialog dialog(this, app_.options.tree.gedcomImport);
    // Cancelling the options dialog leaves the tree untouched.
    if (RunModal(dialog) != QDialog::Accepted) return;

    GedcomImportRequest request;
    request.path = path;
    request.options = ImportOptionsFromBlock(app_.options.tree.gedcomImport);
    request.context = &app_.model;
    request.userField1Tag = app_.options.tree.preferences.userField1Tag.Get();
    request.userField2Tag = app_.options.tree.preferences.userField2Tag.Get();
    request.scratch = &app_.scratch;
    ImportSummary summary;
    SetBusy(true);
    // The header and submitter come up in their own dialog as they are read.
    ImportPrompts prompts(this, app_.prompts);
    // The window stays busy for the whole read. The prompts object shows header and submitter
    // dialogs as they come.
    const int result = ImportGedcom(request, app_.tree, prompts, *statusBar_, &summary);
    SetBusy(false);
    if (result == kImportCannotOpen) {
        MessageBox(this, QStringLiteral("File error."), caption, PromptIcon::Exclamation,
                   PromptButtons::Ok, PromptAnswer::Ok);
        return;
    }
    // Any result other than "cannot open" or done ends quietly, with no message.
    if (result != kImportDone) return;
    pendingLogPath_.clear();
    UpdateCaption();
    SetPersonCommands(true);
    SetFamilyCommands(true);
    GreyIfNoPersons();
    GreyIfNoFamilies();
    // An import into a new tree restarts the history. An import merged into the current tree
    // becomes one step, so Undo removes it.
    if (request.options.createNewTree) ResetHistory();
    else RecordStep(QStringLiteral("Import GEDCOM file"));
    // Only a new tree gets a fresh canvas and the scroll to the origin and the startup family.
    if (request.options.createNewTree) {
        canvas_->ResetCanvas();
        canvas_->ScrollToDevice(0, 0);
        if (app_.tree.startupFamily) canvas_->ScrollToFamily(app_.tree.startupFamily);
    }
    // The imported families are placed with the user's next click.
    canvas_->PlaceNewFamilies();
    RefreshTimeline();
    // A log that failed to write is reported, but the import itself stands.
    if (summary.logFailed)
        MessageBox(this,
                   QStringLiteral("Unable to write the file %1.").arg(FromLocalPath(summary.logPath)),
                   caption, PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
    // The log question is asked now only if no families wait for placing; otherwise the path stays
    // in pendingLogPath_ for OfferImportLog.
    if (summary.logWritten) {
        pendingLogPath_ = summary.logPath;
        // With families waiting, the question follows the placing click.
        if (canvas_->PlacementQueue().empty()) OfferImportLog();
    }
}

void MainWindow::OfferImportLog() {
    if (pendingLogPath_.empty()) return;
    // The path is moved out and the member cleared, so the question is asked at most once per
    // import. The explicit clear is needed because a moved-from string is left in an unspecified
    // state.
    const std::string path = std::move(pendingLogPath_);
    pendingLogPath_.clear();
    const QString caption = QString::fromLatin1(kImportCaption);
    if (MessageBox(this, QString::fromLatin1(kViewLogQuestion), caption, PromptIcon::Question,
                   PromptButtons::YesNo, PromptAnswer::Yes) != PromptAnswer::Yes)
        return;
    // The viewer is created on first use and reused after that.
    if (!logViewer_) logViewer_ = new TextViewer(this);
    if (!logViewer_->ShowFile(FromLocalPath(path)))
        MessageBox(this, QStringLiteral("File error... Cannot open this file."), caption,
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
}

bool MainWindow::SaveTo(const std::string &target) {
    // This is taken before the save, so it tells whether the target is a different file from the
    // tree's name as it stood before.
    const bool differs = target != app_.tree.fileName;
    bool exportGedcom = false;
    SetBusy(true);
    // The save reports through exportGedcom whether a GEDCOM export should follow.
    const bool saved = SaveTreeKeepingHistory(target, &exportGedcom);
    SetBusy(false);
    if (saved) UpdateCaption();
    // The export follows whenever the flag is set, independent of whether the tree save succeeded.
    if (exportGedcom) ExportGedcomFile(target, differs);
    return saved;
}

void MainWindow::ExportGedcomFile(const std::string &path, bool differs) {
    // The last argument is true when the tree holds text that Windows-1252 cannot represent.
    ExportGedcomDialog dialog(this, app_.options.tree.gedcomExport, app_.gedcomExportUtf8, app_.gedcomExport7,
                              !TreeFitsWindows1252(app_.tree));
    if (RunModal(dialog) != QDialog::Accepted) return;
    GedcomExportRequest request;
    request.path = path;
    request.differs = differs;
    request.options = ExportOptionsFromBlock(app_.options.tree.gedcomExport);
    request.options.writeUtf8 = app_.gedcomExportUtf8;
    request.options.gedcom7 = app_.gedcomExport7;
    if (request.options.exportOnePerson) {
        TreeRecord *person = ChooseRecord(PersonKind, QString::fromLatin1(kExportCaption));
        // For a one-person export, choosing nobody cancels the whole export.
        if (!person) return;
        request.onePerson = person->code.number;
    }
    request.userField1Tag = app_.options.tree.preferences.userField1Tag.Get();
    request.userField2Tag = app_.options.tree.preferences.userField2Tag.Get();
    request.userField1Caption = app_.options.tree.preferences.userField1Name.Get();
    request.userField2Caption = app_.options.tree.preferences.userField2Name.Get();
    // The export reads each record's object list through the tree files when it needs it.
    request.openObjects = [this](const TreeRecord &record, std::string &bytes) {
        return files_->OpenObjects(record, bytes);
    };
    SetBusy(true);
    ExportGedcom(request, app_.tree, app_.prompts, *statusBar_);
    SetBusy(false);
}

bool MainWindow::Save() {
    // A tree never saved to a file, such as one from New, goes through Save As.
    if (!app_.tree.hasTreeFile) return SaveAs();
    return SaveTo(app_.tree.fileName);
}

bool MainWindow::SaveAs() {
    // The loop asks again after a refused name or a "No" to overwriting. Only a cancelled file
    // dialog or a cancelled overwrite question returns false.
    for (;;) {
        QString chosen = QStringLiteral("*.tre");
        // A GEDZIP package is written by the GEDCOM 7.0 export.
        const QStringList types = TreeFileTypes() << QStringLiteral("GDZ  GEDZIP package");
        if (!FileNameDialog(this, FileDialogKind::SaveAs, QString(), chosen, types)) return false;
        const std::string target = ToLocalPath(chosen);
        // Three types are accepted here, .TRE, .GED and .GDZ, each matched as in Names.
        if (!Names(target, ".TRE") && !Names(target, ".GED") && !Names(target, ".GDZ")) {
            // Saving would write nothing: say so and ask again.
            MessageBox(this, QStringLiteral("File must be a .TRE or a .GED type."),
                       QStringLiteral("Save As File"), PromptIcon::Exclamation, PromptButtons::Ok,
                       PromptAnswer::Ok);
            continue;
        }
        if (QFileInfo::exists(chosen)) {
            const PromptAnswer answer =
                MessageBox(this, QStringLiteral("This file already exists. Do you want to overwrite it?"),
                           QStringLiteral("Save As File"), PromptIcon::Question,
                           PromptButtons::YesNoCancel, PromptAnswer::No);
            // "No" asks for another name. Any answer other than "Yes" or "No" gives up the save.
            if (answer == PromptAnswer::No) continue;
            if (answer != PromptAnswer::Yes) return false;
        }
        return SaveTo(target);
    }
}

void MainWindow::NewFile() {
    pendingLogPath_.clear();
    app_.tree.NewTree();
    app_.tree.fileName = ProgramString(kStringUntitled);
    app_.tree.isChanged = false;
    // With no tree file, the next Save goes to Save As.
    app_.tree.hasTreeFile = false;
    ResetHistory();
    UpdateCaption();
    SetPersonCommands(false);
    SetFamilyCommands(false);
    canvas_->ResetCanvas();
    canvas_->ScrollToDevice(0, 0);
    RefreshTimeline();
}

void MainWindow::Shutdown() {
    // Shutdown does its work once, however often it is called.
    if (shutDown_) return;
    shutDown_ = true;
    // The timeline's place is taken before the window is hidden and before the options are
    // written, so the saved options hold it.
    KeepTimelinePlace();
    CloseTimeline();
    SaveOptionsAtExit(app_.paths.options, app_.options, app_.prompts);
    if (help_) help_->close();
    if (logViewer_) logViewer_->close();
}
