// Date values: ownership of the phrase, the program-side calls and the name tables.
#include "model/date_value.h"
#include "model/program_strings.h"
#include "model/unicode_text.h"

#include "model_fixture.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

// Each test gets a new fixture, so a change to its English context, such as the input format at
// 362, stays within that test. Text passes the context's name tables to DateValueToText, with no
// quote and a 60-character limit unless the caller gives others.
struct DateValueTest : ::testing::Test {
    ModelContext context = EnglishContext();
    std::string Text(const DateValue *d, DateFormat f, bool quote = false, int max = 60) {
        return DateValueToText(d, f, quote, max, context.dates);
    }
};

TEST(DateValueLifecycle, NewValueIsEmptyWithNoQualifier) {
    DateValue d;
    EXPECT_EQ(d.DayNumber, 0);
    EXPECT_EQ(d.Phrase, nullptr);
    EXPECT_EQ(d.Qualifier, QL_QUALIFIER_NONE);
    EXPECT_EQ(d.DayUnknown, 1);
    EXPECT_EQ(d.MonthUnknown, 1);
    EXPECT_EQ(d.YearUnknown, 1);
}

// Copies must duplicate the phrase (same text, different pointer), while moves hand over the same
// pointer and leave the source null, so each phrase has a single owner. The self-assignment at the
// end checks that the old phrase is not dropped before it is copied.
TEST(DateValueLifecycle, CopiesOwnTheirPhraseAndMovesTakeIt) {
    DateValue a;
    a.AdoptPhrase(strdup("about 1850"));
    a.DayNumber = 42;
    DateValue b(a);
    ASSERT_NE(b.Phrase, nullptr);
    EXPECT_NE(b.Phrase, a.Phrase);
    EXPECT_STREQ(b.Phrase, "about 1850");
    EXPECT_EQ(b.DayNumber, 42);

    DateValue c;
    c.AdoptPhrase(strdup("old"));
    c = a;  // the old phrase is released by the library, the new one copied
    EXPECT_STREQ(c.Phrase, "about 1850");
    EXPECT_NE(c.Phrase, a.Phrase);

    const char *text = a.Phrase;
    DateValue m(std::move(a));
    EXPECT_EQ(m.Phrase, text);
    EXPECT_EQ(a.Phrase, nullptr);

    DateValue n;
    n = std::move(m);
    EXPECT_EQ(n.Phrase, text);
    EXPECT_EQ(m.Phrase, nullptr);

    DateValue &same = c;
    c = same;  // self-assignment keeps the phrase
    EXPECT_STREQ(c.Phrase, "about 1850");
}

// An empty adopted string counts as no phrase, so Phrase becomes null, the same as adopting
// nullptr.
TEST(DateValueLifecycle, AdoptingAnEmptyPhraseStoresNone) {
    DateValue d;
    d.AdoptPhrase(strdup("x"));
    d.AdoptPhrase(strdup(""));
    EXPECT_EQ(d.Phrase, nullptr);
    d.AdoptPhrase(nullptr);
    EXPECT_EQ(d.Phrase, nullptr);
}

TEST_F(DateValueTest, AboutDateStoresItsCodedFields) {
    DateValue d;
    std::string message;
    // Format {1, ' '} is the "1 Jan 2000" layout shown in DecodeWritesEveryFormat. The "ABT "
    // prefix sets only the qualifier, and day, month and year all stay known.
    ASSERT_TRUE(TextToDateValue(d, "ABT 5 Jan 1900", {1, ' '}, message, false, context.dates));
    EXPECT_EQ(d.DayNumber, 5076602);
    EXPECT_EQ(d.Qualifier, QL_QUALIFIER_ABT);
    EXPECT_EQ(d.DayUnknown, 0);
    EXPECT_EQ(d.MonthUnknown, 0);
    EXPECT_EQ(d.YearUnknown, 0);
}

