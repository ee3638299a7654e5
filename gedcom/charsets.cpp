#include "gedcom/charsets.h"

#include "model/icu_lazy.h"
#include "model/unicode_text.h"
#include "model/windows1252.h"

#include <vector>

namespace {

// Bytes 0x80 to 0xFF of code page 437.
constexpr char16_t kIbmpc[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Bytes 0x80 to 0xFF of Mac OS Roman, 0xDB the currency sign of the older
// tables GEDCOM files were written with, 0xF0 the Apple logo's private code.
constexpr char16_t kMacintosh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x00A4, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

constexpr char16_t kNone = 0xFFFD;

// The spacing characters of ANSEL, 0xA0 to 0xDF (0xC7 and 0xC8 as MARC-8
// adds them, 0xBE, 0xBF and 0xCD to 0xCF as GEDCOM does).
constexpr char16_t kAnsel[64] = {
    kNone,  0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,  // A0
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, kNone,   // A8
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,  // B0
    0x0131, 0x00A3, 0x00F0, kNone,  0x01A1, 0x01B0, 0x25A1, 0x25A0,  // B8
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,  // C0
    0x20AC, kNone,  kNone,  kNone,  kNone,  0x0065, 0x006F, 0x00DF,  // C8
    kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kNone,   // D0
    kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kNone,  kNone,   // D8
};

// The combining marks of the ANSEL diacritics 0xE0 to 0xFE (0xFC GEDCOM's
// slash through the letter; 0xFD is none).
constexpr char16_t kAnselMarks[31] = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0 hook .. dot above
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8 umlaut .. candrabindu
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0 cedilla .. left hook
    0x031C, 0x032E, 0xFE22, 0xFE23, 0x0338, 0,      0x0313,          // F8 right cedilla .. high comma
};

// Letters whose nearest Windows-1252 letter is not their decomposition
// without marks: they have none, or a closer one than the bare letter.
constexpr struct {
    char16_t from;
    unsigned char to;
} kNearest[] = {
    {0x0150, 0xD6}, {0x0151, 0xF6}, {0x0170, 0xDC}, {0x0171, 0xFC},  // double acute: umlaut
    {0x0141, 'L'},  {0x0142, 'l'},  {0x0110, 'D'},  {0x0111, 'd'},
    {0x0126, 'H'},  {0x0127, 'h'},  {0x0131, 'i'},  {0x013F, 'L'},  {0x0140, 'l'},
    {0x0149, 'n'},  {0x0166, 'T'},  {0x0167, 't'},
};

const UNormalizer2 *Nfc() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *n = lazy_icu::unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? n : nullptr;
}

const UNormalizer2 *Nfd() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *n = lazy_icu::unorm2_getNFDInstance(&status);
    return U_SUCCESS(status) ? n : nullptr;
}

void AppendUtf16(std::u16string &out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        out += char16_t(0xD7C0 + (c >> 10));
        out += char16_t(0xDC00 | (c & 0x3FF));
    }
}

std::vector<char32_t> CodePoints(const char16_t *units, std::size_t n) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        out.push_back(c);
    }
    return out;
}

// text in the composed form, so that a letter written with a separate mark
// finds its Windows-1252 letter.
std::string Composed(std::string_view utf8) {
    const UNormalizer2 *nfc = Nfc();
    if (!nfc) return std::string(utf8);
    std::u16string units;
    for (std::size_t at = 0; at < utf8.size();) AppendUtf16(units, NextCodePoint(utf8, at));
    UErrorCode status = U_ZERO_ERROR;
    std::u16string composed(units.size() + 16, u'\0');
    int32_t n = lazy_icu::unorm2_normalize(nfc, reinterpret_cast<const UChar *>(units.data()), int32_t(units.size()),
                                 reinterpret_cast<UChar *>(composed.data()), int32_t(composed.size()),
                                 &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        composed.resize(std::size_t(n));
        n = lazy_icu::unorm2_normalize(nfc, reinterpret_cast<const UChar *>(units.data()), int32_t(units.size()),
                             reinterpret_cast<UChar *>(composed.data()), n, &status);
    }
    if (U_FAILURE(status)) return std::string(utf8);
    std::string out;
    for (char32_t c : CodePoints(composed.data(), std::size_t(n))) AppendUtf8(out, c);
    return out;
}

