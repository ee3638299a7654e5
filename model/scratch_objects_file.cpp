/*
 * Keeps object lists in one temporary file made by mkstemp. Its name is remembered so the
 * destructor can close the file and delete it. Append writes bytes at the end and returns their
 * offset as the int32 position that records store. Empty truncates the file but keeps it open, and
 * AppendEmptyObjectList is the store call that new records use.
 */
#include "model/scratch_objects_file.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

ScratchObjectsFile::~ScratchObjectsFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool ScratchObjectsFile::Create(const std::string &directory) {
    std::string dir = directory;
    if (dir.empty()) {
        const char *tmp = std::getenv("TMPDIR");
        dir = (tmp && *tmp) ? tmp : "/tmp";
    }
    std::string pattern = dir + "/TVOXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    // The old descriptor is closed and the old file deleted only after the new file exists, so a
    // failed Create leaves the previous file in use.
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
    fd_ = fd;
    path_ = name.data();
    return true;
}

bool ScratchObjectsFile::Empty() { return fd_ >= 0 && ::ftruncate(fd_, 0) == 0; }

std::int32_t ScratchObjectsFile::Append(const void *bytes, std::size_t size) {
    if (fd_ < 0) return -1;
    off_t offset = ::lseek(fd_, 0, SEEK_END);
    // The end offset plus the whole list must fit in a signed 32-bit position, as records store
    // it; a list that would pass that limit is refused before anything is written.
    if (offset < 0 || offset > 0x7FFFFFFF - off_t(size)) return -1;
    const char *p = static_cast<const char *>(bytes);
    std::size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        // Interrupted writes are retried, and short writes carry on from where they stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Leave no partial list behind.
            if (::ftruncate(fd_, offset) != 0) {}
            return -1;
        }
        p += n;
        left -= std::size_t(n);
    }
    return std::int32_t(offset);
}

std::int32_t ScratchObjectsFile::AppendEmptyObjectList() {
    // Object type 50, then count 0, capacity 5, growth 1.
    static const unsigned char kEmptyList[8] = {50, 0, 0, 0, 5, 0, 1, 0};
    return Append(kEmptyList, sizeof kEmptyList);
}
