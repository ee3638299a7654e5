// The batch tool's flags of the detail reports, the index and the census,
// read over the dialogs' defaults so that a run never depends on stored
// options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FamilyTree;
struct CensusOptions;
struct DateSettings;
struct DetailsOptions;
struct IndexOptions;

using Arguments = std::vector<std::string>;

// person: the person code of "--person CODE" (person details only), else 0.
bool ReadDetailsArguments(const Arguments &arguments, bool familyDetails, const FamilyTree &tree,
                          DetailsOptions &options, std::uint16_t &person, std::string &message);
bool ReadIndexArguments(const Arguments &arguments, IndexOptions &options, std::string &message);
bool ReadCensusArguments(const Arguments &arguments, const FamilyTree &tree,
                         const DateSettings &dates, CensusOptions &options, std::string &message);
