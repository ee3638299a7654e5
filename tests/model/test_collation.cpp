// The order of names against ICU's own comparison, in several languages:
// texts of ASCII characters take a shorter way that must agree exactly.
#include "model/unicode_text.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include <random>
#include <string>
#include <vector>

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// ICU's result, texts it holds equal by their bytes.
int Reference(UCollator *collator, const std::string &a, const std::string &b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(collator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status));
    if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    return Sign(a.compare(b));
}

TEST(Collation, AgreesWithIcuInEveryLanguage) {
    // Letters of both cases, digits, blanks, punctuation, a tab and a control
    // character; "ch", "aa" and "cs" are letters of their own in some
    // languages. Some outside ASCII: a combining ring ("å" in Swedish), the
    // middle dot of "l·l", letters with accents.
    std::vector<std::string> alphabet;
    for (char c : std::string("aAbBcCdDhHlLsSzZ019 ,.-'()[]_\t\x01")) alphabet.emplace_back(1, c);
    for (const char *c : {"\xCC\x8A", "·", "é", "Ł", "ß"}) alphabet.emplace_back(c);
    const std::vector<std::string> fixed = {"", "a", "A", "ab", "aB", "Ab", "AB", "a b", "a-b", "ab ",
                                            "cha", "ca", "ha", "aa", "ab", "csa", "ca", "da",
                                            "a\x01" "b", "ab", "Z", "1", "10", "9", "MacDonald",
                                            "Mc Donald", "O'Brien", "OBrien", "smith", "Smith",
                                            "SMITH", "Smith, John", "Smithson", "Smith-Jones",
                                            "Álvarez", "Łukasz", "Σπύρος", "ALVAREZ", "a\xCC\x8A",
                                            "az", "l·l", "ll", "lm", "zz"};
    for (const char *locale : {"", "en_US", "de", "da", "sv_SE", "cs", "hu", "es", "fr_CA", "el", "ru",
                               "ja", "tr"}) {
        SetCollationLocale(locale);
        UErrorCode status = U_ZERO_ERROR;
        UCollator *collator = ucol_open(*locale ? locale : "root", &status);
        ASSERT_TRUE(U_SUCCESS(status)) << locale;
        for (const std::string &a : fixed)
            for (const std::string &b : fixed)
                ASSERT_EQ(CollateTexts(a, b), Reference(collator, a, b)) << locale << ": " << a << " | " << b;
        std::mt19937 random(11);
        auto text = [&](std::size_t length) {
            std::string t;
            // Mostly ASCII, as most names are.
            for (std::size_t i = 0; i < length; ++i)
                t += alphabet[random() % (random() % 4 ? alphabet.size() - 5 : alphabet.size())];
            return t;
        };
        int keyed = 0;
        for (int i = 0; i < 20000; ++i) {
            const std::string a = text(random() % 8);
            // Often a shared start, as names of one family have.
            const std::string b = random() % 2 ? a.substr(0, random() % (a.size() + 1)) + text(random() % 4)
                                               : text(random() % 8);
            ASSERT_EQ(CollateTexts(a, b), Reference(collator, a, b)) << locale << ": " << a << " | " << b;
            // Sorting by keys, bytes breaking ties, gives the same order.
            std::string keyA, keyB;
            const bool keyedA = AsciiCollationKey(a, keyA), keyedB = AsciiCollationKey(b, keyB);
            if (!IsAsciiText(a)) ASSERT_FALSE(keyedA);
            if (keyedA && keyedB) {
                ++keyed;
                const int byKeys = Sign(keyA.compare(keyB));
                ASSERT_EQ(byKeys ? byKeys : Sign(a.compare(b)), Reference(collator, a, b))
                    << locale << ": " << a << " | " << b;
            }
        }
        // The root order has no contraction of ASCII letters: its keys are made.
        if (!*locale) EXPECT_GT(keyed, 5000);
        ucol_close(collator);
    }
    SetCollationLocale("");
}

}  // namespace
