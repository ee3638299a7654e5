#include "analysis/text_search.h"

#include "model/bounded_text.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Ends the labels: the "/" of the last label becomes "}"; labels cut short
// lose their last character instead, whatever its length in bytes.
std::string FinishLine(std::string recordText, const BoundedText &labels) {
    std::string line = std::move(recordText);
    line += labels.Text();
    DropLastChar(line);
    line += '}';
    return line;
}

}  // namespace

TextMatcher::TextMatcher(std::string_view searchText, bool caseSensitive) {
    std::string pattern(FirstChars(searchText, kSearchTextMax));
    if (!caseSensitive) pattern = FoldCaseText(pattern);
    const bool asciiPattern = FirstNonAscii(pattern) == pattern.size();
    // An ASCII pattern meets every text in place; another one a folded copy
    // of texts outside ASCII, so only ASCII letters need folding in place.
    inPlace_ = caseSensitive || asciiPattern;
    foldsIntoAscii_ = !caseSensitive && asciiPattern;
    for (int b = 0; b < 256; ++b)
        fold_[b] = static_cast<unsigned char>(!caseSensitive && b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    // Folding takes no character into ASCII but the Kelvin sign and the long
    // s (into "k" and "s"), so a run of the folded pattern's other ASCII
    // characters stands in place in every text that matches: texts without
    // it are passed over without folding them.
    std::size_t best = 0, bestLength = 0;
    for (std::size_t at = 0; at < pattern.size();) {
        std::size_t end = at;
        while (end < pattern.size() && static_cast<unsigned char>(pattern[end]) < 0x80 &&
               pattern[end] != 'k' && pattern[end] != 's')
            ++end;
        if (end - at > bestLength) best = at, bestLength = end - at;
        at = end + 1;
    }
    if (!inPlace_) Prepare(anchor_, pattern.substr(best, bestLength));
    Prepare(whole_, std::move(pattern));
    // A match holds at least the bytes that stand in place.
    minLength_ = std::max<std::size_t>(1, inPlace_ ? whole_.bytes.size() : anchor_.bytes.size());
}

void TextMatcher::Prepare(BytePattern &pattern, std::string bytes) const {
    pattern.bytes = std::move(bytes);
    // The text is compared in place, without a folded copy: the shift of a
    // byte is that of its folded form, and the shortest distance from it to
    // a match's end.
    const std::size_t m = pattern.bytes.size();
    std::size_t folded[256];
    for (std::size_t &shift : folded) shift = m ? m : 1;
    for (std::size_t i = 0; i + 1 < m; ++i)
        folded[static_cast<unsigned char>(pattern.bytes[i])] = m - 1 - i;
    for (int b = 0; b < 256; ++b) pattern.skip[b] = folded[fold_[b]];
    if (!foldsIntoAscii_) return;
    // The bytes of a long s or a Kelvin sign in the place of "s" or "k".
    auto atMost = [&](unsigned char byte, std::size_t shift) {
        if (shift > 0 && shift < pattern.skip[byte]) pattern.skip[byte] = shift;
    };
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t after = m - 1 - i;
        if (pattern.bytes[i] == 's') atMost(0xC5, after + 1), atMost(0xBF, after);
        if (pattern.bytes[i] == 'k') atMost(0xE2, after + 2), atMost(0x84, after + 1), atMost(0xAA, after);
    }
}

