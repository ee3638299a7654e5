// tarvish-cli search, limbo, date-errors, relationship, statistics and
// on-this-day: the lines the program's search and analysis windows show.
#include "cli_support.h"
#include "commands.h"

#include "analysis/date_checks.h"
#include "analysis/on_this_day.h"
#include "analysis/relationship.h"
#include "analysis/search_results.h"
#include "analysis/statistics.h"
#include "analysis/text_search.h"
#include "model/family_tree.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "persist/options_file.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Names, labels and the user's formats and field captions: the options file
// of the per-user folder when there is a readable one, else the defaults.
ModelContext AnalysisContext() {
    // Starts from the program's month and day names and report labels, then overlays only the two
    // date formats and the two user field captions taken from the options.
    ModelContext context = LoadProgramContext();
    ProgramOptions options;
    // Defaults go in first, so a per-user folder without an options file still gives a complete
    // set of values; ReadOptions runs only when the file exists.
    SetDefaultOptions(options);
    const std::string path = OptionsFilePath();
    // A file that exists but does not read back as kOptionsRead may have left the options partly
    // filled, so they are reset to the defaults as a whole rather than mixed.
    if (std::filesystem::exists(path) && ReadOptions(path, options) != kOptionsRead)
        SetDefaultOptions(options);
    context.dates.dateInputFormat = options.dateInputFormat;
    context.dates.dateOutputFormat = options.dateOutputFormat;
    context.userField1Name = options.tree.preferences.userField1Name.Get();
    context.userField2Name = options.tree.preferences.userField2Name.Get();
    return context;
}

// Puts the program's name in front of the message, writes it to standard error and returns 1, so a
// command can end with `return Fail(...)` as its exit status.
int Fail(const std::string &message) {
    std::cerr << "tarvish-cli: " << message << '\n';
    return 1;
}

void PrintLine(const std::string &line) { std::cout << line << '\n'; }

// With no lines the mode's empty-result text is printed instead. When the list filled up, the
// lines are still printed, and then the full-list text goes to standard error with exit status 1.
int PrintResults(const ResultLines &list, bool full, ResultsMode mode) {
    if (list.lines.empty()) PrintLine(EmptyResultsText(mode));
    for (const ResultLine &line : list.lines) PrintLine(line.text);
    if (full) return Fail(kListFullText);
    return 0;
}

// Splits at every comma and keeps the empty pieces: "a,,b" gives "a", "", "b", and "" gives one
// empty piece. The views point into text, which must outlive the vector.
std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        // For the last piece find gives npos, substr takes the rest of the text, and the loop
        // returns.
        if (comma == std::string_view::npos) return parts;
        text.remove_prefix(comma + 1);
    }
}

// "P12" (or "p12") naming a person of the tree.
const Person *FindPersonCode(const FamilyTree &tree, std::string_view code) {
    // Needs the letter and at least one more character, so "P" alone and "F12" are rejected.
    if (code.size() < 2 || (code[0] != 'P' && code[0] != 'p')) return nullptr;
    code.remove_prefix(1);
    unsigned number = 0;
    // from_chars takes no sign or spaces, and the end check rejects trailing text such as "P12x";
    // a value too large for unsigned sets ec.
    auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), number);
    if (ec != std::errc() || end != code.data() + code.size() || number < 1 ||
        number > kMaxRecordNumber)
        return nullptr;
    // Only numbers from 1 to kMaxRecordNumber reach this lookup.
    return tree.FindPerson(std::uint16_t(number));
}

}  // namespace

