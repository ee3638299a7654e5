// A record's object list opened for viewing and closed again: the tree and
// scratch files give and take the bytes, this side gives them meaning.
#pragma once

struct ObjectListData;
class TreeFiles;
class TreeRecord;
class UserPrompts;

// Reads and decodes the record's list; damaged object data is told as a disk
// error ("Open objects") and gives false, the rest of the tree untouched.
bool OpenRecordObjects(TreeFiles &files, UserPrompts &prompts, const TreeRecord &record,
                       ObjectListData &list);
// Appends the list to the scratch file and points the record at it.
bool CloseRecordObjects(TreeFiles &files, TreeRecord &record, const ObjectListData &list);
