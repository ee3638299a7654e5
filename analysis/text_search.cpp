#include "analysis/text_search.h"

#include "model/bounded_text.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"

#include <cstdint>
#include <cstring>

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

// Where the first byte outside ASCII lies (text.size() when none does),
// eight bytes at a time.
std::size_t FirstNonAscii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) break;
    return i;
}

// The only characters outside ASCII whose case folding lies inside it: the
// Kelvin sign (k) and the long s (s).
bool HoldsFoldingIntoAscii(std::string_view text) {
    return text.find("\xE2\x84\xAA") != std::string_view::npos ||
           text.find("\xC5\xBF") != std::string_view::npos;
}

}  // namespace

TextMatcher::TextMatcher(std::string_view searchText, bool caseSensitive)
    : pattern_(FirstChars(searchText, kSearchTextMax)), caseSensitive_(caseSensitive) {
    if (!caseSensitive) pattern_ = FoldCaseText(pattern_);
    asciiPattern_ = FirstNonAscii(pattern_) == pattern_.size();
    // Outside ASCII the folded pattern meets a folded copy of the text, so
    // only ASCII letters need folding in place.
    for (int b = 0; b < 256; ++b)
        fold_[b] = static_cast<unsigned char>(!caseSensitive && b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    // The text is compared in place, without a folded copy: the shift of a
    // byte is that of its folded form.
    const std::size_t m = pattern_.size();
    std::size_t folded[256];
    for (std::size_t &shift : folded) shift = m ? m : 1;
    for (std::size_t i = 0; i + 1 < m; ++i)
        folded[static_cast<unsigned char>(pattern_[i])] = m - 1 - i;
    for (int b = 0; b < 256; ++b) skip_[b] = folded[fold_[b]];
}

bool TextMatcher::TextMatches(std::string_view text) const {
    if (text.empty()) return false;
    if (caseSensitive_) return Find(text);
    const std::size_t nonAscii = FirstNonAscii(text);
    if (nonAscii == text.size()) {
        // Folding never takes an ASCII text outside ASCII.
        return asciiPattern_ && Find(text);
    }
    if (asciiPattern_ && !HoldsFoldingIntoAscii(text.substr(nonAscii))) return Find(text);
    return Find(FoldCaseText(text));
}

bool TextMatcher::Find(std::string_view text) const {
    const std::size_t m = pattern_.size(), n = text.size();
    if (m == 0) return true;
    if (n < m) return false;
    const auto *t = reinterpret_cast<const unsigned char *>(text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(pattern_.data());
    for (std::size_t i = 0; i <= n - m; i += skip_[t[i + m - 1]]) {
        std::size_t j = m;
        while (j > 0 && fold_[t[i + j - 1]] == p[j - 1]) --j;
        if (j == 0) return true;
    }
    return false;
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
