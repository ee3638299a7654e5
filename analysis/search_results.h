// The three searches that fill the search results list, with the texts the
// list shows around them.
#pragma once

#include "analysis/results_list.h"

#include <string>

class FamilyTree;
struct ModelContext;
struct TreeOptions;

enum class ResultsMode { TextSearch = 0, PeopleInLimbo = 1, DateErrors = 2 };

inline constexpr const char *kResultsCaption = "Search";
inline constexpr const char *kListFullText = "Too many entries for list.";
inline constexpr const char *kNoSearchText = "You must specify text to search for.";
inline constexpr const char *kOpenLineCaption = "Open data dialog";
inline constexpr const char *kOpenLineFailedText =
    "Unable to determine the item you have selected. Select using code and check for errors.";

// What the "Searched for" field shows: the search text as typed, or
// "PEOPLE IN LIMBO" or "DATE ERRORS".
std::string SearchedForText(ResultsMode mode, const TreeOptions &options);
// The only line of a list that found nothing.
const char *EmptyResultsText(ResultsMode mode);

// Runs the search of the mode with the settings in options (text search,
// date rules). Returns true when the list refused a line.
bool FillSearchResults(ResultsMode mode, const FamilyTree &tree, const TreeOptions &options,
                       const ModelContext &context, ResultsList &list);
