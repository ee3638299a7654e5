/*
 * Opens and closes a record's object list: TreeFiles supplies or takes the raw bytes, and
 * DecodeObjectList and EncodeObjectList turn them into and out of an ObjectListData.
 */
#include "objects/record_objects.h"

#include "model/user_prompts.h"
#include "objects/attached_object.h"
#include "persist/tree_file.h"

#include <string>

bool OpenRecordObjects(TreeFiles &files, UserPrompts &prompts, const TreeRecord &record,
                       ObjectListData &list) {
    std::string bytes;
    if (!files.OpenObjects(record, bytes)) return false;
    if (!DecodeObjectList(bytes, list)) {
        // The list is reset so that a half-decoded list never reaches the caller.
        list = ObjectListData{};
        prompts.Tell("Disk error. Cannot read objects.", "Open objects", PromptIcon::Exclamation);
        return false;
    }
    return true;
}

bool CloseRecordObjects(TreeFiles &files, TreeRecord &record, const ObjectListData &list) {
    return files.CloseObjects(record, EncodeObjectList(list), int(list.objects.size()));
}
