/* A C program of someone else's: built against an installed libql_date with
 * the flags pkg-config gives, it codes a date and prints what it decodes. */
#include <ql_date.h>

#include <stdio.h>

int main(int argc, char **argv) {
    const char *text = argc > 1 ? argv[1] : "25 12 1900";
    CodedDate date = {0};
    DateFormat format = {0, ' '};
    char message[QL_DATE_MESSAGE_SIZE] = "";
    if (!CODEDATE(&date, text, &format, message, 1, NULL, NULL)) {
        printf("refused: %s\n", message);
        return 1;
    }
    uint16_t day = 0, month = 0, year = 0;
    uint8_t isAD = 0;
    GETDMY(&date, &day, &month, &year, &isAD);
    char decoded[QL_DATE_DECODE_SIZE] = "";
    DECODEDATE(&date, decoded, &format, NULL, NULL);
    printf("%u/%u/%u weekday %d decoded [%s]\n", day, month, year, GETWEEKDAY(&date), decoded);
    return 0;
}
