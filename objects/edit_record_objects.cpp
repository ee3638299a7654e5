/*
 * Runs open, dialog and close in that order. The list is written back even when the dialog changed
 * nothing, and the tree is marked changed only after that write succeeds.
 */
#include "objects/edit_record_objects.h"

#include "model/family_tree.h"
#include "objects/attached_object.h"
#include "objects/objects_dialog.h"
#include "objects/record_objects.h"

#include <QString>

bool EditRecordObjects(QWidget *owner, FamilyTree &tree, TreeFiles &files, UserPrompts &prompts,
                       TreeRecord &record, const QString &title, bool displayLarge) {
    ObjectListData list;
    if (!OpenRecordObjects(files, prompts, record, list)) return false;
    const bool changed = EditObjects(owner, list, title, displayLarge);
    if (!CloseRecordObjects(files, record, list)) return false;
    if (changed) tree.isChanged = true;
    return true;
}
