/*
 * Implements the little-endian stream encoding. StreamWriter gathers bytes in a 64 KiB buffer and
 * hands it to its ByteSink on Flush; StreamReader fills its buffer from a ByteSource and serves
 * reads from it. Both keep offset_ as the stream position apart from the buffer, and a sticky ok_
 * flag: after a failed write nothing more reaches the sink, and after a failed read every read
 * gives zeros until Seek clears the flag. Real48 converts between double and six bytes: an
 * exponent byte, then a 40-bit little-endian word whose top bit is the sign.
 */
#include "stream.h"

#include "byte_io.h"
#include "model/unicode_text.h"
#include "model/windows1252.h"

#include <cmath>
#include <cstring>

Real48 Real48::FromDouble(double value) {
    Real48 r;
    if (value == 0 || !std::isfinite(value)) return r;
    bool negative = value < 0;
    int exp = 0;
    double m = std::frexp(std::fabs(value), &exp);  // m in [0.5, 1)
    // value = (1 + f) * 2^(e - 129) with 1 + f = 2m.
    int e = exp - 1 + 129;
    // The fraction is the 39 bits after the implied leading one, rounded: 1.5 gives m = 0.75, 2m -
    // 1 = 0.5, fraction 2^38.
    uint64_t fraction = uint64_t(std::llround((2 * m - 1) * 549755813888.0));  // 2^39
    if (fraction >> 39) {  // rounding reached 2.0
        fraction = 0;
        ++e;
    }
    // A value whose exponent cannot fit one byte comes back as the all-zero real, that is 0.
    if (e <= 0 || e > 255) return r;
    r.bytes[0] = uint8_t(e);
    // Bytes 1 to 5 hold the fraction low byte first; the sign then takes bit 7 of byte 5, the
    // word's top bit.
    for (int i = 0; i < 5; ++i) r.bytes[1 + i] = uint8_t(fraction >> (8 * i));
    if (negative) r.bytes[5] |= 0x80;
    return r;
}

double Real48::ToDouble() const {
    // Exponent byte 0 means zero whatever the other five bytes hold.
    if (bytes[0] == 0) return 0;
    uint64_t fraction = 0;
    for (int i = 0; i < 5; ++i) fraction |= uint64_t(bytes[1 + i]) << (8 * i);
    bool negative = fraction >> 39;
    fraction &= (uint64_t(1) << 39) - 1;
    double v = std::ldexp(1.0 + double(fraction) / 549755813888.0, int(bytes[0]) - 129);
    return negative ? -v : v;
}

bool Real48::operator==(const Real48 &other) const {
    return std::memcmp(bytes, other.bytes, 6) == 0;
}

StreamWriter::StreamWriter(ByteSink &sink, uint64_t startOffset)
    : sink_(sink), buffer_(new uint8_t[kStreamBufferSize]), offset_(startOffset) {}

StreamWriter::~StreamWriter() = default;

void StreamWriter::BytesAcrossFlush(const void *data, size_t n) {
    const uint8_t *p = static_cast<const uint8_t *>(data);
    // The offset advances by n at once; when a flush fails part-way the rest is dropped and Ok
    // stays false.
    offset_ += n;
    while (n > 0) {
        // A flush happens only on a full buffer, so a large write first tops up the space left,
        // then flushes each full buffer.
        if (used_ == kStreamBufferSize && !Flush()) return;
        size_t chunk = kStreamBufferSize - used_;
        if (chunk > n) chunk = n;
        std::memcpy(buffer_.get() + used_, p, chunk);
        used_ += chunk;
        p += chunk;
        n -= chunk;
    }
}

void StreamWriter::Zeros(size_t n) {
    static const uint8_t zeros[64] = {};
    while (n > 0) {
        // 150 zeros go out as 64, 64 and 22.
        size_t chunk = n < sizeof zeros ? n : sizeof zeros;
        Bytes(zeros, chunk);
        n -= chunk;
    }
}

bool StreamWriter::Flush() {
    // After an error the buffered bytes are dropped, not written, so the sink never receives bytes
    // that follow a gap.
    if (used_ > 0 && ok_) ok_ = sink_.Write(buffer_.get(), used_);
    used_ = 0;
    return ok_;
}

void StreamWriter::Text(std::string_view text) {
    if (encoding_ == TextEncoding::Utf8) {
        // Cut to at most 65535 bytes without splitting a character, since the length is a 16-bit
        // word.
        const std::string_view fit = FitBytes(text, 0xFFFF);
        U16(uint16_t(fit.size()));
        Bytes(fit.data(), fit.size());
        return;
    }
    // ASCII is the same in both encodings, so the bytes are written as they are.
    if (IsAsciiText(text)) {
        const size_t n = text.size() > 0xFFFF ? 0xFFFF : text.size();
        U16(uint16_t(n));
        Bytes(text.data(), n);
        return;
    }
    std::string bytes = Utf8ToWindows1252(text, &lostCharacters_);
    // Windows-1252 is one byte a character, so cutting the converted bytes never splits one.
    if (bytes.size() > 0xFFFF) bytes.resize(0xFFFF);
    U16(uint16_t(bytes.size()));
    Bytes(bytes.data(), bytes.size());
}

