// Counting, cutting, case rules and collation of the core's UTF-8 texts.
#include "model/bounded_text.h"
#include "model/unicode_text.h"
#include "model/windows1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(UnicodeText, CountsAndCutsByCharacters) {
    const std::string greek = "Σπύρος";  // 6 characters, 12 bytes
    EXPECT_EQ(CharCount(greek), 6u);
    EXPECT_EQ(FirstChars(greek, 3), "Σπύ");
    EXPECT_EQ(FirstChars(greek, 60), greek);
    EXPECT_EQ(FirstChars("毛泽东", 2), "毛泽");
    EXPECT_EQ(FirstChars("a😀b", 2), "a😀");
    // A byte limit never cuts inside a character.
    EXPECT_EQ(FitBytes(greek, 5), "Σπ");
    EXPECT_EQ(FitBytes("毛泽东", 8), "毛泽");
    EXPECT_EQ(FitBytes("abc", 2), "ab");
    // Counting passes over ASCII a block at a time, then goes by characters.
    const std::string ascii(20, 'a');
    const struct {
        std::string text;
        std::size_t chars, bytes;
    } prefixes[] = {
        {ascii + "é毛b", 22, 25}, {ascii + "é毛b", 20, 20}, {ascii + "é毛b", 23, 26},
        {ascii + "é毛b", 99, 26}, {ascii, 25, 20},          {"é" + ascii, 3, 4},
        {"", 5, 0},               {ascii, 0, 0},
    };
    for (const auto &c : prefixes) EXPECT_EQ(BytesOfChars(c.text, c.chars), c.bytes) << c.text << " " << c.chars;
    std::string cut = "Łukasiewicz";
    CutChars(cut, 4);
    EXPECT_EQ(cut, "Łuka");
    DropLastChar(cut);
    EXPECT_EQ(cut, "Łuk");
    cut = "Ł";
    DropLastChar(cut);
    EXPECT_EQ(cut, "");
}

TEST(UnicodeText, BoundedTextStopsAtCharacters) {
    BoundedText text(5);
    text.Append("Пётр").Append(" Чайковский");
    EXPECT_EQ(text.Text(), "Пётр ");
    text.DropLast();
    EXPECT_EQ(text.Text(), "Пётр");
    text.Append("ЧЧ");
    EXPECT_EQ(text.Text(), "ПётрЧ");
    // 65535 bytes is the stored limit; a 2-byte letter at the edge is left out whole.
    const std::string stored = StoredText(std::string(65534, 'a') + "é");
    EXPECT_EQ(stored.size(), 65534u);
}

TEST(UnicodeText, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_TRUE(IsValidUtf8("Dvořák 毛泽东 😀"));
    struct Case {
        const char *bytes, *valid;
    } cases[] = {
        {"M\xFCller", "M\xEF\xBF\xBDller"},              // a lone Windows-1252 byte
        {"\xC3", "\xEF\xBF\xBD"},                        // cut short at the end
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
    };
    // Alone, and after and before runs of ASCII long enough to be passed
    // over a block at a time.
    const std::string run(70, 'a');
    for (const Case &c : cases) {
        for (const std::string &before : {std::string(), run, std::string("é") + run})
            for (const std::string &after : {std::string(), run}) {
                const std::string bytes = before + c.bytes + after;
                EXPECT_FALSE(IsValidUtf8(bytes)) << bytes;
                EXPECT_EQ(ValidUtf8(bytes), before + c.valid + after);
                EXPECT_TRUE(IsValidUtf8(ValidUtf8(bytes)));
            }
    }
    EXPECT_TRUE(IsValidUtf8(run + "é" + run + "毛"));
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));  // a real replacement character is valid
}

TEST(UnicodeText, Windows1252FitAndRoundTrip) {
    EXPECT_TRUE(FitsWindows1252("Müller € œ Ÿ"));
    EXPECT_FALSE(FitsWindows1252("Łukasiewicz"));
    EXPECT_FALSE(FitsWindows1252("毛"));
    // Every byte of the code page, the five unassigned ones too, comes back unchanged.
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    const std::string utf8 = Windows1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_TRUE(FitsWindows1252(utf8));
    EXPECT_EQ(Utf8ToWindows1252(utf8), all);
}

