// The program's date object and the program-wide tables every date-library call needs.
#pragma once

#include <ql_date.h>

#include <string>

// A CodedDate that owns its phrase. The library takes a DateValue wherever it
// takes a CodedDate; the phrase is malloc'ed by the library and freed here once.
class DateValue : public CodedDate {
public:
    DateValue();
    DateValue(const DateValue &other);
    DateValue(DateValue &&other) noexcept;
    DateValue &operator=(const DateValue &other);
    DateValue &operator=(DateValue &&other) noexcept;
    ~DateValue();

    bool IsPhrase() const { return Phrase != nullptr; }
    // Takes over a malloc'ed text as the phrase (used by readers); null or empty clears it.
    void AdoptPhrase(char *text);
};

// The qualifier texts by value, 0 to 4; the program's own copy for GEDCOM dates.
inline constexpr const char *kQualifierTexts[5] = {"ABT ", "AFT ", "BEF ", "EST ", ""};

inline constexpr int kDateNameMax = 19;      // names loaded into the tables
inline constexpr int kDateTextMax = 60;      // longest text of one date

// The month and day tables and the user's two formats; one set for the program.
struct DateSettings {
    MonthTable monthTable;
    DayNameTable dayNameTable;
    DateFormat dateInputFormat{1, ' '};
    DateFormat dateOutputFormat{6, ' '};

    DateSettings();
};

// GETDATESTR; no date gives the empty text.
std::string DateValueToText(const DateValue *date, const DateFormat &format, bool quotePhrase,
                            int maxLength, const DateSettings &settings);
// CODEDATE; on failure message holds the library's text.
bool TextToDateValue(DateValue &date, const std::string &text, const DateFormat &format,
                     std::string &message, bool required, const DateSettings &settings);
// DECODEDATE.
std::string DecodeDateValue(const DateValue &date, const DateFormat &format,
                            const DateSettings &settings);
// GETTODAYSDATE.
void SetDateValueToToday(DateValue &date, const DateSettings &settings);

// Fills the names from the INI file when a path is given, otherwise from the
// program's string table (a first text of 0 keeps that table's names).
void LoadMonthAndDayNames(DateSettings &settings, int firstMonthText, int firstDayText,
                          const std::string *iniPath);