// Horspool, the window's last byte first. The plain search pays nothing for
// the rare letters: only a byte beyond ASCII can begin one of them.
template <bool kFoldingLetters>
inline bool TextMatcher::Horspool(const BytePattern &pattern, std::string_view text) const {
    const std::size_t m = pattern.bytes.size(), n = text.size();
    if (n < m) return false;
    const auto *t = reinterpret_cast<const unsigned char *>(text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(pattern.bytes.data());
    const unsigned char *fold = fold_;
    const std::size_t *skip = pattern.skip;
    const unsigned char last = p[m - 1];
    // at is the window's last byte; the window begins at at + 1 - m.
    for (std::size_t at = m - 1; at < n;) {
        const unsigned char c = t[at];
        if (fold[c] == last) {
            std::size_t j = m - 1;
            const unsigned char *w = t + (at + 1 - m);
            while (j > 0 && fold[w[j - 1]] == p[j - 1]) --j;
            if (j == 0) return true;
            if (kFoldingLetters && w[j - 1] >= 0x80 &&
                MatchesWithFoldingLetters(pattern.bytes, j, text, at + 1 - m + j))
                return true;
        } else if (kFoldingLetters && c >= 0x80 && MatchesWithFoldingLetters(pattern.bytes, m, text, at + 1)) {
            return true;
        }
        at += skip[c];
    }
    return false;
}

template <bool kFoldingLetters>
inline bool TextMatcher::FindIn(const BytePattern &pattern, std::string_view text) const {
    const std::size_t m = pattern.bytes.size(), n = text.size();
    if (m == 0) return true;
#if defined(__SSE2__)
    // Sixteen starts at a time: those whose first and last bytes fit are
    // compared whole. An ASCII letter of the pattern meets both cases with
    // the case bit set.
    if (n >= 16 && n >= m) {
        const auto *t = reinterpret_cast<const unsigned char *>(text.data());
        const auto *p = reinterpret_cast<const unsigned char *>(pattern.bytes.data());
        const bool folds = fold_['A'] == 'a';
        auto caseBit = [&](unsigned char c) { return char(folds && c >= 'a' && c <= 'z' ? 0x20 : 0); };
        const __m128i first = _mm_set1_epi8(char(p[0])), last = _mm_set1_epi8(char(p[m - 1]));
        const __m128i firstCase = _mm_set1_epi8(caseBit(p[0])), lastCase = _mm_set1_epi8(caseBit(p[m - 1]));
        auto fits = [](__m128i bytes, __m128i caseBits, __m128i wanted) {
            return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, caseBits), wanted)));
        };
        // Whether a match begins at from + k for a bit k of starts.
        auto anyMatch = [&](std::size_t from, unsigned starts) {
            for (; starts; starts &= starts - 1) {
                const unsigned char *w = t + from + unsigned(__builtin_ctz(starts));
                std::size_t j = 0;
                while (j < m && fold_[w[j]] == p[j]) ++j;
                if (j == m) return true;
            }
            return false;
        };
        auto load = [&](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + at)); };
        if (n < m + 15) {
            // Fewer than sixteen starts (places, short notes): the first
            // bytes from the text's start, the last ones from its end.
            const __m128i a = load(0), b = load(n - 16);
            const unsigned starts = fits(a, firstCase, first) & (fits(b, lastCase, last) >> (m + 15 - n)) &
                                    ((1u << (n - m + 1)) - 1);
            if (anyMatch(0, starts)) return true;
            // The long s and the Kelvin sign stand only in texts beyond ASCII.
            if (kFoldingLetters && (n <= 32 ? _mm_movemask_epi8(_mm_or_si128(a, b)) != 0 : !IsAsciiText(text)))
                return Horspool<true>(pattern, text);
            return false;
        }
        __m128i high = _mm_setzero_si128();
        auto block = [&](std::size_t from, unsigned keep) {
            const __m128i a = load(from);
            if (kFoldingLetters) high = _mm_or_si128(high, a);
            return anyMatch(from, keep & fits(a, firstCase, first) & fits(load(from + m - 1), lastCase, last));
        };
        std::size_t from = 0;
        for (; from + m + 15 <= n; from += 16)
            if (block(from, 0xFFFF)) return true;
        // The last starts in a block overlapping the one before.
        if (from + m <= n) {
            const std::size_t lastBlock = n - m - 15;
            if (block(lastBlock, 0xFFFFu << (from - lastBlock))) return true;
        }
        // The blocks saw every byte but the last m - 1.
        if (kFoldingLetters && (_mm_movemask_epi8(high) || !IsAsciiText(text.substr(n - m + 1))))
            return Horspool<true>(pattern, text);
        return false;
    }
#endif
    return Horspool<kFoldingLetters>(pattern, text);
}

// One call a text; the searches are inlined into it.
bool TextMatcher::Matches(std::string_view text) const {
    if (!inPlace_) return FindIn<false>(anchor_, text) && FoldedMatches(text);
    return foldsIntoAscii_ ? FindIn<true>(whole_, text) : FindIn<false>(whole_, text);
}

