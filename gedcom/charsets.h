// The character sets a GEDCOM file may be written in: their bytes decoded
// into Unicode when a file is read, and the UTF-8 texts of the program
// written as Windows-1252 when a file is to be ANSI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class GedcomCharSet : std::uint8_t {
    Ibmpc,      // IBM PC code page 437
    Macintosh,  // Mac OS Roman
    Ansel,      // ANSEL with combining diacritics before their letter
    Ansi,       // Windows-1252
    Utf8,
    Utf16Le,
    Utf16Be,
};

// The set a HEAD CHAR value names (case ignored, blanks around it ignored);
// nothing for a name we do not know.
std::optional<GedcomCharSet> CharSetFromName(std::string_view value);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point of a byte from 0x80 up in the 8-bit tables; bytes below
// 0x80 are themselves.
char32_t IbmpcToUnicode(unsigned char byte);
char32_t MacintoshToUnicode(unsigned char byte);
// The spacing characters of ANSEL; U+FFFD for a byte ANSEL leaves unassigned,
// 0 for its sorting marks (controls). The diacritics are AnselDiacritic's.
char32_t AnselToUnicode(unsigned char byte);
// The combining mark of an ANSEL diacritic byte (0xE0 to 0xFE), or 0 for any
// other byte.
char32_t AnselDiacritic(unsigned char byte);
// A letter followed by combining marks, composed as far as Unicode composes
// them (NFC) into out; returns how many code points it wrote (at most max).
// A mark with no composed form stays a combining character after the letter.
std::size_t ComposeMarks(char32_t base, const char32_t *marks, std::size_t markCount, char32_t *out,
                         std::size_t max);

// The Windows-1252 byte that stands in for a character Windows-1252 lacks:
// the nearest letter without its accent (ł gives l, ő gives ö, ș gives s),
// or "?" when there is none.
unsigned char NearestWindows1252(char32_t codePoint);
// UTF-8 text as Windows-1252, appended to out; each character Windows-1252
// lacks becomes its nearest (above). Returns how many were replaced.
std::size_t AppendWindows1252(std::string_view utf8, std::string &out);
