// Text search: the matching rule, the labels and their order, the line form;
// people in limbo; the results list modes.
#include "analysis_fixture.h"

#include "analysis/search_results.h"
#include "analysis/text_search.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"

#include <random>

namespace {

TEST(TextMatcher, MatchingRules) {
    const std::string sixty(60, 'a');
    const std::string fiftyNine(59, 'a');
    struct Case {
        std::string pattern;
        bool caseSensitive;
        std::string text;
        bool matches;
    } cases[] = {
        {"smith", false, "SMITH", true},
        {"smith", false, "Smithson", true},
        {"SMITH", false, "blacksmith", true},
        {"smith", true, "Smithson", false},
        {"Smith", true, "Smithson", true},
        {"mit", false, "Smith", true},
        {"smth", false, "Smith", false},
        {"x", false, "", false},                 // an absent text never matches
        {sixty + "b", false, sixty, true},       // the pattern is cut to 60 characters
        {sixty + "b", true, "x" + sixty, true},
        {"aab", false, "aaab", true},            // overlapping starts
        {"abcab", true, "ababcab", true},
        {"ab", false, "xxAB", true},             // at the end
        {"ab", false, "ABxx", true},             // at the start
        {"abc", false, "abc", true},
        {"abcd", false, "abc", false},           // longer than the text
        {"b", false, "aaa", false},
        {"ZZ", true, "zz", false},
        {"street", false, "Main Street, Leeds", true},
        {"streets", false, "Main Street, Leeds", false},
        // Without regard to case, letters of every script fold.
        {"łukasiewicz", false, "Jan ŁUKASIEWICZ", true},
        {"ŁUKASIEWICZ", false, "łukasiewicz", true},
        {"ΣΠΎΡΟΣ", false, "Σπύρος Παπαδόπουλος", true},  // final sigma folds as sigma
        {"σπύροσ", false, "ΣΠΎΡΟΣ", true},
        {"παπαδόπουλοσ", false, "Σπύρος Παπαδόπουλος", true},
        {"пётр", false, "ПЁТР Чайковский", true},
        {"dvořák", false, "Antonín DVOŘÁK", true},
        {"erdős", false, "ERDŐS Pál", true},
        {"álvarez", false, "Áron ÁLVAREZ", true},
        {"é", false, "CAFÉ", true},
        {"é", false, "cafe", false},             // an accent is no case
        {"e", false, "CAFÉ", false},
        {"smith", false, "Émile SMITH", true},   // accents elsewhere in the text
        {"毛泽东", false, "主席 毛泽东", true},
        {"בן־גוריון", false, "דוד בן־גוריון", true},
        {"strasse", false, "Straße", false},     // ß is not ss
        {"STRAẞE", false, "straße", true},       // the capital sharp s folds to ß
        {"kiss", false, "\u212Ai\u017Fs", true},  // Kelvin sign and long s fold into ASCII
        {"christian", false, "Johann Chriſtian", true},
        {"hans", false, "Hanſ", true},
        {"sutcliffe", false, "ſutcliffe", true},
        {"kelvin", false, "\u212Aelvin", true},
        {"Hans", true, "Hanſ", false},
        {"ſ", false, "Hans", true},
        {"µ", false, "μ", true},                 // the micro sign folds to mu
        // Case-sensitive stays byte for byte.
        {"Σπύρος", true, "ΣΠΎΡΟΣ", false},
        {"Σπύρος", true, "Σπύρος", true},
        {"é", true, "CAFÉ", false},
        {"ł", true, "Łódź", false},
        {"ł", true, "Łódź Łukasz łąka", true},
        // The 60 kept are characters: a cut in bytes would leave half a letter.
        {fiftyNine + "Ωb", false, fiftyNine + "Ψ", false},
        {fiftyNine + "Ωb", false, fiftyNine + "ω", true},
        {fiftyNine + "Ωb", true, fiftyNine + "Ωc", true},
    };
    for (const Case &c : cases) {
        TextMatcher matcher(c.pattern, c.caseSensitive);
        EXPECT_EQ(matcher.TextMatches(c.text), c.matches)
            << c.pattern << " in " << c.text << " case " << c.caseSensitive;
    }
}

// Matching in place without folding the text relies on this: no character
// outside ASCII folds into ASCII but the two the matcher looks for.
TEST(TextMatcher, OnlyKelvinAndLongSFoldIntoAscii) {
    std::vector<char32_t> intoAscii;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string text;
        AppendUtf8(text, c);
        const std::string folded = FoldCaseText(text);
        if (static_cast<unsigned char>(folded[0]) < 0x80) intoAscii.push_back(c);
    }
    EXPECT_EQ(intoAscii, (std::vector<char32_t>{0x017F, 0x212A}));
}