// Options may come in any order, and the one word that is not an option is the tree path. An
// option given last, with no value after it, falls through to the "unknown option" branch.
int RunSearch(int argc, char **argv) {
    std::string path, text;
    // Optional so that `--fields ""` counts as given with no fields, which is not the same as
    // leaving --fields out.
    std::optional<std::string> fields;
    bool haveText = false, caseSensitive = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--text" && i + 1 < argc) {
            text = argv[++i];
            haveText = true;
        } else if (arg == "--fields" && i + 1 < argc) {
            fields = argv[++i];
        } else if (arg == "--case-sensitive") {
            caseSensitive = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else if (path.empty()) {
            path = arg;
        } else {
            return UsageError("too many arguments");
        }
    }
    if (path.empty() || !haveText || !fields)
        return UsageError("search needs TREE.TRE, --text TEXT and --fields LIST");
    TextSearchOptions options;
    options.searchCaseSensitive = caseSensitive;
    // Each field name is paired with a pointer to the TextSearchOptions member it switches on, so
    // the loop below can set the flags by name.
    struct Field {
        const char *name;
        std::uint16_t TextSearchOptions::*flag;
    };
    static const Field kFields[] = {
        {"marriage", &TextSearchOptions::searchMarriage},
        {"divorce", &TextSearchOptions::searchDivorce},
        {"family-notes", &TextSearchOptions::searchFamilyNotes},
        {"name", &TextSearchOptions::searchName},
        {"aliases", &TextSearchOptions::searchAliases},
        {"birth", &TextSearchOptions::searchBirth},
        {"baptism", &TextSearchOptions::searchBaptism},
        {"death", &TextSearchOptions::searchDeath},
        {"burial", &TextSearchOptions::searchBurial},
        {"user1", &TextSearchOptions::searchUserField1},
        {"user2", &TextSearchOptions::searchUserField2},
        {"person-notes", &TextSearchOptions::searchPersonNotes},
    };
    // An empty list sets no field flag. A name given twice only sets the same flag again.
    if (!fields->empty()) {
        for (std::string_view name : SplitCommas(*fields)) {
            const Field *found = nullptr;
            for (const Field &f : kFields)
                if (name == f.name) found = &f;
            if (!found) return UsageError("unknown field '" + std::string(name) + "'");
            // Sets the chosen member to 1 through the member pointer; for example "name,birth"
            // sets searchName and searchBirth.
            options.*(found->flag) = 1;
        }
    }
    // The search text is passed through ValidUtf8 first. If that gives an empty string, the
    // command stops before the tree is loaded.
    const std::string pattern = ValidUtf8(text);
    if (pattern.empty()) return Fail(kNoSearchText);
    options.searchText.Set(pattern);

    FamilyTree tree;
    // LoadTreeFile has already printed the reader's message when it fails.
    if (!LoadTreeFile(path, tree)) return 1;
    const ModelContext context = AnalysisContext();
    ResultLines list;
    // SearchText returns true when the result list became full.
    const bool full = SearchText(tree, options, context, list);
    return PrintResults(list, full, ResultsMode::TextSearch);
}

int RunLimbo(int argc, char **argv) {
    // argv[0] is skipped, so one tree path means argc is 2.
    if (argc != 2) return UsageError("limbo needs exactly one TREE.TRE");
    FamilyTree tree;
    if (!LoadTreeFile(argv[1], tree)) return 1;
    const ModelContext context = AnalysisContext();
    ResultLines list;
    const bool full = SearchPeopleInLimbo(tree, context, list);
    return PrintResults(list, full, ResultsMode::PeopleInLimbo);
}

