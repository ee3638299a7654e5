#include "model/unicode_text.h"

#include "model/icu_lazy.h"

#include "model/windows1252.h"


#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char32_t kReplacement = 0xFFFD;

template <typename Map>
std::string MapLetters(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) AppendUtf8(out, map(NextCodePoint(text, at)));
    return out;
}

// Whether a cased letter follows at, past any case-ignorable characters.
bool CasedLetterFollows(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        const UChar32 c = UChar32(NextCodePoint(text, at));
        if (lazy_icu::u_hasBinaryProperty(c, UCHAR_CASED)) return true;
        if (!lazy_icu::u_hasBinaryProperty(c, UCHAR_CASE_IGNORABLE)) return false;
    }
    return false;
}

// The language whose collation sorts names, from the environment as the C
// library reads it.
std::string UserCollationLocale() {
    for (const char *name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char *value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale(value);
        locale = locale.substr(0, locale.find_first_of(".@"));
        if (locale == "C" || locale == "POSIX") return "";
        return locale;
    }
    return "";
}

// Texts of ASCII characters alone compare by tables of their weights, read
// once from the collator where that is exact: every character one collation
// element, none in a contraction or expansion, levels compared plainly.
// Names are mostly such texts, and sorting a big tree's index calls the
// comparison some hundred thousand times.
struct AsciiWeights {
    bool usable = false;
    std::uint8_t primary[128] = {};   // 0: ignorable
    std::uint8_t tertiary[128] = {};  // the order among characters of equal primary weight
};

// Whether a contraction or expansion could join ASCII characters ("l·"
// cannot: the comparison looks at the character after a deciding one).
bool SetHoldsAscii(const USet *set) {
    UChar text[64];
    for (int32_t i = 0, n = lazy_icu::uset_getItemCount(set); i < n; ++i) {
        UChar32 start = 0, end = 0;
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = lazy_icu::uset_getItem(set, i, &start, &end, text, 64, &status);
        if (U_FAILURE(status)) return true;
        if (length == 0 && start < 0x80) return true;
        // Any that starts with two ASCII characters; with one, the character
        // after a deciding one is looked at.
        if (length > 0 && text[0] < 0x80 && (length == 1 || text[1] < 0x80)) return true;
    }
    return false;
}

// Single-character comparison at one strength.
UCollationResult CompareAt(UCollator *c, UChar a, UChar b) {
    return lazy_icu::ucol_strcoll(c, &a, a ? 1 : 0, &b, b ? 1 : 0);
}

