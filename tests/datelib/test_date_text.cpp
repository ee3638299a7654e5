// Parsing typed dates, writing them in the ten formats, and format templates.
#include "date_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Names names;

struct ParseCase {
    const char *text;
    uint8_t format;
    char sep;
    const char *result;  // the date written in format 1 with blanks, or the message
};

TEST(DateText, CodeDateTable) {
    const ParseCase cases[] = {
        // Month names: case, abbreviations, longer names, the earlier of alike names.
        {"5 Jan 1900", 1, ' ', "5 Jan 1900"},
        {"5 jan 1900", 1, ' ', "5 Jan 1900"},
        {"5 JANU 1900", 1, ' ', "5 Jan 1900"},
        {"5 Sept 1900", 1, ' ', "5 Sep 1900"},
        {"5 Janvier 1900", 1, ' ', "Date entry invalid."},
        {"5 Ja 1900", 1, ' ', "Date entry invalid."},
        {"5 Xyz 1900", 1, ' ', "Date entry invalid."},
        // Unknown parts.
        {"?? Jan 1900", 1, ' ', "?? Jan 1900"},
        {"5 ??? 1900", 1, ' ', "5 ??? 1900"},
        {"? ? 1900", 1, ' ', "?? ??? 1900"},
        {"5 Jan ????", 1, ' ', "Date entry invalid."},
        // Qualifiers.
        {"abt5 Jan 1900", 1, ' ', "ABT 5 Jan 1900"},
        {"Est   5 Jan 1900", 1, ' ', "EST 5 Jan 1900"},
        {"bef 5 Jan 1900", 1, ' ', "BEF 5 Jan 1900"},
        {"AFTER 5 Jan 1900", 1, ' ', "Date entry invalid."},
        {"ABT", 1, ' ', "Date entry invalid."},
        // Eras.
        {"5 Jan 1900BC", 1, ' ', "5 Jan 1900 BC"},
        {"5 Jan 1900 bc", 1, ' ', "5 Jan 1900 BC"},
        {"5 Jan 1900 b.", 1, ' ', "5 Jan 1900 BC"},
        {"5 Jan 1900 AD", 1, ' ', "5 Jan 1900"},
        {"5 Jan 1900 a.", 1, ' ', "5 Jan 1900"},
        {"5 Jan 1900   ", 1, ' ', "5 Jan 1900"},
        {"5 Jan 1900 B.C.", 1, ' ', "Invalid date suffix. Use AD or BC."},
        {"5 Jan 1900 X", 1, ' ', "Invalid date suffix. Use AD or BC."},
        {"5 Jan 1900 BC ", 1, ' ', "Invalid date suffix. Use AD or BC."},
        // Range checks in their order.
        {"31 Apr 1900", 1, ' ', "Invalid day."},
        {"29 Feb 1900", 1, ' ', "Invalid day."},
        {"29 Feb 2000", 1, ' ', "29 Feb 2000"},
        {"29 Feb 5 BC", 1, ' ', "29 Feb 5 BC"},
        {"0 Jan 1900", 1, ' ', "Invalid day."},
        {"5 Jan 0", 1, ' ', "Invalid year."},
        {"5 Jan 10000", 1, ' ', "Date entry invalid."},
        {"5 Jan 19?0", 1, ' ', "Invalid year."},
        {"-5 Jan 1900", 1, ' ', "Invalid day."},
        {"+5 Jan 1900", 1, ' ', "5 Jan 1900"},
        // Numeric month formats: a failure before the year reports the entry.
        {"5 13 1900", 0, ' ', "Invalid month."},
        {"5 x 1900", 0, ' ', "Date entry invalid."},
        {"5 0 1900", 0, ' ', "Invalid month."},
        {"1 1 1", 0, ' ', "1 Jan 1"},
        {"1 11", 0, ' ', "Date entry invalid."},
        {"5//1900", 0, '/', "5 ??? 1900"},
        {"5/ /1900", 0, '/', "Date entry invalid."},
        {"12/25/1900", 2, '/', "25 Dec 1900"},
        {"Dec.25.1900", 3, '.', "25 Dec 1900"},
        // Year-first formats.
        {"1900-x-5", 4, '-', "Invalid month."},
        {"1900-01-05", 4, '-', "5 Jan 1900"},
        {"1900-001-5", 4, '-', "Date entry invalid."},
        {"1900-1-005", 4, '-', "Date entry invalid."},
        {"1900-2-30", 4, '-', "Invalid day."},
        {"1900-1-x", 4, '-', "Date entry invalid."},
        {"1900-1-3?", 4, '-', "Invalid day."},
        {"19x0-01-05", 4, '-', "Invalid year."},
        {"1900-Jan-05", 5, '-', "5 Jan 1900"},
        {"1900-Janu-05", 5, '-', "Date entry invalid."},
        {"1900-Xyz-05", 5, '-', "Invalid month."},
        {"1900-?-??", 5, '-', "?? ??? 1900"},
        // Shape: field lengths, missing separators, nothing after the second.
        {"12345 Jan 1900", 1, ' ', "Date entry invalid."},
        {"5 Jan", 1, ' ', "Date entry invalid."},
        {"5 Jan ", 1, ' ', "Date entry invalid."},
        {"5-Jan-1900", 1, ' ', "Date entry invalid."},
        {" /1/1900", 0, '/', "Date entry invalid."},
        // Only the six short formats can be typed.
        {"5 January 1900", 6, ' ', "Invalid date input format."},
        {"5 Jan 1900", 10, ' ', "Invalid date input format."},
    };
    for (const ParseCase &c : cases) {
        Date d;
        CodeResult r = Code(names, d, c.text, c.format, c.sep);
        std::string got = r.ok ? Str(names, d.get(), 1) : r.message;
        EXPECT_EQ(got, c.result) << "'" << c.text << "' in format " << int(c.format);
    }
}

