// The binary encoding shared by every program file: little-endian integers,
// texts with a 16-bit length, 48-bit reals, typed objects, collection headers,
// record codes, points and rectangles. Both sides buffer their bytes and keep a
// sticky error flag, so callers check once after a run of reads or writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class ByteSink;
class ByteSource;

// Large enough that a whole tree moves in few system calls.
inline constexpr size_t kStreamBufferSize = 64 * 1024;

// A 48-bit real kept as its bytes, so a version read is written back unchanged.
struct Real48 {
    uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};

    static Real48 FromDouble(double value);
    double ToDouble() const;
    bool operator==(const Real48 &other) const;
};

inline constexpr Real48 kVersion302{{0x82, 0x7B, 0x14, 0xAE, 0x47, 0x41}};
inline constexpr Real48 kVersion300{{0x82, 0x00, 0x00, 0x00, 0x00, 0x40}};
inline constexpr Real48 kVersion400{{0x83, 0x00, 0x00, 0x00, 0x00, 0x00}};

// How a stream stores its texts. The core's texts are UTF-8; files of the
// current version keep Windows-1252, newer tree files UTF-8.
enum class TextEncoding : uint8_t { Windows1252, Utf8 };

// Stream type numbers.
enum StreamType : uint16_t {
    kTypeNone = 0,
    kTypeObjectList = 50,
    kTypeAlias = 100,
    kTypePerson = 101,
    kTypeFamily = 102,
    kTypeRecordCollection = 103,
    kTypeTreeOptions = 106,
    kTypeAttachedObject = 110,
    kTypeDateValue = 300,
    kTypeTimelineEventList = 303,
    kTypeTimelineEvent = 304,
};

struct CollectionHeader {
    int16_t count = 0;
    int16_t capacity = 0;
    int16_t growth = 0;
};

class StreamWriter {
public:
    explicit StreamWriter(ByteSink &sink, uint64_t startOffset = 0);
    ~StreamWriter();
    StreamWriter(const StreamWriter &) = delete;
    StreamWriter &operator=(const StreamWriter &) = delete;

    void U8(uint8_t v) { Bytes(&v, 1); }
    void U16(uint16_t v) {
        const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        Bytes(b, 2);
    }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void U32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        Bytes(b, 4);
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    // Inline for the many few-byte writes that fit the buffer; the rest flushes first.
    void Bytes(const void *data, size_t n) {
        if (n <= kStreamBufferSize - used_) {
            if (n > 0) std::memcpy(buffer_.get() + used_, data, n);  // an empty text has no data
            used_ += n;
            offset_ += n;
            return;
        }
        BytesAcrossFlush(data, n);
    }
    void Zeros(size_t n);
    // An empty text is written as absent; longer than 65535 bytes is cut
    // (never inside a character).
    void Text(std::string_view text);
    void SetTextEncoding(TextEncoding encoding) { encoding_ = encoding; }
    TextEncoding Encoding() const { return encoding_; }
    // True once a text had a character Windows-1252 cannot hold ("*" was written).
    bool LostCharacters() const { return lostCharacters_; }
    void Real(const Real48 &value) { Bytes(value.bytes, 6); }
    void Header(const CollectionHeader &h);
    void Code(uint8_t kind, uint16_t number);
    void Point(bool present, int16_t x, int16_t y);
    void Rect(bool present, int16_t left, int16_t top, int16_t right, int16_t bottom);

    // Hands the buffer to the sink; false once anything failed.
    bool Flush();
    bool Ok() const { return ok_; }
    uint64_t Offset() const { return offset_; }

private:
    void BytesAcrossFlush(const void *data, size_t n);

    ByteSink &sink_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t used_ = 0;
    uint64_t offset_;
    bool ok_ = true;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    bool lostCharacters_ = false;
};

class StreamReader {
public:
    explicit StreamReader(ByteSource &source);
    StreamReader(const StreamReader &) = delete;
    StreamReader &operator=(const StreamReader &) = delete;

    // After an error every read gives zeros and empty texts. The small reads
    // take their bytes straight from the buffer when it holds them all; only a
    // read across its end goes through Bytes.
    uint8_t U8() {
        uint8_t b[1];
        TakeOrRead(b, 1);
        return b[0];
    }
    uint16_t U16() {
        uint8_t b[2];
        TakeOrRead(b, 2);
        return uint16_t(b[0] | (b[1] << 8));
    }
    int16_t I16() { return int16_t(U16()); }
    uint32_t U32() {
        uint8_t b[4];
        TakeOrRead(b, 4);
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int32_t I32() { return int32_t(U32()); }
    bool Bytes(void *data, size_t n);
    bool Skip(uint64_t n);
    // The text as UTF-8, whatever the stream stores.
    std::string Text();
    void SetTextEncoding(TextEncoding encoding) { encoding_ = encoding; }
    TextEncoding Encoding() const { return encoding_; }
    Real48 Real();
    CollectionHeader Header();
    // A point or rectangle is absent when its first word is 0xFFFF.
    bool Point(int16_t &x, int16_t &y);
    bool Rect(int16_t &left, int16_t &top, int16_t &right, int16_t &bottom);

    // Marks the stream failed when count items of at least minBytes each
    // cannot fit in what is left, so damaged counts never drive allocation.
    bool CanHold(uint64_t count, uint64_t minBytes);
    // Moves to offset and clears an earlier error; false past the end.
    bool Seek(uint64_t offset);
    void Fail() { ok_ = false; }
    bool Ok() const { return ok_; }
    uint64_t Offset() const { return offset_; }
    uint64_t Size() const { return size_; }
    uint64_t Remaining() const { return offset_ < size_ ? size_ - offset_ : 0; }

private:
    bool Fill();
    std::string Decoded(std::string_view bytes) const;
    // The next n buffered bytes, consumed; null when fewer are buffered or after an error.
    const uint8_t *Take(size_t n) {
        if (!ok_ || end_ - begin_ < n) return nullptr;
        const uint8_t *p = buffer_.get() + begin_;
        begin_ += n;
        offset_ += n;
        return p;
    }
    void TakeOrRead(uint8_t *to, size_t n) {
        if (const uint8_t *p = Take(n)) std::memcpy(to, p, n);
        else Bytes(to, n);
    }

    ByteSource &source_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t begin_ = 0, end_ = 0;
    uint64_t bufferStart_ = 0;  // file offset of buffer_[0]
    uint64_t offset_ = 0;
    uint64_t size_;
    bool ok_ = true;
    TextEncoding encoding_ = TextEncoding::Windows1252;
};
