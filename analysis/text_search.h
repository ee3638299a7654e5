// The text search over places, names, aliases, user fields and notes, and
// the list of people linked to no family.
#pragma once

#include "analysis/results_list.h"

#include <cstddef>
#include <string>
#include <string_view>

class FamilyTree;
class Person;
class Family;
struct ModelContext;
struct TextSearchOptions;

inline constexpr std::size_t kSearchTextMax = 60;
inline constexpr std::size_t kResultTextMax = 200;  // the record's own text in a line
inline constexpr std::size_t kSearchLabelsMax = 60;

// The prepared pattern of one search: its first 60 characters. Without
// regard to case, pattern and text compare by Unicode case folding;
// otherwise byte for byte.
class TextMatcher {
public:
    TextMatcher(std::string_view searchText, bool caseSensitive);
    // Whether the pattern occurs in text; an absent (empty) text never matches.
    bool TextMatches(std::string_view text) const;

private:
    bool Find(std::string_view text) const;

    std::string pattern_;                 // case-folded unless case-sensitive
    bool caseSensitive_;
    bool asciiPattern_;
    unsigned char fold_[256];             // each byte as it is compared
    std::size_t skip_[256];               // Horspool shifts by the byte under the pattern's end
};

// The line of one record, e.g. "[P12] John Smith {Name/Birth}", or empty
// when no ticked field of the record matches.
std::string TextSearchLine(const Person &person, const TextMatcher &matcher,
                           const TextSearchOptions &options, const ModelContext &context);
std::string TextSearchLine(const Family &family, const TextMatcher &matcher,
                           const TextSearchOptions &options, const ModelContext &context);

// Every matching record in code order. Returns true when the list refused a line.
bool SearchText(const FamilyTree &tree, const TextSearchOptions &options,
                const ModelContext &context, ResultsList &list);

// Every person with neither a parent family nor a marriage, in code order.
// Returns true when the list refused a line.
bool SearchPeopleInLimbo(const FamilyTree &tree, const ModelContext &context, ResultsList &list);
