// What a run of the family details, person details or census report is
// told: the scope, the switches of its dialog and, for the census, the date.
#pragma once

#include "model/date_value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct CensusOptions;
struct DetailsOptions;
struct ObjectListData;
class TreeRecord;

enum class DetailsScope { All, Selection, Range };

// A record's attached objects for printing; false when they cannot be loaded.
using ObjectLoader = std::function<bool(const TreeRecord &, ObjectListData &)>;

struct DetailsParameters {
    bool censusMode = false;
    bool familyMode = true;
    DetailsScope scope = DetailsScope::All;
    std::uint16_t from = 0, to = 0;
    DateValue censusDate;
    std::string censusText;  // the footer's census words, made per run
    bool codes = false;
    bool aliases = false;
    bool detailsEverywhere = false;
    bool notes = true;
    bool familyPerPage = true;
    int maxAgeYears = 150;
    // Person details of one person (the selection scope).
    std::uint16_t person = 0;
    // Null: records print without their objects.
    ObjectLoader loadObjects;
};

// A From/To pair as typed in the dialogs and on the command line.
enum class RangeCheck { Valid, BadFrom, BadTo, ToBelowFrom };
// Each text must read as a whole number from 1 to highest.
RangeCheck CheckRange(const std::string &fromText, const std::string &toText,
                      std::uint16_t highest, std::uint16_t *from = nullptr,
                      std::uint16_t *to = nullptr);
const char *RangeMessage(RangeCheck check);

DetailsParameters FamilyDetailsParameters(const DetailsOptions &options);
DetailsParameters PersonDetailsParameters(const DetailsOptions &options);
// The date is checked by the caller; the census text is made by the run.
DetailsParameters CensusParameters(const CensusOptions &options, const DateValue &date,
                                   int maxAgeYears);

// The census date as typed: nothing and the message when it does not code
// or is a phrase.
std::optional<DateValue> ReadCensusDate(const std::string &text, const DateSettings &settings,
                                        std::string &message);
