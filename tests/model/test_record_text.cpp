// The one-line texts of codes, persons, families, aliases and user fields.
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"

#include "model_fixture.h"

namespace {

// Tests take the English context but replace three short labels, so changes to the delivered words
// cannot break the expected strings.
struct RecordTextTest : ::testing::Test {
    ModelContext context = EnglishContext();

    void SetUp() override {
        // Labels of our own so the expected texts do not depend on the delivered words.
        context.labels.labels[int(ReportLabel::Born2)] = "b.";
        context.labels.labels[int(ReportLabel::Baptised2)] = "bap.";
        context.labels.labels[int(ReportLabel::Married2)] = "m.";
    }

    // The null scratch-file pointer means building a test person writes nothing to disk. Sex
    // defaults to 1; SetNames then sets both names.
    std::unique_ptr<Person> MakePerson(std::uint16_t number, const char *surname,
                                       const char *firstNames, std::uint8_t sex = 1) {
        auto p = std::make_unique<Person>(RecordCode{PersonKind, number}, sex, surname, nullptr);
        p->SetNames(surname, firstNames);
        return p;
    }
};

// Kind 0 prints as "P" and kind 1 as "F"; any other kind prints the number alone. The bracketed
// form adds brackets and one trailing blank, for example {1, 16383} gives "[F16383] ".
TEST(CodeText, Forms) {
    const struct {
        RecordCode code;
        bool bracketed;
        const char *expected;
    } cases[] = {
        {{0, 12}, false, "P12"},     {{1, 7}, false, "F7"},        {{0, 12}, true, "[P12] "},
        {{1, 7}, true, "[F7] "},     {{2, 5}, false, "5"},         {{9, 5}, true, "[5] "},
        {{0, 0}, false, "P0"},       {{1, 16383}, true, "[F16383] "},
    };
    for (const auto &c : cases) EXPECT_EQ(CodeText(c.code, c.bracketed), c.expected);
}

// A null date pointer means the event has no date; an empty place means no place.
struct PersonCase {
    const char *name;
    const char *surname;
    const char *firstNames;
    const char *birthDate;  // null: none
    const char *birthPlace;
    const char *baptismDate;
    const char *baptismPlace;
    unsigned flags;
    const char *expected;
};

// The code and both names are always joined by single blanks, so an empty name leaves two blanks,
// as in "[P12]  Smith". The birth event is shown, or baptism only when birth has neither date nor
// place; a birth place alone is enough to hide baptism. Date and place are joined by ", " only
// when both exist. A phrase date loses its leading apostrophe. TextOmitEvent drops the event, and
// the 0xF2 row shows those flag bits leave the standard form.
TEST_F(RecordTextTest, PersonTextForms) {
    const PersonCase cases[] = {
        {"ordinary", "Smith", "John", nullptr, "", nullptr, "", TextStandard, "[P12] John Smith"},
        {"surname first", "Smith", "John", nullptr, "", nullptr, "", TextSurnameFirst,
         "Smith John [P12]"},
        {"no first names", "Smith", "", nullptr, "", nullptr, "", 0, "[P12]  Smith"},
        {"no first names, surname first", "Smith", "", nullptr, "", nullptr, "",
         TextSurnameFirst, "Smith  [P12]"},
        {"no names at all", "", "", nullptr, "", nullptr, "", 0, "[P12]  "},
        {"no names, surname first", "", "", nullptr, "", nullptr, "", TextSurnameFirst,
         "  [P12]"},
        {"birth date and place", "Smith", "John", "5 Jan 1900", "Leeds", nullptr, "", 0,
         "[P12] John Smith b. 5 Jan 1900, Leeds"},
        {"birth place only, no comma", "Smith", "John", nullptr, "Leeds", nullptr, "", 0,
         "[P12] John Smith b. Leeds"},
        {"birth date only", "Smith", "John", "?? Mar 1901", "", nullptr, "", 0,
         "[P12] John Smith b. ?? Mar 1901"},
        {"baptism when no birth", "Smith", "John", nullptr, "", "ABT 1 Feb 1900", "York", 0,
         "[P12] John Smith bap. ABT 1 Feb 1900, York"},
        {"birth wins over baptism", "Smith", "John", nullptr, "Leeds", "1 Feb 1900", "York", 0,
         "[P12] John Smith b. Leeds"},
        {"phrase birth date shown bare", "Smith", "John", "'Christmas 1900", "", nullptr, "", 0,
         "[P12] John Smith b. Christmas 1900"},
        {"event omitted", "Smith", "John", "5 Jan 1900", "Leeds", nullptr, "", TextOmitEvent,
         "[P12] John Smith"},
        {"event after surname-first form", "Smith", "John", "5 Jan 1900", "", nullptr, "",
         TextSurnameFirst, "Smith John [P12] b. 5 Jan 1900"},
        {"unknown flag bits ignored", "Smith", "John", nullptr, "", nullptr, "", 0xF2u,
         "[P12] John Smith"},
    };
    for (const PersonCase &c : cases) {
        auto p = MakePerson(12, c.surname, c.firstNames);
        // SetEvent stores its own copy of the date, so these unique_ptrs may be destroyed after
        // the call.
        auto birth = c.birthDate ? MakeDate(context, c.birthDate) : nullptr;
        auto baptism = c.baptismDate ? MakeDate(context, c.baptismDate) : nullptr;
        p->SetEvent(1, birth.get(), c.birthPlace);
        p->SetEvent(2, baptism.get(), c.baptismPlace);
        // A limit of 200 is longer than any expected text, so no row is cut.
        EXPECT_EQ(PersonText(*p, c.flags, 200, context), c.expected) << c.name;
    }
}

// Events 3 and 4 (death and burial) never appear, even when there is no birth or baptism to show.
TEST_F(RecordTextTest, PersonTextNeverShowsDeathOrBurial) {
    auto p = MakePerson(3, "Smith", "John");
    auto d = MakeDate(context, "1 Jan 1950");
    p->SetEvent(3, d.get(), "Leeds");
    p->SetEvent(4, d.get(), "Leeds");
    EXPECT_EQ(PersonText(*p, 0, 200, context), "[P3] John Smith");
}

// In the standard form a cut is a plain prefix at every limit from 0 to the full length. The text
// is ASCII, so bytes and characters count alike here.
TEST_F(RecordTextTest, PersonTextIsCutAtEveryLength) {
    auto p = MakePerson(12, "Smith", "John");
    auto d = MakeDate(context, "5 Jan 1900");
    p->SetEvent(1, d.get(), "Leeds");
    const std::string full = PersonText(*p, 0, 200, context);
    ASSERT_EQ(full, "[P12] John Smith b. 5 Jan 1900, Leeds");
    for (std::size_t max = 0; max <= full.size(); ++max)
        EXPECT_EQ(PersonText(*p, 0, max, context), full.substr(0, max)) << max;
}

// Full surname-first text with its closing blank is "Smith John [P12] ", which is 17 characters.
// With a limit of 17 or more, all 17 are kept and then one is dropped, giving 16. A limit of 16
// keeps "Smith John [P12]" and drops the ']'. A limit of 5 keeps "Smith" and returns "Smit".
// Limits of 1 and 0 return "".
TEST_F(RecordTextTest, SurnameFirstCutDropsTheLastCharacterKept) {
    auto p = MakePerson(12, "Smith", "John");
    // The closing blank is removed from whatever was kept.
    const std::pair<std::size_t, const char *> cases[] = {
        {200, "Smith John [P12]"}, {17, "Smith John [P12]"}, {16, "Smith John [P12"},
        {5, "Smit"}, {1, ""}, {0, ""}};
    for (const auto &[max, expected] : cases)
        EXPECT_EQ(PersonText(*p, TextSurnameFirst | TextOmitEvent, max, context), expected) << max;
}

// Limits count characters: every cut of a text in other scripts keeps whole
// characters, as many as the limit.
TEST_F(RecordTextTest, UnicodeTextsAreCutByCharacters) {
    // The rows cover Greek, Cyrillic, CJK, Hebrew and Latin with diacritics, so cuts meet two-,
    // three- and one-byte characters.
    const std::pair<const char *, const char *> names[] = {
        {"Παπαδόπουλος", "Σπύρος"}, {"Чайковский", "Пётр"}, {"毛", "泽东"},
        {"בן־גוריון", "דוד"}, {"Łukasiewicz", "Jan"}};
    for (const auto &[surname, firstNames] : names) {
        auto p = MakePerson(12, surname, firstNames);
        // The date from MakeDate is destroyed at the end of this statement; this works only
        // because SetEvent copies it.
        p->SetEvent(1, MakeDate(context, "5 Jan 1900").get(), "Αθήνα");
        const std::string full = PersonText(*p, 0, 200, context);
        // The limit runs up to the character count, not the byte count. Every cut must be valid
        // UTF-8 and equal the first max characters of the full text.
        for (std::size_t max = 0; max <= CharCount(full); ++max) {
            const std::string cut = PersonText(*p, 0, max, context);
            EXPECT_TRUE(IsValidUtf8(cut)) << surname << " " << max;
            EXPECT_EQ(cut, FirstChars(full, max)) << surname << " " << max;
        }
        // The surname-first form gives up the last character it kept.
        const unsigned flags = TextSurnameFirst | TextOmitEvent;
        const std::string whole = PersonText(*p, flags, 200, context);
        // The surname-first text is what remains after dropping one character from
        // CharCount(whole) + 1. So each limit max gives the first max - 1 characters, and max 1
        // gives "".
        for (std::size_t max = 1; max <= CharCount(whole) + 1; ++max) {
            const std::string cut = PersonText(*p, flags, max, context);
            EXPECT_TRUE(IsValidUtf8(cut)) << surname << " " << max;
            EXPECT_EQ(cut, FirstChars(whole, max - 1)) << surname << " " << max;
        }
    }
    // A 30-character cut of a Greek name is 30 characters, 1 to 3 bytes each.
    auto greek = MakePerson(12, "Παπαδόπουλος", "Σπύρος Κωνσταντίνος");
    // "[P12] " is 6 characters, "Σπύρος" 6, a blank 1, "Κωνσταντίνος" 12 and another blank 1,
    // which makes 26. The 30-character limit therefore keeps "Παπα", the first 4 characters of the
    // surname.
    const std::string cut = PersonText(*greek, TextOmitEvent, 30, context);
    EXPECT_EQ(cut, "[P12] Σπύρος Κωνσταντίνος Παπα");
    EXPECT_EQ(CharCount(cut), 30u);
    // The surname-first form drops its closing blank as a whole character.
    EXPECT_EQ(PersonText(*greek, TextSurnameFirst | TextOmitEvent, 13, context), "Παπαδόπουλος");
    auto user = MakePerson(12, "Smith", "John");
    user->SetUserField(1, "Ρώμη");
    std::size_t length = 0;
    // The reported length is 4 characters, not the 8 bytes of "Ρώμη". No caption appears, because
    // this test sets no name for field 1.
    EXPECT_EQ(UserFieldText(*user, 1, 200, context, &length), "Ρώμη");
    EXPECT_EQ(length, 4u);
}

// hasFather and hasMother decide which parents are attached. An empty fatherSurname exercises the
// surnames-only fallback to the person code.
struct FamilyCase {
    const char *name;
    bool hasFather, hasMother;
    const char *fatherSurname;
    const char *marriageDate;
    const char *marriagePlace;
    unsigned flags;
    const char *expected;
};

// Standard form is "[F7] - father = mother", each parent in standard person form without events,
// and a missing parent leaves empty text. Surnames-only joins the two surnames with " = ". An
// empty surname becomes the unbracketed code "P1". This form overrides surname-first and never
// shows the event. Surname-first shows a missing parent as "[]" and ends with "[F7]". Only the
// marriage event is appended.
TEST_F(RecordTextTest, FamilyTextForms) {
    const FamilyCase cases[] = {
        {"ordinary", true, true, "Smith", nullptr, "", TextStandard,
         "[F7] - [P1] John Smith = [P2] Mary Jones"},
        {"surnames only", true, true, "Smith", nullptr, "", TextSurnamesOnly, "Smith = Jones"},
        {"surnames only, father without surname", true, false, "", nullptr, "", TextSurnamesOnly,
         "P1 = "},
        {"surnames only, no parents", false, false, "", nullptr, "", TextSurnamesOnly, " = "},
        {"surnames only never shows the event", true, true, "Smith", "1 Jun 1920", "", TextSurnamesOnly,
         "Smith = Jones"},
        {"surnames only wins over surname first", true, true, "Smith", nullptr, "",
         TextSurnamesOnly | TextSurnameFirst, "Smith = Jones"},
        {"surname first", true, false, "Smith", nullptr, "", TextSurnameFirst,
         "Smith John [P1] = [] [F7]"},
        {"surname first, no parents", false, false, "", nullptr, "", TextSurnameFirst,
         "[] = [] [F7]"},
        {"no mother", true, false, "Smith", nullptr, "", 0, "[F7] - [P1] John Smith = "},
        {"no parents", false, false, "", nullptr, "", 0, "[F7] -  = "},
        {"marriage event", true, true, "Smith", "1 Jun 1920", "Leeds", 0,
         "[F7] - [P1] John Smith = [P2] Mary Jones m. 1 Jun 1920, Leeds"},
        {"marriage event after surname-first form", true, true, "Smith", "1 Jun 1920", "", TextSurnameFirst,
         "Smith John [P1] = Jones Mary [P2] [F7] m. 1 Jun 1920"},
        {"marriage event omitted", true, true, "Smith", "1 Jun 1920", "Leeds", TextOmitEvent,
         "[F7] - [P1] John Smith = [P2] Mary Jones"},
    };
    for (const FamilyCase &c : cases) {
        auto father = MakePerson(1, c.fatherSurname, "John");
        auto mother = MakePerson(2, "Jones", "Mary", 2);
        auto birth = MakeDate(context, "1 Jan 1890");
        // The father gets a birth date only to show that parents' events never enter the family
        // text.
        father->SetEvent(1, birth.get(), "");  // parents' events never show
        Family family(RecordCode{FamilyKind, 7}, nullptr);
        family.father = c.hasFather ? father.get() : nullptr;
        family.mother = c.hasMother ? mother.get() : nullptr;
        auto date = c.marriageDate ? MakeDate(context, c.marriageDate) : nullptr;
        family.SetEvent(1, date.get(), c.marriagePlace);
        auto divorce = MakeDate(context, "2 Feb 1930");
        // Event 2 is the divorce, which no form shows.
        family.SetEvent(2, divorce.get(), "York");  // never shown
        EXPECT_EQ(FamilyText(family, c.flags, 200, context), c.expected) << c.name;
    }
}

// For both the standard and the surnames-only form, every cut is a plain prefix of the full text.
// The surname-first form is left out because it drops a character.
TEST_F(RecordTextTest, FamilyTextIsCutAtEveryLength) {
    auto father = MakePerson(1, "Smith", "John");
    auto mother = MakePerson(2, "Jones", "Mary", 2);
    Family family(RecordCode{FamilyKind, 7}, nullptr);
    family.father = father.get();
    family.mother = mother.get();
    family.SetEvent(1, MakeDate(context, "1 Jun 1920").get(), "Leeds");
    for (unsigned flags : {0u, unsigned(TextSurnamesOnly)}) {
        const std::string full = FamilyText(family, flags, 200, context);
        for (std::size_t max = 0; max <= full.size(); ++max)
            EXPECT_EQ(FamilyText(family, flags, max, context), full.substr(0, max)) << max;
    }
}

// An alias shows its names with one blank between them in either order, even when one name is
// empty. It has no code. The date of change follows in parentheses, a phrase without its
// apostrophe, and TextOmitEvent removes it.
TEST_F(RecordTextTest, AliasTextForms) {
    const struct {
        const char *surname, *firstNames, *date;
        unsigned flags;
        const char *expected;
    } cases[] = {
        {"Brown", "Mary", nullptr, 0, "Mary Brown"},
        {"Brown", "Mary", nullptr, TextSurnameFirst, "Brown Mary"},
        {"Brown", "", nullptr, 0, " Brown"},
        {"", "Mary", nullptr, TextSurnameFirst, " Mary"},
        {"Brown", "Mary", "3 Mar 1921", 0, "Mary Brown (3 Mar 1921)"},
        {"Brown", "Mary", "3 Mar 1921", TextSurnameFirst, "Brown Mary (3 Mar 1921)"},
        {"Brown", "Mary", "3 Mar 1921", TextOmitEvent, "Mary Brown"},
        {"Brown", "Mary", "'after her wedding", 0, "Mary Brown (after her wedding)"},
    };
    for (const auto &c : cases) {
        auto date = c.date ? MakeDate(context, c.date) : nullptr;
        Alias alias(c.surname, c.firstNames, date.get());
        EXPECT_EQ(AliasText(alias, c.flags, 200, context), c.expected) << c.expected;
    }
    Alias alias("Brown", "Mary", MakeDate(context, "3 Mar 1921").get());
    // "Mary Brown (3 Mar 1921)" cut at 12 characters keeps "Mary Brown (", so the cut may stop
    // inside the parentheses.
    EXPECT_EQ(AliasText(alias, 0, 12, context), "Mary Brown (");
}

// Dates are written back in the context's input format, so the birth date appears as entered,
// "1900-1-5", not in the English day-month-year form.
TEST_F(RecordTextTest, DatesUseTheInputFormat) {
    context.dates.dateInputFormat = {4, '-'};
    auto p = MakePerson(12, "Smith", "John");
    p->SetEvent(1, MakeDate(context, "1900-1-5").get(), "");
    EXPECT_EQ(PersonText(*p, 0, 200, context), "[P12] John Smith b. 1900-1-5");
}

// Field 1 is prefixed by the context's name for it plus ": ". Field 2 has no name here, so it gets
// no caption. The length out-parameter reports the value's own length, not the caption's, and
// stays 6 even when a limit of 12 leaves only "Occupation: ". Field numbers outside 1 and 2 give
// "" and length 0. Presetting 99 shows the length is always written.
TEST_F(RecordTextTest, UserFieldText) {
    auto p = MakePerson(12, "Smith", "John");
    p->SetUserField(1, "Farmer");
    p->SetUserField(2, "A+");
    context.userField1Name = "Occupation";
    const struct {
        int n;
        std::size_t max;
        const char *expected;
        std::size_t length;
    } cases[] = {
        {1, 200, "Occupation: Farmer", 6},
        {2, 200, "A+", 2},  // no caption, no colon
        {1, 12, "Occupation: ", 6},
        {3, 200, "", 0},
        {0, 200, "", 0},
    };
    for (const auto &c : cases) {
        std::size_t length = 99;
        EXPECT_EQ(UserFieldText(*p, c.n, c.max, context, &length), c.expected) << c.n;
        EXPECT_EQ(length, c.length) << c.n;
    }
    // An empty value still shows its caption, with length 0.
    p->SetUserField(1, "");
    std::size_t length = 99;
    EXPECT_EQ(UserFieldText(*p, 1, 200, context, &length), "Occupation: ");
    EXPECT_EQ(length, 0u);
}

}  // namespace
