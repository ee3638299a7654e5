/*
 * Replaces a file through a temporary sibling. ResolveWriteTarget follows symbolic links to the
 * regular file to replace. Begin makes a mkstemp file in that file's folder and gives it the
 * target's permissions; the caller writes through Sink; Commit syncs, closes and renames it over
 * the target. Abort, also run by the destructor and by a failed Commit, closes the sink and
 * unlinks the temporary file, so an abandoned save leaves the target as it was. SafeWriteFile runs
 * the whole sequence for bytes held in memory.
 */
#include "safe_save.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string FolderOf(const std::string &path) {
    // Examples: "a.tre" gives ".", "/a.tre" gives "/", and "/home/u/a.tre" gives "/home/u".
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool ResolveWriteTarget(const std::string &path, std::string &resolved, int &errorNumber) {
    // As many links as the kernel itself follows before it says ELOOP.
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                errorNumber = errno;
                return false;
            }
            resolved = current;  // a new file; a missing folder fails when it is made
            return true;
        }
        if (S_ISREG(st.st_mode)) {
            resolved = current;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            errorNumber = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        if (links == kMaxLinks) {
            errorNumber = ELOOP;
            return false;
        }
        char link[PATH_MAX];
        // readlink writes no terminating null, and a result that fills the whole buffer may have
        // been cut, so that case is refused as too long.
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        if (n < 0 || size_t(n) >= sizeof link) {
            errorNumber = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string next(link, size_t(n));
        // A relative link is taken from the link's own folder: "/d/link" holding "t" continues at
        // "/d/t".
        current = !next.empty() && next.front() == '/' ? next : FolderOf(current) + "/" + next;
    }
}

SafeSave::~SafeSave() { Abort(); }

bool SafeSave::Begin(const std::string &target) {
    // A reused object first drops any uncommitted temporary file from an earlier Begin.
    Abort();
    if (!ResolveWriteTarget(target, target_, error_)) return false;
    // rename replaces a file in one step only within one file system, so the temporary file is
    // made beside the resolved target.
    std::string pattern = FolderOf(target_) + "/TVSXXXXXX";
    // mkstemp rewrites the X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    TakeTargetPermissions(fd, target_);
    temporary_ = name.data();
    sink_.AdoptDescriptor(fd);
    return true;
}

bool SafeSave::Commit() {
    if (temporary_.empty()) return false;
    bool ok = sink_.Sync();
    // Close runs even after a failed Sync, so the descriptor is not left open; the rename follows
    // only when both succeeded.
    ok = sink_.Close() && ok;
    if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        ok = false;
    }
    if (!ok) {
        Abort();
        return false;
    }
    // Cleared so the destructor's Abort finds no path to unlink.
    temporary_.clear();
    return true;
}

void SafeSave::Abort() {
    sink_.Close();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void TakeTargetPermissions(int fd, const std::string &target) {
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        // The mask keeps the permission, set-id and sticky bits and drops the file-type bits.
        mode = st.st_mode & 07777;
        // Before the mode: a change of owner clears the set-id bits. Only
        // root may give the file away; a group of one's own is allowed to all.
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            // When a full change of owner is refused, the fallback keeps the owner (uid -1) and
            // tries the group alone.
            if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)!::fchown(fd, uid_t(-1), st.st_gid);
        }
    } else {
        mode_t mask = ::umask(0);  // reading the mask means setting it
        ::umask(mask);
        // Example: a umask of 022 gives mode 0644.
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
}

bool SafeWriteFile(const std::string &path, std::string_view bytes) {
    SafeSave save;
    if (!save.Begin(path)) return false;
    // Empty content writes nothing, yet Commit still replaces the target with an empty file.
    if (!bytes.empty() &&
        !save.Sink().Write(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()))
        return false;
    return save.Commit();
}
