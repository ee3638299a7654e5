/* A plain C program using the date library through its header alone. */
#include <ql_date.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts the failed checks; main turns any nonzero count into exit status 1, so a test runner sees
   the failure even though every check still runs. */
static int failures = 0;

/* Reports a failed check and carries on rather than stopping, so one run lists every failed check. */
static void expect(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    static const char *names[12] = {"January", "February", "March", "April", "May", "June",
                                    "July", "August", "September", "October", "November",
                                    "December"};
    static const char *dayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                      "Friday", "Saturday"};
    static const uint8_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    MonthTable months;
    DayNameTable dayTable;
    /* The library calls take the day names as a pointer to the first DayName, so the table is
       passed through this pointer. */
    const DayName *days = (const DayName *)dayTable;
    /* Starts with a null phrase so the frees at the end are valid even if coding fails, and with
       the three unknown flags set. */
    CodedDate date = {0, NULL, QL_QUALIFIER_NONE, 1, 1, 1};
    CodedDate copy = {0, NULL, QL_QUALIFIER_NONE, 1, 1, 1};
    /* Format 1 with a blank is the "DD MMM YYYY" entry form; format 8 writes the weekday and the
       full month name. */
    DateFormat input = {1, ' '};
    DateFormat longFormat = {8, ' '};
    char message[QL_DATE_MESSAGE_SIZE];
    char text[QL_DATE_STRING_SIZE];
    int i;

    /* Checks the struct layouts as a C compiler sees them: twelve 22-byte entries make 264 bytes,
       so no padding sits between entries. */
    expect(sizeof(MonthEntry) == 22, "month entry is 22 bytes");
    expect(sizeof(MonthTable) == 264, "month table is 12 entries");
    expect(sizeof(DayName) == 21, "day name is 21 bytes");
    expect(sizeof(DateFormat) == 2, "date format is 2 bytes");

    /* Both tables must be filled before the first CODEDATE, because month names are matched and
       weekday names are written from them. */
    for (i = 0; i < 12; ++i) {
        months[i].DaysInMonth = lengths[i];
        strcpy(months[i].MonthName, names[i]);
    }
    for (i = 0; i < 7; ++i) strcpy(dayTable[i], dayNames[i]);

    expect(CODEDATE(&date, "1 Jan 2000", &input, message, 1, months, days) == 1, "codes 1 Jan 2000");
    expect(date.DayNumber == 5113122, "day number of 1 January 2000");
    GETDATESTR(&date, text, &longFormat, 1, 60, months, days);
    expect(strcmp(text, "Saturday 1 January 2000") == 0, "long format");

    /* The phrase comes from malloc, so the caller may free it. */
    expect(CODEDATE(&date, "'Christmas 1900", &input, message, 0, months, days) == 1, "phrase");
    expect(date.Phrase && strcmp(date.Phrase, "Christmas 1900") == 0, "phrase text");
    /* COPYDATE gives the copy its own phrase; the check below that the pointers differ is what
       makes freeing both correct. */
    COPYDATE(&date, &copy);
    expect(SAMEDATE(&date, &copy) == 1, "copy is the same");
    expect(copy.Phrase != date.Phrase, "copy owns its phrase");
    free(copy.Phrase);
    free(date.Phrase);

    if (failures == 0) printf("C client: all checks passed\n");
    return failures ? 1 : 0;
}