TEST_F(DateValueTest, PhraseDateHasAllPartsUnknown) {
    DateValue d;
    std::string message;
    // A leading apostrophe marks a phrase. It is not stored (10 characters remain), and every part
    // is unknown. Written with quote, the apostrophe comes back in format 1; format 6 without
    // quote gives the bare text.
    ASSERT_TRUE(TextToDateValue(d, "'about 1850", {1, ' '}, message, false, context.dates));
    ASSERT_NE(d.Phrase, nullptr);
    EXPECT_STREQ(d.Phrase, "about 1850");
    EXPECT_EQ(std::strlen(d.Phrase), 10u);
    EXPECT_TRUE(d.DayUnknown && d.MonthUnknown && d.YearUnknown);
    EXPECT_EQ(Text(&d, {1, ' '}, true), "'about 1850");
    EXPECT_EQ(Text(&d, {6, ' '}, false), "about 1850");
}

TEST_F(DateValueTest, InputAndOutputFormatsShowTheSameDate) {
    // Format {4, '-'} reads "1900-1-5" as year, month, day: the output format shows it as 5
    // January 1900. Written back in the input format, it keeps the same text with no leading
    // zeros.
    context.dates.dateInputFormat = {4, '-'};
    auto d = MakeDate(context, "1900-1-5");
    EXPECT_EQ(Text(d.get(), context.dates.dateInputFormat, true), "1900-1-5");
    EXPECT_EQ(Text(d.get(), context.dates.dateOutputFormat), "5 January 1900");
}

TEST_F(DateValueTest, QualifierTextsMatchTheLibrary) {
    // Runs from 0 up to and including QL_QUALIFIER_NONE. Each kQualifierTexts entry, put before
    // the date, must code to that qualifier and decode to the identical text, so every entry
    // matches the decoder's prefix byte for byte.
    for (std::uint8_t q = 0; q <= QL_QUALIFIER_NONE; ++q) {
        const std::string text = std::string(kQualifierTexts[q]) + "1 Jan 1900";
        auto d = MakeDate(context, text);
        EXPECT_EQ(d->Qualifier, q) << text;
        EXPECT_EQ(DecodeDateValue(*d, {1, ' '}, context.dates), text);
    }
}

TEST_F(DateValueTest, NoDateGivesEmptyText) { EXPECT_EQ(Text(nullptr, {1, ' '}), ""); }

TEST_F(DateValueTest, TextIsCutAtTheMaximum) {
    auto d = MakeDate(context, "5 Jan 1900");
    // The limit cuts the written text: "5 January 1900" becomes "5 Janu" at 6 characters and empty
    // at 0.
    EXPECT_EQ(Text(d.get(), {6, ' '}, false, 6), "5 Janu");
    EXPECT_EQ(Text(d.get(), {6, ' '}, false, 0), "");
}

// Adds the apostrophe that marks a phrase.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    return quoted.append(text);
}

// The library counts bytes; a phrase, the user's own text, is cut by
// characters at the same limits.
TEST_F(DateValueTest, PhrasesAreCutByCharacters) {
    // Most characters here take two bytes in UTF-8, so a cut by bytes and a cut by characters give
    // different results.
    const std::string phrase = "περίπου το καλοκαίρι του 1850, πριν από τον πόλεμο";  // 50 characters
    auto d = MakeDate(context, Quoted(phrase));
    EXPECT_EQ(Text(d.get(), {1, ' '}, true), Quoted(phrase));
    EXPECT_EQ(Text(d.get(), {1, ' '}), phrase);
    // The limit of 19 counts the apostrophe: 1 + "περίπου το καλοκαί" (18 characters).
    EXPECT_EQ(Text(d.get(), {1, ' '}, true, 19), "'περίπου το καλοκαί");
    EXPECT_EQ(DecodeDateValue(*d, {1, ' '}, context.dates), phrase);
    // Beyond 56 characters the decoded phrase stops, as the library's does.
    const std::string longer = phrase + " και μετά";
    // The longer phrase has 59 characters. Both the decoded text and the quoted text stop at 56.
    auto l = MakeDate(context, Quoted(longer));
    EXPECT_EQ(DecodeDateValue(*l, {1, ' '}, context.dates), FirstChars(longer, 56));
    EXPECT_EQ(Text(l.get(), {1, ' '}, true), Quoted(std::string(FirstChars(longer, 56))));
    // Plain ASCII is cut as before.
    auto a = MakeDate(context, Quoted(std::string(70, 'x')));
    EXPECT_EQ(Text(a.get(), {1, ' '}, true), Quoted(std::string(56, 'x')));
    EXPECT_EQ(Text(a.get(), {1, ' '}, false, 80), std::string(56, 'x'));
}

