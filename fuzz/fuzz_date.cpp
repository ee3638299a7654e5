// Fuzz harness for the date library's text parsers and formatters.
// Byte 0: format code, byte 1: separator, byte 2: option bits, then the text.
// Bit 0 of the options takes the month and day names from the input too, so
// unterminated or odd names are covered.
#include <ql_date.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Aborting on a failed condition turns it into a crash, which is what the fuzzer records.
void Check(bool condition) {
    if (!condition) std::abort();
}

// These are the names used unless option bit 0 supplies others: twelve months with their day
// counts, February 28, and seven day names starting with Sunday.
void StandardNames(MonthEntry *months, DayName *days) {
    static const char *const m[12] = {"January", "February", "March", "April", "May", "June",
                                      "July", "August", "September", "October", "November",
                                      "December"};
    static const uint8_t len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static const char *const d[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                     "Friday", "Saturday"};
    for (int i = 0; i < 12; ++i) {
        months[i].DaysInMonth = len[i];
        std::strcpy(months[i].MonthName, m[i]);
    }
    for (int i = 0; i < 7; ++i) std::strcpy(days[i], d[i]);
}

// Writes into a buffer with guard bytes after the allowed size.
void CheckedOutput(const CodedDate *date, const DateFormat *fmt, const MonthEntry *months,
                   const DayName *days, uint8_t quote, int32_t maxLength) {
    char buf[QL_DATE_STRING_SIZE + 16];
    // The buffer is filled with 0x5A first. After the call, the allowed part must hold a
    // terminator and the 16 bytes past it must still be 0x5A, so any write beyond the allowed size
    // aborts.
    std::memset(buf, 0x5A, sizeof buf);
    GETDATESTR(date, buf, fmt, quote, maxLength, months, days);
    Check(std::memchr(buf, 0, QL_DATE_STRING_SIZE) != nullptr);
    for (size_t i = QL_DATE_STRING_SIZE; i < sizeof buf; ++i) Check(buf[i] == 0x5A);

    // Refilled so the decode check cannot pass on bytes left by GETDATESTR. Every byte from
    // QL_DATE_DECODE_SIZE to the end of the buffer counts as a guard here.
    std::memset(buf, 0x5A, sizeof buf);
    DECODEDATE(date, buf, fmt, months, days);
    Check(std::memchr(buf, 0, QL_DATE_DECODE_SIZE) != nullptr);
    for (size_t i = QL_DATE_DECODE_SIZE; i < sizeof buf; ++i) Check(buf[i] == 0x5A);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Fewer than three bytes cannot hold the format code, separator and options.
    if (size < 3) return 0;
    DateFormat fmt{data[0], char(data[1])};
    const uint8_t options = data[2];
    data += 3;
    size -= 3;

    MonthEntry months[12];
    DayName days[7];
    StandardNames(months, days);
    // Names come from the input only when enough bytes remain for both whole arrays. Otherwise the
    // standard names stay and oddNames is false, which also turns off the round-trip check below.
    const bool oddNames = (options & 1) && size >= sizeof months + sizeof days;
    if (oddNames) {
        std::memcpy(months, data, sizeof months);
        std::memcpy(days, data + sizeof months, sizeof days);
        data += sizeof months + sizeof days;
        size -= sizeof months + sizeof days;
    }
    // The string adds a terminator for CODEDATE. An embedded zero byte ends the text there.
    std::string text(reinterpret_cast<const char *>(data), size);

    CodedDate date{0, nullptr, QL_QUALIFIER_NONE, 1, 1, 1};
    // Bit 1 gives the date an existing heap phrase, so parsing over it is exercised. It comes from
    // malloc because it is released with free at the end.
    if (options & 2) {
        date.Phrase = static_cast<char *>(std::malloc(4));
        std::strcpy(date.Phrase, "old");
    }
    const CodedDate before = date;
    char message[QL_DATE_MESSAGE_SIZE + 16];
    std::memset(message, 0x5A, sizeof message);
    const bool ok = CODEDATE(&date, text.c_str(), &fmt, message, options & 4, months, days);
    for (size_t i = QL_DATE_MESSAGE_SIZE; i < sizeof message; ++i) Check(message[i] == 0x5A);
    if (!ok) {
        // A failure keeps the day number and the phrase.
        Check(date.DayNumber == before.DayNumber && date.Phrase == before.Phrase);
    }

    // Each output code from 0 to 10 is tried twice. The first pass uses the quote flag from bit 3
    // and a length of options minus 64, so limits from -64 to 191 occur; options 0x40, for
    // example, gives 0. The second pass uses a fixed quote of 1 and a length of 60.
    for (uint8_t code = 0; code <= 10; ++code) {
        DateFormat out{code, fmt.Separator};
        CheckedOutput(&date, &out, months, days, options & 8, int32_t(options) - 64);
        CheckedOutput(&date, &out, months, days, 1, 60);
    }

    // A plain date written in the format it was read in reads back the same.
    const bool plainSeparator = std::strchr(" /.-,", fmt.Separator) && fmt.Separator != '\0';
    // Only plain dates are read back: format codes 0 to 5, standard names, no phrase and a known
    // year.
    if (ok && !date.Phrase && !date.YearUnknown && fmt.FormatCode <= 5 && plainSeparator &&
        !oddNames) {
        char written[QL_DATE_STRING_SIZE];
        GETDATESTR(&date, written, &fmt, 1, 60, months, days);
        CodedDate again{0, nullptr, QL_QUALIFIER_NONE, 1, 1, 1};
        Check(CODEDATE(&again, written, &fmt, message, 1, months, days));
        Check(SAMEDATE(&date, &again));
    }

    CodedDate copy{0, nullptr, QL_QUALIFIER_NONE, 1, 1, 1};
    COPYDATE(&date, &copy);
    Check(SAMEDATE(&date, &copy));
    std::free(copy.Phrase);
    std::free(date.Phrase);

    // A text that parses as a format template must be written back as that exact text.
    DateFormat recognised{0, 0};
    if (CODEDATEFORMAT(text.c_str(), &recognised)) {
        char templ[32];
        std::memset(templ, 0, sizeof templ);
        GETDATEFORMATSTR(templ, &recognised);
        Check(std::strcmp(text.c_str(), templ) == 0);
    }
    char templ[32];
    // Any format code and separator taken from the input must be writable. Only a crash is checked
    // here, not the result.
    std::memset(templ, 0x5A, sizeof templ);
    GETDATEFORMATSTR(templ, &fmt);
    return 0;
}
