/* QL_DATE: coding, comparing, parsing and formatting calendar dates.
 *
 * Plain C interface, natural layout. Texts are null-terminated 8-bit
 * strings. Bool results are 0 or 1. A date's Phrase is allocated with
 * malloc and released with free, so caller and library share one allocator.
 * An absent date is a null pointer.
 */
#ifndef QL_DATE_H
#define QL_DATE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Export numbers by which the program binds the library. */
#define QL_DATE_EXPORT_GETDATESTR       1
#define QL_DATE_EXPORT_GETDATEFORMATSTR 2
#define QL_DATE_EXPORT_GETDMY           3
#define QL_DATE_EXPORT_GETWEEKDAY       4
#define QL_DATE_EXPORT_CODEDATE         5
#define QL_DATE_EXPORT_DECODEDATE       6
#define QL_DATE_EXPORT_COPYDATE         7
#define QL_DATE_EXPORT_SAMEDATE         8
#define QL_DATE_EXPORT_CODEDATEFORMAT   9
#define QL_DATE_EXPORT_GETTODAYSDATE    10

/* DateQualifier values. */
#define QL_QUALIFIER_ABT  0
#define QL_QUALIFIER_AFT  1
#define QL_QUALIFIER_BEF  2
#define QL_QUALIFIER_EST  3
#define QL_QUALIFIER_NONE 4

/* Sizes of the caller's buffers. */
#define QL_DATE_MESSAGE_SIZE  51 /* CODEDATE message: 50 characters and the null */
#define QL_DATE_DECODE_SIZE   57 /* DECODEDATE: 56 characters and the null */
#define QL_DATE_STRING_SIZE   61 /* GETDATESTR: 60 characters and the null */
#define QL_DATE_NAME_SIZE     21 /* a month or day name: 20 characters and the null */

typedef struct CodedDate {
    int32_t DayNumber;     /* serial day number, shifted by the qualifier */
    char *Phrase;          /* owned; null when the date is not a phrase */
    uint8_t Qualifier;     /* QL_QUALIFIER_* */
    uint8_t DayUnknown;
    uint8_t MonthUnknown;
    uint8_t YearUnknown;
} CodedDate;

typedef struct DateFormat {
    uint8_t FormatCode;    /* 0 to 9 */
    char Separator;        /* used by codes 0 to 5 */
} DateFormat;              /* 2 bytes */

typedef struct MonthEntry {
    uint8_t DaysInMonth;   /* length in a common year */
    char MonthName[QL_DATE_NAME_SIZE];
} MonthEntry;              /* 22 bytes */

typedef MonthEntry MonthTable[12];              /* January first */
typedef char DayName[QL_DATE_NAME_SIZE];        /* 21 bytes */
typedef DayName DayNameTable[7];                /* Sunday first */

/* 1 */ void GETDATESTR(const CodedDate *date, char *dest, const DateFormat *fmt,
                        uint8_t quotePhrase, int32_t maxLength,
                        const MonthEntry *months, const DayName *days);
/* 2 */ void GETDATEFORMATSTR(char *dest, const DateFormat *fmt);
/* 3 */ uint8_t GETDMY(const CodedDate *date, uint16_t *day, uint16_t *month,
                       uint16_t *year, uint8_t *isAD);
/* 4 */ int16_t GETWEEKDAY(const CodedDate *date);
/* 5 */ uint8_t CODEDATE(CodedDate *date, const char *text, const DateFormat *fmt,
                         char *message, uint8_t required,
                         const MonthEntry *months, const DayName *days);
/* 6 */ void DECODEDATE(const CodedDate *date, char *dest, const DateFormat *fmt,
                        const MonthEntry *months, const DayName *days);
/* 7 */ void COPYDATE(const CodedDate *source, CodedDate *dest);
/* 8 */ uint8_t SAMEDATE(const CodedDate *a, const CodedDate *b);
/* 9 */ uint8_t CODEDATEFORMAT(const char *text, DateFormat *fmt);
/* 10 */ void GETTODAYSDATE(CodedDate *date, const MonthEntry *months, const DayName *days);

#ifdef __cplusplus
}
#endif

#endif /* QL_DATE_H */
