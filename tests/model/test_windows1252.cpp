// The code-page conversions at the edges of the core.
#include "model/windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, ConvertsBothWays) {
    struct Case {
        std::string cp1252, utf8;
    } cases[] = {
        {"plain", "plain"},
        {"M\xFCller", "M\xC3\xBCller"},
        {"\x80 \x9C \x85", "\xE2\x82\xAC \xC5\x93 \xE2\x80\xA6"},
        {"\xFF", "\xC3\xBF"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Windows1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.cp1252);
    }
    // What the code page cannot hold, and broken sequences, become '*'.
    EXPECT_EQ(Utf8ToWindows1252("\xE4\xB8\xAD-\xF0\x9F\x98\x80"), "*-*");
    // The writer learns in the same pass whether anything was lost; a star of the text is no loss.
    bool lost = false;
    EXPECT_EQ(Utf8ToWindows1252("M\xC3\xBCller *", &lost), "M\xFCller *");
    EXPECT_FALSE(lost);
    EXPECT_EQ(Utf8ToWindows1252("\xC5\x81ukasiewicz", &lost), "*ukasiewicz");
    EXPECT_TRUE(lost);
    lost = false;
    Utf8ToWindows1252("\xC3", &lost);  // cut short
    EXPECT_TRUE(lost);
    EXPECT_EQ(Utf8ToWindows1252("a\xC3"), "a*");
    EXPECT_EQ(Utf8ToWindows1252("\xC3(x"), "*(x");
    EXPECT_EQ(Utf8ToWindows1252("\xFF\xFE"), "**");
}

// Texts read from a file stay in memory as converted: no spare room beyond
// what a string keeps anyway, however many letters grew to two or three bytes.
TEST(Windows1252, ConvertedTextsTakeTheRoomTheyNeed) {
    for (const std::string &text : {std::string(40, '\xE9'), std::string(30, '\x80') + "abc", std::string("Z\xFCrich, Schweiz")}) {
        const std::string utf8 = Windows1252ToUtf8(text);
        EXPECT_LE(utf8.capacity(), std::max<std::size_t>(utf8.size(), 15)) << utf8;
    }
}
