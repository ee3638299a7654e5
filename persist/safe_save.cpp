#include "safe_save.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string FolderOf(const std::string &path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

SafeSave::~SafeSave() { Abort(); }

bool SafeSave::Begin(const std::string &target) {
    Abort();
    target_ = target;
    std::string pattern = FolderOf(target) + "/TVSXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    TakeTargetPermissions(fd, target);
    temporary_ = name.data();
    sink_.AdoptDescriptor(fd);
    return true;
}

bool SafeSave::Commit() {
    if (temporary_.empty()) return false;
    bool ok = sink_.Sync();
    ok = sink_.Close() && ok;
    if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        ok = false;
    }
    if (!ok) {
        Abort();
        return false;
    }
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
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);  // reading the mask means setting it
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
}
