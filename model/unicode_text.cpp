#include "model/unicode_text.h"

#include "model/windows1252.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <cstdlib>
#include <mutex>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

template <typename Map>
std::string MapLetters(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) AppendUtf8(out, map(NextCodePoint(text, at)));
    return out;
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

std::mutex collatorMutex;
UCollator *collator = nullptr;
std::string collatorLocale;
bool collatorChosen = false;

UCollator *Collator() {
    std::lock_guard<std::mutex> lock(collatorMutex);
    if (!collator) {
        UErrorCode status = U_ZERO_ERROR;
        std::string locale = UserCollationLocale();
        if (collatorChosen) locale = collatorLocale;
        // The root order for "" rather than ICU's default locale, which for C is POSIX's byte order.
        if (locale.empty()) locale = "root";
        collator = ucol_open(locale.c_str(), &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            collator = ucol_open("root", &status);
            if (U_FAILURE(status)) collator = nullptr;
        }
    }
    return collator;
}

}  // namespace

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
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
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
    std::size_t at = 0;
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
    for (std::size_t at = 0; at < text.size();) {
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
    if (IsAscii(text)) {
        std::string out(text);
        for (char &c : out)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return out;
    }
    return MapLetters(text, [](char32_t c) -> char32_t {
        if (c == 0xB5) return c;  // micro sign: a symbol, not the Greek letter
        return char32_t(u_toupper(UChar32(c)));
    });
}

std::string LowerCaseText(std::string_view text) {
    if (IsAscii(text)) {
        std::string out(text);
        for (char &c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return out;
    }
    return MapLetters(text, [](char32_t c) { return char32_t(u_tolower(UChar32(c))); });
}

std::string FoldCaseText(std::string_view text) {
    if (IsAscii(text)) {
        std::string out(text);
        for (char &c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return out;
    }
    return MapLetters(text, [](char32_t c) { return char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT)); });
}

int CollateTexts(std::string_view a, std::string_view b) {
    if (UCollator *c = Collator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, a.data(), int32_t(a.size()), b.data(),
                                                    int32_t(b.size()), &status);
        if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    }
    const int byBytes = a.compare(b);
    return (byBytes > 0) - (byBytes < 0);
}

void SetCollationLocale(const std::string &locale) {
    std::lock_guard<std::mutex> lock(collatorMutex);
    if (collator) ucol_close(collator);
    collator = nullptr;
    collatorChosen = !locale.empty();
    collatorLocale = locale;
}
