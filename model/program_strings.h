// The program's own string table, by resource number.
#pragma once

// Empty text for a number the table does not hold.
const char *ProgramString(int id);

inline constexpr int kStringUntitled = 2048;
inline constexpr int kStringPerson = 4112;
inline constexpr int kStringFamily = 4113;
inline constexpr int kStringJanuary = 14000;  // to 14011, December
