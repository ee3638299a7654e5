// QL_DATE: day-number coding, parsing and formatting of dates.
// Written with C facilities only, so the library needs no C++ runtime state.
#include "ql_date.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// extern "C" keeps the exported names unmangled, and default visibility keeps them visible outside
// the shared library.
#define QL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The library's string table.
const char *const kInvalidFormat = "Invalid date input format.";     // 8496
const char *const kInvalidSuffix = "Invalid date suffix. Use AD or BC."; // 8497
const char *const kInvalidYear = "Invalid year.";                     // 8498
const char *const kInvalidMonth = "Invalid month.";                   // 8499
const char *const kInvalidDay = "Invalid day.";                       // 8500
const char *const kEntryInvalid = "Date entry invalid.";              // 8501
const char *const kEntryRequired = "Date entry required.";            // 8502

// Each maximum is its header buffer size less the terminator: message 50, decoded text 56, full
// string 60.
const int kMessageMax = 50;
const int kDecodeMax = 56;
const int kStringMax = 60;
const int kNameMax = QL_DATE_NAME_SIZE - 1;

// Indexed by the qualifier value. NONE (4) gives an empty prefix, and every other prefix carries
// its trailing space.
const char *const kQualifierText[5] = {"ABT ", "AFT ", "BEF ", "EST ", ""};

// Used when a caller passes no month table, so lengths stay right.
const uint8_t kStandardDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A decoded date. year counts within its era and isAD tells which era.
struct Dmy {
    long long day, month, year;
    bool isAD;
};

// Appends to a text that must never grow beyond max characters.
struct Bounded {
    char *buf;
    int max;
    int len = 0;

    // buf must hold max + 1 characters. It is terminated at once, so a caller that returns early
    // still leaves an empty string.
    Bounded(char *b, int m) : buf(b), max(m) { buf[0] = '\0'; }
    // Stops at n characters, at the source terminator, or when len reaches max, whichever comes
    // first. It re-terminates after every append, so buf is always a valid string.
    void Append(const char *s, int n) {
        while (n-- > 0 && *s && len < max) buf[len++] = *s++;
        buf[len] = '\0';
    }
    // n is set to max only as a cap; the source terminator ends the copy.
    void Append(const char *s) { Append(s, max); }
    // A null character is skipped rather than stored, so a zero separator adds nothing.
    void AppendChar(char c) {
        if (c != '\0' && len < max) buf[len++] = c;
        buf[len] = '\0';
    }
    // Plain decimal with no padding, so day 5 is written "5", not "05".
    void AppendNumber(long long v) {
        char tmp[32];
        std::snprintf(tmp, sizeof tmp, "%lld", v);
        Append(tmp);
    }
};

void CopyBounded(char *dest, const char *src, int max) {
    if (!dest) return;
    Bounded b(dest, max);
    b.Append(src);
}