// Against the rule itself: the pattern occurs in the folded text (or, case
// sensitive, in the text as it is), for random texts, short and long, in a
// small alphabet of letters that fold alike in several ways.
TEST(TextMatcher, AgreesWithFoldingTheText) {
    // "@" and "`", "[" and "{" differ from each other as "A" and "a" do.
    const std::vector<std::string> alphabet = {"s", "S", "ſ", "k", "K", "\u212A", "a", "é", "É", "ß", " ",
                                               "σ", "ς", "Σ", "t", "\u017F\u017F", "@", "`", "[", "{"};
    std::mt19937 random(5);
    const std::vector<std::string> ascii = {"s", "S", "k", "K", "a", " ", "t", "@", "`", "[", "{"};
    auto text = [&](std::size_t length, const std::vector<std::string> &letters) {
        std::string t;
        for (std::size_t i = 0; i < length; ++i) t += letters[random() % letters.size()];
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        // Half the texts as long as notes, searched sixteen places at a time.
        const auto &letters = i % 4 == 0 ? ascii : alphabet;
        std::string pattern = text(1 + random() % 4, letters);
        const std::string haystack = text(random() % (i % 2 ? 12 : 90), letters);
        // Often a longer piece of the text itself, so that long patterns
        // meet their matches too.
        if (i % 3 == 0 && CharCount(haystack) > 2) {
            const std::size_t chars = CharCount(haystack);
            const std::string rest = haystack.substr(BytesOfChars(haystack, random() % (chars - 1)));
            pattern = rest.substr(0, BytesOfChars(rest, 1 + random() % 40));
            if (random() % 2) pattern = UpperCaseText(pattern);
        }
        const bool caseSensitive = random() % 4 == 0;
        const bool expected =
            !haystack.empty() &&
            (caseSensitive ? haystack.find(pattern) != std::string::npos
                           : FoldCaseText(haystack).find(FoldCaseText(pattern)) != std::string::npos);
        ASSERT_EQ(TextMatcher(pattern, caseSensitive).TextMatches(haystack), expected)
            << pattern << " in " << haystack << " case " << caseSensitive;
    }
}

class TextSearch : public AnalysisTree {
protected:
    TextSearchOptions Everything(const std::string &text) {
        TextSearchOptions o;
        o.searchText.Set(text);
        o.searchMarriage = o.searchDivorce = o.searchFamilyNotes = o.searchName = 1;
        o.searchAliases = o.searchBirth = o.searchBaptism = o.searchDeath = o.searchBurial = 1;
        o.searchUserField1 = o.searchUserField2 = o.searchPersonNotes = 1;
        return o;
    }
    std::vector<std::string> Search(const TextSearchOptions &options) {
        ResultLines list;
        EXPECT_FALSE(SearchText(tree, options, context, list));
        return Texts(list);
    }
};

TEST_F(TextSearch, LabelsInOrderOnceEachAndLineForm) {
    Person *p = AddPerson(1, "John", "Smith");
    p->AddAlias("Smithers", "", nullptr);
    p->AddAlias("Smithy", "Jack", nullptr);
    SetEvent(p, 1, "5 Jan 1850", "Smithfield");
    SetEvent(p, 2, "", "Leeds");
    SetEvent(p, 3, "", "Smith Town");
    p->SetUserField(1, "smithing");
    p->SetUserField(2, "SMITH");
    p->SetNotes("a smith's notes");
    EXPECT_EQ(Search(Everything("smith")),
              std::vector<std::string>{
                  "[P1] John Smith {Name/Alias/Birth/Death/User field 1/User field 2/Notes}"});

    // Named captions label their fields.
    context.userField1Name = "Occupation";
    context.userField2Name = "Religion";
    EXPECT_EQ(Search(Everything("smith")),
              std::vector<std::string>{
                  "[P1] John Smith {Name/Alias/Birth/Death/Occupation/Religion/Notes}"});

    // Only ticked fields are looked at; first names count for "Name/" too.
    TextSearchOptions o;
    o.searchText.Set("jack");
    o.searchName = 1;
    EXPECT_TRUE(Search(o).empty());
    o.searchAliases = 1;
    EXPECT_EQ(Search(o), std::vector<std::string>{"[P1] John Smith {Alias}"});
    o.searchText.Set("JOHN");
    EXPECT_EQ(Search(o), std::vector<std::string>{"[P1] John Smith {Name}"});
}

