/*
 * Checks range code texts and turns stored details and census options into the DetailsParameters
 * the reports run on. CheckRange is also used by the batch reader. The parameter builders read the
 * stored range texts again themselves and fall back to an empty range when those texts no longer
 * read, instead of failing.
 */
#include "reports/details/details_parameters.h"

#include "model/record_code.h"
#include "persist/tree_options.h"

#include <charconv>

namespace {

// A whole number from 1 to highest, blanks around it allowed.
bool ReadCode(const std::string &text, std::uint16_t highest, std::uint16_t &code) {
    // Only spaces are trimmed, so " 12 " reads as 12 while a leading tab or "12a" fails; an empty
    // text or one of spaces alone fails too.
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    unsigned long value = 0;
    const char *begin = text.data() + first;
    const char *end = text.data() + last + 1;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Zero is rejected, and from_chars accepts no sign, so "-3" and "+3" both fail.
    if (ec != std::errc() || ptr != end || value == 0 || value > highest) return false;
    code = std::uint16_t(value);
    return true;
}

DetailsScope ScopeOf(std::uint16_t selection, std::uint16_t range) {
    // Range wins over selection and selection over all. The all flag itself is never read, so
    // all=1 with selection=1 gives Selection.
    if (range) return DetailsScope::Range;
    if (selection) return DetailsScope::Selection;
    return DetailsScope::All;
}

}  // namespace

RangeCheck CheckRange(const std::string &fromText, const std::string &toText,
                      std::uint16_t highest, std::uint16_t *from, std::uint16_t *to) {
    std::uint16_t a = 0, b = 0;
    if (!ReadCode(fromText, highest, a)) return RangeCheck::BadFrom;
    if (!ReadCode(toText, highest, b)) return RangeCheck::BadTo;
    // Equal codes pass, so 7 to 7 is a one-code range, while "5" to "3" gives ToBelowFrom.
    if (b < a) return RangeCheck::ToBelowFrom;
    if (from) *from = a;
    if (to) *to = b;
    return RangeCheck::Valid;
}

const char *RangeMessage(RangeCheck check) {
    switch (check) {
    case RangeCheck::BadFrom: return "Invalid From code.";
    case RangeCheck::BadTo: return "Invalid To code.";
    case RangeCheck::ToBelowFrom: return "The To code must be greater than or equal to the From code.";
    case RangeCheck::Valid: break;
    }
    return "";
}

namespace {

// The stored range as numbers; a text that does not read stops at nothing.
void StoredRange(const FixedText<21> &fromText, const FixedText<21> &toText,
                 DetailsParameters &p) {
    std::uint16_t from = 0, to = 0;
    if (CheckRange(fromText.Get(), toText.Get(), kMaxRecordNumber, &from, &to) ==
        RangeCheck::Valid) {
        p.from = from;
        p.to = to;
    } else {
        p.from = 1;
        p.to = 0;  // an empty range
    }
}

}  // namespace

DetailsParameters FamilyDetailsParameters(const DetailsOptions &o) {
    DetailsParameters p;
    p.scope = ScopeOf(o.selection, o.range);
    if (p.scope == DetailsScope::Range) StoredRange(o.from, o.to, p);
    p.codes = o.includePersonCodes != 0;
    p.aliases = o.includeAliases != 0;
    p.detailsEverywhere = o.detailsEverywhere != 0;
    return p;
}

DetailsParameters PersonDetailsParameters(const DetailsOptions &o) {
    // Starts from the family parameters, then forces person mode and turns Details Everywhere on
    // whatever the stored switch says.
    DetailsParameters p = FamilyDetailsParameters(o);
    p.familyMode = false;
    p.detailsEverywhere = true;
    return p;
}

DetailsParameters CensusParameters(const CensusOptions &o, const DateValue &date, int maxAgeYears) {
    DetailsParameters p;
    p.censusMode = true;
    p.scope = ScopeOf(o.selection, o.range);
    if (p.scope == DetailsScope::Range) StoredRange(o.from, o.to, p);
    p.censusDate = date;
    p.codes = o.includePersonCodes != 0;
    p.aliases = o.includeAliases != 0;
    // Census runs always show details everywhere, and the date arrives already read, so only the
    // scope and the switches come from the options.
    p.detailsEverywhere = true;
    p.notes = o.includeNotes != 0;
    p.familyPerPage = o.familyPerPage != 0;
    p.maxAgeYears = maxAgeYears;
    return p;
}

std::optional<DateValue> ReadCensusDate(const std::string &text, const DateSettings &settings,
                                        std::string &message) {
    DateValue date;
    if (!TextToDateValue(date, text, settings.dateInputFormat, message, true, settings))
        return std::nullopt;
    // A date that reads but is a phrase is refused with its own message.
    if (date.IsPhrase()) {
        message = "Date must not be a phrase.";
        return std::nullopt;
    }
    return date;
}