bool IsMark(char32_t c) {
    const int8_t type = lazy_icu::u_charType(UChar32(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

}  // namespace

std::optional<GedcomCharSet> CharSetFromName(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    std::string name(value);
    for (char &c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (name == "ANSEL") return GedcomCharSet::Ansel;
    if (name == "IBMPC") return GedcomCharSet::Ibmpc;
    if (name == "MACINTOSH") return GedcomCharSet::Macintosh;
    // Other programs name Windows-1252 in several ways; plain ASCII is a part
    // of it, and stray 8-bit bytes in such files are most often Windows-1252.
    if (name == "ANSI" || name == "ASCII" || name == "IBM WINDOWS" || name == "WINDOWS-1252" || name == "CP1252")
        return GedcomCharSet::Ansi;
    if (name == "UTF-8" || name == "UNICODE") return GedcomCharSet::Utf8;
    return std::nullopt;
}

char32_t IbmpcToUnicode(unsigned char byte) { return byte < 0x80 ? byte : kIbmpc[byte - 0x80]; }

char32_t MacintoshToUnicode(unsigned char byte) {
    return byte < 0x80 ? byte : kMacintosh[byte - 0x80];
}

char32_t AnselToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    switch (byte) {
    case 0x88:
    case 0x89: return 0;  // where sorting starts and ends: a control, dropped as one
    case 0x8D: return 0x200D;  // joiner
    case 0x8E: return 0x200C;  // non-joiner
    default: break;
    }
    if (byte < 0xA0 || byte >= 0xE0) return kReplacementCharacter;
    return kAnsel[byte - 0xA0];
}

char32_t AnselDiacritic(unsigned char byte) { return byte >= 0xE0 && byte <= 0xFE ? kAnselMarks[byte - 0xE0] : 0; }

std::size_t ComposeMarks(char32_t base, const char32_t *marks, std::size_t markCount, char32_t *out,
                         std::size_t max) {
    std::u16string units;
    AppendUtf16(units, base);
    for (std::size_t i = 0; i < markCount; ++i) AppendUtf16(units, marks[i]);
    std::vector<char32_t> result;
    char16_t composed[32];
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *nfc = Nfc();
    const int32_t n = nfc ? lazy_icu::unorm2_normalize(nfc, reinterpret_cast<const UChar *>(units.data()),
                                             int32_t(units.size()), reinterpret_cast<UChar *>(composed),
                                             32, &status)
                          : 0;
    if (nfc && U_SUCCESS(status)) result = CodePoints(composed, std::size_t(n));
    else result = CodePoints(units.data(), units.size());
    std::size_t written = 0;
    for (char32_t c : result)
        if (written < max) out[written++] = c;
    return written;
}

unsigned char NearestWindows1252(char32_t c) {
    const unsigned char direct = UnicodeToWindows1252(c);
    if (direct != '*' || c == '*') return direct;
    for (const auto &n : kNearest)
        if (n.from == c) return n.to;
    // The letter with as many of its marks as Windows-1252 holds: ễ gives ê,
    // ș gives s.
    const UNormalizer2 *nfd = Nfd();
    if (!nfd) return '?';
    UChar parts[32];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = lazy_icu::unorm2_getDecomposition(nfd, UChar32(c), parts, 32, &status);
    if (U_FAILURE(status) || n <= 0) return '?';
    const std::vector<char32_t> points = CodePoints(reinterpret_cast<const char16_t *>(parts), std::size_t(n));
    for (std::size_t keep = points.size() - 1;; --keep) {
        char32_t letter[8];
        const std::size_t got = ComposeMarks(points[0], points.data() + 1, keep, letter, 8);
        if (got == 1 && (letter[0] == '*' || UnicodeToWindows1252(letter[0]) != '*'))
            return UnicodeToWindows1252(letter[0]);
        if (keep == 0) break;
    }
    return '?';
}

std::size_t AppendWindows1252(std::string_view utf8, std::string &out) {
    std::size_t at = 0;
    while (at < utf8.size() && static_cast<unsigned char>(utf8[at]) < 0x80) ++at;
    std::string composed;
    if (at < utf8.size() && !FitsWindows1252(utf8.substr(at))) {
        // From the letter before the first beyond ASCII: a mark after it
        // may compose with it.
        if (at > 0) --at;
        out.append(utf8.substr(0, at));
        composed = Composed(utf8.substr(at));
        utf8 = composed;
        at = 0;
    } else {
        out.append(utf8.substr(0, at));
        if (at == utf8.size()) return 0;
    }
    std::size_t replaced = 0;
    while (at < utf8.size()) {
        const char32_t c = NextCodePoint(utf8, at);
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        const unsigned char direct = UnicodeToWindows1252(c);
        if (direct != '*') {
            out += char(direct);
            continue;
        }
        ++replaced;
        // A mark nothing composed with is an accent: the letter before it stays bare.
        if (IsMark(c)) continue;
        out += char(NearestWindows1252(c));
    }
    return replaced;
}