AsciiWeights ReadAsciiWeights(const UCollator *collator) {
    AsciiWeights w;
    UErrorCode status = U_ZERO_ERROR;
    if (lazy_icu::ucol_getAttribute(collator, UCOL_ALTERNATE_HANDLING, &status) != UCOL_NON_IGNORABLE ||
        lazy_icu::ucol_getAttribute(collator, UCOL_FRENCH_COLLATION, &status) != UCOL_OFF ||
        lazy_icu::ucol_getAttribute(collator, UCOL_CASE_LEVEL, &status) != UCOL_OFF ||
        lazy_icu::ucol_getAttribute(collator, UCOL_NUMERIC_COLLATION, &status) != UCOL_OFF ||
        lazy_icu::ucol_getAttribute(collator, UCOL_STRENGTH, &status) != UCOL_TERTIARY || U_FAILURE(status))
        return w;
    USet *contractions = lazy_icu::uset_openEmpty(), *expansions = lazy_icu::uset_openEmpty();
    lazy_icu::ucol_getContractionsAndExpansions(collator, contractions, expansions, true, &status);
    const bool touched = U_FAILURE(status) || SetHoldsAscii(contractions) || SetHoldsAscii(expansions);
    lazy_icu::uset_close(contractions);
    lazy_icu::uset_close(expansions);
    if (touched) return w;
    UCollator *levels[3] = {};
    for (int i = 0; i < 3; ++i) {
        status = U_ZERO_ERROR;
        levels[i] = lazy_icu::ucol_clone(collator, &status);
        if (U_FAILURE(status)) levels[i] = nullptr;
        else lazy_icu::ucol_setStrength(levels[i], i == 0 ? UCOL_PRIMARY : i == 1 ? UCOL_SECONDARY : UCOL_TERTIARY);
    }
    bool exact = levels[0] && levels[1] && levels[2];
    // A character is either ignorable altogether or has a primary weight.
    std::vector<UChar> weighted;
    for (UChar c = 1; exact && c < 0x80; ++c) {
        const bool primaryIgnorable = CompareAt(levels[0], c, 0) == UCOL_EQUAL;
        if (primaryIgnorable && CompareAt(levels[2], c, 0) != UCOL_EQUAL) exact = false;
        if (!primaryIgnorable) weighted.push_back(c);
    }
    if (exact) {
        std::stable_sort(weighted.begin(), weighted.end(), [&](UChar a, UChar b) {
            return CompareAt(levels[0], a, b) == UCOL_LESS;
        });
        // Ranks in order; characters of one primary weight share a rank and
        // must agree at the secondary level, their tertiary order ranked apart.
        std::uint8_t rank = 0;
        for (std::size_t i = 0; i < weighted.size() && exact;) {
            std::size_t end = i + 1;
            while (end < weighted.size() && CompareAt(levels[0], weighted[i], weighted[end]) == UCOL_EQUAL) ++end;
            ++rank;
            std::vector<UChar> group(weighted.begin() + std::ptrdiff_t(i), weighted.begin() + std::ptrdiff_t(end));
            std::stable_sort(group.begin(), group.end(), [&](UChar a, UChar b) {
                return CompareAt(levels[2], a, b) == UCOL_LESS;
            });
            std::uint8_t third = 0;
            for (std::size_t k = 0; k < group.size(); ++k) {
                if (CompareAt(levels[1], group[0], group[k]) != UCOL_EQUAL) exact = false;
                if (k == 0 || CompareAt(levels[2], group[k - 1], group[k]) != UCOL_EQUAL) ++third;
                w.primary[group[k]] = rank;
                w.tertiary[group[k]] = third;
            }
            i = end;
        }
    }
    for (UCollator *level : levels)
        if (level) lazy_icu::ucol_close(level);
    w.usable = exact;
    return w;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Whether the character after a deciding one is ASCII (or none), so that no
// contraction can take the deciding one into another weight.
bool EndsClean(std::string_view text, std::size_t at) {
    return at + 1 >= text.size() || !IsHigh(text[at + 1]);
}

// The collation of two texts by the ASCII tables, or 2 when a character
// outside ASCII has a part in the result. Equal bytes at the start weigh the
// same on every level and are passed over; the first difference of primary
// weight decides.
int CollateAscii(const AsciiWeights &w, std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t at = 0;
    for (; at + 8 <= common; at += 8) {
        std::uint64_t wa, wb;
        std::memcpy(&wa, a.data() + at, 8);
        std::memcpy(&wb, b.data() + at, 8);
        if ((wa | wb) & kHighBits) return 2;
        if (wa != wb) break;
    }
    while (at < common && a[at] == b[at]) {
        if (IsHigh(a[at])) return 2;
        ++at;
    }
    a.remove_prefix(at);
    b.remove_prefix(at);
    const auto weight = [](const std::uint8_t *table, char c) { return table[static_cast<unsigned char>(c)]; };
    std::size_t x = 0, y = 0;
    for (;;) {
        while (x < a.size() && !IsHigh(a[x]) && !weight(w.primary, a[x])) ++x;
        while (y < b.size() && !IsHigh(b[y]) && !weight(w.primary, b[y])) ++y;
        if ((x < a.size() && IsHigh(a[x])) || (y < b.size() && IsHigh(b[y]))) return 2;
        if (x == a.size() && y == b.size()) break;
        if (x == a.size()) return EndsClean(b, y) ? -1 : 2;
        if (y == b.size()) return EndsClean(a, x) ? 1 : 2;
        const std::uint8_t pa = weight(w.primary, a[x]), pb = weight(w.primary, b[y]);
        if (pa != pb) return EndsClean(a, x) && EndsClean(b, y) ? (pa < pb ? -1 : 1) : 2;
        ++x, ++y;
    }
    // Equal primary weights throughout (and so equal secondary ones): both
    // texts are ASCII, read to their ends; case decides.
    for (x = 0, y = 0;; ++x, ++y) {
        while (x < a.size() && !weight(w.primary, a[x])) ++x;
        while (y < b.size() && !weight(w.primary, b[y])) ++y;
        if (x == a.size() || y == b.size()) return 0;
        const std::uint8_t ta = weight(w.tertiary, a[x]), tb = weight(w.tertiary, b[y]);
        if (ta != tb) return ta < tb ? -1 : 1;
    }
}

struct Collation {
    UCollator *collator = nullptr;
    AsciiWeights ascii;
};

std::mutex collationMutex;
std::atomic<Collation *> collation{nullptr};
std::string collatorLocale;
bool collatorChosen = false;

const Collation &CurrentCollation() {
    if (const Collation *c = collation.load(std::memory_order_acquire)) return *c;
    std::lock_guard<std::mutex> lock(collationMutex);
    if (const Collation *c = collation.load(std::memory_order_relaxed)) return *c;
    auto *made = new Collation;
    UErrorCode status = U_ZERO_ERROR;
    std::string locale = UserCollationLocale();
    if (collatorChosen) locale = collatorLocale;
    // The root order for "" rather than ICU's default locale, which for C is POSIX's byte order.
    if (locale.empty()) locale = "root";
    made->collator = lazy_icu::ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        made->collator = lazy_icu::ucol_open("root", &status);
        if (U_FAILURE(status)) made->collator = nullptr;
    }
    if (made->collator) made->ascii = ReadAsciiWeights(made->collator);
    collation.store(made, std::memory_order_release);
    return *made;
}

}  // namespace