TEST(DateText, EmptyAndPhraseEntries) {
    for (const char *text : {"", "   "}) {
        Date d;
        Code(names, d, "'old phrase");
        CodeResult required = Code(names, d, text, 1, ' ', true);
        EXPECT_FALSE(required.ok);
        EXPECT_EQ(required.message, "Date entry required.");
        ASSERT_NE(d->Phrase, nullptr);  // a failure never releases the phrase
        EXPECT_STREQ(d->Phrase, "old phrase");

        Date e;
        EXPECT_TRUE(Code(names, e, text).ok);
        EXPECT_EQ(e->Phrase, nullptr);
        EXPECT_TRUE(e->DayUnknown && e->MonthUnknown && e->YearUnknown);
    }

    Date d;
    ASSERT_TRUE(Code(names, d, "1 Jan 1900").ok);
    ASSERT_TRUE(Code(names, d, "ABT 2 Jan 1900").ok);
    const int32_t number = d->DayNumber;
    ASSERT_TRUE(Code(names, d, "  'Christmas 1900").ok);
    ASSERT_NE(d->Phrase, nullptr);
    EXPECT_STREQ(d->Phrase, "Christmas 1900");
    EXPECT_TRUE(d->DayUnknown && d->MonthUnknown && d->YearUnknown);
    EXPECT_EQ(d->DayNumber, number);  // a phrase keeps the number and qualifier it had
    EXPECT_EQ(d->Qualifier, QL_QUALIFIER_ABT);
    EXPECT_EQ(Str(names, d.get(), 1, ' ', true), "'Christmas 1900");
    EXPECT_EQ(Str(names, d.get(), 8, ' ', false), "Christmas 1900");

    // The quoted text parses back into the same phrase.
    Date again;
    ASSERT_TRUE(Code(names, again, Str(names, d.get(), 3).c_str()).ok);
    EXPECT_STREQ(again->Phrase, "Christmas 1900");

    // A phrase is accepted whatever the input format.
    Date any;
    EXPECT_TRUE(Code(names, any, "'x", 9).ok);

    // A lone apostrophe stores no phrase.
    ASSERT_TRUE(Code(names, d, "'").ok);
    EXPECT_EQ(d->Phrase, nullptr);
}

TEST(DateText, FailureKeepsDayNumberAndPhrase) {
    Date d;
    ASSERT_TRUE(Code(names, d, "'sometime").ok);
    d->DayNumber = 1234567;
    char *phrase = d->Phrase;
    for (const char *bad : {"31 Apr 1900", "5 Jan 1900 B.C.", "AFT 5 Jan", "5 Jan 0"}) {
        EXPECT_FALSE(Code(names, d, bad).ok) << bad;
        EXPECT_EQ(d->DayNumber, 1234567) << bad;
        EXPECT_EQ(d->Phrase, phrase) << bad;
    }
    // Qualifier and flags are left as far as parsing got.
    EXPECT_EQ(d->Qualifier, QL_QUALIFIER_NONE);
    EXPECT_FALSE(Code(names, d, "AFT 5 Jan").ok);
    EXPECT_EQ(d->Qualifier, QL_QUALIFIER_AFT);
    EXPECT_FALSE(Code(names, d, "5 Jan 0").ok);
    EXPECT_FALSE(d->DayUnknown || d->MonthUnknown || d->YearUnknown);
}

