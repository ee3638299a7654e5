// Texts in the core are UTF-8. These are the few operations that must know
// where characters begin: counting and cutting by characters, case rules and
// the order of names in the user's language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The code point at text[at], moving at past it; a malformed sequence gives
// U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view text, std::size_t &at);
void AppendUtf8(std::string &out, char32_t codePoint);

// Where the first byte of 0x80 or above lies; text.size() when none does.
// Every text of a tree passes here on each read and save, so it goes 16
// bytes at a time.
std::size_t FirstNonAscii(std::string_view text);
// IsAsciiText for texts of more than 16 bytes.
bool IsLongAsciiText(std::string_view text);
// Short texts, most names and places, are checked in a word or two here.
inline bool IsAsciiText(std::string_view text) {
    const char *p = text.data();
    const std::size_t n = text.size();
    if (n > 16) return IsLongAsciiText(text);
    std::uint64_t a = 0, b = 0;
    if (n >= 8) {
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + n - 8, 8);
    } else if (n >= 4) {
        std::uint32_t x, y;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + n - 4, 4);
        a = x | y;
    } else {
        for (std::size_t i = 0; i < n; ++i) a |= static_cast<unsigned char>(p[i]);
    }
    return ((a | b) & 0x8080808080808080ull) == 0;
}

bool IsValidUtf8(std::string_view text);
// Malformed sequences become U+FFFD, so outside bytes never enter the core raw.
std::string ValidUtf8(std::string_view text);

// Characters (code points), not bytes.
std::size_t CharCount(std::string_view text);
// The first maxChars characters (all of text when it has fewer).
std::string_view FirstChars(std::string_view text, std::size_t maxChars);
// The longest start of text that fits maxBytes without splitting a character.
std::string_view FitBytes(std::string_view text, std::size_t maxBytes);
// Byte length of the first chars characters.
std::size_t BytesOfChars(std::string_view text, std::size_t chars);
// Cuts text to at most maxChars characters in place.
void CutChars(std::string &text, std::size_t maxChars);
// Removes the last character (not the last byte).
void DropLastChar(std::string &text);

// True when Windows-1252 holds every character.
bool FitsWindows1252(std::string_view text);

// Letter by letter by Unicode's simple case mappings, so a text keeps its
// length in characters: "ß" and "µ" stay as they are.
std::string UpperCaseText(std::string_view text);
std::string LowerCaseText(std::string_view text);
// For comparing without regard to case.
std::string FoldCaseText(std::string_view text);

// Compares names by the collation of the user's language (LC_ALL,
// LC_COLLATE or LANG; the root order for C and POSIX), so accented letters
// sort among their base letters. Texts that collate equal compare by bytes,
// so the order is total and only equal texts give 0.
int CollateTexts(std::string_view a, std::string_view b);
// For sorting many texts: a key whose byte order is the collation's order
// of ASCII texts (texts with equal keys collate equal). False, and no key,
// for a text beyond ASCII, which only CollateTexts places.
bool AsciiCollationKey(std::string_view text, std::string &key);
// Sets the collation language ("" for the user's own); for tests.
void SetCollationLocale(const std::string &locale);
