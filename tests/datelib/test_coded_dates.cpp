// Day-number coding, decoding, weekdays, comparison and copying.
#include "date_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

namespace {

// One read-only set of English tables shared by every test; a test that needs other names builds
// its own Names.
const Names names;

struct Dmy {
    uint16_t day, month, year;
    bool isAD;
};

// ad starts at 9, which is neither 0 nor 1, so if GETDMY leaves it unwritten the result reads as
// not A.D.
Dmy Decoded(const CodedDate *date) {
    Dmy r{};
    uint8_t ad = 9;
    EXPECT_TRUE(GETDMY(date, &r.day, &r.month, &r.year, &ad));
    r.isAD = ad == 1;
    return r;
}

// There is no year zero: 31 Dec 1 BC (4383002) and 1 Jan 1 (4383003) are adjacent. A weekday of 0
// means the case does not check it; 7 for Saturday and 2 for Monday show that 1 stands for Sunday,
// as in the day table.
TEST(CodedDates, ReferenceDayNumbers) {
    struct Case {
        const char *text;
        int32_t dayNumber;
        int16_t weekday;
    } cases[] = {
        {"1 Jan 9999 BC", 730943, 0},
        {"31 Dec 1 BC", 4383002, 0},
        {"1 Jan 1", 4383003, 0},
        {"1 Jan 2000", 5113122, 7},
        {"1 Jan 1900", 5076598, 2},
        {"31 Dec 9999", 8035061, 0},
    };
    for (const Case &c : cases) {
        Date d;
        ASSERT_TRUE(Code(names, d, c.text).ok) << c.text;
        EXPECT_EQ(d->DayNumber, c.dayNumber) << c.text;
        if (c.weekday) {
            EXPECT_EQ(GETWEEKDAY(d.get()), c.weekday) << c.text;
        }
    }
    // 1 Jan 1 A.D. is the ordinal 1 plus the offset.
    EXPECT_EQ(4383003 - 4383002, 1);
}

// A B.C. year y follows the leap rule as year y-1, so 1, 5 and 401 BC are leap (0, 4, 400), while
// 4 BC (3) and 101 BC (100) are not; likewise 9997 BC (9996) is leap and 9999 BC (9998) is not.
TEST(CodedDates, LeapYearsInBothEras) {
    struct Case {
        const char *text;
        bool exists;
    } cases[] = {
        {"29 Feb 1 BC", true},    {"29 Feb 5 BC", true},    {"29 Feb 401 BC", true},
        {"29 Feb 4 BC", false},   {"29 Feb 101 BC", false}, {"29 Feb 1900", false},
        {"29 Feb 2000", true},    {"29 Feb 2004", true},    {"29 Feb 2100", false},
        {"29 Feb 9996", true},    {"29 Feb 9997 BC", true}, {"29 Feb 9999 BC", false},
    };
    for (const Case &c : cases) {
        Date d;
        CodeResult r = Code(names, d, c.text);
        EXPECT_EQ(r.ok, c.exists) << c.text;
        if (!c.exists) {
            EXPECT_EQ(r.message, "Invalid day.") << c.text;
        }
    }
    // The day before 1 March is 29 February exactly in leap years.
    Date leap, march;
    ASSERT_TRUE(Code(names, leap, "29 Feb 5 BC").ok);
    ASSERT_TRUE(Code(names, march, "1 Mar 5 BC").ok);
    EXPECT_EQ(march->DayNumber - leap->DayNumber, 1);
}

// AFT adds one to the day number and BEF subtracts one, so 1 Jan 1900 (5076598) codes as 5076599
// after AFT; GETDMY and GETWEEKDAY undo the shift and still give Monday, 1 January 1900.
TEST(CodedDates, QualifierShiftsOrderButNotTheDecodedDay) {
    struct Case {
        const char *text;
        int32_t shift;
        uint8_t qualifier;
    } cases[] = {
        {"ABT 1 Jan 1900", 0, QL_QUALIFIER_ABT}, {"AFT 1 Jan 1900", 1, QL_QUALIFIER_AFT},
        {"BEF 1 Jan 1900", -1, QL_QUALIFIER_BEF}, {"EST 1 Jan 1900", 0, QL_QUALIFIER_EST},
        {"1 Jan 1900", 0, QL_QUALIFIER_NONE},
    };
    for (const Case &c : cases) {
        Date d;
        ASSERT_TRUE(Code(names, d, c.text).ok) << c.text;
        EXPECT_EQ(d->Qualifier, c.qualifier) << c.text;
        EXPECT_EQ(d->DayNumber, 5076598 + c.shift) << c.text;
        Dmy v = Decoded(d.get());
        EXPECT_EQ(v.day, 1);
        EXPECT_EQ(v.month, 1);
        EXPECT_EQ(v.year, 1900);
        EXPECT_TRUE(v.isAD);
        EXPECT_EQ(GETWEEKDAY(d.get()), 2) << c.text;
    }
    Date bef2, jan1, aft1, jan2;
    Code(names, bef2, "BEF 2 Jan 1900");
    Code(names, jan1, "1 Jan 1900");
    Code(names, aft1, "AFT 1 Jan 1900");
    Code(names, jan2, "2 Jan 1900");
    // A shifted date lands on its neighbour's number, so day numbers order dates but do not
    // identify them; the qualifier is needed to tell them apart.
    EXPECT_EQ(bef2->DayNumber, jan1->DayNumber);
    EXPECT_EQ(aft1->DayNumber, jan2->DayNumber);

    for (const char *text : {"AFT 5 Mar 1990", "BEF 5 Mar 1990", "5 Mar 1990"}) {
        Date d;
        Code(names, d, text);
        EXPECT_EQ(GETWEEKDAY(d.get()), 2) << text;  // a Monday
    }
}

TEST(CodedDates, UnknownPartsCodeAsTheFirst) {
    Date unknownBoth, unknownDay, jan1, mar1;
    Code(names, unknownBoth, "?? ??? 1900");
    Code(names, unknownDay, "?? Mar 1900");
    Code(names, jan1, "1 Jan 1900");
    Code(names, mar1, "1 Mar 1900");
    EXPECT_EQ(unknownBoth->DayNumber, jan1->DayNumber);
    EXPECT_TRUE(unknownBoth->DayUnknown && unknownBoth->MonthUnknown && !unknownBoth->YearUnknown);
    EXPECT_EQ(unknownDay->DayNumber, mar1->DayNumber);
    EXPECT_TRUE(unknownDay->DayUnknown && !unknownDay->MonthUnknown);
    // The placeholders come back from GETDMY; the flags tell them apart.
    Dmy v = Decoded(unknownBoth.get());
    EXPECT_EQ(v.day, 1);
    EXPECT_EQ(v.month, 1);
}

TEST(CodedDates, GetDmyFailsForAbsentAndPhraseDatesLeavingOutputs) {
    // The outputs are preset to 77 so the checks below prove that a failing GETDMY writes none of
    // them.
    uint16_t day = 77, month = 77, year = 77;
    uint8_t ad = 77;
    EXPECT_FALSE(GETDMY(nullptr, &day, &month, &year, &ad));
    Date phrase;
    ASSERT_TRUE(Code(names, phrase, "'sometime").ok);
    EXPECT_FALSE(GETDMY(phrase.get(), &day, &month, &year, &ad));
    EXPECT_EQ(day, 77);
    EXPECT_EQ(month, 77);
    EXPECT_EQ(year, 77);
    EXPECT_EQ(ad, 77);
}

// Every day of both eras codes to the next day number and decodes to itself.
TEST(CodedDates, WholeRangeRoundTrip) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto leap = [](int y, bool ad) {
        int t = ad ? y : y - 1;
        return (t % 4 == 0 && t % 100 != 0) || t % 400 == 0;
    };
    // Counting starts at 1 Jan 9999 BC, the lowest day number, and must rise by exactly one for
    // each following day.
    int32_t expected = 730943;
    // This value is never compared: first skips the weekday check on the first day.
    int16_t weekday = GETWEEKDAY(nullptr);
    bool first = true;
    long checked = 0;
    // Format 0 with "/" reads day/month/year with numeric months, matching the text built below.
    DateFormat fmt{0, '/'};
    char text[32];
    char message[QL_DATE_MESSAGE_SIZE];
    for (int era = 0; era < 2; ++era) {
        const bool ad = era == 1;
        // B.C. years run from 9999 down to 1, then A.D. years from 1 upward, which is ascending
        // day order across the era change.
        for (int i = 0; i < 9999; ++i) {
            const int year = ad ? i + 1 : 9999 - i;
            for (int month = 1; month <= 12; ++month) {
                const int length = kDays[month - 1] + (month == 2 && leap(year, ad));
                for (int day = 1; day <= length; ++day) {
                    std::snprintf(text, sizeof text, "%d/%d/%d%s", day, month, year, ad ? "" : " BC");
                    // A fresh date per day, without a phrase, so nothing needs freeing.
                    CodedDate d{0, nullptr, QL_QUALIFIER_NONE, 1, 1, 1};
                    // FAIL() ends the test at the first mismatch instead of reporting millions of
                    // later ones.
                    if (!CODEDATE(&d, text, &fmt, message, 1, names.months, names.days)) {
                        FAIL() << text << ": " << message;
                    }
                    if (d.DayNumber != expected) FAIL() << text << " codes to " << d.DayNumber;
                    uint16_t dd, mm, yy;
                    uint8_t isAD;
                    GETDMY(&d, &dd, &mm, &yy, &isAD);
                    if (dd != day || mm != month || yy != year || isAD != ad)
                        FAIL() << text << " decodes to " << dd << '/' << mm << '/' << yy;
                    const int16_t w = GETWEEKDAY(&d);
                    // weekday % 7 + 1 wraps Saturday (7) to Sunday (1); every other day adds one.
                    if (!first && w != weekday % 7 + 1) FAIL() << text << " weekday " << w;
                    weekday = w;
                    first = false;
                    ++expected;
                    ++checked;
                }
            }
        }
    }
    // expected ends one past the last day, 31 Dec 9999.
    EXPECT_EQ(expected - 1, 8035061);
    // 8035061 - 730943 + 1 = 7304119 days, so no date in either era was skipped.
    EXPECT_EQ(checked, 8035061 - 730943 + 1);
}