struct FailureCase {
    const char *text;
    bool required;
    const char *message;
};

// Each case starts from a phrase date, and the phrase must survive the failed coding. Empty text
// fails only because required is true; SuccessfulCodingClearsTheMessage shows the same text
// passing when required is false.
TEST_F(DateValueTest, FailedCodingReportsTheLibraryMessageAndKeepsTheDate) {
    const FailureCase cases[] = {
        {"", true, "Date entry required."},
        {"5 Janvier 1900", false, "Date entry invalid."},
        {"31 Apr 1900", false, "Invalid day."},
        {"5 Jan 0", false, "Invalid year."},
        {"5 Jan 1900 B.C.", false, "Invalid date suffix. Use AD or BC."},
    };
    for (const FailureCase &c : cases) {
        auto d = MakeDate(context, "'kept phrase");
        std::string message;
        EXPECT_FALSE(TextToDateValue(*d, c.text, {1, ' '}, message, c.required, context.dates))
            << c.text;
        EXPECT_EQ(message, c.message) << c.text;
        ASSERT_NE(d->Phrase, nullptr) << c.text;
        EXPECT_STREQ(d->Phrase, "kept phrase");
    }
}

TEST_F(DateValueTest, SuccessfulCodingClearsTheMessage) {
    DateValue d;
    std::string message = "left over";
    // Empty text that is not required codes, and any message left from before is reset to empty.
    EXPECT_TRUE(TextToDateValue(d, "", {1, ' '}, message, false, context.dates));
    EXPECT_EQ(message, "");
}

TEST_F(DateValueTest, DecodeWritesEveryFormat) {
    auto d = MakeDate(context, "1 Jan 2000");
    // 1 January 2000 fell on a Saturday, which format 8 must name.
    const std::pair<DateFormat, const char *> cases[] = {
        {{0, '/'}, "1/1/2000"},          {{1, ' '}, "1 Jan 2000"},
        {{5, '.'}, "2000.Jan.1"},        {{6, ' '}, "1 January 2000"},
        {{8, ' '}, "Saturday 1 January 2000"},
    };
    for (const auto &[format, expected] : cases)
        EXPECT_EQ(DecodeDateValue(*d, format, context.dates), expected);
}

// Reading the clock both before and after the call keeps the test passing when it runs across
// midnight, as long as either local date matches.
TEST_F(DateValueTest, TodayIsTheSystemDate) {
    DateValue d;
    std::time_t before = std::time(nullptr);
    SetDateValueToToday(d, context.dates);
    std::time_t after = std::time(nullptr);
    uint16_t day, month, year;
    uint8_t isAD;
    ASSERT_TRUE(GETDMY(&d, &day, &month, &year, &isAD));
    bool matches = false;
    for (std::time_t t : {before, after}) {
        std::tm tm{};
        localtime_r(&t, &tm);
        matches |= day == tm.tm_mday && month == tm.tm_mon + 1 && year == tm.tm_year + 1900;
    }
    EXPECT_TRUE(matches);
    EXPECT_EQ(d.DayUnknown + d.MonthUnknown + d.YearUnknown, 0);
}