int RunDateErrors(int argc, char **argv) {
    std::string path;
    DateRules rules;
    // Each rule number is kept as text together with the field it sets, and parsed only after the
    // whole command line has been read, so a usage error is reported before any error in a number.
    std::vector<std::pair<int *, std::string>> numbers;
    std::string off;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--max-age" && i + 1 < argc) numbers.push_back({&rules.maxAgeYears, argv[++i]});
        else if (arg == "--min-mother-age" && i + 1 < argc)
            numbers.push_back({&rules.minMotherAgeYears, argv[++i]});
        else if (arg == "--max-weeks" && i + 1 < argc)
            numbers.push_back({&rules.maxWeeksAfterFatherDeath, argv[++i]});
        else if (arg == "--off" && i + 1 < argc) off = argv[++i];
        else if (!arg.empty() && arg[0] == '-') return UsageError("unknown option '" + arg + "'");
        else if (path.empty()) path = arg;
        else return UsageError("too many arguments");
    }
    if (path.empty()) return UsageError("date-errors needs TREE.TRE");
    // Each text goes through ParseRuleNumber; the first one it refuses ends the command and is
    // quoted in the message.
    for (auto &[target, text] : numbers) {
        auto value = ParseRuleNumber(text);
        if (!value) return Fail(std::string(kInvalidRuleNumberText) + ": '" + text + "'");
        *target = *value;
    }
    // "--off 2,5" turns off rules 2 and 5. An empty piece, as in "2,,5" or a trailing comma, is
    // rejected.
    if (!off.empty()) {
        for (std::string_view part : SplitCommas(off)) {
            int rule = 0;
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), rule);
            if (part.empty() || ec != std::errc() || end != part.data() + part.size() || rule < 1 ||
                rule > kDateRuleCount)
                return Fail("Rule numbers run from 1 to 9: '" + std::string(part) + "'");
            // enabled is indexed by the rule number itself, from 1 to kDateRuleCount.
            rules.enabled[rule] = false;
        }
    }
    FamilyTree tree;
    if (!LoadTreeFile(path, tree)) return 1;
    const ModelContext context = AnalysisContext();
    ResultLines list;
    const bool full = SearchDateErrors(tree, rules, context, list);
    return PrintResults(list, full, ResultsMode::DateErrors);
}

int RunRelationship(int argc, char **argv) {
    // Takes a tree path and two person codes, for example "tree.TRE P1 P12".
    if (argc != 4) return UsageError("relationship needs TREE.TRE CODE1 CODE2");
    FamilyTree tree;
    if (!LoadTreeFile(argv[1], tree)) return 1;
    const Person *persons[2] = {};
    // Both codes are looked up before anything is printed; the first one that is missing ends the
    // command with status 1.
    for (int i = 0; i < 2; ++i) {
        persons[i] = FindPersonCode(tree, argv[2 + i]);
        if (!persons[i]) return Fail(std::string("This code does not exist: ") + argv[2 + i]);
    }
    const ModelContext context = AnalysisContext();
    // FindRelationship works on the two persons, and RelationshipLines turns its result into the
    // lines printed, using the context's names and labels.
    for (const std::string &line : RelationshipLines(FindRelationship(*persons[0], *persons[1]), context))
        PrintLine(line);
    return 0;
}

int RunStatistics(int argc, char **argv) {
    if (argc != 2) return UsageError("statistics needs exactly one TREE.TRE");
    FamilyTree tree;
    if (!LoadTreeFile(argv[1], tree)) return 1;
    const ModelContext context = AnalysisContext();
    const TreeStatistics statistics = ComputeStatistics(tree, context);
    // One line for each field: the label, a tab, then the value.
    for (const StatisticsField &field : StatisticsFields(statistics))
        PrintLine(std::string(field.label) + '\t' + *field.value);
    return 0;
}

int RunOnThisDay(int argc, char **argv) {
    // The month is checked before the tree is read, so a bad month fails without loading the file.
    if (argc != 4) return UsageError("on-this-day needs TREE.TRE DAY MONTH");
    const std::string_view monthText = argv[3];
    int month = 0;
    auto [end, ec] = std::from_chars(monthText.data(), monthText.data() + monthText.size(), month);
    if (monthText.empty() || ec != std::errc() || end != monthText.data() + monthText.size() ||
        month < 1 || month > 12)
        return Fail("Month must be a number between 1 and 12");
    FamilyTree tree;
    if (!LoadTreeFile(argv[1], tree)) return 1;
    const ModelContext context = AnalysisContext();
    // The day is parsed together with the month and the context. When it is refused, the message
    // comes from InvalidDayMessage for that month.
    const auto day = ParseOnThisDayDay(ValidUtf8(argv[2]), month, context);
    if (!day) return Fail(InvalidDayMessage(month, context));
    for (const std::string &line : OnThisDay(tree, *day, month, context)) PrintLine(line);
    return 0;
}
