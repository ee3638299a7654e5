// Replaces a file without ever leaving the user without one: the new content
// goes to a temporary file (prefix TVS) in the target's own folder, is synced,
// and is renamed over the target in one step. The old file is never deleted first.
#pragma once

#include "byte_io.h"

#include <string>

class SafeSave {
public:
    SafeSave() = default;
    ~SafeSave();  // abandons an uncommitted temporary file
    SafeSave(const SafeSave &) = delete;
    SafeSave &operator=(const SafeSave &) = delete;

    // False when the temporary file cannot be created; errorNumber tells why.
    bool Begin(const std::string &target);
    FileSink &Sink() { return sink_; }
    const std::string &TemporaryPath() const { return temporary_; }
    // Syncs, closes and renames; false leaves the target as it was.
    bool Commit();
    void Abort();
    int ErrorNumber() const { return error_; }

private:
    FileSink sink_;
    std::string target_, temporary_;
    int error_ = 0;
};

// Gives a temporary file made by mkstemp (private to its owner) the
// permissions the target has, or those of a new file under the umask.
void TakeTargetPermissions(int fd, const std::string &target);

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string &path);
