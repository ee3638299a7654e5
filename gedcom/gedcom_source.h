// The bytes of a GEDCOM file, read through a buffer and decoded into
// Unicode characters by the file's character set.
#pragma once

#include "gedcom/charsets.h"
#include "persist/byte_io.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GedcomSource {
public:
    GedcomSource();
    ~GedcomSource();
    GedcomSource(const GedcomSource &) = delete;
    GedcomSource &operator=(const GedcomSource &) = delete;

    // Opens a file. A byte-order mark or UTF-16's zero bytes fix the encoding
    // for the whole file; otherwise a new file starts as UTF-8 when its first
    // buffer is well-formed UTF-8 beyond ASCII, else as IBMPC, and a further
    // volume (keepCharSet) goes on with the set in force.
    bool OpenFile(const std::string &path, bool keepCharSet = false);
    // The same over bytes the caller keeps alive.
    void OpenMemory(std::string_view bytes, bool keepCharSet = false);
    void Close();

    // The next character (a Unicode code point), or -1 at the end of the file.
    int Next() {
        if (queueAt_ < queued_) return int(queue_[queueAt_++]);
        if (set_ == GedcomCharSet::Ansi) {
            const int b = RawByte();
            return b < 0x80 ? b : AnsiByte(b);
        }
        return Decode();
    }

    // The printable characters from here on that need no decoding, as UTF-8
    // straight from the buffer: up to the next control byte (a line end is
    // one), byte that needs decoding, or the buffer's end. Perhaps none; they
    // count as read. Bytes below 0x80 are themselves in every 8-bit set, and
    // well-formed UTF-8 is itself in a UTF-8 file.
    std::string_view TakePlain() {
        if (queueAt_ < queued_ || set_ == GedcomCharSet::Utf16Le || set_ == GedcomCharSet::Utf16Be)
            return {};
        const unsigned char *start = p_, *q = p_;
        while (q < end_ && *q >= 32 && *q < 0x80) ++q;
        if (q < end_ && *q >= 0x80 && set_ == GedcomCharSet::Utf8) q = PlainUtf8(q);
        p_ = q;
        return {reinterpret_cast<const char *>(start), std::size_t(q - start)};
    }

    // The HEAD's CHAR line; ignored when the bytes themselves fixed the encoding.
    void SelectCharSet(GedcomCharSet set);
    GedcomCharSet CharSet() const { return set_; }
    bool EncodingFixed() const { return fixed_; }

    std::uint64_t Position() const { return bufferOffset_ + std::uint64_t(p_ - begin_); }
    // How many bytes so far formed no character of the file's set and became
    // U+FFFD (over all volumes; a U+FFFD in the file itself is not counted).
    std::uint64_t Replaced() const { return replaced_; }
    std::uint64_t Size() const { return size_; }

private:
    int RawByte() {
        if (p_ < end_) return *p_++;
        return Refill() ? *p_++ : -1;
    }
    bool Refill();
    int Decode();
    int AnsiByte(int b);
    int Replacement() {
        ++replaced_;
        return int(kReplacementCharacter);
    }
    int DecodeUtf8(int lead);
    int DecodeUtf16();
    int DecodeAnsel(int first);
    // Plain UTF-8 from q on, which is a byte from 0x80 up: where it ends.
    const unsigned char *PlainUtf8(const unsigned char *q) const;
    void Queue(const char32_t *chars, std::size_t n);
    void DetectEncoding(bool keepCharSet);

    FileSource file_;
    std::vector<unsigned char> buffer_;
    const unsigned char *begin_ = nullptr;
    const unsigned char *p_ = nullptr;
    const unsigned char *end_ = nullptr;
    std::uint64_t bufferOffset_ = 0;
    std::uint64_t size_ = 0;
    GedcomCharSet set_ = GedcomCharSet::Ibmpc;
    bool fixed_ = false;
    // Characters decoded ahead: the rest of a composed ANSEL letter, a UTF-16
    // unit read too far.
    char32_t queue_[8] = {};
    int queued_ = 0, queueAt_ = 0;
    long heldUnit_ = -1;  // a UTF-16 high half after a lone one, which may pair with the next
    std::uint64_t replaced_ = 0;
};
