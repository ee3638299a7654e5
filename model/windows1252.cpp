#include "model/windows1252.h"

#include "model/unicode_text.h"

namespace {

// 0x80 to 0x9F; the rest of the page equals Latin-1.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t Windows1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? char32_t(kHigh[byte - 0x80]) : char32_t(byte);
}

unsigned char UnicodeToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
    return '*';
}

std::string Windows1252ToUtf8(std::string_view text) {
    // Sized exactly: a tree's texts stay in memory as converted here, and a
    // string grown past its room would keep twice what it needs.
    std::size_t size = 0;
    for (char ch : text) {
        const char32_t c = Windows1252ToUnicode(static_cast<unsigned char>(ch));
        size += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }
    // Made at its size: a reservation from a short string rounds up to twice that.
    std::string out(size, '\0');
    std::size_t at = 0;
    for (char ch : text) {
        const char32_t c = Windows1252ToUnicode(static_cast<unsigned char>(ch));
        if (c < 0x80) {
            out[at++] = char(c);
        } else if (c < 0x800) {
            out[at++] = char(0xC0 | (c >> 6));
            out[at++] = char(0x80 | (c & 0x3F));
        } else {
            out[at++] = char(0xE0 | (c >> 12));
            out[at++] = char(0x80 | ((c >> 6) & 0x3F));
            out[at++] = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text, bool *lost) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        const unsigned char byte = UnicodeToWindows1252(c);
        if (byte == '*' && c != '*' && lost) *lost = true;
        out += char(byte);
    }
    return out;
}
