// The commands that add and edit persons and families, their notes and the
// startup family, and what follows a data dialog opened from here.
#include "app/main_window.h"

#include "app/app_context.h"
#include "guicommon/qt_text.h"
#include "dialogs/aliases_dialog.h"
#include "dialogs/data_dialog.h"
#include "dialogs/editing_context.h"
#include "dialogs/notes_editor.h"
#include "model/record_text.h"
#include "objects/edit_record_objects.h"
#include "model/records.h"
#include "model/tree_history.h"
#include "treeview/tree_view.h"

// Runs after every add and edit command here, whatever the dialog returned. It enables the person
// and family commands according to whether the tree now holds any, lets the canvas place families
// that still lack a box, and rebuilds the timeline from the selection.
void MainWindow::AfterEditing() {
    SetPersonCommands(app_.tree.HasPersons());
    SetFamilyCommands(app_.tree.HasFamilies());
    canvas_->PlaceNewFamilies();
    RefreshTimeline();
}

void MainWindow::AddPersonCommand() {
    Person *person = app_.tree.AddPerson();
    // A null record from AddPerson ends the command before any label or dialog.
    if (!person) return;
    // The label carries the new record's code number, so a person numbered 12 gives "Add person
    // P12".
    pendingLabel_ = QStringLiteral("Add person P%1").arg(person->code.number);
    // A cancelled or refused dialog takes the person away again; its number stays used.
    if (OpenPersonDialog(this, *editing_, person, 0, nullptr, true) != QDialog::Accepted)
        app_.tree.RemoveRecord(person);
    AfterEditing();
}

void MainWindow::AddFamilyCommand() {
    Family *family = app_.tree.AddFamily();
    if (!family) return;
    pendingLabel_ = QStringLiteral("Add family F%1").arg(family->code.number);
    // As with persons, a family whose dialog is not accepted is removed again.
    if (OpenFamilyDialog(this, *editing_, family, 0, nullptr, true) != QDialog::Accepted)
        app_.tree.RemoveRecord(family);
    AfterEditing();
}

void MainWindow::EditPersonCommand() {
    // ChooseRecord is asked for PersonKind, and the cast relies on that. A null result ends the
    // command.
    auto *person = static_cast<Person *>(ChooseRecord(PersonKind, QStringLiteral("Edit Person")));
    if (!person) return;
    pendingLabel_ = QStringLiteral("Edit person P%1").arg(person->code.number);
    // The dialog's result is ignored here: AfterEditing runs whether it was accepted or not.
    OpenPersonDialog(this, *editing_, person, 0, nullptr, false);
    AfterEditing();
}

void MainWindow::EditFamilyCommand() {
    // Either a family chosen in a list or the selected one. The cast relies on that choice
    // yielding only families.
    auto *family = static_cast<Family *>(ChooseFamilyOrSelected(QStringLiteral("Edit Family")));
    if (!family) return;
    pendingLabel_ = QStringLiteral("Edit family F%1").arg(family->code.number);
    OpenFamilyDialog(this, *editing_, family, 0, nullptr, false);
    AfterEditing();
}

void MainWindow::EditFamilyFromCanvas(Family *family) {
    // The canvas places new families itself once this returns.
    if (!family || busy_) return;
    const QString label = QStringLiteral("Edit family F%1").arg(family->code.number);
    // Absorbing first brings the history up to date with the tree before the dialog, so the step
    // recorded below holds only what the dialog changed.
    history_->Absorb(app_.tree);
    // Only what the dialog marks as changed is a step (see DispatchCommand).
    const bool wasChanged = app_.tree.isChanged;
    // The flag is cleared so that any mark the dialog sets can be told apart from one that was
    // already there.
    app_.tree.isChanged = false;
    OpenFamilyDialog(this, *editing_, family, 0, nullptr, false);
    // The box texts the dialog changed belong to its step.
    canvas_->FlushRelayout();
    SetPersonCommands(app_.tree.HasPersons());
    SetFamilyCommands(app_.tree.HasFamilies());
    RefreshTimeline();
    const bool marked = app_.tree.isChanged;
    // The earlier state is put back with the dialog's mark added. For example, if the tree was
    // already changed and the dialog marks nothing, the flag ends true and no step is recorded.
    app_.tree.isChanged = wasChanged || marked;
    if (marked) RecordStep(label);
    else history_->Absorb(app_.tree);
}

void MainWindow::NotesCommand(int kind) {
    // Limits the record text that goes into the editor's title.
    constexpr std::size_t kTextMax = 200;
    TreeRecord *record = kind == PersonKind
                             ? ChooseRecord(PersonKind, QStringLiteral("Person notes"))
                             : ChooseFamilyOrSelected(QStringLiteral("Family notes"));
    if (!record) return;
    pendingLabel_ = QStringLiteral("Edit notes of %1%2")
                        .arg(QLatin1Char(record->IsPerson() ? 'P' : 'F'))
                        .arg(record->code.number);
    const std::string text =
        record->IsPerson()
            ? PersonText(*static_cast<Person *>(record), TextOmitEvent, kTextMax, app_.model)
            : FamilyText(*static_cast<Family *>(record), TextOmitEvent, kTextMax, app_.model);
    // Only an accepted notes editor marks the tree as changed; a cancelled one leaves the flag as
    // it was.
    if (EditNotes(this, record->notes, QStringLiteral("NOTES - ") + FromCore(text)) ==
        QDialog::Accepted)
        app_.tree.isChanged = true;
}

void MainWindow::ObjectsCommand(int kind) {
    constexpr std::size_t kTextMax = 200;
    TreeRecord *record = kind == PersonKind
                             ? ChooseRecord(PersonKind, QStringLiteral("Person objects"))
                             : ChooseFamilyOrSelected(QStringLiteral("Family objects"));
    if (!record) return;
    pendingLabel_ = QStringLiteral("Edit objects of %1%2")
                        .arg(QLatin1Char(record->IsPerson() ? 'P' : 'F'))
                        .arg(record->code.number);
    const std::string text =
        record->IsPerson()
            ? PersonText(*static_cast<Person *>(record), TextOmitEvent, kTextMax, app_.model)
            : FamilyText(*static_cast<Family *>(record), TextOmitEvent, kTextMax, app_.model);
    // The tree's change flag is not set here; EditObjectsOf receives the tree and handles it.
    EditObjectsOf(this, *record, QStringLiteral("OBJECTS - ") + FromCore(text));
}

void MainWindow::EditObjectsOf(QWidget *owner, TreeRecord &record, const QString &title) {
    // The large-objects preference is stored as a number, and any nonzero value counts as on.
    EditRecordObjects(owner, app_.tree, *files_, app_.prompts, record, title,
                      app_.options.tree.preferences.displayLargeObjects != 0);
}

void MainWindow::StartupFamilyCommand() {
    // The label is set before the dialog, as in the other commands, even if nothing changes.
    pendingLabel_ = QStringLiteral("Change startup family");
    EditStartupFamily(this, *editing_);
}
