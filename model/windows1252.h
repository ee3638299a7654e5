// Conversions between the Windows-1252 bytes the core keeps and Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of a Windows-1252 byte (the five unassigned bytes map to themselves).
char32_t Windows1252ToUnicode(unsigned char byte);
// The byte for a code point, or '*' when Windows-1252 cannot hold it.
unsigned char UnicodeToWindows1252(char32_t codePoint);

std::string Windows1252ToUtf8(std::string_view text);
// Malformed UTF-8 sequences and characters the code page lacks become '*';
// *lost, when given, is set once that happened.
std::string Utf8ToWindows1252(std::string_view text, bool *lost = nullptr);