// The directory name carries the process id, so separate test processes do not share names.ini.
// Write replaces that file on each call and returns its path.
struct NameTablesTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tarvish_names_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string &content) {
        std::string path = (dir / "names.ini").string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

TEST_F(NameTablesTest, NamesComeFromTheIniFile) {
    DateSettings s;
    const std::string ini = TARVISH_SOURCE_INI;
    LoadMonthAndDayNames(s, 0, 0, &ini);
    EXPECT_STREQ(s.monthTable[0].MonthName, "January");
    EXPECT_STREQ(s.monthTable[11].MonthName, "December");
    EXPECT_STREQ(s.dayNameTable[0], "Sunday");
    EXPECT_STREQ(s.dayNameTable[6], "Saturday");
    // The month table also holds day counts, and February's is 28.
    EXPECT_EQ(s.monthTable[1].DaysInMonth, 28);
}

TEST_F(NameTablesTest, MissingKeysAndLongNames) {
    DateSettings s;
    // Only months 1 and 2 and day 7 are given; every missing key reads as "*ERR*", and the long
    // name is cut to 19 characters.
    std::string path = Write("[Months]\n1=Januarius\n2=AVeryLongMonthNameIndeed\n[Days]\n7=Sat\n");
    LoadMonthAndDayNames(s, 0, 0, &path);
    EXPECT_STREQ(s.monthTable[0].MonthName, "Januarius");
    EXPECT_STREQ(s.monthTable[1].MonthName, "AVeryLongMonthNameI");  // 19 characters
    EXPECT_STREQ(s.monthTable[2].MonthName, "*ERR*");
    EXPECT_STREQ(s.dayNameTable[0], "*ERR*");
    EXPECT_STREQ(s.dayNameTable[6], "Sat");
}

// The tables hold bytes: a name too long for them keeps whole characters,
// and a date's text is cut by characters.
TEST_F(NameTablesTest, NamesInOtherScripts) {
    DateSettings s;
    // "Ιανουαρίου" is 10 letters, or 20 bytes, so a cut must drop a whole letter to keep 18 bytes.
    // "Κυριακή" is 14 bytes and fits.
    std::string path = Write("[Months]\n1=Ιανουαρίου\n9=Σεπτεμβρίου\n[Days]\n1=Κυριακή\n");
    LoadMonthAndDayNames(s, 0, 0, &path);
    EXPECT_STREQ(s.monthTable[0].MonthName, "Ιανουαρίο");  // 18 of the 20 bytes
    EXPECT_STREQ(s.monthTable[8].MonthName, "Σεπτεμβρί");
    EXPECT_STREQ(s.dayNameTable[0], "Κυριακή");
    // The date is coded with English names but written with s, so the month name comes from the
    // settings given to DateValueToText.
    ModelContext english = EnglishContext();
    auto d = MakeDate(english, "5 Jan 1900");
    EXPECT_EQ(DateValueToText(d.get(), {6, ' '}, false, 60, s), "5 Ιανουαρίο 1900");
    // "5 Ιανου" is 7 characters but 12 bytes, so the limit counts characters.
    EXPECT_EQ(DateValueToText(d.get(), {6, ' '}, false, 7, s), "5 Ιανου");
    EXPECT_EQ(DateValueToText(d.get(), {6, ' '}, false, 6, s), "5 Ιανο");
}

TEST_F(NameTablesTest, MissingFileGivesErrNamesAndMonthsReadAsJanuary) {
    DateSettings s;
    std::string path = (dir / "absent.ini").string();
    LoadMonthAndDayNames(s, 0, 0, &path);
    for (const MonthEntry &m : s.monthTable) EXPECT_STREQ(m.MonthName, "*ERR*");
    for (const DayName &d : s.dayNameTable) EXPECT_STREQ(d, "*ERR*");
    // Dates still code; every month name shares its first letters, so any name is January.
    DateValue d;
    std::string message;
    ASSERT_TRUE(TextToDateValue(d, "5 *ER 1900", {1, ' '}, message, false, s)) << message;
    uint16_t day, month, year;
    uint8_t isAD;
    ASSERT_TRUE(GETDMY(&d, &day, &month, &year, &isAD));
    EXPECT_EQ(month, 1);
}

// After the file fills both tables, a call with kStringJanuary and no file refills the month names
// from the program strings. The day names read from the file stay, since no first day text was
// given.
TEST_F(NameTablesTest, StringTableFillsOnlyTablesWithAFirstText) {
    DateSettings s;
    std::string path = Write("[Months]\n1=Jan\n[Days]\n1=Sun\n");
    LoadMonthAndDayNames(s, 0, 0, &path);
    LoadMonthAndDayNames(s, kStringJanuary, 0, nullptr);
    EXPECT_STREQ(s.monthTable[0].MonthName, "January");
    EXPECT_STREQ(s.monthTable[8].MonthName, "September");
    EXPECT_STREQ(s.dayNameTable[0], "Sun");  // kept
}

}  // namespace
