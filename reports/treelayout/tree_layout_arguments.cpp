/*
 * Turns the batch tool's tree-layout flags into the options block that the report reads. Switch
 * flags set the uint16 fields listed in kSwitches through pointers to members. Flags with values
 * take the next argument, and the number fields are checked with the same readers the report uses
 * before being stored as the text given. Options start from the defaults on each call, and a later
 * flag overrides an earlier one.
 */
#include "reports/treelayout/tree_layout_arguments.h"

#include "persist/tree_options.h"
#include "reports/treelayout/tree_layout.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::size_t kFieldMax = 20;  // the dialog's edits hold no more

// Pairs a flag name with the options field it sets: --name stores 1 and --no-name stores 0.
struct Switch {
    const char *name;
    std::uint16_t TreeLayoutOptions::*field;
};

const Switch kSwitches[] = {
    {"family-code", &TreeLayoutOptions::familyCode},
    {"marriage-details", &TreeLayoutOptions::marriageDetails},
    {"children-icons", &TreeLayoutOptions::childrenIcons},
    {"female-lines-dotted", &TreeLayoutOptions::femaleLinesDotted},
    {"keep-aspect-ratio", &TreeLayoutOptions::keepAspectRatio},
};

}  // namespace

bool ReadTreeLayoutArguments(const std::vector<std::string> &arguments, TreeLayoutOptions &options,
                             std::string &itemsPath, std::string &message) {
    options = TreeLayoutOptions();
    itemsPath.clear();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        bool matched = false;
        for (const Switch &s : kSwitches) {
            if (argument == std::string("--") + s.name) options.*s.field = 1, matched = true;
            if (argument == std::string("--no-") + s.name) options.*s.field = 0, matched = true;
        }
        if (matched) continue;
        const bool takesValue = argument == "--pages-wide" || argument == "--pages-tall" ||
                                argument == "--line-spacing" || argument == "--names" ||
                                argument == "--items";
        if (!takesValue) {
            message = "unexpected argument '" + argument +
                      "' (tree-layout takes --pages-wide N, --pages-tall N, --line-spacing X, "
                      "--names father-surname|both-surnames|full-names, --items FILE.json and "
                      "--[no-]family-code, --[no-]marriage-details, --[no-]children-icons, "
                      "--[no-]female-lines-dotted, --[no-]keep-aspect-ratio)";
            return false;
        }
        if (i + 1 >= arguments.size()) {
            message = argument + " needs a value";
            return false;
        }
        // The value is consumed here, so it is never read as a flag, even when it starts with
        // "--".
        const std::string &value = arguments[++i];
        if (argument == "--items") {
            itemsPath = value;
        } else if (argument == "--names") {
            // --names sets exactly one of the three name choices and clears the other two.
            const bool father = value == "father-surname", both = value == "both-surnames",
                       full = value == "full-names";
            if (!father && !both && !full) {
                message = "--names takes father-surname, both-surnames or full-names";
                return false;
            }
            options.fatherSurname = father, options.bothSurnames = both, options.fullNames = full;
        } else if (argument == "--line-spacing") {
            // The value is checked here but stored as typed, so ReadTreeLayoutSettings later reads
            // the same text.
            if (value.size() > kFieldMax || !ReadLineSpacing(value)) {
                message = "Invalid line spacing.";
                return false;
            }
            options.lineSpacing.Set(value);
        } else {
            if (value.size() > kFieldMax || !ReadPageCount(value)) {
                message = "Invalid number of pages.";
                return false;
            }
            (argument == "--pages-wide" ? options.pagesWide : options.pagesTall).Set(value);
        }
    }
    return true;
}
