// The nine date rules: three for a person, six for a family. A record that
// breaks at least one enabled rule gives one line naming every broken rule.
#pragma once

#include "analysis/results_list.h"

#include <optional>
#include <string_view>

class FamilyTree;
class Person;
class Family;
struct ModelContext;
struct DateErrorOptions;

inline constexpr int kDateRuleCount = 9;
inline constexpr int kDefaultMaxAgeYears = 150;
inline constexpr int kDefaultMinMotherAgeYears = 10;
inline constexpr int kDefaultMaxWeeksAfterFatherDeath = 40;
inline constexpr int kDateRuleNumberMax = 32767;

// The texts the setup dialog shows when a number does not convert.
inline constexpr const char *kInvalidRuleNumberText = "This entry must be a positive number";
inline constexpr const char *kInvalidRuleNumberCaption = "Invalid entry";

// A rule number as typed: the whole text a whole number from 0 to 32767.
std::optional<int> ParseRuleNumber(std::string_view text);

// The enabled rules and their three numbers, read once per run.
struct DateRules {
    bool enabled[kDateRuleCount + 1] = {};  // index 1 to 9
    int maxAgeYears = kDefaultMaxAgeYears;                    // N, rule 3
    int minMotherAgeYears = kDefaultMinMotherAgeYears;        // M, rule 7
    int maxWeeksAfterFatherDeath = kDefaultMaxWeeksAfterFatherDeath;  // W, rule 9

    DateRules();  // every rule on, the default numbers
};

// A number text that does not convert (an options file the setup dialog did
// not write) counts as the rule's default number.
DateRules DateRulesFromOptions(const DateErrorOptions &options);

// The text appended for rule n (1 to 9), e.g. " {bap. before b.}".
const char *DateRuleText(int rule);

// Bit n set for each enabled rule n that the record breaks.
unsigned BrokenPersonRules(const Person &person, const DateRules &rules);
unsigned BrokenFamilyRules(const Family &family, const DateRules &rules);

// Adds the record's line when it breaks a rule; true when the list refused it.
bool CheckPersonDates(const Person &person, const DateRules &rules, const ModelContext &context,
                      ResultsList &list);
bool CheckFamilyDates(const Family &family, const DateRules &rules, const ModelContext &context,
                      ResultsList &list);

// Every person, then every family, in code order; true when the list refused a line.
bool SearchDateErrors(const FamilyTree &tree, const DateRules &rules, const ModelContext &context,
                      ResultsList &list);
