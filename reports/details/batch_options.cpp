/*
 * Turns the batch tool's flags for the detail reports, the index and the census into option
 * records. Each reader first resets its options to their defaults and then applies the flags in
 * order, so a later scope flag replaces an earlier one. Flags that take a value read it through
 * Value, which also moves the loop index past it. Range and date values go through the same checks
 * the dialogs use, and an unknown flag, a missing value or a failed check stops the reading with a
 * message and false.
 */
#include "reports/details/batch_options.h"

#include "model/family_tree.h"
#include "persist/tree_options.h"
#include "reports/details/details_parameters.h"

#include <charconv>

namespace {

// Builds the message for every flag a reader does not recognise, quoting the argument as given.
std::string Unexpected(const std::string &argument) {
    return "unexpected argument '" + argument + "'";
}

// "--range FROM-TO": both codes checked as the dialogs check them.
bool ReadRange(const std::string &text, std::uint16_t highest, FixedText<21> &from,
               FixedText<21> &to, std::string &message) {
    // Splits at the first dash, so "3-12" gives "3" and "12", while "3-12-4" leaves "12-4" as the
    // To code, which then fails CheckRange as BadTo.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        message = "--range needs FROM-TO, for example --range 3-12";
        return false;
    }
    const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
    const RangeCheck check = CheckRange(a, b, highest);
    // The highest code is added to the message so the user sees the bound the codes were tested
    // against.
    if (check != RangeCheck::Valid) {
        message = std::string(RangeMessage(check)) + " (the highest code is " +
                  std::to_string(highest) + ")";
        return false;
    }
    // Both fields are written only after the whole range has passed, so a failed range leaves from
    // and to as they were.
    from.Set(a);
    to.Set(b);
    return true;
}

// The value after a flag; false with the message when it is missing.
bool Value(const Arguments &arguments, std::size_t &i, std::string &value, std::string &message) {
    if (i + 1 >= arguments.size()) {
        message = arguments[i] + " needs a value";
        return false;
    }
    // The pre-increment moves the caller's index onto the value, and the caller's own ++i then
    // steps past it: for {"--range", "3-12"} the loop ends after one pass.
    value = arguments[++i];
    return true;
}

}  // namespace

bool ReadDetailsArguments(const Arguments &arguments, bool familyDetails, const FamilyTree &tree,
                          DetailsOptions &options, std::uint16_t &person, std::string &message) {
    options = DetailsOptions{};
    person = 0;
    // Family details check range codes against the last family code, and person details against
    // the last person code.
    const std::uint16_t highest =
        familyDetails ? tree.lastFamilyCode.number : tree.lastPersonCode.number;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        std::string value;
        if (a == "--all") {
            options.all = 1, options.selection = 0, options.range = 0;
        } else if (a == "--range") {
            if (!Value(arguments, i, value, message)) return false;
            if (!ReadRange(value, highest, options.from, options.to, message)) return false;
            options.all = 0, options.selection = 0, options.range = 1;
        } else if (a == "--codes") {
            options.includePersonCodes = 1;
        } else if (a == "--aliases") {
            options.includeAliases = 1;
        } else if (a == "--details-everywhere" && familyDetails) {
            options.detailsEverywhere = 1;
        } else if (a == "--person" && !familyDetails) {
            if (!Value(arguments, i, value, message)) return false;
            std::string digits = value;
            // A leading P or p is dropped, so "P42", "p42" and "42" all name person 42.
            if (!digits.empty() && (digits[0] == 'P' || digits[0] == 'p')) digits.erase(0, 1);
            unsigned number = 0;
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            // The number is compared with kMaxRecordNumber before it is narrowed to 16 bits, and
            // it must name a person the tree finds; an empty code or trailing characters fail as
            // well.
            if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() ||
                number > kMaxRecordNumber || !tree.FindPerson(std::uint16_t(number))) {
                message = "no person '" + value + "' in the tree";
                return false;
            }
            person = std::uint16_t(number);
            options.all = 0, options.selection = 1, options.range = 0;
        } else {
            message = Unexpected(a);
            return false;
        }
    }
    return true;
}

bool ReadIndexArguments(const Arguments &arguments, IndexOptions &options, std::string &message) {
    options = IndexOptions{};
    bool families = false, persons = false, byName = false, byCode = false;
    for (const std::string &a : arguments) {
        if (a == "--by-name") byName = true;
        else if (a == "--by-code") byCode = true;
        else if (a == "--families") families = true;
        else if (a == "--persons") persons = true;
        else if (a == "--family-person-codes") options.familyCodes = 1;
        else if (a == "--marriage-details") options.marriageDetails = 1;
        else if (a == "--person-codes") options.personCodes = 1;
        else if (a == "--birth-details") options.birthDetails = 1;
        else if (a == "--death-details") options.deathDetails = 1;
        else if (a == "--index-aliases") options.aliases = 1;
        else {
            message = Unexpected(a);
            return false;
        }
    }
    if (byName && byCode) {
        message = "--by-name and --by-code exclude each other";
        return false;
    }
    // By name is the default, and only --by-code turns it off.
    options.byName = byCode ? 0 : 1;
    options.byCode = byCode ? 1 : 0;
    // Neither index named: both, as the dialog starts.
    if (families || persons) {
        options.familyIndex = families ? 1 : 0;
        options.personIndex = persons ? 1 : 0;
    }
    return true;
}

bool ReadCensusArguments(const Arguments &arguments, const FamilyTree &tree,
                         const DateSettings &dates, CensusOptions &options, std::string &message) {
    options = CensusOptions{};
    bool dated = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        std::string value;
        if (a == "--all") {
            options.all = 1, options.selection = 0, options.range = 0;
        } else if (a == "--range") {
            if (!Value(arguments, i, value, message)) return false;
            // The census range is always checked against the last family code.
            if (!ReadRange(value, tree.lastFamilyCode.number, options.from, options.to, message))
                return false;
            options.all = 0, options.selection = 0, options.range = 1;
        } else if (a == "--date") {
            if (!Value(arguments, i, value, message)) return false;
            if (!ReadCensusDate(value, dates, message)) {
                message = "--date '" + value + "': " + message;
                return false;
            }
            // The length test runs after the date has read, and the text must fit FixedText<21>
            // with one place to spare, the limit the message gives as 20 characters.
            if (value.size() > FixedText<21>::kSize - 1) {
                message = "--date '" + value + "': longer than 20 characters";
                return false;
            }
            options.date.Set(value);
            dated = true;
        } else if (a == "--codes" || a == "--no-codes") {
            // Codes are on by default in the census, so only --no-codes changes them.
            options.includePersonCodes = a == "--codes" ? 1 : 0;
        } else if (a == "--aliases") {
            options.includeAliases = 1;
        } else if (a == "--notes") {
            options.includeNotes = 1;
        } else if (a == "--family-per-page") {
            options.familyPerPage = 1;
        } else {
            message = Unexpected(a);
            return false;
        }
    }
    // The date is required, so the reading fails without it even when every other flag was valid.
    if (!dated) {
        message = "census needs --date DATE";
        return false;
    }
    return true;
}
