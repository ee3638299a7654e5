// The whole round of a record's Objects button or command: open the list,
// run the Objects dialog on it, close it again.
#pragma once

class FamilyTree;
class QString;
class QWidget;
class TreeFiles;
class TreeRecord;
class UserPrompts;

// Nothing is shown when the list cannot be opened. The tree is marked
// changed when the dialog changed the list and the list was written back.
// True when the list was opened and written back.
bool EditRecordObjects(QWidget *owner, FamilyTree &tree, TreeFiles &files, UserPrompts &prompts,
                       TreeRecord &record, const QString &title, bool displayLarge);
