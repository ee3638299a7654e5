#include "gedcom/gedcom_source.h"

#include "model/windows1252.h"

#include <iterator>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// For a lead byte of UTF-8: how many bytes follow it and the range the
// first of them must lie in (overlong forms and surrogates excluded); false
// for a byte that cannot begin a sequence.
bool Utf8Lead(unsigned char b, int &more, unsigned char &low, unsigned char &high) {
    low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    return true;
}

// Bytes with at least one character beyond ASCII, all of them well-formed
// UTF-8 (a sequence cut by the end of what is at hand counts as whole).
// Text in the 8-bit sets almost never reads so: their letters beyond ASCII
// seldom stand in the pairs and triples UTF-8 asks for.
bool LooksLikeUtf8(const unsigned char *p, const unsigned char *end) {
    bool beyondAscii = false;
    while (p < end) {
        const unsigned char b = *p++;
        if (b < 0x80) continue;
        beyondAscii = true;
        int more;
        unsigned char low, high;
        if (!Utf8Lead(b, more, low, high)) return false;
        for (int i = 0; i < more; ++i, ++p) {
            if (p == end) return true;
            if (*p < (i == 0 ? low : 0x80) || *p > (i == 0 ? high : 0xBF)) return false;
        }
    }
    return beyondAscii;
}

}  // namespace

GedcomSource::GedcomSource() = default;

GedcomSource::~GedcomSource() { Close(); }

void GedcomSource::Close() {
    file_.Close();
    begin_ = p_ = end_ = nullptr;
    bufferOffset_ = 0;
    size_ = 0;
    queued_ = queueAt_ = 0;
    heldUnit_ = -1;
}

bool GedcomSource::OpenFile(const std::string &path, bool keepCharSet) {
    Close();
    if (!file_.Open(path)) return false;  // also refuses folders
    size_ = file_.Size();
    buffer_.resize(kBufferSize);
    begin_ = p_ = end_ = buffer_.data();
    Refill();
    DetectEncoding(keepCharSet);
    return true;
}

void GedcomSource::OpenMemory(std::string_view bytes, bool keepCharSet) {
    Close();
    begin_ = p_ = reinterpret_cast<const unsigned char *>(bytes.data());
    end_ = begin_ + bytes.size();
    size_ = bytes.size();
    DetectEncoding(keepCharSet);
}

bool GedcomSource::Refill() {
    if (!file_.IsOpen()) return false;
    bufferOffset_ += std::uint64_t(end_ - begin_);
    begin_ = p_ = end_ = buffer_.data();
    const size_t n = file_.Read(buffer_.data(), buffer_.size());
    end_ = begin_ + n;
    return n > 0;  // a read error ends the file like its end
}

void GedcomSource::DetectEncoding(bool keepCharSet) {
    const std::size_t have = std::size_t(end_ - p_);
    const unsigned char *b = p_;
    fixed_ = true;
    if (have >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        set_ = GedcomCharSet::Utf8;
        p_ += 3;
    } else if (have >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        set_ = GedcomCharSet::Utf16Le;
        p_ += 2;
    } else if (have >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        set_ = GedcomCharSet::Utf16Be;
        p_ += 2;
    } else if (have >= 2 && b[0] == '0' && b[1] == 0) {
        set_ = GedcomCharSet::Utf16Le;
    } else if (have >= 2 && b[0] == 0 && b[1] == '0') {
        set_ = GedcomCharSet::Utf16Be;
    } else {
        fixed_ = false;
        // Without a mark, well-formed UTF-8 is UTF-8; a CHAR line may still
        // say otherwise.
        if (!keepCharSet || set_ == GedcomCharSet::Utf16Le || set_ == GedcomCharSet::Utf16Be)
            set_ = LooksLikeUtf8(p_, end_) ? GedcomCharSet::Utf8 : GedcomCharSet::Ibmpc;
    }
}

void GedcomSource::SelectCharSet(GedcomCharSet set) {
    if (fixed_) return;
    // Bytes that are not UTF-16 from the start cannot be read as UTF-16; a
    // "UNICODE" declaration over them is taken as UTF-8, which keeps ASCII.
    if (set == GedcomCharSet::Utf16Le || set == GedcomCharSet::Utf16Be) set = GedcomCharSet::Utf8;
    set_ = set;
}

void GedcomSource::Queue(const char32_t *chars, std::size_t n) {
    queued_ = queueAt_ = 0;
    for (std::size_t i = 0; i < n && i < std::size(queue_); ++i) queue_[queued_++] = chars[i];
}

int GedcomSource::AnsiByte(int b) { return int(Windows1252ToUnicode(static_cast<unsigned char>(b))); }