TEST_F(TextSearch, DatesAreNeverSearched) {
    Person *p = AddPerson(1, "John", "Smith");
    SetEvent(p, 1, "5 Jan 1850", "Leeds");
    EXPECT_TRUE(Search(Everything("1850")).empty());
    EXPECT_TRUE(Search(Everything("Jan")).empty());
    EXPECT_EQ(Search(Everything("eed")), std::vector<std::string>{"[P1] John Smith {Birth}"});
}

TEST_F(TextSearch, FamilyLabelsAndPersonsBeforeFamilies) {
    Person *john = AddPerson(1, "John", "Smith");
    Person *mary = AddPerson(2, "Mary", "Jones");
    Family *f = AddFamily(john, mary);
    SetEvent(f, 1, "1 Jan 1870", "York");
    SetEvent(f, 2, "", "New York");
    f->SetNotes("They lived in york.");
    SetEvent(mary, 4, "", "York Minster");
    Person *third = AddPerson(0, "", "Yorke");
    EXPECT_EQ(Search(Everything("york")),
              (std::vector<std::string>{
                  "[P2] Mary Jones {Burial}",
                  "[P3]  Yorke {Name}",
                  "[F1] - [P1] John Smith = [P2] Mary Jones {Marriage/Divorce/Notes}",
              }));
    (void)third;

    // The record texts leave out the event part even when an event is set.
    TextSearchOptions o;
    o.searchText.Set("Minster");
    o.searchBurial = 1;
    SetEvent(mary, 1, "3 Mar 1850", "Leeds");
    EXPECT_EQ(Search(o), std::vector<std::string>{"[P2] Mary Jones {Burial}"});
}

TEST_F(TextSearch, NoFieldTickedFindsNothing) {
    AddPerson(1, "John", "Smith");
    TextSearchOptions o;
    o.searchText.Set("Smith");
    EXPECT_TRUE(Search(o).empty());
    EXPECT_STREQ(EmptyResultsText(ResultsMode::TextSearch), "NO MATCHES FOUND");
}

TEST_F(TextSearch, LabelsAreCutAtSixtyCharacters) {
    Person *p = AddPerson(1, "Ann", "Wood");
    p->AddAlias("Woods", "", nullptr);
    for (int n = 1; n <= 4; ++n) SetEvent(p, n, "", "Woodhouse");
    p->SetUserField(1, "woodcutter");
    p->SetUserField(2, "wood");
    context.userField1Name = "Occupation of person";  // 20 characters, the most a caption holds
    const auto lines = Search(Everything("wood"));
    ASSERT_EQ(lines.size(), 1u);
    // " {Name/Alias/Birth/Baptism/Death/Burial/Occupation of person/" is 61
    // characters; the 60 kept end in the "}" that replaces the last one.
    EXPECT_EQ(lines[0], "[P1] Ann Wood {Name/Alias/Birth/Baptism/Death/Burial/Occupation of perso}");
}