std::size_t FirstNonAscii(std::string_view text) {
    const char *p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Notes run to hundreds of bytes: 64 at a time until a high byte shows.
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 48));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) break;
    }
    for (; i + 16 <= n; i += 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)));
        if (high) return i + std::size_t(__builtin_ctz(unsigned(high)));
    }
#endif
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & kHigh) break;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) break;
    return i;
}

bool IsLongAsciiText(std::string_view text) {
#if defined(__SSE2__)
    // Notes: 64 bytes a round, then what is left in blocks that may overlap
    // the last 16 bytes, so no byte-sized steps at the end.
    const char *p = text.data();
    const std::size_t n = text.size();
    auto load = [&](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + at)); };
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64)
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(load(i), load(i + 16)), _mm_or_si128(load(i + 32), load(i + 48)))))
            return false;
    __m128i high = load(n - 16);
    for (; i + 16 < n; i += 16) high = _mm_or_si128(high, load(i));
    return _mm_movemask_epi8(high) == 0;
#else
    return FirstNonAscii(text) == text.size();
#endif
}

char32_t NextCodePoint(std::string_view text, std::size_t &at) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x80) {
        ++at;
        return b;
    }
    int extra;
    char32_t c, minimum;
    if (b >= 0xC2 && b <= 0xDF) extra = 1, c = b & 0x1F, minimum = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) extra = 2, c = b & 0x0F, minimum = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) extra = 3, c = b & 0x07, minimum = 0x10000;
    else {
        ++at;
        return kReplacement;
    }
    if (text.size() - at <= std::size_t(extra)) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + std::size_t(i)]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += std::size_t(extra) + 1;
    return c;
}

void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text) {
    // Runs of ASCII, most of every text, are passed over a block at a time.
    for (std::size_t at = FirstNonAscii(text); at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            at += FirstNonAscii(text.substr(at));
            continue;
        }
        const std::size_t before = at;
        const char32_t c = NextCodePoint(text, at);
        // A real U+FFFD takes three bytes; a malformed byte takes one.
        if (c == kReplacement && at - before == 1) return false;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    return MapLetters(text, [](char32_t c) { return c; });
}

