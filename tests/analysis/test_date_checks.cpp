// The nine date rules, each at its boundary, and the lines they give.
#include "analysis_fixture.h"

#include "analysis/date_checks.h"
#include "persist/tree_options.h"

namespace {

class DateChecks : public AnalysisTree {
protected:
    // Runs the person rules into a fresh list. The false return shows that no line was refused.
    // Only the first line is read, since all of a person's rule texts are joined on one line, as
    // the last case of the first test shows.
    std::string Line(const Person *p) {
        ResultLines list;
        EXPECT_FALSE(CheckPersonDates(*p, rules, context, list));
        return list.lines.empty() ? std::string() : list.lines[0].text;
    }
    // Does the same for the family rules, which check the couple's dates and the children's dates;
    // their suffixes also share one line.
    std::string Line(const Family *f) {
        ResultLines list;
        EXPECT_FALSE(CheckFamilyDates(*f, rules, context, list));
        return list.lines.empty() ? std::string() : list.lines[0].text;
    }
    // A person with the four dates (empty: none).
    Person *Dated(std::uint8_t sex, const std::string &birth, const std::string &baptism,
                  const std::string &death, const std::string &burial) {
        // Every person gets the names A B, so the expected lines differ only in the code, which
        // grows with each call.
        Person *p = AddPerson(sex, "A", "B");
        const std::string dates[4] = {birth, baptism, death, burial};
        // Events 1 to 4 are birth, baptism, death and burial, so index n - 1 picks the matching
        // text; an empty text leaves that event without a date.
        for (int n = 1; n <= 4; ++n) SetEvent(p, n, dates[n - 1]);
        return p;
    }
    // Default-constructed rules. The boundary cases below assume 150 years, a mother aged 10 and
    // 40 weeks. Tests change the rules in place, and each later Line call sees the change.
    DateRules rules;
};

TEST_F(DateChecks, PersonRulesAtTheirBoundaries) {
    // Rule 3 worked out: 1 Jan 1800 to 1 Jan 1950 is 150 × 365 days plus 36 leap days (1800 and
    // 1900 are not leap years), which is 54786 days. So 3 Jan 1950 gives 54788 and passes, while 4
    // Jan gives 54789 and fires.
    struct Case {
        std::string birth, baptism, death, burial, suffix;
    } cases[] = {
        // Rule 1: the qualifier shift counts; two ABT years do not.
        {"AFT 1 Jan 1900", "1 Jan 1900", "", "", " {bap. before b.}"},
        {"ABT ?? ??? 1900", "ABT ?? ??? 1900", "", "", ""},
        {"1 Jan 1900", "1 Jan 1900", "", "", ""},
        {"2 Jan 1900", "1 Jan 1900", "", "", " {bap. before b.}"},
        // Rule 2: start from birth, else baptism; end from death, else burial.
        {"1 Jan 1900", "", "31 Dec 1899", "", " {d./bur. before b./bap.}"},
        {"1 Jan 1900", "", "1 Jan 1900", "", ""},
        {"", "5 May 1900", "", "4 May 1900", " {d./bur. before b./bap.}"},
        {"1 Jan 1900", "", "2 Jan 1900", "1 Jan 1800", ""},  // the death decides, not the burial
        {"'long ago", "", "1 Jan 1800", "", ""},              // a phrase takes no part
        // Rule 3 with 150 years: 54788 days are allowed.
        {"1 Jan 1800", "", "3 Jan 1950", "", ""},
        {"1 Jan 1800", "", "4 Jan 1950", "", " {Too old}"},
        {"", "1 Jan 1800", "", "4 Jan 1950", " {Too old}"},
        {"", "", "4 Jan 1950", "", ""},  // no start date: never too old
        // Rules 1 and 3 on one line, in rule order.
        {"2 Jan 1700", "1 Jan 1700", "1 Jan 1900", "", " {bap. before b.} {Too old}"},
    };
    for (const Case &c : cases) {
        Person *p = Dated(1, c.birth, c.baptism, c.death, c.burial);
        // An empty suffix means no line at all. Otherwise the line is the bracketed code (as "[P1]
        // "), then the names, then the text of each rule that fired, each starting with a blank.
        const std::string expected = c.suffix.empty() ? "" : CodeText(p->code, true) + "A B" + c.suffix;
        EXPECT_EQ(Line(p), expected) << c.birth << "|" << c.baptism << "|" << c.death << "|" << c.burial;
    }
}

// A birth on 2 Jan 1700 after a baptism on 1 Jan 1700 breaks rule 1, and a death in 1900 breaks
// rule 3's 150 years; enabled is indexed by rule number from 1.
TEST_F(DateChecks, SwitchedOffRulesAndOtherNumbers) {
    Person *p = Dated(1, "2 Jan 1700", "1 Jan 1700", "1 Jan 1900", "");
    rules.enabled[1] = false;
    EXPECT_EQ(Line(p), "[P1] A B {Too old}");
    // The span is one day under 200 years, so a 200-year limit no longer fires, and rule 1 is
    // already off.
    rules.maxAgeYears = 200;
    EXPECT_EQ(Line(p), "");
    rules.maxAgeYears = 0;  // any end after the start
    // With rule 3 also off, nothing is left to fire, whatever the limit.
    rules.enabled[3] = false;
    EXPECT_EQ(Line(p), "");
}

// The marriage, or else the divorce, is compared with the father's birth, or else the mother's. An
// equal day does not fire, and a phrase date takes no part.
TEST_F(DateChecks, MarriageBeforeParentBirth) {
    struct Case {
        std::string fatherBirth, motherBirth, marriage, divorce;
        bool fires;
    } cases[] = {
        {"1 Jan 1880", "1 Jan 1860", "1 Jan 1870", "", true},   // before his birth, after hers
        {"", "1 Jan 1880", "1 Jan 1870", "", true},             // no father date: the mother's
        {"1 Jan 1860", "1 Jan 1880", "1 Jan 1870", "", false},  // the father decides alone
        {"1 Jan 1880", "", "", "1 Jan 1870", true},             // the divorce stands in
        {"1 Jan 1870", "", "1 Jan 1870", "", false},
        {"1 Jan 1880", "", "'in spring", "", false},
    };
    for (const Case &c : cases) {
        Person *father = Dated(1, c.fatherBirth, "", "", "");
        Person *mother = Dated(2, c.motherBirth, "", "", "");
        Family *f = AddFamily(father, mother);
        // Family event 1 is the marriage and event 2 the divorce; an empty text sets no date.
        SetEvent(f, 1, c.marriage);
        SetEvent(f, 2, c.divorce);
        // Only this rule's suffix is looked for, so any other text on the line does not matter.
        const std::string line = Line(f);
        EXPECT_EQ(line.find(" {m./div. before b.}") != std::string::npos, c.fires)
            << c.fatherBirth << "|" << c.motherBirth << "|" << c.marriage << "|" << line;
    }
}

// Covers a parent's death before the marriage or divorce, where the father's death is used when
// present, and a divorce before the marriage; equal days do not fire.
TEST_F(DateChecks, ParentDeathBeforeMarriageAndDivorceBeforeMarriage) {
    struct Case {
        std::string fatherDeath, motherDeath, marriage, divorce, suffix;
    } cases[] = {
        {"1 Jan 1869", "", "1 Jan 1870", "", " {d. before m./div.}"},
        {"1 Jan 1870", "", "1 Jan 1870", "", ""},
        {"1 Jan 1880", "1 Jan 1860", "1 Jan 1870", "", ""},  // the father decides alone
        {"", "1 Jan 1860", "1 Jan 1870", "", " {d. before m./div.}"},
        {"", "1 Jan 1860", "", "1 Jan 1870", " {d. before m./div.}"},
        {"", "", "1 Jan 1870", "31 Dec 1869", " {div. before m.}"},
        {"", "", "1 Jan 1870", "1 Jan 1870", ""},
        {"1 Jan 1850", "", "1 Jan 1870", "1 Jan 1860", " {d. before m./div.} {div. before m.}"},
    };
    for (const Case &c : cases) {
        Person *father = Dated(1, "", "", c.fatherDeath, "");
        Person *mother = Dated(2, "", "", c.motherDeath, "");
        Family *f = AddFamily(father, mother);
        SetEvent(f, 1, c.marriage);
        SetEvent(f, 2, c.divorce);
        // The expected line starts with the family text that FamilyText gives with TextOmitEvent
        // and 200, followed by the suffixes in rule order.
        const std::string expected =
            c.suffix.empty() ? "" : FamilyText(*f, TextOmitEvent, 200, context) + c.suffix;
        EXPECT_EQ(Line(f), expected) << c.fatherDeath << "|" << c.motherDeath << "|" << c.marriage;
    }
}

// Rule 7: 1 Jan 1900 to 1 Jan 1910 is 3650 days plus the leap days of 1904 and 1908, so 3652. That
// is under 10 × 365.25 = 3652.5, so it fires; 2 Jan gives 3653 and passes. Rule 9: 1 Jan to 8 Oct
// 1900 is 280 days, exactly 40 weeks, and passes; 9 Oct is 281 days and fires.
TEST_F(DateChecks, ChildRulesAtTheirBoundaries) {
    struct Case {
        std::string motherBirth, motherDeath, fatherDeath, child, suffix;
    } cases[] = {
        // Rule 7, M = 10: 3652 days is less than 3652.5.
        {"1 Jan 1900", "", "", "1 Jan 1910", " {Child b. mother too young}"},
        {"1 Jan 1900", "", "", "2 Jan 1910", ""},
        // Rule 8.
        {"", "1 Jan 1900", "", "2 Jan 1900", " {Child b. after mother d./bur.}"},
        {"", "1 Jan 1900", "", "1 Jan 1900", ""},
        // Rule 9, W = 40: 280 days.
        {"", "", "1 Jan 1900", "8 Oct 1900", ""},
        {"", "", "1 Jan 1900", "9 Oct 1900", " {Child b. after father d./bur.}"},
    };
    for (const Case &c : cases) {
        Person *father = Dated(1, "", "", c.fatherDeath, "");
        Person *mother = Dated(2, c.motherBirth, "", c.motherDeath, "");
        Person *child = Dated(1, "", c.child, "", "");  // a baptism is a start date too
        Family *f = AddFamily(father, mother, {child});
        const std::string expected =
            c.suffix.empty() ? "" : FamilyText(*f, TextOmitEvent, 200, context) + c.suffix;
        EXPECT_EQ(Line(f), expected) << c.motherBirth << "|" << c.motherDeath << "|"
                                     << c.fatherDeath << "|" << c.child;
    }
}

TEST_F(DateChecks, ChildRulesFireOncePerFamily) {
    // Both children are born within ten years of the mother's 1900 birth, yet the family gets only
    // one line.
    Person *mother = Dated(2, "1 Jan 1900", "", "", "");
    Person *a = Dated(1, "1 Jan 1901", "", "", "");
    Person *b = Dated(1, "1 Jan 1902", "", "", "");
    Family *f = AddFamily(nullptr, mother, {a, b});
    // With no father, the part before the equals sign is blank.
    EXPECT_EQ(Line(f), "[F1] -  = [P1] A B {Child b. mother too young}");
    // With M = 0 only a child born before the mother fires.
    rules.minMotherAgeYears = 0;
    // With M = 0, a child born after the mother passes.
    EXPECT_EQ(Line(f), "");
    // Moving b's birth before the mother's birth makes rule 7 fire again.
    SetEvent(b, 1, "31 Dec 1899");
    EXPECT_EQ(Line(f), "[F1] -  = [P1] A B {Child b. mother too young}");
}

// Person lines come before family lines. P1 died before his birth, F1's 1950 marriage follows his
// 1899 death, and the dateless P2 adds nothing.
TEST_F(DateChecks, WholeTreePersonsFirst) {
    Person *father = Dated(1, "1 Jan 1900", "", "1 Jan 1899", "");
    Family *f = AddFamily(father, nullptr);
    SetEvent(f, 1, "1 Jan 1950");
    Dated(2, "", "", "", "");
    ResultLines list;
    EXPECT_FALSE(SearchDateErrors(tree, rules, context, list));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"[P1] A B {d./bur. before b./bap.}",
                                                     "[F1] - [P1] A B =  {d. before m./div.}"}));
    // A family line carries the family's code, not a person's code.
    EXPECT_EQ(list.lines[1].code, f->code);
    // A refused line stops the checks.
    ResultLines one(1);
    // The list takes one line, so the family line is refused; the search returns true and keeps
    // only the person line.
    EXPECT_TRUE(SearchDateErrors(tree, rules, context, one));
    EXPECT_EQ(one.lines.size(), 1u);
}