// The decoding is the inverse for every qualifier too, on a sample of days.
TEST(CodedDates, QualifiedDatesDecodeToTheirOwnDay) {
    DateFormat fmt{0, '/'};
    char message[QL_DATE_MESSAGE_SIZE];
    char text[40];
    const char *prefixes[] = {"ABT ", "AFT ", "BEF ", "EST ", ""};
    for (int ad = 0; ad < 2; ++ad) {
        // The years include edges of the leap rule (100, 400, 1900, 2000) and both ends of the
        // range; for example, BEF 1/1/1 AD codes one day lower, onto 31 Dec 1 BC's number, yet
        // must decode back to 1 Jan 1 A.D.
        for (int year : {1, 2, 4, 5, 99, 100, 101, 399, 400, 401, 1582, 1900, 2000, 9999}) {
            for (int month = 1; month <= 12; ++month) {
                for (int day : {1, 28}) {
                    for (const char *p : prefixes) {
                        std::snprintf(text, sizeof text, "%s%d/%d/%d %s", p, day, month, year,
                                      ad ? "AD" : "BC");
                        CodedDate d{0, nullptr, QL_QUALIFIER_NONE, 1, 1, 1};
                        ASSERT_TRUE(CODEDATE(&d, text, &fmt, message, 1, names.months, names.days))
                            << text;
                        uint16_t dd, mm, yy;
                        uint8_t isAD;
                        ASSERT_TRUE(GETDMY(&d, &dd, &mm, &yy, &isAD));
                        EXPECT_EQ(dd, day) << text;
                        EXPECT_EQ(mm, month) << text;
                        EXPECT_EQ(yy, year) << text;
                        EXPECT_EQ(isAD, ad) << text;
                    }
                }
            }
        }
    }
}

