/*
 * Implements the memory and POSIX descriptor byte sources and sinks that the binary streams read
 * and write through. The memory versions keep a vector and a read position. The file versions wrap
 * one descriptor, which is closed on reopen, on Close and in the destructor.
 */
#include "byte_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MemorySink::Write(const uint8_t *data, size_t n) {
    // failAfter_ caps the bytes held, so bytes_.size() never passes it and the subtraction cannot
    // wrap; with failAfter 10 and 6 bytes held, writing 8 stores 4 and returns false.
    if (n > failAfter_ - bytes_.size()) {
        bytes_.insert(bytes_.end(), data, data + (failAfter_ - bytes_.size()));
        return false;
    }
    bytes_.insert(bytes_.end(), data, data + n);
    return true;
}

size_t MemorySource::Read(uint8_t *data, size_t n) {
    size_t available = bytes_.size() - pos_;
    if (n > available) n = available;
    if (n == 0) return 0;  // an empty vector has no data pointer to copy from
    std::memcpy(data, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
}

bool MemorySource::Seek(uint64_t offset) {
    // Seeking to exactly the end is allowed, and the next Read then returns 0.
    if (offset > bytes_.size()) return false;
    pos_ = size_t(offset);
    return true;
}

FileSink::~FileSink() { Close(); }

bool FileSink::Open(const std::string &path, bool truncate) {
    Close();
    // Without truncate, O_APPEND puts every write at the file's end, whatever the descriptor's
    // offset.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    fd_ = ::open(path.c_str(), flags, 0644);
    return fd_ >= 0;
}

bool FileSink::AdoptDescriptor(int fd) {
    Close();
    fd_ = fd;
    return fd_ >= 0;
}

bool FileSink::Write(const uint8_t *data, size_t n) {
    if (fd_ < 0) return false;
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop advances past what it took and
        // retries after EINTR.
        ssize_t w = ::write(fd_, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= size_t(w);
    }
    return true;
}

uint64_t FileSink::EndOffset() const {
    if (fd_ < 0) return 0;
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? uint64_t(st.st_size) : 0;
}

bool FileSink::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool FileSink::Close() {
    if (fd_ < 0) return true;
    bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
}

FileSource::~FileSource() { Close(); }

bool FileSource::Open(const std::string &path) {
    Close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    // A folder opens on Linux but is no file to read.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    return true;
}

size_t FileSource::Read(uint8_t *data, size_t n) {
    size_t done = 0;
    while (fd_ >= 0 && done < n) {
        ssize_t r = ::read(fd_, data + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        // Zero means end of file and a negative result means an error; either one ends the loop
        // with the count read so far.
        if (r <= 0) break;
        done += size_t(r);
    }
    return done;
}

bool FileSource::Seek(uint64_t offset) {
    return fd_ >= 0 && ::lseek(fd_, off_t(offset), SEEK_SET) == off_t(offset);
}

uint64_t FileSource::Size() const {
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? uint64_t(st.st_size) : 0;
}

void FileSource::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