const unsigned char *GedcomSource::PlainUtf8(const unsigned char *q) const {
    while (q < end_) {
        const unsigned char b = *q;
        if (b < 0x80) {
            if (b < 32) break;
            ++q;
            continue;
        }
        int more;
        unsigned char low, high;
        if (!Utf8Lead(b, more, low, high)) break;
        // A sequence cut by the buffer's end, broken, or a byte-order mark
        // (dropped): decoded one by one.
        if (end_ - q <= more || q[1] < low || q[1] > high) break;
        if (more >= 2 && (q[2] & 0xC0) != 0x80) break;
        if (more == 3 && (q[3] & 0xC0) != 0x80) break;
        if (b == 0xEF && q[1] == 0xBB && q[2] == 0xBF) break;
        q += more + 1;
    }
    return q;
}

int GedcomSource::Decode() {
    switch (set_) {
    case GedcomCharSet::Utf16Le:
    case GedcomCharSet::Utf16Be:
        return DecodeUtf16();
    default:
        break;
    }
    int b = RawByte();
    if (b < 0x80) return b;  // also the end of the file
    switch (set_) {
    case GedcomCharSet::Ibmpc: return int(IbmpcToUnicode(static_cast<unsigned char>(b)));
    case GedcomCharSet::Macintosh: return int(MacintoshToUnicode(static_cast<unsigned char>(b)));
    case GedcomCharSet::Utf8: return DecodeUtf8(b);
    case GedcomCharSet::Ansel: return DecodeAnsel(b);
    default: return AnsiByte(b);
    }
}

int GedcomSource::DecodeAnsel(int first) {
    const char32_t mark = AnselDiacritic(static_cast<unsigned char>(first));
    if (!mark) {
        const char32_t c = AnselToUnicode(static_cast<unsigned char>(first));
        return c == kReplacementCharacter ? Replacement() : int(c);
    }
    // Diacritics stand before their letter, Unicode's marks after it.
    char32_t marks[4] = {mark};
    std::size_t count = 1;
    int c = RawByte();
    for (; c >= 0 && AnselDiacritic(static_cast<unsigned char>(c)); c = RawByte())
        if (count < std::size(marks)) marks[count++] = AnselDiacritic(static_cast<unsigned char>(c));
    if (c < 32) {
        // No letter follows: the marks stand alone, and the line end (just
        // taken from the buffer) is read next.
        if (c >= 0) --p_;
        Queue(marks + 1, count - 1);
        return int(marks[0]);
    }
    char32_t base = char32_t(c);
    if (c >= 0x80) {
        base = AnselToUnicode(static_cast<unsigned char>(c));
        if (base == kReplacementCharacter) ++replaced_;
    }
    char32_t composed[8];
    const std::size_t n = ComposeMarks(base, marks, count, composed, std::size(composed));
    Queue(composed + 1, n - 1);
    return int(composed[0]);
}

int GedcomSource::DecodeUtf8(int lead) {
    int more;
    char32_t cp;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, cp = char32_t(lead & 0x1F), minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, cp = char32_t(lead & 0x0F), minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, cp = char32_t(lead & 0x07), minimum = 0x10000;
    } else {
        return Replacement();
    }
    for (int i = 0; i < more; ++i) {
        int c = RawByte();
        if (c < 0) return Replacement();
        if ((c & 0xC0) != 0x80) {
            // A broken sequence: the byte that broke it starts the next
            // character. It was just taken from the buffer, so it can go back.
            --p_;
            return Replacement();
        }
        cp = (cp << 6) | char32_t(c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement();
    if (cp == 0xFEFF) return 0;  // a stray byte-order mark is dropped as a control byte
    return int(cp);
}

int GedcomSource::DecodeUtf16() {
    auto unit = [this]() -> long {
        int a = RawByte();
        if (a < 0) return -1;
        int b = RawByte();
        if (b < 0) return -1;
        return set_ == GedcomCharSet::Utf16Le ? long(a | (b << 8)) : long((a << 8) | b);
    };
    long u = heldUnit_ >= 0 ? heldUnit_ : unit();
    heldUnit_ = -1;
    if (u < 0) return -1;
    if (u >= 0xD800 && u <= 0xDBFF) {
        long low = unit();
        if (low < 0) return Replacement();
        if (low >= 0xD800 && low <= 0xDBFF) {
            // Another high half: it may begin the next pair.
            heldUnit_ = low;
            return Replacement();
        }
        if (low < 0xDC00 || low > 0xDFFF) {
            // Unpaired: the second unit stands on its own.
            const char32_t next = low == 0xFEFF ? 0 : char32_t(low);
            Queue(&next, 1);
            return Replacement();
        }
        return int(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
    }
    if (u >= 0xDC00 && u <= 0xDFFF) return Replacement();
    if (u == 0xFEFF) return 0;
    return int(u);
}