// Each pair is compared in both orders to check that the comparison is symmetric; ABT and EST
// differ even though neither shifts the day number, and phrases compare case-sensitively.
TEST(CodedDates, SameDate) {
    struct Case {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"1 Jan 1900", "1 Jan 1900", true},
        {"ABT 1 Jan 1900", "1 Jan 1900", false},
        {"ABT 1 Jan 1900", "EST 1 Jan 1900", false},
        {"?? Jan 1900", "1 Jan 1900", false},
        {"?? ??? 1900", "?? ??? 1900", true},
        {"'Easter", "'Easter", true},
        {"'Easter", "'easter", false},
        {"'Easter", "1 Jan 1900", false},
    };
    for (const Case &c : cases) {
        Date a, b;
        Code(names, a, c.a);
        Code(names, b, c.b);
        EXPECT_EQ(SAMEDATE(a.get(), b.get()), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SAMEDATE(b.get(), a.get()), c.same) << c.b << " / " << c.a;
    }
    // Equal phrases with different day numbers differ; flags compare as booleans.
    Date a, b;
    // Coding a phrase keeps the day number already held, so a and b end with equal phrases but
    // numbers from 1 and 2 January.
    Code(names, a, "1 Jan 1900");
    Code(names, b, "2 Jan 1900");
    Code(names, a, "'Christmas");
    Code(names, b, "'Christmas");
    EXPECT_FALSE(SAMEDATE(a.get(), b.get()));
    Date c, e;
    Code(names, c, "1 Jan 1900");
    Code(names, e, "1 Jan 1900");
    // The flags are set to 5 and 1, both true, so they must compare as equal; two null dates are
    // equal, and a null against a real date is not.
    e->DayUnknown = 0;
    c->DayUnknown = 0;
    e->MonthUnknown = 0;
    c->MonthUnknown = 0;
    c->DayUnknown = 5;
    e->DayUnknown = 1;
    EXPECT_TRUE(SAMEDATE(c.get(), e.get()));
    EXPECT_TRUE(SAMEDATE(nullptr, nullptr));
    EXPECT_FALSE(SAMEDATE(c.get(), nullptr));
}