TEST(UnicodeText, CaseRules) {
    struct Case {
        const char *text, *upper, *lower, *folded;
    } cases[] = {
        {"Łukasiewicz", "ŁUKASIEWICZ", "łukasiewicz", "łukasiewicz"},
        {"Σπύρος", "ΣΠΎΡΟΣ", "σπύρος", "σπύροσ"},
        {"ΟΔΥΣΣΕΎΣ Σ, ΣΑΣ.", "ΟΔΥΣΣΕΎΣ Σ, ΣΑΣ.", "οδυσσεύς σ, σας.", "οδυσσεύσ σ, σασ."},  // final sigma
        {"Пётр", "ПЁТР", "пётр", "пётр"},
        {"Straße µ", "STRAßE µ", "straße µ", "straße μ"},
        {"דוד 毛泽东", "דוד 毛泽东", "דוד 毛泽东", "דוד 毛泽东"},
        {"Dvořák", "DVOŘÁK", "dvořák", "dvořák"},
        {"plain ASCII", "PLAIN ASCII", "plain ascii", "plain ascii"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UpperCaseText(c.text), c.upper) << c.text;
        EXPECT_EQ(LowerCaseText(c.text), c.lower) << c.text;
        EXPECT_EQ(FoldCaseText(c.text), c.folded) << c.text;
    }
    EXPECT_EQ(FoldCaseText("ΣΠΎΡΟΣ"), FoldCaseText("σπύρος"));
    EXPECT_EQ(FoldCaseText("ŁUKASIEWICZ"), FoldCaseText("łukasiewicz"));
}

TEST(UnicodeText, NamesSortByCollation) {
    SetCollationLocale("");  // the tests' C.UTF-8: the root order
    std::vector<std::string> names = {"ZIMMERMAN", "ÁLVAREZ", "Adams", "ADAMS", "BÖHM", "Łukasiewicz", "Lukas"};
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return CollateTexts(a, b) < 0;
    });
    const std::vector<std::string> expected = {"Adams", "ADAMS", "ÁLVAREZ", "BÖHM", "Lukas", "Łukasiewicz", "ZIMMERMAN"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(CollateTexts("Álvarez", "Álvarez"), 0);
    // Texts the collation holds equal still have one order, by bytes.
    EXPECT_NE(CollateTexts("a\xCC\x81", "\xC3\xA1"), 0);
    EXPECT_EQ(CollateTexts("a\xCC\x81", "\xC3\xA1"), -CollateTexts("\xC3\xA1", "a\xCC\x81"));
    // A language's own rules: in Swedish Ö sorts after Z.
    SetCollationLocale("sv_SE");
    EXPECT_GT(CollateTexts("Öberg", "Zetterlund"), 0);
    SetCollationLocale("");
    EXPECT_LT(CollateTexts("Öberg", "Zetterlund"), 0);
}

// The first high byte is found wherever it lies: in a block of 64, of 16, of
// 8 or in the tail, and before a second one further on.
TEST(UnicodeText, FirstNonAsciiFindsTheFirstHighByte) {
    for (size_t length = 0; length <= 150; ++length) {
        const std::string plain(length, '\x7F');
        EXPECT_EQ(FirstNonAscii(plain), length);
        EXPECT_TRUE(IsAsciiText(plain)) << length;
        for (size_t at = 0; at < length; ++at) {
            for (char high : {'\x80', '\xFF'}) {
                std::string text = plain;
                text[at] = high;
                if (at + 70 < length) text[at + 70] = high;
                EXPECT_EQ(FirstNonAscii(text), at) << length;
                EXPECT_FALSE(IsAsciiText(text)) << length << " at " << at;
            }
        }
    }
    // Starting off an aligned address, as a text inside a buffer does.
    const std::string padded = "x" + std::string(100, 'a') + "\xC3\xA9";
    EXPECT_EQ(FirstNonAscii(std::string_view(padded).substr(1)), 100u);
}
