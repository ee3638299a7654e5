// The character sets a GEDCOM file may be written in, and their conversion to
// the Windows-1252 text the program keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class GedcomCharSet : std::uint8_t {
    Ibmpc,      // IBM PC code page 437
    Macintosh,  // Mac OS Roman
    Ansel,      // ANSEL with combining diacritics before their letter
    Ansi,       // Windows-1252, no conversion
    Utf8,
    Utf16Le,
    Utf16Be,
};

// The set a HEAD CHAR value names (case ignored, blanks around it ignored);
// nothing for a name we do not know.
std::optional<GedcomCharSet> CharSetFromName(std::string_view value);

// One byte from 0x80 up through the 8-bit tables; bytes below 0x80 pass unchanged.
unsigned char IbmpcToAnsi(unsigned char byte);
unsigned char MacintoshToAnsi(unsigned char byte);
unsigned char AnselToAnsi(unsigned char byte);
// A combining diacritic (0xE0 to 0xFF) with the already converted letter after
// it: the composed character, or the letter alone.
unsigned char ComposeAnsel(unsigned char diacritic, unsigned char base);
