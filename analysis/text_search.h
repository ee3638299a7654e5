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
    // Texts too short to hold the pattern, many names and places, are told
    // here without a call.
    bool TextMatches(std::string_view text) const { return text.size() >= minLength_ && Matches(text); }

private:
    // A pattern of bytes and its Horspool shifts by the byte under its end;
    // the text's bytes are compared through the matcher's fold table.
    struct BytePattern {
        std::string bytes;
        std::size_t skip[256];
    };
    void Prepare(BytePattern &pattern, std::string bytes) const;
    bool Matches(std::string_view text) const;
    // Whether the pattern occurs in text, compared through fold_. Only an
    // ASCII pattern's "s" and "k" with kFoldingLetters also take the long s
    // and the Kelvin sign, which fold into them, in place.
    template <bool kFoldingLetters>
    bool FindIn(const BytePattern &pattern, std::string_view text) const;
    template <bool kFoldingLetters>
    bool Horspool(const BytePattern &pattern, std::string_view text) const;
    // Whether the first n bytes of the pattern end at text[end] when "s" and
    // "k" may be a long s or a Kelvin sign.
    bool MatchesWithFoldingLetters(std::string_view pattern, std::size_t n, std::string_view text,
                                   std::size_t end) const;
    bool FoldedMatches(std::string_view text) const;

    BytePattern whole_;                   // case-folded unless case-sensitive
    BytePattern anchor_;                  // its longest part that stands in any text as it is
    std::size_t minLength_;               // in bytes, at least 1
    bool inPlace_;                        // the text needs no folded copy
    bool foldsIntoAscii_;                 // "s" and "k" also match the long s and the Kelvin sign
    unsigned char fold_[256];             // each byte as it is compared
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
