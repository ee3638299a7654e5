#include "gedcom/charsets.h"

#include <cctype>
#include <string>

namespace {

// Bytes 0x80 to 0xFF of code page 437.
constexpr unsigned char kIbmpc[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 'P',  0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, '*',  0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',
    '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',
    '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',
    '*',  0xDF, '*',  '*',  '*',  '*',  0xB5, '*',  '*',  '*',  '*',  '*',  '*',  0xD8, '*',  '*',
    '*',  0xB1, '*',  '*',  '*',  '*',  0xF7, '*',  0xB0, 0x95, 0xB7, '*',  '*',  0xB2, '*',  '*',
};

// Bytes 0x80 to 0xFF of Mac OS Roman (0xDB the currency sign).
constexpr unsigned char kMacintosh[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    0x86, '*',  0xA2, 0xA3, 0xA7, 0x95, 0xB6, 0xDF, 0xAE, 0xA9, 0x99, 0xB4, 0xA8, '*',  0xC6, 0xD8,
    '*',  0xB1, '*',  '*',  0xA5, 0xB5, '*',  '*',  '*',  '*',  '*',  0xAA, 0xBA, '*',  0xE6, 0xF8,
    0xBF, 0xA1, 0xAC, '*',  0x83, '*',  '*',  0xAB, 0xBB, 0x85, ' ',  0xC0, 0xC3, 0xD5, 0x8C, 0x9C,
    0x96, 0x97, 0x93, 0x94, 0x91, 0x92, '*',  '*',  0xFF, 0x9F, '/',  0xA4, 0x8B, 0x9B, '*',  '*',
    0x87, '*',  0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,
    '*',  0xD2, 0xDA, 0xDB, 0xD9, 'i',  0x88, 0x98, '*',  '*',  '*',  '*',  0xB8, 0xA8, '*',  '*',
};

// The spacing characters of ANSEL; the diacritics 0xE0 up stand alone as "*".
constexpr unsigned char kAnsel[128] = {
    '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',
    '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',
    '*',  'L',  0xD8, 0xD0, 0xDE, 0xC6, 0x8C, 0xB4, 0xB7, '*',  0xAE, 0xB1, 'O',  'U',  0x92, '*',
    0x91, 'l',  0xF8, 0xF0, 0xFE, 0xE6, 0x9C, 0xA8, 'i',  0xA3, '*',  '*',  'o',  'u',  '*',  '*',
    0xB0, 'l',  '*',  0xA9, '*',  0xBF, 0xA1, '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',
    '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',
    '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',
    '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',  '*',
};

struct Composition {
    unsigned char diacritic;
    const char *bases;
    const char *results;  // Windows-1252, one per base letter
};

const Composition kCompositions[] = {
    {0xE1, "AEIOUaeiou", "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
    {0xE2, "AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
    {0xE3, "AEIOUaeiou", "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
    {0xE4, "ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},
    {0xE8, "YAEIOUaeiouy", "\x9F\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC\xFF"},
    {0xE9, "Ss", "\x8A\x9A"},
    {0xEA, "Aa", "\xC5\xE5"},
    {0xF0, "Cc", "\xC7\xE7"},
};

}  // namespace

std::optional<GedcomCharSet> CharSetFromName(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    std::string name(value);
    for (char &c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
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

unsigned char IbmpcToAnsi(unsigned char byte) { return byte < 0x80 ? byte : kIbmpc[byte - 0x80]; }

unsigned char MacintoshToAnsi(unsigned char byte) {
    return byte < 0x80 ? byte : kMacintosh[byte - 0x80];
}

unsigned char AnselToAnsi(unsigned char byte) { return byte < 0x80 ? byte : kAnsel[byte - 0x80]; }

unsigned char ComposeAnsel(unsigned char diacritic, unsigned char base) {
    for (const Composition &c : kCompositions) {
        if (c.diacritic != diacritic) continue;
        for (int i = 0; c.bases[i]; ++i)
            if (static_cast<unsigned char>(c.bases[i]) == base)
                return static_cast<unsigned char>(c.results[i]);
        break;
    }
    return base;
}