void SetMessage(char *message, const char *text) { CopyBounded(message, text, kMessageMax); }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Compares at most n characters ignoring ASCII case, stopping at a terminator.
bool SameNoCase(const char *a, const char *b, int n) {
    // Returns true once both strings end at the same place within n. For example, "abt" and "ABT"
    // match for n 3. A shorter a fails, because its terminator differs from b's character.
    for (int i = 0; i < n; ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

// A name field may lack its terminator if the caller filled it badly.
int NameLength(const char *name) {
    int n = 0;
    while (n < kNameMax && name[n]) ++n;
    return n;
}

const char *MonthName(const MonthEntry *months, long long month) {
    // A month outside 1 to 12, or no table at all, gives an empty name.
    if (!months || month < 1 || month > 12) return "";
    return months[month - 1].MonthName;
}

void ReleasePhrase(CodedDate *date) {
    std::free(date->Phrase);
    date->Phrase = nullptr;
}

// Null for an empty text: an empty phrase is never stored.
char *DuplicatePhrase(const char *text) {
    if (!text || !*text) return nullptr;
    size_t n = std::strlen(text);
    char *p = static_cast<char *>(std::malloc(n + 1));
    if (p) std::memcpy(p, text, n + 1);
    return p;
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapAD(long long y) { return (y % 4 == 0 && y % 100 > 0) || y % 400 == 0; }
// BC years are shifted by one, so 1 BC tests as year 0 (leap) and 5 BC as year 4 (leap).
bool IsLeap(long long y, bool isAD) { return isAD ? IsLeapAD(y) : IsLeapAD(y - 1); }

// Result always lies in 0..m-1, so FloorMod(-1, 7) is 6.
long long FloorMod(long long a, long long m) {
    long long r = a % m;
    return r < 0 ? r + m : r;
}

// March counts as month 1, so January and February belong to the previous counting year (k = 1).
// AD year y maps to Y = y + 12000 and 1 BC to 12000, which leaves no year zero. Example: 1 Jan
// 2000 gives mm 11, k 1, Y 13999 and n 5113122. AFT adds one day and BEF takes one away.
int32_t CodeDayNumber(long long d, long long m, long long y, bool isAD, uint8_t qualifier) {
    long long mm = ((m + 9) % 12) + 1;
    long long k = mm / 11;
    long long Y = isAD ? y + 12000 - k : 12001 - k - y;
    long long n = (153 * mm + 144) / 5 + (1461 * Y) / 4 + d - 365 - (Y / 100) + ((Y / 100) / 4) + 92;
    if (qualifier == QL_QUALIFIER_AFT) n += 1;
    if (qualifier == QL_QUALIFIER_BEF) n -= 1;
    return int32_t(n);
}

// Exact inverse of CodeDayNumber. 64-bit so that any stored number decodes
// without overflow; numbers no coding produces give whatever the steps give.
Dmy DecodeDayNumber(int32_t dayNumber, uint8_t qualifier) {
    long long c = dayNumber;
    // Removes the +92 offset and the qualifier shift in one step: 93 for a plain date, 94 after
    // AFT, 92 after BEF.
    c -= qualifier == QL_QUALIFIER_AFT ? 94 : qualifier == QL_QUALIFIER_BEF ? 92 : 93;
    // 146097 days make one 400-year cycle. q counts whole cycles and c is left within the cycle.
    long long q = c / 146097;
    c -= 146097 * q;
    long long h = (c + 305) / 36524;
    // h counts whole centuries in the cycle. The clamp keeps the cycle's last day in the fourth
    // century.
    if (h > 3) h = 3;
    long long t = (c + 306) / 1461 - h;
    long long yy = (c - t) / 365;
    long long dayOfYear = c + 1 - ((1461 * yy) / 4 - yy / 100 + yy / 400);
    long long Y = 400 * q + yy + 1;
    bool leap = IsLeapAD(Y);
    Dmy r;
    // Y here is a January-based year. Above 12000 is AD, and 12000 itself is 1 BC, which agrees
    // with IsLeap's BC shift. For 5113122, Y is 14000, so the year is 2000 AD.
    r.isAD = Y > 12000;
    r.year = r.isAD ? Y - 12000 : 12001 - Y;
    // Moves the day of year into a March-based count so one formula gives month and day. Day of
    // year 1 gives w 429 and a 14, so month 1, day 1.
    long long w = dayOfYear <= (leap ? 60 : 59) ? dayOfYear + 428 : dayOfYear + (leap ? 62 : 63);
    long long a = (100 * w) / 3061;
    r.month = FloorMod(a - 2, 12) + 1;
    r.day = w - (153 * a) / 5;
    return r;
}

// Undoes the qualifier shift and returns 1 for Sunday through 7 for Saturday, matching the
// Sunday-first day table. 5113122 gives 7, so 1 Jan 2000 is a Saturday.
int WeekdayOf(const CodedDate *date) {
    long long r = date->DayNumber;
    r -= date->Qualifier == QL_QUALIFIER_AFT ? 2 : date->Qualifier == QL_QUALIFIER_BEF ? 0 : 1;
    return int(FloorMod(r, 7)) + 1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty span counts as all question marks.
bool AllQuestionMarks(const char *s, int n) {
    for (int i = 0; i < n; ++i)
        if (s[i] != '?') return false;
    return true;
}

// Decimal integer with optional leading blanks and sign; anything else fails.
bool ToNumber(const char *s, int n, long long *value) {
    // A sign with no digits fails, and so does a trailing blank or any letter. " -12" gives -12.
    int i = 0;
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i >= n) return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (!IsDigit(s[i])) return false;
        v = v * 10 + (s[i] - '0');
    }
    *value = negative ? -v : v;
    return true;
}

enum FieldKind { kDay, kMonthNumber, kMonthName, kYear };

// Fields start at 1. A field given as empty or as question marks therefore still codes as 1 and
// passes the range checks, with only its unknown flag left set.
struct Parse {
    CodedDate *date;
    const MonthEntry *months;
    long long day = 1, month = 1, year = 1;

    // Converts one field; false when the conversion fails.
    bool Convert(FieldKind kind, const char *s, int n) {
        // Only a field with real content clears its unknown flag.
        if (n == 0 || AllQuestionMarks(s, n)) return true;
        long long *value = kind == kDay ? &day : kind == kYear ? &year : &month;
        uint8_t *unknown = kind == kDay ? &date->DayUnknown
                         : kind == kYear ? &date->YearUnknown : &date->MonthUnknown;
        *unknown = 0;
        // Matches the first three letters, in any case, against each table name. With no table, or
        // no match, it stores 13 so that CheckFields reports the month.
        if (kind == kMonthName) {
            char field[4] = {0, 0, 0, 0};
            std::memcpy(field, s, size_t(n < 3 ? n : 3));
            for (int m = 1; m <= 12 && months; ++m) {
                if (SameNoCase(field, months[m - 1].MonthName, 3)) {
                    *value = m;
                    return true;
                }
            }
            *value = 13;
            return false;
        }
        // A number that does not parse stores -1, so the range check names that field.
        if (!ToNumber(s, n, value)) {
            *value = -1;
            return false;
        }
        return true;
    }
};

// Rows are indexed by format codes 0 to 5 and list the field order of the matching template.
const FieldKind kFieldOrder[6][3] = {
    {kDay, kMonthNumber, kYear},  {kDay, kMonthName, kYear},
    {kMonthNumber, kDay, kYear},  {kMonthName, kDay, kYear},
    {kYear, kMonthNumber, kDay},  {kYear, kMonthName, kDay},
};

// Codes 0 to 5 have their blanks replaced by the separator. Codes 6 to 9 are only ever copied
// whole.
const char *const kTemplates[10] = {
    "DD MM YYYY", "DD MMM YYYY", "MM DD YYYY", "MMM DD YYYY", "YYYY MM DD",
    "YYYY MMM DD", "DD MMMM YYYY", "MMMM DD YYYY", "WWWW DD MMMM YYYY", "WWWW MMMM DD YYYY",
};

// The checks that end every parse that got as far as its fields.
const char *CheckFields(const CodedDate *date, const Parse &p, bool isAD, const MonthEntry *months) {
    // An unknown year is checked first. A conversion that failed before the third field leaves the
    // year unknown, so it reports "Date entry invalid." rather than naming a field.
    if (date->YearUnknown) return kEntryInvalid;
    if (p.year < 1 || p.year > 9999) return kInvalidYear;
    if (p.month < 1 || p.month > 12) return kInvalidMonth;
    // The caller's table gives the month lengths. February gains a day in a leap year of either
    // era.
    long long length = months ? months[p.month - 1].DaysInMonth : kStandardDays[p.month - 1];
    if (p.month == 2 && IsLeap(p.year, isAD)) ++length;
    if (p.day < 1 || p.day > length) return kInvalidDay;
    return nullptr;
}

void AppendField(Bounded &out, FieldKind kind, const Dmy &v, const CodedDate *date,
                 const MonthEntry *months, int formatCode) {
    switch (kind) {
    case kDay:
        // Unknown fields print as question marks. Known numbers print unpadded, and a month name
        // is cut to three characters.
        if (date->DayUnknown) out.Append("??");
        else out.AppendNumber(v.day);
        break;
    case kMonthNumber:
        if (date->MonthUnknown) out.Append("??");
        else out.AppendNumber(v.month);
        break;
    case kMonthName:
        if (date->MonthUnknown) out.Append(formatCode == 5 ? "??" : "???");
        else out.Append(MonthName(months, v.month), 3);
        break;
    case kYear:
        if (date->YearUnknown) out.Append("????");
        else out.AppendNumber(v.year);
        break;
    }
}

void Decode(const CodedDate *date, char *dest, const DateFormat *fmt, const MonthEntry *months,
            const DayName *days) {
    // dest always ends up a valid string, even when no date or no format is given.
    Bounded out(dest, kDecodeMax);
    if (!date) return;
    // A phrase wins over the coded number and is returned unchanged.
    if (date->Phrase) {
        out.Append(date->Phrase);
        return;
    }
    if (!fmt) return;
    int code = fmt->FormatCode;
    if (code > 9) return;  // no text for a code that names no format
    // Qualifier values above NONE get no prefix.
    if (date->Qualifier <= QL_QUALIFIER_NONE) out.Append(kQualifierText[date->Qualifier]);
    Dmy v = DecodeDayNumber(date->DayNumber, date->Qualifier);
    bool dayKnown = !date->DayUnknown, monthKnown = !date->MonthUnknown;
    // Example for codes 0 to 5: 1 Jan 2000 with code 0 and separator '/' gives "1/1/2000", and
    // with AFT gives "AFT 1/1/2000".
    if (code <= 5) {
        for (int i = 0; i < 3; ++i) {
            if (i > 0) out.AppendChar(fmt->Separator);
            AppendField(out, kFieldOrder[code][i], v, date, months, code);
        }
    } else {
        // The weekday is written only when day, month and year are all known and a day table is
        // given.
        if ((code == 8 || code == 9) && dayKnown && monthKnown && !date->YearUnknown && days) {
            out.Append(days[WeekdayOf(date) - 1], kNameMax);
            out.AppendChar(' ');
        }
        const char *name = MonthName(months, v.month);
        // Codes 6 and 8 put the day before the month name; codes 7 and 9 put it after. Unknown
        // parts and their spaces are left out.
        if (code == 6 || code == 8) {
            if (dayKnown && monthKnown) {
                out.AppendNumber(v.day);
                out.AppendChar(' ');
            }
            if (monthKnown) {
                out.Append(name, NameLength(name));
                out.AppendChar(' ');
            }
        } else {
            if (monthKnown) out.Append(name, NameLength(name));
            if (dayKnown && monthKnown) {
                out.AppendChar(' ');
                out.AppendNumber(v.day);
            }
            if (monthKnown) out.AppendChar(' ');
        }
        AppendField(out, kYear, v, date, months, code);
    }
    // Every BC date ends with " BC".
    if (!v.isAD) out.Append(" BC");
}

}  // namespace

QL_EXPORT void GETDATESTR(const CodedDate *date, char *dest, const DateFormat *fmt,
                          uint8_t quotePhrase, int32_t maxLength, const MonthEntry *months,
                          const DayName *days) {
    if (!dest) return;
    // maxLength is clamped to 0..60. A phrase's leading quote counts toward the limit and can cut
    // its last character.
    int limit = maxLength < 0 ? 0 : maxLength > kStringMax ? kStringMax : int(maxLength);
    Bounded out(dest, limit);
    if (!date) return;
    char decoded[QL_DATE_DECODE_SIZE];
    Decode(date, decoded, fmt, months, days);
    // The quote lets the text be fed back to CODEDATE, which reads a leading quote as a phrase.
    if (date->Phrase && quotePhrase) out.AppendChar('\'');
    out.Append(decoded);
}

QL_EXPORT void GETDATEFORMATSTR(char *dest, const DateFormat *fmt) {
    // Example: code 4 with '-' gives "YYYY-MM-DD", and a zero separator gives "YYYYMMDD". dest
    // must hold the template length plus one.
    if (!dest || !fmt || fmt->FormatCode > 9) return;
    const char *t = kTemplates[fmt->FormatCode];
    if (fmt->FormatCode > 5) {
        std::strcpy(dest, t);
        return;
    }
    Bounded out(dest, int(std::strlen(t)));
    for (; *t; ++t) out.AppendChar(*t == ' ' ? fmt->Separator : *t);
}

QL_EXPORT uint8_t GETDMY(const CodedDate *date, uint16_t *day, uint16_t *month, uint16_t *year,
                         uint8_t *isAD) {
    // Fails only for no date or a phrase date. Unknown fields still decode, usually as 1, so
    // callers check the unknown flags.
    if (!date || date->Phrase) return 0;
    Dmy v = DecodeDayNumber(date->DayNumber, date->Qualifier);
    if (day) *day = uint16_t(v.day);
    if (month) *month = uint16_t(v.month);
    if (year) *year = uint16_t(v.year);
    if (isAD) *isAD = v.isAD ? 1 : 0;
    return 1;
}

QL_EXPORT int16_t GETWEEKDAY(const CodedDate *date) {
    if (!date) return 0;
    return int16_t(WeekdayOf(date));
}

QL_EXPORT uint8_t CODEDATE(CodedDate *date, const char *text, const DateFormat *fmt, char *message,
                           uint8_t required, const MonthEntry *months, const DayName * /*days*/) {
    if (!date) return 0;
    if (!text) text = "";
    // All three fields start unknown and each field with content clears its own flag. A failed
    // call keeps DayNumber and Phrase but may already have changed these flags and the qualifier.
    date->DayUnknown = date->MonthUnknown = date->YearUnknown = 1;
    Parse p{date, months};

    const char *s = text;
    while (*s == ' ') ++s;
    // An empty or all-blank entry clears any phrase and succeeds with all three fields unknown,
    // unless required is set.
    if (!*s) {
        // A refused entry keeps the phrase, as every other failure does.
        if (required) {
            SetMessage(message, kEntryRequired);
            return 0;
        }
        ReleasePhrase(date);
        return 1;
    }
    if (*s == '\'') {
        // The rest of the text after the quote is stored as is. A lone quote stores no phrase.
        char *phrase = DuplicatePhrase(s + 1);
        ReleasePhrase(date);
        date->Phrase = phrase;
        return 1;
    }

    static const char *const kQualifiers[4] = {"ABT", "AFT", "BEF", "EST"};
    date->Qualifier = QL_QUALIFIER_NONE;
    // Only the first three characters are compared, in any case, and blanks after the qualifier
    // are skipped.
    for (uint8_t q = 0; q < 4; ++q) {
        if (SameNoCase(s, kQualifiers[q], 3)) {
            date->Qualifier = q;
            s += 3;
            while (*s == ' ') ++s;
            break;
        }
    }

    // Only the separator formats, 0 to 5, can be parsed.
    if (!fmt || fmt->FormatCode > 5) {
        SetMessage(message, kInvalidFormat);
        return 0;
    }
    const int code = fmt->FormatCode;
    const char sep = fmt->Separator;

    // Shape: three fields split by two separators.
    const int n = int(std::strlen(s));
    // Finds the first two separators. A zero separator finds none, and the entry is refused as
    // invalid.
    int s1 = -1, s2 = -1;
    if (sep != '\0') {
        for (int i = 0; i < n; ++i) {
            if (s[i] != sep) continue;
            if (s1 < 0) {
                s1 = i;
            } else {
                s2 = i;
                break;
            }
        }
    }
    const int field2Max = code == 4 ? 2 : code == 5 ? 3 : 4;
    // The whole text must be at least 5 characters. The first field is 1 to 4 characters, the
    // middle field at most 2 (code 4), 3 (code 5) or 4, and something must follow the second
    // separator. "12/31/1999" with code 2 gives s1 2 and s2 5.
    if (n < 5 || s1 < 0 || s2 < 0 || s2 + 1 >= n || s1 < 1 || s1 > 4 || s2 - s1 - 1 > field2Max) {
        SetMessage(message, kEntryInvalid);
        return 0;
    }

    bool isAD = true;
    const FieldKind *order = kFieldOrder[code];
    // && stops at the first failed field, so later fields stay unparsed and keep their start
    // values.
    bool converted = p.Convert(order[0], s, s1) && p.Convert(order[1], s + s1 + 1, s2 - s1 - 1);
    if (converted) {
        const char *f3 = s + s2 + 1;
        int len3 = 0;
        while (IsDigit(f3[len3]) || f3[len3] == '?') ++len3;
        if (len3 < 1 || len3 > (code >= 4 ? 2 : 4)) {
            SetMessage(message, kEntryInvalid);
            return 0;
        }
        if (p.Convert(order[2], f3, len3)) {
            const char *era = f3 + len3;
            while (*era == ' ') ++era;
            // After blanks, only exactly two characters may follow: AD, BC, A. or B., in any case.
            if (*era) {
                char a = Upper(era[0]), b = Upper(era[1]);
                if (std::strlen(era) != 2 || !((a == 'B' && (b == 'C' || b == '.')) ||
                                               (a == 'A' && (b == 'D' || b == '.')))) {
                    SetMessage(message, kInvalidSuffix);
                    return 0;
                }
                isAD = a == 'A';
            }
        }
    }

    // Runs even after a failed conversion; the stored sentinel values let it name the field that
    // failed.
    if (const char *failure = CheckFields(date, p, isAD, months)) {
        SetMessage(message, failure);
        return 0;
    }
    // Success drops any phrase, because a date holds either a phrase or a coded number.
    ReleasePhrase(date);
    date->DayNumber = CodeDayNumber(p.day, p.month, p.year, isAD, date->Qualifier);
    return 1;
}

QL_EXPORT void DECODEDATE(const CodedDate *date, char *dest, const DateFormat *fmt,
                          const MonthEntry *months, const DayName *days) {
    // dest must hold QL_DATE_DECODE_SIZE bytes.
    if (!dest) return;
    Decode(date, dest, fmt, months, days);
}

QL_EXPORT void COPYDATE(const CodedDate *source, CodedDate *dest) {
    // Copying a date onto itself changes nothing.
    if (!source || !dest || source == dest) return;
    // Copy before releasing: the two phrases may be one text.
    char *phrase = DuplicatePhrase(source->Phrase);
    dest->DayNumber = source->DayNumber;
    dest->Qualifier = source->Qualifier;
    dest->DayUnknown = source->DayUnknown;
    dest->MonthUnknown = source->MonthUnknown;
    dest->YearUnknown = source->YearUnknown;
    ReleasePhrase(dest);
    dest->Phrase = phrase;
}

QL_EXPORT uint8_t SAMEDATE(const CodedDate *a, const CodedDate *b) {
    // Two null dates are equal, but null and non-null are not.
    if (!a || !b) return a == b;
    // Unknown flags are compared as truth values. DayNumber is compared even when both dates are
    // phrases.
    if (a->DayNumber != b->DayNumber || a->Qualifier != b->Qualifier ||
        !a->DayUnknown != !b->DayUnknown || !a->MonthUnknown != !b->MonthUnknown ||
        !a->YearUnknown != !b->YearUnknown)
        return 0;
    // Phrases are compared as exact, case-sensitive text, and two absent phrases match.
    if (!a->Phrase || !b->Phrase) return !a->Phrase && !b->Phrase;
    return std::strcmp(a->Phrase, b->Phrase) == 0;
}

QL_EXPORT uint8_t CODEDATEFORMAT(const char *text, DateFormat *fmt) {
    if (!text || !fmt) return 0;
    const size_t n = std::strlen(text);
    // The reverse of GETDATEFORMATSTR for codes 0 to 5. The text must equal a template with every
    // blank replaced by the same character, which may not be '?'. "DD.MM.YYYY" gives code 0 with
    // separator '.', and "MM/DD/YYYY" fails code 0 at its first letter, so it gives code 2.
    for (uint8_t code = 0; code <= 5; ++code) {
        const char *t = kTemplates[code];
        if (std::strlen(t) != n) continue;
        char found = 0;
        bool fits = true;
        for (size_t i = 0; i < n && fits; ++i) {
            if (t[i] != ' ') {
                fits = text[i] == t[i];
            } else if (text[i] == '?' || (found && text[i] != found)) {
                fits = false;
            } else {
                found = text[i];
            }
        }
        if (fits) {
            fmt->FormatCode = code;
            fmt->Separator = found;
            return 1;
        }
    }
    return 0;
}

// Builds "day month-name year" from local time and codes it with format 1 and a space, so the
// result has no qualifier. The message is discarded. Without a month table the name is empty and
// the month is coded as unknown.
QL_EXPORT void GETTODAYSDATE(CodedDate *date, const MonthEntry *months, const DayName *days) {
    if (!date) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[kStringMax + 1];
    Bounded out(text, kStringMax);
    out.AppendNumber(local.tm_mday);
    out.AppendChar(' ');
    out.Append(MonthName(months, local.tm_mon + 1), 3);
    out.AppendChar(' ');
    out.AppendNumber(local.tm_year + 1900);
    const DateFormat format{1, ' '};
    char message[QL_DATE_MESSAGE_SIZE];
    CODEDATE(date, text, &format, message, 0, months, days);
}