TEST_F(TextSearch, LabelsCutInsideACaptionEndInWholeCharacters) {
    Person *p = AddPerson(1, "Ann", "Wood");
    p->AddAlias("Woods", "", nullptr);
    for (int n = 1; n <= 4; ++n) SetEvent(p, n, "", "Woodhouse");
    p->SetUserField(1, "wood");
    context.userField1Name = "Επάγγελμα του ατόμου";  // 20 characters, 38 bytes
    const auto lines = Search(Everything("wood"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsValidUtf8(lines[0]));
    EXPECT_EQ(lines[0], "[P1] Ann Wood {Name/Alias/Birth/Baptism/Death/Burial/Επάγγελμα του ατόμο}");
}

TEST_F(TextSearch, NamesInEveryScript) {
    AddPerson(1, "Jan", "ŁUKASIEWICZ");
    AddPerson(1, "Σπύρος", "Παπαδόπουλος");
    Person *petr = AddPerson(1, "Пётр", "Чайковский");
    petr->SetNotes("Родился в Воткинске");
    AddPerson(1, "Áron", "ÁLVAREZ");
    struct Case {
        const char *pattern;
        bool caseSensitive;
        std::vector<std::string> lines;
    } cases[] = {
        {"łukasiewicz", false, {"[P1] Jan ŁUKASIEWICZ {Name}"}},
        {"łukasiewicz", true, {}},
        {"ΣΠΎΡΟΣ", false, {"[P2] Σπύρος Παπαδόπουλος {Name}"}},
        {"воткинске", false, {"[P3] Пётр Чайковский {Notes}"}},
        {"ÁLVAREZ", true, {"[P4] Áron ÁLVAREZ {Name}"}},
        {"a", false, {"[P1] Jan ŁUKASIEWICZ {Name}", "[P4] Áron ÁLVAREZ {Name}"}},
    };
    for (const Case &c : cases) {
        TextSearchOptions o = Everything(c.pattern);
        o.searchCaseSensitive = c.caseSensitive;
        EXPECT_EQ(Search(o), c.lines) << c.pattern;
    }
}

TEST_F(TextSearch, EachLineCarriesItsRecordCode) {
    // A name that looks like another record's code does not mislead the list.
    Person *p = AddPerson(1, "[F2] Bob", "Green");
    Family *f = AddFamily(p, nullptr);
    f->SetNotes("green fields");
    ResultLines list;
    SearchText(tree, Everything("green"), context, list);
    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[0].text, "[P1] [F2] Bob Green {Name}");
    EXPECT_EQ(list.lines[0].code, (RecordCode{PersonKind, 1}));
    EXPECT_EQ(list.lines[1].code, (RecordCode{FamilyKind, 1}));
}

TEST_F(TextSearch, AFullListStopsTheSearch) {
    for (int i = 0; i < 5; ++i) AddPerson(1, "Tom", "Brown");
    ResultLines list(2);
    EXPECT_TRUE(SearchText(tree, Everything("brown"), context, list));
    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[1].text, "[P2] Tom Brown {Name}");
}

TEST_F(TextSearch, PeopleInLimbo) {
    Person *child = AddPerson(1, "Only", "Child");
    Person *spouse = AddPerson(2, "Only", "Spouse");
    Person *loner = AddPerson(1, "Lone", "Wolf");
    SetEvent(loner, 1, "1 Jan 1900", "Leeds");
    AddFamily(nullptr, spouse);
    AddFamily(nullptr, nullptr, {child});
    Person *unsexed = AddPerson(0, "No", "Sex");
    ResultLines list;
    EXPECT_FALSE(SearchPeopleInLimbo(tree, context, list));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"[P3] Lone Wolf", "[P4] No Sex"}));
    EXPECT_EQ(list.lines[1].code, unsexed->code);

    ResultLines none;
    FamilyTree empty;
    SearchPeopleInLimbo(empty, context, none);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_STREQ(EmptyResultsText(ResultsMode::PeopleInLimbo), "NOBODY IN LIMBO");
}

TEST_F(TextSearch, ResultsModes) {
    Person *p = AddPerson(1, "Jim", "Beam");
    SetEvent(p, 1, "2 Jan 1900");
    SetEvent(p, 2, "1 Jan 1900");
    TreeOptions options;
    options.textSearch = Everything("beam");
    struct Case {
        ResultsMode mode;
        std::string searchedFor, line, empty;
    } cases[] = {
        {ResultsMode::TextSearch, "beam", "[P1] Jim Beam {Name}", "NO MATCHES FOUND"},
        {ResultsMode::PeopleInLimbo, "PEOPLE IN LIMBO", "[P1] Jim Beam", "NOBODY IN LIMBO"},
        {ResultsMode::DateErrors, "DATE ERRORS", "[P1] Jim Beam {bap. before b.}", "NO DATE ERRORS"},
    };
    for (const Case &c : cases) {
        ResultLines list;
        EXPECT_FALSE(FillSearchResults(c.mode, tree, options, context, list));
        EXPECT_EQ(Texts(list), std::vector<std::string>{c.line});
        EXPECT_EQ(SearchedForText(c.mode, options), c.searchedFor);
        EXPECT_EQ(EmptyResultsText(c.mode), c.empty);
    }
    // The date rules come from the options: switched off, nothing is listed.
    options.dateErrors.checkBaptismBeforeBirth = 0;
    ResultLines list;
    FillSearchResults(ResultsMode::DateErrors, tree, options, context, list);
    EXPECT_TRUE(list.lines.empty());
}

}  // namespace
