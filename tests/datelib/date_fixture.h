// English month and day tables and small wrappers shared by the date tests.
#pragma once

#include <ql_date.h>

#include <cstdlib>
#include <cstring>
#include <string>

// February is given 28 days; the tests still expect 29 February in leap years, so the extra day
// comes from the library's leap rule, not from this table.
struct Names {
    MonthTable months;
    DayNameTable days;
    Names() {
        static const char *const m[12] = {"January", "February", "March", "April", "May",
                                          "June", "July", "August", "September", "October",
                                          "November", "December"};
        static const uint8_t len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        static const char *const d[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
        for (int i = 0; i < 12; ++i) {
            months[i].DaysInMonth = len[i];
            std::strcpy(months[i].MonthName, m[i]);
        }
        for (int i = 0; i < 7; ++i) std::strcpy(days[i], d[i]);
    }
};

// Owns a CodedDate the way the program's date value does.
struct Date {
    // A null phrase lets the destructor free a date that was never coded or never held a phrase.
    CodedDate d{0, nullptr, QL_QUALIFIER_NONE, 1, 1, 1};
    Date() = default;
    // Copying is removed because two copies would free the same phrase; tests use COPYDATE when
    // they need a second date.
    Date(const Date &) = delete;
    Date &operator=(const Date &) = delete;
    // Frees whatever phrase CODEDATE or COPYDATE left, including one set by hand in a test.
    ~Date() { std::free(d.Phrase); }
    CodedDate *operator->() { return &d; }
    CodedDate *get() { return &d; }
};

struct CodeResult {
    bool ok;
    std::string message;
};

// With required false by default, empty or blank text succeeds; the message is returned only on
// failure and is empty otherwise.
inline CodeResult Code(const Names &names, Date &date, const char *text, uint8_t format = 1,
                       char sep = ' ', bool required = false) {
    DateFormat fmt{format, sep};
    char message[QL_DATE_MESSAGE_SIZE] = "";
    bool ok = CODEDATE(date.get(), text, &fmt, message, required, names.months, names.days);
    return {ok, ok ? std::string() : std::string(message)};
}

// With quote true, a phrase date comes back with a leading apostrophe, so the result can be fed
// back to Code; maxLength caps the text at 60 characters by default.
inline std::string Str(const Names &names, const CodedDate *date, uint8_t format, char sep = ' ',
                       bool quote = true, int32_t maxLength = 60) {
    DateFormat fmt{format, sep};
    char text[QL_DATE_STRING_SIZE];
    GETDATESTR(date, text, &fmt, quote, maxLength, names.months, names.days);
    // The stack buffer is copied into the returned string before it goes out of scope.
    return text;
}
