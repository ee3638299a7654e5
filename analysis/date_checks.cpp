/*
 * Checks the dates of persons and families against nine numbered rules and turns the broken ones
 * into result lines. Each check reduces events to day numbers, treating missing and phrase dates
 * as absent, and records a broken rule n as bit n of an unsigned mask; bit 0 is never set.
 * DateRulesFromOptions builds the enabled flags and the three limits from the saved options. The
 * Broken functions compute the masks, and the Check functions turn a nonzero mask into one line
 * through AddLine. SearchDateErrors runs the checks over the whole tree and adds nothing more once
 * the list refuses a line.
 */
#include "analysis/date_checks.h"

#include "analysis/text_search.h"
#include "model/bounded_text.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/record_text.h"
#include "model/records.h"
#include "persist/tree_options.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Rule n's suffix sits at index n - 1, so this order must match the bit numbers set by the Broken
// functions and the order of the flags in DateRulesFromOptions.
const char *const kRuleTexts[kDateRuleCount] = {
    " {bap. before b.}",
    " {d./bur. before b./bap.}",
    " {Too old}",
    " {m./div. before b.}",
    " {d. before m./div.}",
    " {div. before m.}",
    " {Child b. mother too young}",
    " {Child b. after mother d./bur.}",
    " {Child b. after father d./bur.}",
};

// Present and not a phrase.
std::optional<std::int64_t> Usable(const Event &event) {
    // A phrase date has no comparable day number, so it counts as no date, and the rules that need
    // it are not tested.
    if (!event.date || event.date->IsPhrase()) return std::nullopt;
    return event.date->DayNumber;
}

// Birth when usable, else baptism. EndDate falls back in the same way from death to burial, and
// EventDate from marriage to divorce.
std::optional<std::int64_t> StartDate(const Person &p) {
    if (auto birth = Usable(p.birth)) return birth;
    return Usable(p.baptism);
}

std::optional<std::int64_t> EndDate(const Person &p) {
    if (auto death = Usable(p.death)) return death;
    return Usable(p.burial);
}

std::optional<std::int64_t> EventDate(const Family &f) {
    if (auto marriage = Usable(f.marriage)) return marriage;
    return Usable(f.divorce);
}

// These forms accept a null pointer because a family's father or mother may be unrecorded; a
// missing parent gives no date.
std::optional<std::int64_t> StartOf(const Person *p) {
    return p ? StartDate(*p) : std::nullopt;
}

std::optional<std::int64_t> EndOf(const Person *p) { return p ? EndDate(*p) : std::nullopt; }

int NumberOr(const std::string &text, int fallback) {
    auto value = ParseRuleNumber(text);
    return value ? *value : fallback;
}

// Returns true only when the list refused the line. For example, broken = 0b110 gives the record
// text followed by " {bap. before b.} {d./bur. before b./bap.}", with rules in ascending order,
// built in a BoundedText sized kResultTextMax.
bool AddLine(std::string recordText, unsigned broken, RecordCode code, ResultsList &list) {
    if (!broken) return false;
    BoundedText line(kResultTextMax);
    line.Append(recordText);
    for (int rule = 1; rule <= kDateRuleCount; ++rule)
        if (broken & (1u << rule)) line.Append(kRuleTexts[rule - 1]);
    return !list.Add(line.Take(), code);
}

}  // namespace

// Accepts only digits that fill the whole text. from_chars stops at the first non-digit, so "12a"
// fails the end check, while "" and " 5" fail with an error code. "-3" parses but fails the range
// check, and so does "40000".
std::optional<int> ParseRuleNumber(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kDateRuleNumberMax)
        return std::nullopt;
    return value;
}

DateRules::DateRules() {
    for (bool &on : enabled) on = true;
    // Index 0 has no rule, matching bit 0 of a mask, which is never tested.
    enabled[0] = false;
}

DateRules DateRulesFromOptions(const DateErrorOptions &o) {
    DateRules rules;
    const std::uint16_t flags[kDateRuleCount] = {
        o.checkBaptismBeforeBirth,        o.checkDeathBeforeBirth,
        o.checkTooOld,                    o.checkMarriageBeforeParentBirth,
        o.checkParentDeathBeforeMarriage, o.checkDivorceBeforeMarriage,
        o.checkMotherTooYoung,            o.checkChildAfterMotherDeath,
        o.checkChildAfterFatherDeath};
    // Only a stored flag of exactly 1 turns a rule on; 0 or any other value leaves it off.
    for (int rule = 1; rule <= kDateRuleCount; ++rule) rules.enabled[rule] = flags[rule - 1] == 1;
    // A number text that does not parse falls back to the default, so an empty maxAgeYears text
    // gives 150.
    rules.maxAgeYears = NumberOr(o.maxAgeYears.Get(), kDefaultMaxAgeYears);
    rules.minMotherAgeYears = NumberOr(o.minMotherAgeYears.Get(), kDefaultMinMotherAgeYears);
    rules.maxWeeksAfterFatherDeath =
        NumberOr(o.maxWeeksAfterFatherDeath.Get(), kDefaultMaxWeeksAfterFatherDeath);
    return rules;
}