std::size_t CharCount(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::size_t BytesOfChars(std::string_view text, std::size_t chars) {
    // Characters are bytes as far as the text is ASCII.
    std::size_t at = FirstNonAscii(text.substr(0, chars));
    if (at == chars || at == text.size()) return at;
    chars -= at;
    for (std::size_t n = 0; n < chars && at < text.size(); ++n) NextCodePoint(text, at);
    return at;
}

std::string_view FirstChars(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars) return text;
    return text.substr(0, BytesOfChars(text, maxChars));
}

std::string_view FitBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Back over continuation bytes to the start of the character cut in two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void CutChars(std::string &text, std::size_t maxChars) {
    if (text.size() > maxChars) text.resize(BytesOfChars(text, maxChars));
}

void DropLastChar(std::string &text) {
    if (text.empty()) return;
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

bool FitsWindows1252(std::string_view text) {
    for (std::size_t at = FirstNonAscii(text); at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const char32_t c = NextCodePoint(text, at);
        if (c == '*') continue;
        if (UnicodeToWindows1252(c) == '*') return false;
    }
    return true;
}

std::string UpperCaseText(std::string_view text) {
    if (IsAsciiText(text)) {
        std::string out(text);
        for (char &c : out)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return out;
    }
    return MapLetters(text, [](char32_t c) -> char32_t {
        if (c == 0xB5) return c;  // micro sign: a symbol, not the Greek letter
        return char32_t(lazy_icu::u_toupper(UChar32(c)));
    });
}

std::string LowerCaseText(std::string_view text) {
    if (IsAsciiText(text)) {
        std::string out(text);
        for (char &c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return out;
    }
    std::string out;
    out.reserve(text.size());
    bool afterCased = false;  // a cased letter, then only case-ignorable ones
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        char32_t lower = char32_t(lazy_icu::u_tolower(UChar32(c)));
        // Greek capital sigma ending a word becomes the final form.
        if (c == 0x3A3 && afterCased && !CasedLetterFollows(text, at)) lower = 0x3C2;
        AppendUtf8(out, lower);
        if (lazy_icu::u_hasBinaryProperty(UChar32(c), UCHAR_CASED)) afterCased = true;
        else if (!lazy_icu::u_hasBinaryProperty(UChar32(c), UCHAR_CASE_IGNORABLE)) afterCased = false;
    }
    return out;
}

std::string FoldCaseText(std::string_view text) {
    if (IsAsciiText(text)) {
        std::string out(text);
        for (char &c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return out;
    }
    return MapLetters(text, [](char32_t c) { return char32_t(lazy_icu::u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT)); });
}

int CollateTexts(std::string_view a, std::string_view b) {
    const Collation &c = CurrentCollation();
    int r = c.ascii.usable ? CollateAscii(c.ascii, a, b) : 2;
    if (r == 2) {
        r = 0;
        UErrorCode status = U_ZERO_ERROR;
        if (c.collator) {
            const UCollationResult result = lazy_icu::ucol_strcollUTF8(
                c.collator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
            if (U_SUCCESS(status) && result != UCOL_EQUAL) r = result == UCOL_LESS ? -1 : 1;
        }
    }
    if (r) return r;
    const int byBytes = a.compare(b);
    return (byBytes > 0) - (byBytes < 0);
}

bool AsciiCollationKey(std::string_view text, std::string &key) {
    key.clear();
    const AsciiWeights &w = CurrentCollation().ascii;
    if (!w.usable || !IsAsciiText(text)) return false;
    // The primary weights of the characters that have one, then a byte
    // below every weight (so a text that runs out first sorts first), then
    // their tertiary weights: compared as CollateAscii compares.
    key.reserve(2 * text.size() + 1);
    for (char c : text)
        if (const std::uint8_t p = w.primary[static_cast<unsigned char>(c)]) key += char(p);
    key += '\0';
    for (char c : text)
        if (w.primary[static_cast<unsigned char>(c)]) key += char(w.tertiary[static_cast<unsigned char>(c)]);
    return true;
}

void SetCollationLocale(const std::string &locale) {
    std::lock_guard<std::mutex> lock(collationMutex);
    if (Collation *old = collation.exchange(nullptr)) {
        if (old->collator) lazy_icu::ucol_close(old->collator);
        delete old;
    }
    collatorChosen = !locale.empty();
    collatorLocale = locale;
}