TEST(DateRuleNumbers, ParseAndOptions) {
    struct Case {
        std::string text;
        std::optional<int> value;
    } cases[] = {{"150", 150}, {"0", 0},          {"32767", 32767},     {"32768", std::nullopt},
                 {"-1", std::nullopt}, {"abc", std::nullopt}, {"1.5", std::nullopt},
                 {"", std::nullopt},   {"12a", std::nullopt}, {" 5", std::nullopt}};
    // ParseRuleNumber takes only plain decimal digits from 0 to 32767. Signs, blanks, fractions,
    // trailing letters and empty text give no value.
    for (const Case &c : cases) EXPECT_EQ(ParseRuleNumber(c.text), c.value) << c.text;

    DateErrorOptions options;
    // Default options turn on every rule, with 150 years, 10 years and 40 weeks.
    DateRules rules = DateRulesFromOptions(options);
    for (int rule = 1; rule <= kDateRuleCount; ++rule) EXPECT_TRUE(rules.enabled[rule]) << rule;
    EXPECT_EQ(rules.maxAgeYears, 150);
    EXPECT_EQ(rules.minMotherAgeYears, 10);
    EXPECT_EQ(rules.maxWeeksAfterFatherDeath, 40);

    // Texts the setup dialog would refuse count as the defaults; flags other than 1 are off.
    options.maxAgeYears.Set("90");
    // Text that does not parse, here a word and then a negative number, falls back to the default
    // and is not kept.
    options.minMotherAgeYears.Set("ten");
    options.maxWeeksAfterFatherDeath.Set("-3");
    options.checkTooOld = 0;
    // A flag of 2 turns rule 8 off, just as 0 turns off rule 3.
    options.checkChildAfterMotherDeath = 2;
    rules = DateRulesFromOptions(options);
    EXPECT_EQ(rules.maxAgeYears, 90);
    EXPECT_EQ(rules.minMotherAgeYears, 10);
    EXPECT_EQ(rules.maxWeeksAfterFatherDeath, 40);
    EXPECT_FALSE(rules.enabled[3]);
    EXPECT_FALSE(rules.enabled[8]);
    // Rule 9's flag keeps its default and stays on.
    EXPECT_TRUE(rules.enabled[9]);
    // Rule texts carry their leading blank, so they can be appended straight onto a line.
    EXPECT_STREQ(DateRuleText(9), " {Child b. after father d./bur.}");
}

}  // namespace
