// Undo and Redo: the steps the commands make, the Edit menu's texts for
// them, and the history kept in step with saving, opening and New.
#include "app/main_window.h"

#include "app/app_context.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "model/records.h"
#include "model/tree_history.h"
#include "persist/tree_file.h"
#include "treeview/tree_view.h"

#include <QAction>

#include <map>

namespace {

// The menu text of a command without its access key, dots and accelerator.
QString PlainText(const char *text) {
    QString plain = QString::fromLatin1(text);
    plain = plain.section(u'\t', 0, 0);
    plain.remove(u'&');
    while (plain.endsWith(u'.')) plain.chop(1);
    return plain;
}

}  // namespace

void MainWindow::SetUpHistory() {
    history_ = std::make_unique<TreeHistory>();
    history_->SetObjectsComparer(
        [this](const TreeHistory::ObjectsLocation &a, const TreeHistory::ObjectsLocation &b) {
            std::string bytesA, bytesB;
            Person probeA, probeB;
            probeA.objectsPosition = a.position;
            probeA.objectsInScratch = a.inScratch;
            probeB.objectsPosition = b.position;
            probeB.objectsInScratch = b.inScratch;
            return files_->OpenObjects(probeA, bytesA) && files_->OpenObjects(probeB, bytesB) &&
                   bytesA == bytesB;
        });
}

void MainWindow::ResetHistory() {
    history_->Reset(app_.tree);
    historyRestarted_ = true;
    UpdateUndoCommands();
}

void MainWindow::RecordStep(const QString &label) {
    history_->Record(app_.tree, label.toStdString());
    UpdateUndoCommands();
}

QString MainWindow::StepLabel(int command) const {
    const CommandInfo *info = CommandTable::Find(command);
    return info && *info->text ? PlainText(info->text) : QStringLiteral("Change");
}

void MainWindow::UpdateUndoCommands() {
    const bool undo = history_->CanUndo(), redo = history_->CanRedo();
    QString undoText = QStringLiteral("&Undo");
    if (undo) undoText += u' ' + QString::fromStdString(history_->UndoLabel());
    QString redoText = QStringLiteral("&Redo");
    if (redo) redoText += u' ' + QString::fromStdString(history_->RedoLabel());
    commands_->Action(CmUndo)->setText(undoText + QStringLiteral("\tCtrl+Z"));
    commands_->Action(CmRedo)->setText(redoText + QStringLiteral("\tCtrl+Y"));
    commands_->Action(CmUndo)->setStatusTip(undoText.mid(1));
    commands_->Action(CmRedo)->setStatusTip(redoText.mid(1));
    EnableCommand(CmUndo, undo);
    EnableCommand(CmRedo, redo);
}

void MainWindow::UndoCommand(bool redo) {
    // Not while a box is held or a dialog edits records.
    if (canvas_->GestureInProgress() || dataDialogCount_ > 0) return;
    history_->Absorb(app_.tree);
    if (!(redo ? history_->Redo(app_.tree) : history_->Undo(app_.tree))) return;
    // The boxes stand where the step left them: the canvas only shows them.
    app_.tree.redrawQueue.clear();
    canvas_->ResetCanvas();
    SetPersonCommands(app_.tree.HasPersons());
    SetFamilyCommands(app_.tree.HasFamilies());
    GreyIfNoPersons();
    GreyIfNoFamilies();
    // Families the step left without a box wait for the placing click again.
    canvas_->PlaceNewFamilies();
    emit canvas_->selectionChanged();
    UpdateUndoCommands();
}

bool MainWindow::SaveTreeKeepingHistory(const std::string &target, bool *exportGedcom) {
    // Saving moves each record's current list into the new file and empties
    // the scratch file; older lists the history holds are read first and
    // written to the new scratch file after.
    struct Location {
        std::int32_t position;
        bool inScratch;
    };
    // What changed outside any step is saved with the rest.
    history_->Absorb(app_.tree);
    std::map<std::pair<int, int>, Location> current;
    app_.tree.ForEach([&](const TreeRecord &record) {
        current[{record.code.kind, record.code.number}] = {record.objectsPosition,
                                                          record.objectsInScratch};
    });
    struct Kept {
        TreeHistory::ObjectsLocation *location;
        RecordCode code;
        bool isCurrent;
        std::string bytes;
    };
    std::vector<Kept> kept;
    history_->ForEachObjectsLocation([&](RecordCode code, TreeHistory::ObjectsLocation &location) {
        if (location.position < 0) return;
        auto it = current.find({code.kind, code.number});
        const bool isCurrent = it != current.end() && it->second.position == location.position &&
                               it->second.inScratch == location.inScratch;
        if (!isCurrent && !location.hasObjects) {
            // An empty list needs no place: a record without one gets a new empty list.
            location.position = -1;
            location.inScratch = false;
            return;
        }
        kept.push_back({&location, code, isCurrent, {}});
        if (isCurrent) return;
        Person probe;
        probe.objectsPosition = location.position;
        probe.objectsInScratch = location.inScratch;
        if (!files_->OpenObjects(probe, kept.back().bytes)) kept.back().bytes.clear();
    });
    const bool saved = files_->SaveTreeTo(target, exportGedcom);
    if (!saved) return false;
    for (Kept &k : kept) {
        if (k.isCurrent) {
            if (TreeRecord *record = app_.tree.Find(k.code.kind, k.code.number)) {
                k.location->position = record->objectsPosition;
                k.location->inScratch = record->objectsInScratch;
            }
            continue;
        }
        const std::int32_t offset =
            k.bytes.empty() ? -1 : app_.scratch.Append(k.bytes.data(), k.bytes.size());
        // A list that could not be kept comes back empty rather than wrong.
        k.location->position = offset;
        k.location->inScratch = offset >= 0;
        if (offset < 0) k.location->hasObjects = false;
    }
    history_->MarkSaved();
    historyRestarted_ = true;
    UpdateUndoCommands();
    return true;
}
