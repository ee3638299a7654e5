// Byte sources and sinks under the program's binary streams: files (with the
// 1024-byte buffering done by the streams) and memory, for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all n bytes or reports false.
    virtual bool Write(const uint8_t *data, size_t n) = 0;
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to n bytes at the current position; fewer only at the end or on error.
    virtual size_t Read(uint8_t *data, size_t n) = 0;
    virtual bool Seek(uint64_t offset) = 0;
    virtual uint64_t Size() const = 0;
};

class MemorySink : public ByteSink {
public:
    // failAfter: the sink refuses to hold more than this many bytes (tests of write errors).
    explicit MemorySink(size_t failAfter = SIZE_MAX) : failAfter_(failAfter) {}
    bool Write(const uint8_t *data, size_t n) override;
    const std::vector<uint8_t> &Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t failAfter_;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    size_t Read(uint8_t *data, size_t n) override;
    bool Seek(uint64_t offset) override;
    uint64_t Size() const override { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

// A file opened with a plain descriptor; closes it when destroyed.
class FileSink : public ByteSink {
public:
    FileSink() = default;
    ~FileSink() override;
    FileSink(const FileSink &) = delete;
    FileSink &operator=(const FileSink &) = delete;
    // Opens for appending at the end (truncate = false) or creates empty.
    bool Open(const std::string &path, bool truncate);
    bool AdoptDescriptor(int fd);
    bool Write(const uint8_t *data, size_t n) override;
    uint64_t EndOffset() const;
    bool Sync();
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

class FileSource : public ByteSource {
public:
    FileSource() = default;
    ~FileSource() override;
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;
    bool Open(const std::string &path);
    size_t Read(uint8_t *data, size_t n) override;
    bool Seek(uint64_t offset) override;
    uint64_t Size() const override;
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
