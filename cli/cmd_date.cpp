// tarvish-cli date: codes texts with the date library and writes them back,
// one tab-separated line per text, so the library can be checked from outside.
#include "commands.h"

#include <ql_date.h>

#include <cstring>
#include <iostream>
#include <string>

namespace {

// Fills the month table and day names the date library takes, with English names and a 28-day
// February. Each name is copied with strncpy and then given an explicit terminator, so it stays
// within QL_DATE_NAME_SIZE and ends in a zero byte even when cut short.
void FillEnglishNames(MonthEntry months[12], DayName days[7]) {
    static const char *const kMonths[12] = {"January", "February", "March",     "April",
                                            "May",     "June",     "July",      "August",
                                            "September", "October", "November", "December"};
    static const uint8_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static const char *const kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 12; ++i) {
        months[i].DaysInMonth = kLengths[i];
        std::strncpy(months[i].MonthName, kMonths[i], QL_DATE_NAME_SIZE - 1);
        months[i].MonthName[QL_DATE_NAME_SIZE - 1] = '\0';
    }
    for (int i = 0; i < 7; ++i) {
        std::strncpy(days[i], kDays[i], QL_DATE_NAME_SIZE - 1);
        days[i][QL_DATE_NAME_SIZE - 1] = '\0';
    }
}

}  // namespace

int RunDate(int argc, char **argv) {
    // Texts are read with format code 1 and a space separator unless --format or --sep change
    // them.
    DateFormat format{1, ' '};
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        // "--" ends the options, so a text that begins with "--" can still be coded.
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--format") {
            if (++i >= argc) return UsageError("--format needs a code from 0 to 9");
            std::string v = argv[i];
            if (v.size() != 1 || v[0] < '0' || v[0] > '9')
                return UsageError("--format needs a code from 0 to 9, not '" + v + "'");
            format.FormatCode = uint8_t(v[0] - '0');
        } else if (arg == "--sep") {
            if (++i >= argc || std::strlen(argv[i]) != 1)
                return UsageError("--sep needs exactly one character");
            format.Separator = argv[i][0];
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            return UsageError("unknown option '" + arg + "' for date");
        } else {
            // The first word that is not a "--" option starts the texts; a lone "-" is taken as a
            // text.
            break;
        }
    }
    if (i >= argc) return UsageError("date needs at least one TEXT");

    MonthEntry months[12];
    DayName days[7];
    FillEnglishNames(months, days);
    for (; i < argc; ++i) {
        // Each text starts from a fresh CodedDate, so nothing is carried over from the text before
        // it.
        CodedDate date{0, nullptr, QL_QUALIFIER_NONE, 1, 1, 1};
        char message[QL_DATE_MESSAGE_SIZE] = "";
        // The message buffer stays empty unless CODEDATE fails; its text is then printed where
        // "ok" would stand.
        bool ok = CODEDATE(&date, argv[i], &format, message, 0, months, days);
        std::string line = argv[i];
        line += '\t';
        line += ok ? "ok" : message;
        line += '\t' + std::to_string(date.DayNumber) + '\t' + std::to_string(date.Qualifier);
        for (uint8_t flag : {date.DayUnknown, date.MonthUnknown, date.YearUnknown})
            line += '\t' + std::to_string(flag ? 1 : 0);
        line += '\t';
        line += date.Phrase ? date.Phrase : "-";
        line += '\t';
        // Writes the coded date back in all ten output formats, 0 to 9, with the chosen separator,
        // joined by " | ".
        for (uint8_t code = 0; code <= 9; ++code) {
            DateFormat out{code, format.Separator};
            char text[QL_DATE_STRING_SIZE];
            GETDATESTR(&date, text, &out, 1, 60, months, days);
            if (code) line += " | ";
            line += text;
        }
        std::cout << line << '\n';
        // The phrase is released only after the line that shows it has been written.
        std::free(date.Phrase);
    }
    return 0;
}
