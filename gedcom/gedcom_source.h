// The bytes of a GEDCOM file, read through a buffer and decoded into
// Windows-1252 characters by the file's character set.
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

    // The next character, or -1 at the end of the file.
    int Next() {
        if (pending_ >= 0) {
            int c = pending_;
            pending_ = -1;
            return c;
        }
        if (set_ == GedcomCharSet::Ansi) return RawByte();
        return Decode();
    }

    // The printable characters from here on that stand for themselves,
    // straight from the buffer: up to the next control byte (a line end is
    // one), byte that needs decoding, or the buffer's end. Perhaps none; they
    // count as read. Bytes below 0x80 are themselves in every 8-bit set, and
    // every byte is itself in ANSI.
    std::string_view TakePlain() {
        if (pending_ >= 0 || set_ == GedcomCharSet::Utf16Le || set_ == GedcomCharSet::Utf16Be)
            return {};
        const unsigned char *start = p_, *q = p_;
        const unsigned char last = set_ == GedcomCharSet::Ansi ? 0xFF : 0x7F;
        while (q < end_ && *q >= 32 && *q <= last) ++q;
        p_ = q;
        return {reinterpret_cast<const char *>(start), std::size_t(q - start)};
    }

    // The HEAD's CHAR line; ignored when the bytes themselves fixed the encoding.
    void SelectCharSet(GedcomCharSet set);
    GedcomCharSet CharSet() const { return set_; }
    bool EncodingFixed() const { return fixed_; }

    std::uint64_t Position() const { return bufferOffset_ + std::uint64_t(p_ - begin_); }
    // How many characters so far had no Windows-1252 form and became "*"
    // (over all volumes; a "*" in the file itself is not counted).
    std::uint64_t Replaced() const { return replaced_; }
    std::uint64_t Size() const { return size_; }

private:
    int RawByte() {
        if (p_ < end_) return *p_++;
        return Refill() ? *p_++ : -1;
    }
    bool Refill();
    int Decode();
    int Counted(int c) {
        if (c == '*') ++replaced_;
        return c;
    }
    int DecodeUtf8(int lead);
    int DecodeUtf16();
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
    int pending_ = -1;  // a byte read ahead and given back
    std::uint64_t replaced_ = 0;
};