void StreamWriter::Header(const CollectionHeader &h) {
    I16(h.count);
    I16(h.capacity);
    I16(h.growth);
}

void StreamWriter::Code(uint8_t kind, uint16_t number) {
    U8(kind);
    U16(number);
}

void StreamWriter::Point(bool present, int16_t x, int16_t y) {
    if (!present) {
        // Four 0xFF bytes make the first word read back as 0xFFFF, which StreamReader::Point takes
        // as absent.
        U32(0xFFFFFFFF);
        return;
    }
    I16(x);
    I16(y);
}

void StreamWriter::Rect(bool present, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!present) {
        U32(0xFFFFFFFF);
        U32(0xFFFFFFFF);
        return;
    }
    I16(left);
    I16(top);
    I16(right);
    I16(bottom);
}

StreamReader::StreamReader(ByteSource &source)
    : source_(source), buffer_(new uint8_t[kStreamBufferSize]), size_(source.Size()) {
    // Puts the source at 0 to match offset_ and bufferStart_, which start at 0.
    source_.Seek(0);
}

bool StreamReader::Fill() {
    // Only called when the buffer is used up, so the buffer now starts at the current stream
    // offset; a read of zero bytes means end of data or failure.
    bufferStart_ = offset_;
    begin_ = 0;
    end_ = source_.Read(buffer_.get(), kStreamBufferSize);
    return end_ > 0;
}

bool StreamReader::Bytes(void *data, size_t n) {
    uint8_t *p = static_cast<uint8_t *>(data);
    if (!ok_) {
        std::memset(p, 0, n);
        return false;
    }
    uint8_t *const start = p;
    const size_t wanted = n;
    while (n > 0) {
        if (begin_ == end_ && !Fill()) {
            std::memset(start, 0, wanted);  // no half-read values
            ok_ = false;
            return false;
        }
        size_t chunk = end_ - begin_;
        if (chunk > n) chunk = n;
        std::memcpy(p, buffer_.get() + begin_, chunk);
        begin_ += chunk;
        offset_ += chunk;
        p += chunk;
        n -= chunk;
    }
    return true;
}

bool StreamReader::Skip(uint64_t n) {
    if (!ok_) return false;
    // Checked before moving, so a count past the end fails with the position unchanged.
    if (n > Remaining()) {
        ok_ = false;
        return false;
    }
    return Seek(offset_ + n);
}

bool StreamReader::Seek(uint64_t offset) {
    // A seek starts a new read, so an earlier error no longer counts.
    ok_ = true;
    if (offset > size_) {
        ok_ = false;
        return false;
    }
    // Within the bytes already buffered no system call is needed.
    if (offset >= bufferStart_ && offset <= bufferStart_ + end_) {
        begin_ = size_t(offset - bufferStart_);
        offset_ = offset;
        return true;
    }
    if (!source_.Seek(offset)) {
        ok_ = false;
        return false;
    }
    // After a real seek the buffer is empty and begins at the new offset.
    begin_ = end_ = 0;
    bufferStart_ = offset_ = offset;
    return true;
}

std::string StreamReader::Decoded(std::string_view bytes) const {
    return encoding_ == TextEncoding::Utf8 ? ValidUtf8(bytes) : Windows1252ToUtf8(bytes);
}

std::string StreamReader::Text() {
    uint16_t n = U16();
    // A length beyond what remains fails the stream here, so a damaged length never allocates a
    // string.
    if (n == 0 || !CanHold(n, 1)) return {};
    // Scanned in the buffer, before the copy: most texts are plain ASCII.
    if (const uint8_t *p = Take(n)) {
        const std::string_view bytes(reinterpret_cast<const char *>(p), n);
        return IsAsciiText(bytes) ? std::string(bytes) : Decoded(bytes);
    }
    // The text runs past the buffered bytes, so it is copied through Bytes, which refills as
    // needed.
    std::string s(n, '\0');
    Bytes(s.data(), n);
    if (!ok_) return {};
    return IsAsciiText(s) ? s : Decoded(s);
}

Real48 StreamReader::Real() {
    Real48 r;
    Bytes(r.bytes, 6);
    return r;
}

CollectionHeader StreamReader::Header() {
    CollectionHeader h;
    h.count = I16();
    h.capacity = I16();
    h.growth = I16();
    // A negative count fails the stream, since callers loop and reserve on the count.
    if (h.count < 0) ok_ = false;
    return h;
}

bool StreamReader::Point(int16_t &x, int16_t &y) {
    x = I16();
    y = I16();
    // Absence rests on x alone; y is still read so the stream stays aligned.
    return uint16_t(x) != 0xFFFF;
}

bool StreamReader::Rect(int16_t &left, int16_t &top, int16_t &right, int16_t &bottom) {
    left = I16();
    top = I16();
    right = I16();
    bottom = I16();
    return uint16_t(left) != 0xFFFF;
}

bool StreamReader::CanHold(uint64_t count, uint64_t minBytes) {
    // Example: 1000 items of at least 8 bytes with 5000 bytes left fail. An earlier failure
    // returns false without checking.
    if (ok_ && count * minBytes > Remaining()) ok_ = false;
    return ok_;
}