TEST(DateText, WrittenInAllTenFormats) {
    struct Case {
        const char *text;
        const char *formats[10];
    } cases[] = {
        {"1 Jan 2000",
         {"1/1/2000", "1/Jan/2000", "1/1/2000", "Jan/1/2000", "2000/1/1", "2000/Jan/1",
          "1 January 2000", "January 1 2000", "Saturday 1 January 2000",
          "Saturday January 1 2000"}},
        {"?? Jan 2000",
         {"??/1/2000", "??/Jan/2000", "1/??/2000", "Jan/??/2000", "2000/1/??", "2000/Jan/??",
          "January 2000", "January 2000", "January 2000", "January 2000"}},
        {"5 ??? 1900",
         {"5/??/1900", "5/???/1900", "??/5/1900", "???/5/1900", "1900/??/5", "1900/??/5", "1900",
          "1900", "1900", "1900"}},
        {"ABT 1 Jan 2000",
         {"ABT 1/1/2000", "ABT 1/Jan/2000", "ABT 1/1/2000", "ABT Jan/1/2000", "ABT 2000/1/1",
          "ABT 2000/Jan/1", "ABT 1 January 2000", "ABT January 1 2000",
          "ABT Saturday 1 January 2000", "ABT Saturday January 1 2000"}},
        {"AFT 31 Dec 44 BC",
         {"AFT 31/12/44 BC", "AFT 31/Dec/44 BC", "AFT 12/31/44 BC", "AFT Dec/31/44 BC",
          "AFT 44/12/31 BC", "AFT 44/Dec/31 BC", "AFT 31 December 44 BC",
          "AFT December 31 44 BC", "AFT Tuesday 31 December 44 BC",
          "AFT Tuesday December 31 44 BC"}},
    };
    for (const Case &c : cases) {
        Date d;
        ASSERT_TRUE(Code(names, d, c.text).ok) << c.text;
        for (uint8_t f = 0; f < 10; ++f) {
            EXPECT_EQ(Str(names, d.get(), f, '/'), c.formats[f]) << c.text << " format " << int(f);
            char decoded[QL_DATE_DECODE_SIZE];
            DateFormat fmt{f, '/'};
            DECODEDATE(d.get(), decoded, &fmt, names.months, names.days);
            EXPECT_STREQ(decoded, c.formats[f]);
        }
    }
    // Input format 4 with "-" shows the short form; the default output format the long one.
    Date d;
    ASSERT_TRUE(Code(names, d, "1900-01-05", 4, '-').ok);
    EXPECT_EQ(Str(names, d.get(), 4, '-'), "1900-1-5");
    EXPECT_EQ(Str(names, d.get(), 6, ' ', false), "5 January 1900");
    // An absent date is the empty text.
    EXPECT_EQ(Str(names, nullptr, 6), "");
}

TEST(DateText, LongTextsAreCutAt56And60) {
    Names wide;
    for (auto &m : wide.months) std::strcpy(m.MonthName, "Mmmmmmmmmmmmmmmmmmmm");  // 20
    for (auto &d : wide.days) std::strcpy(d, "Wwwwwwwwwwwwwwwwwwww");
    Date d;
    ASSERT_TRUE(Code(wide, d, "ABT 28 Mmm 9999 BC").ok);
    char decoded[QL_DATE_DECODE_SIZE + 8];
    std::memset(decoded, 'Z', sizeof decoded);
    DateFormat fmt8{8, ' '};
    DECODEDATE(d.get(), decoded, &fmt8, wide.months, wide.days);
    EXPECT_EQ(std::string(decoded), "ABT Wwwwwwwwwwwwwwwwwwww 28 Mmmmmmmmmmmmmmmmmmmm 9999 BC");
    EXPECT_EQ(std::strlen(decoded), 56u);

    std::string longPhrase(1, '\'');
    longPhrase.append(200, 'p');
    ASSERT_TRUE(Code(names, d, longPhrase.c_str()).ok);
    EXPECT_EQ(std::strlen(d->Phrase), 200u);
    std::memset(decoded, 'Z', sizeof decoded);
    DECODEDATE(d.get(), decoded, &fmt8, names.months, names.days);
    EXPECT_EQ(std::string(decoded), std::string(56, 'p'));
    EXPECT_EQ(decoded[QL_DATE_DECODE_SIZE], 'Z');

    // GETDATESTR: quote plus 56 decoded; never beyond 60, and never beyond a smaller limit.
    std::string quoted(1, '\'');
    quoted.append(56, 'p');
    EXPECT_EQ(Str(names, d.get(), 1, ' ', true, 60), quoted);
    EXPECT_EQ(Str(names, d.get(), 1, ' ', true, 200), quoted);
    EXPECT_EQ(Str(names, d.get(), 1, ' ', false, 10), std::string(10, 'p'));
    EXPECT_EQ(Str(names, d.get(), 1, ' ', true, 0), "");
    EXPECT_EQ(Str(names, d.get(), 1, ' ', true, -5), "");
}

