// Replaces a file without ever leaving the user without one: the new content
// goes to a temporary file (prefix TVS) in the target's own folder, is synced,
// and is renamed over the target in one step. The old file is never deleted first.
// A target that is a symbolic link is followed, so the file it names is
// replaced and the link stays; a target that is no regular file (a folder,
// device, FIFO or socket) is refused before anything is written.
#pragma once

#include "byte_io.h"

#include <string>
#include <string_view>

class SafeSave {
public:
    SafeSave() = default;
    ~SafeSave();  // abandons an uncommitted temporary file
    SafeSave(const SafeSave &) = delete;
    SafeSave &operator=(const SafeSave &) = delete;

    // False when the target is refused or the temporary file cannot be
    // created; errorNumber tells why.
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

// Writes bytes as the whole content of path through a SafeSave.
bool SafeWriteFile(const std::string &path, std::string_view bytes);

// The file a write to path replaces or creates: path itself, or the end of
// its chain of symbolic links (a dangling link names a file to create).
// False, with errorNumber set, when that is anything but a regular file or
// cannot be reached; the check never opens the file, so a FIFO cannot block it.
bool ResolveWriteTarget(const std::string &path, std::string &resolved, int &errorNumber);

// Gives a temporary file made by mkstemp (private to its owner) the
// permissions and, as far as allowed, the owner the target has, or the
// permissions of a new file under the umask.
void TakeTargetPermissions(int fd, const std::string &target);

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string &path);