TEST(CodedDates, CopyDateOwnsItsPhrase) {
    Date src, dst;
    ASSERT_TRUE(Code(names, src, "'Christmas 1900").ok);
    // The qualifier is changed after coding, so the SAMEDATE check also shows that COPYDATE
    // carries it over.
    src->Qualifier = QL_QUALIFIER_EST;
    COPYDATE(src.get(), dst.get());
    ASSERT_NE(dst->Phrase, nullptr);
    EXPECT_NE(dst->Phrase, src->Phrase);
    EXPECT_STREQ(dst->Phrase, "Christmas 1900");
    EXPECT_TRUE(SAMEDATE(src.get(), dst.get()));

    // A date without a phrase copied over one with a phrase removes it.
    Date plain;
    ASSERT_TRUE(Code(names, plain, "AFT 3 Mar 1850").ok);
    COPYDATE(plain.get(), dst.get());
    EXPECT_EQ(dst->Phrase, nullptr);
    EXPECT_TRUE(SAMEDATE(plain.get(), dst.get()));

    // An empty phrase is never stored.
    char empty[] = "";
    // An empty phrase allocated by hand; plain's destructor frees it later.
    plain->Phrase = static_cast<char *>(std::malloc(1));
    plain->Phrase[0] = empty[0];
    COPYDATE(plain.get(), dst.get());
    EXPECT_EQ(dst->Phrase, nullptr);

    // Copying a date onto itself keeps its phrase intact.
    COPYDATE(src.get(), src.get());
    EXPECT_STREQ(src->Phrase, "Christmas 1900");
}

TEST(CodedDates, TodayMatchesTheSystemDate) {
    // Reading the clock before and after lets the check pass when the date changes at midnight
    // during the call.
    std::time_t before = std::time(nullptr);
    Date d;
    GETTODAYSDATE(d.get(), names.months, names.days);
    std::time_t after = std::time(nullptr);
    Dmy v = Decoded(d.get());
    bool matched = false;
    for (std::time_t t : {before, after}) {
        std::tm local{};
        localtime_r(&t, &local);
        matched |= v.day == local.tm_mday && v.month == local.tm_mon + 1 &&
                   v.year == local.tm_year + 1900;
    }
    EXPECT_TRUE(matched);
    EXPECT_TRUE(v.isAD);
    EXPECT_FALSE(d->DayUnknown || d->MonthUnknown || d->YearUnknown);
    EXPECT_EQ(d->Qualifier, QL_QUALIFIER_NONE);

    // Month names are found again by their first three letters: with names
    // that all start alike, today always lands in January.
    Names same;
    // All names now begin with the same three letters, so the lookup by three letters always stops
    // at the first entry, January.
    for (auto &m : same.months) std::strcpy(m.MonthName, "*ERR*");
    Date e;
    GETTODAYSDATE(e.get(), same.months, same.days);
    EXPECT_EQ(Decoded(e.get()).month, 1);
}

}  // namespace