TEST(DateText, FormatTemplates) {
    struct Case {
        uint8_t code;
        char sep;
        const char *text;
    } cases[] = {
        {0, '/', "DD/MM/YYYY"},        {1, ' ', "DD MMM YYYY"},      {2, '.', "MM.DD.YYYY"},
        {3, '-', "MMM-DD-YYYY"},        {4, '-', "YYYY-MM-DD"},      {5, ',', "YYYY,MMM,DD"},
        {6, '/', "DD MMMM YYYY"},       {7, '/', "MMMM DD YYYY"},    {8, '-', "WWWW DD MMMM YYYY"},
        {9, '-', "WWWW MMMM DD YYYY"},
    };
    for (const Case &c : cases) {
        char text[32] = "";
        DateFormat fmt{c.code, c.sep};
        GETDATEFORMATSTR(text, &fmt);
        EXPECT_STREQ(text, c.text) << int(c.code);
    }
    char untouched[32] = "keep";
    DateFormat bad{10, '/'};
    GETDATEFORMATSTR(untouched, &bad);
    EXPECT_STREQ(untouched, "keep");
}

TEST(DateText, RecognisesTypedTemplates) {
    struct Case {
        const char *text;
        bool recognised;
        uint8_t code;
        char sep;
    } cases[] = {
        {"DD/MM/YYYY", true, 0, '/'},   {"MMM.DD.YYYY", true, 3, '.'},
        {"DD MMM YYYY", true, 1, ' '},  {"YYYY-MM-DD", true, 4, '-'},
        {"MM DD YYYY", true, 2, ' '},   {"YYYYxMMMxDD", true, 5, 'x'},
        {"DD/MM-YYYY", false, 0, 0},    {"DD MMMM YYYY", false, 0, 0},
        {"dd/mm/yyyy", false, 0, 0},    {"DD?MM?YYYY", false, 0, 0},
        {"DD/MM/YYYY ", false, 0, 0},   {"", false, 0, 0},
    };
    for (const Case &c : cases) {
        DateFormat fmt{9, '#'};
        EXPECT_EQ(CODEDATEFORMAT(c.text, &fmt), c.recognised) << c.text;
        if (c.recognised) {
            EXPECT_EQ(fmt.FormatCode, c.code) << c.text;
            EXPECT_EQ(fmt.Separator, c.sep) << c.text;
        } else {
            EXPECT_EQ(fmt.FormatCode, 9) << c.text;
            EXPECT_EQ(fmt.Separator, '#') << c.text;
        }
    }
}

// Strange and very long inputs stay inside their buffers.
TEST(DateText, HostileInputs) {
    std::string digits(10000, '1'), blanks(10000, ' '), seps(10000, '/'), high(10000, '\xE9');
    std::string mixed;
    for (int i = 0; i < 10000; ++i) mixed += char(1 + i % 255);
    for (const std::string *text : {&digits, &blanks, &seps, &high, &mixed}) {
        for (uint8_t f = 0; f < 12; ++f) {
            for (char sep : {' ', '/', '1', '\xE9', '\0'}) {
                Date d;
                char message[QL_DATE_MESSAGE_SIZE + 4];
                std::memset(message, 'Z', sizeof message);
                DateFormat fmt{f, sep};
                CODEDATE(d.get(), text->c_str(), &fmt, message, 1, names.months, names.days);
                EXPECT_EQ(message[QL_DATE_MESSAGE_SIZE], 'Z');
                char out[QL_DATE_STRING_SIZE + 4];
                std::memset(out, 'Z', sizeof out);
                GETDATESTR(d.get(), out, &fmt, 1, 200, names.months, names.days);
                EXPECT_EQ(out[QL_DATE_STRING_SIZE], 'Z');
                EXPECT_LE(std::strlen(out), 60u);
            }
        }
    }
    // Garbage day numbers and qualifiers still give bounded text.
    for (int32_t n : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
        for (uint8_t q : {0, 1, 2, 4, 200}) {
            CodedDate d{n, nullptr, q, 0, 0, 0};
            for (uint8_t f = 0; f < 10; ++f) {
                std::string s = Str(names, &d, f);
                EXPECT_LE(s.size(), 60u);
            }
            int16_t w = GETWEEKDAY(&d);
            EXPECT_TRUE(w >= 1 && w <= 7);
        }
    }
}

}  // namespace