const char *DateRuleText(int rule) {
    return rule >= 1 && rule <= kDateRuleCount ? kRuleTexts[rule - 1] : "";
}

unsigned BrokenPersonRules(const Person &person, const DateRules &rules) {
    unsigned broken = 0;
    const auto birth = Usable(person.birth), baptism = Usable(person.baptism);
    const auto start = StartDate(person), end = EndDate(person);
    // Unlike rules 2 and 3, rule 1 compares the birth and baptism themselves, so both must be
    // usable.
    if (rules.enabled[1] && birth && baptism && *baptism < *birth) broken |= 1u << 1;
    // Uses the fallback dates, so a burial before a baptism also counts when birth and death are
    // absent.
    if (rules.enabled[2] && start && end && *end < *start) broken |= 1u << 2;
    if (rules.enabled[3] && start && end) {
        // N years in whole days, halves rounded up.
        const auto limit = std::int64_t(std::floor(rules.maxAgeYears * 365.25 + 0.5));
        if (*end > *start + limit) broken |= 1u << 3;
    }
    return broken;
}

unsigned BrokenFamilyRules(const Family &family, const DateRules &rules) {
    unsigned broken = 0;
    // Marriage when usable, else divorce; rules 4 and 5 test only this one date.
    const auto event = EventDate(family);
    if (rules.enabled[4] && event) {
        // The father decides when he has a start date; the mother only otherwise.
        if (auto father = StartOf(family.father)) {
            if (*event < *father) broken |= 1u << 4;
        } else if (auto mother = StartOf(family.mother)) {
            if (*event < *mother) broken |= 1u << 4;
        }
    }
    if (rules.enabled[5] && event) {
        // A father with an end date decides rule 5 even when the mother's end is earlier.
        if (auto father = EndOf(family.father)) {
            if (*father < *event) broken |= 1u << 5;
        } else if (auto mother = EndOf(family.mother)) {
            if (*mother < *event) broken |= 1u << 5;
        }
    }
    const auto marriage = Usable(family.marriage), divorce = Usable(family.divorce);
    // Rule 6 needs the marriage and divorce themselves, not the fallback.
    if (rules.enabled[6] && marriage && divorce && *divorce < *marriage) broken |= 1u << 6;

    const auto motherStart = StartOf(family.mother), motherEnd = EndOf(family.mother);
    const auto fatherEnd = EndOf(family.father);
    // Kept as a double so M years need no rounding. With M = 10 the limit is start + 3652.5, so a
    // child born 3652 days after the mother's start breaks rule 7 and one born 3653 days after
    // does not. The 0.0 fallback is never compared, because rule 7 also tests motherStart.
    const double youngest =
        motherStart ? double(*motherStart) + rules.minMotherAgeYears * 365.25 : 0.0;
    // W weeks as days: W = 40 allows a child up to 280 days after the father's end date. The 0
    // fallback is never used, because rule 9 also tests fatherEnd.
    const std::int64_t latestAfterFather =
        fatherEnd ? *fatherEnd + 7 * std::int64_t(rules.maxWeeksAfterFatherDeath) : 0;
    // All children feed the same three bits, so several offending children still report each rule
    // once.
    for (const Person *child : family.children) {
        const auto born = StartDate(*child);
        // A child with neither a usable birth nor a usable baptism is skipped for rules 7 to 9.
        if (!born) continue;
        if (rules.enabled[7] && motherStart && double(*born) < youngest) broken |= 1u << 7;
        if (rules.enabled[8] && motherEnd && *born > *motherEnd) broken |= 1u << 8;
        if (rules.enabled[9] && fatherEnd && *born > latestAfterFather) broken |= 1u << 9;
    }
    return broken;
}

bool CheckPersonDates(const Person &person, const DateRules &rules, const ModelContext &context,
                      ResultsList &list) {
    const unsigned broken = BrokenPersonRules(person, rules);
    if (!broken) return false;
    return AddLine(PersonText(person, TextOmitEvent, kResultTextMax, context), broken, person.code,
                   list);
}

bool CheckFamilyDates(const Family &family, const DateRules &rules, const ModelContext &context,
                      ResultsList &list) {
    const unsigned broken = BrokenFamilyRules(family, rules);
    if (!broken) return false;
    return AddLine(FamilyText(family, TextOmitEvent, kResultTextMax, context), broken, family.code,
                   list);
}

bool SearchDateErrors(const FamilyTree &tree, const DateRules &rules, const ModelContext &context,
                      ResultsList &list) {
    bool full = false;
    // ForEach gives no early exit, so once a line is refused this flag makes every later record a
    // no-op.
    tree.ForEach([&](const TreeRecord &record) {
        if (full) return;
        full = record.IsPerson()
                   ? CheckPersonDates(static_cast<const Person &>(record), rules, context, list)
                   : CheckFamilyDates(static_cast<const Family &>(record), rules, context, list);
    });
    return full;
}