bool TextMatcher::MatchesWithFoldingLetters(std::string_view pattern, std::size_t n,
                                            std::string_view text, std::size_t end) const {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    while (n > 0) {
        const char letter = pattern[n - 1];
        if (end > 0 && fold_[byte(end - 1)] == static_cast<unsigned char>(letter)) {
            --end;
        } else if (letter == 's' && end >= 2 && text.substr(end - 2, 2) == "\xC5\xBF") {
            end -= 2;
        } else if (letter == 'k' && end >= 3 && text.substr(end - 3, 3) == "\xE2\x84\xAA") {
            end -= 3;
        } else {
            return false;
        }
        --n;
    }
    return true;
}

bool TextMatcher::FoldedMatches(std::string_view text) const {
    // Folding never takes an ASCII text outside ASCII.
    return !IsAsciiText(text) && FindIn<false>(whole_, FoldCaseText(text));
}

std::string TextSearchLine(const Person &person, const TextMatcher &matcher,
                           const TextSearchOptions &options, const ModelContext &context) {
    BoundedText labels(kSearchLabelsMax);
    labels.Append(" {");
    const std::size_t start = labels.Text().size();
    if (options.searchName &&
        (matcher.TextMatches(person.surname) || matcher.TextMatches(person.firstNames)))
        labels.Append("Name/");
    if (options.searchAliases) {
        for (const auto &alias : person.aliases) {
            if (matcher.TextMatches(alias->surname) || matcher.TextMatches(alias->firstNames)) {
                labels.Append("Alias/");
                break;
            }
        }
    }
    if (options.searchBirth && matcher.TextMatches(person.birth.place)) labels.Append("Birth/");
    if (options.searchBaptism && matcher.TextMatches(person.baptism.place))
        labels.Append("Baptism/");
    if (options.searchDeath && matcher.TextMatches(person.death.place)) labels.Append("Death/");
    if (options.searchBurial && matcher.TextMatches(person.burial.place)) labels.Append("Burial/");
    if (options.searchUserField1 && matcher.TextMatches(person.userField1)) {
        if (context.userField1Name.empty()) labels.Append("User field 1/");
        else labels.Append(context.userField1Name).Append("/");
    }
    if (options.searchUserField2 && matcher.TextMatches(person.userField2)) {
        if (context.userField2Name.empty()) labels.Append("User field 2/");
        else labels.Append(context.userField2Name).Append("/");
    }
    if (options.searchPersonNotes && matcher.TextMatches(person.notes)) labels.Append("Notes/");
    if (labels.Text().size() == start) return std::string();
    return FinishLine(PersonText(person, TextOmitEvent, kResultTextMax, context), labels);
}

std::string TextSearchLine(const Family &family, const TextMatcher &matcher,
                           const TextSearchOptions &options, const ModelContext &context) {
    BoundedText labels(kSearchLabelsMax);
    labels.Append(" {");
    const std::size_t start = labels.Text().size();
    if (options.searchMarriage && matcher.TextMatches(family.marriage.place))
        labels.Append("Marriage/");
    if (options.searchDivorce && matcher.TextMatches(family.divorce.place))
        labels.Append("Divorce/");
    if (options.searchFamilyNotes && matcher.TextMatches(family.notes)) labels.Append("Notes/");
    if (labels.Text().size() == start) return std::string();
    return FinishLine(FamilyText(family, TextOmitEvent, kResultTextMax, context), labels);
}

bool SearchText(const FamilyTree &tree, const TextSearchOptions &options,
                const ModelContext &context, ResultsList &list) {
    const TextMatcher matcher(options.searchText.Get(), options.searchCaseSensitive != 0);
    bool full = false;
    tree.ForEach([&](const TreeRecord &record) {
        if (full) return;
        std::string line =
            record.IsPerson()
                ? TextSearchLine(static_cast<const Person &>(record), matcher, options, context)
                : TextSearchLine(static_cast<const Family &>(record), matcher, options, context);
        if (!line.empty() && !list.Add(std::move(line), record.code)) full = true;
    });
    return full;
}

bool SearchPeopleInLimbo(const FamilyTree &tree, const ModelContext &context, ResultsList &list) {
    bool full = false;
    tree.ForEach([&](const TreeRecord &record) {
        if (full || !record.IsPerson()) return;
        const auto &person = static_cast<const Person &>(record);
        if (IsInLimbo(person) &&
            !list.Add(PersonText(person, TextOmitEvent, kResultTextMax, context), record.code))
            full = true;
    });
    return full;
}
