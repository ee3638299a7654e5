/*
 * Dispatches each of the three search modes to its search and supplies the texts shown around its
 * results list. The date error search rebuilds its rules from the saved options on every run, so
 * options changed since the last run apply.
 */
#include "analysis/search_results.h"

#include "analysis/date_checks.h"
#include "analysis/text_search.h"
#include "persist/tree_options.h"

std::string SearchedForText(ResultsMode mode, const TreeOptions &options) {
    switch (mode) {
    case ResultsMode::TextSearch: return options.textSearch.searchText.Get();
    case ResultsMode::PeopleInLimbo: return "PEOPLE IN LIMBO";
    case ResultsMode::DateErrors: return "DATE ERRORS";
    }
    // Reached only for a value outside the three enumerators.
    return std::string();
}

const char *EmptyResultsText(ResultsMode mode) {
    switch (mode) {
    case ResultsMode::TextSearch: return "NO MATCHES FOUND";
    case ResultsMode::PeopleInLimbo: return "NOBODY IN LIMBO";
    case ResultsMode::DateErrors: return "NO DATE ERRORS";
    }
    return "";
}

bool FillSearchResults(ResultsMode mode, const FamilyTree &tree, const TreeOptions &options,
                       const ModelContext &context, ResultsList &list) {
    switch (mode) {
    case ResultsMode::TextSearch: return SearchText(tree, options.textSearch, context, list);
    case ResultsMode::PeopleInLimbo: return SearchPeopleInLimbo(tree, context, list);
    case ResultsMode::DateErrors:
        return SearchDateErrors(tree, DateRulesFromOptions(options.dateErrors), context, list);
    }
    return false;
}
