#include "gedcom/charsets.h"
#include "gedcom/gedcom_source.h"
#include "gedcom_fixture.h"
#include "model/unicode_text.h"

#include <gtest/gtest.h>

namespace {

struct ByteCase {
    const char *set;
    std::string bytes;     // the name's bytes in the file
    std::string expected;  // UTF-8
};

// The birth place of one INDI, written in the given character set: a place
// is kept as it comes, where a name would be split at a "/".
std::string NameIn(const ByteCase &c) {
    std::string head = "0 HEAD\n";
    if (*c.set) head += std::string("1 CHAR ") + c.set + "\n";
    return head + "0 @I1@ INDI\n1 BIRT\n2 PLAC " + c.bytes + "\n0 TRLR\n";
}

class CharacterSets : public ::testing::TestWithParam<ByteCase> {};

TEST_P(CharacterSets, ValuesAreDecodedIntoUnicode) {
    FamilyTree tree;
    Imported r = ImportText(NameIn(GetParam()), tree);
    ASSERT_EQ(r.result, kImportDone);
    ASSERT_NE(Only(tree), nullptr);
    EXPECT_EQ(Only(tree)->birth.place, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CharacterSets,
    ::testing::Values(
        ByteCase{"IBMPC", "Ren\x82", "Ren\u00e9"},
        ByteCase{"IBMPC", "a\xC4z", "a\u2500z"},  // box drawing
        ByteCase{"", "Ren\x82", "Ren\u00e9"},     // no CHAR: IBM PC
        ByteCase{"IBMPC", "\x9E\xED\xF9\xFF\xE1\xE2", "\u20a7\u03c6\u2219\u00a0\u00df\u0393"},
        ByteCase{"MACINTOSH", "Ren\x8E", "Ren\u00e9"},
        ByteCase{"macintosh", "a\xCA" "b\xDA" "c\xF5\xFD\xA1\xDB\xF0", "a\u00a0b\u2044c\u0131\u02dd\u00b0\u00a4\uf8ff"},
        ByteCase{"ANSEL", "Ren\xE2" "e", "Ren\u00e9"},
        // No composed form: the letter keeps the combining mark.
        ByteCase{"ANSEL", "\xE2x", "x\u0301"},
        ByteCase{"ANSEL", "\xE6" "a", "\u0103"},
        ByteCase{"ANSEL", "\xE8Y\xE9s\xEA" "A\xF0" "c\xE4n", "\u0178\u0161\u00c5\u00e7\u00f1"},
        // Polish, Czech and Hungarian letters, and two marks on one letter.
        ByteCase{"ANSEL", "\xB1ukasiewicz \xE9" "C\xE2" "n\xF1" "a\xE7z \xEE" "o \xE3\xE2" "e",
                 "\u0142ukasiewicz \u010c\u0144\u0105\u017c \u0151 \u1ebf"},
        ByteCase{"ANSEL", "\xA1\xA2\xA5\xAE\xB9\xBA\xC3", "\u0141\u00d8\u00c6\u02bc\u00a3\u00f0\u00a9"},
        ByteCase{"ANSEL", "\xA4\xB4", "\u00de\u00fe"},  // the thorns
        ByteCase{"ANSEL", "a\x81" "b\xFD" "c", "a\ufffd" "b\ufffd" "c"},  // unassigned
        // Sorting marks dropped, joiners kept, GEDCOM's own characters.
        ByteCase{"ANSEL", "\x88The\x89 a\x8D" "b\x8E" "c \xFCo\xBE\xCF", "The a\u200d" "b\u200c" "c o\u0338\u25a1\u00df"},
        ByteCase{"ANSI", "Ren\xE9 \x80\x9A", "Ren\u00e9 \u20ac\u0161"},
        // Other names of Windows-1252 select it too.
        ByteCase{"IBM WINDOWS", "Ren\xE9", "Ren\u00e9"},
        ByteCase{"WINDOWS-1252", "Ren\xE9", "Ren\u00e9"},
        ByteCase{"cp1252", "Ren\xE9", "Ren\u00e9"},
        // Unicode declared: every character is kept.
        ByteCase{"UTF-8", "Ren\u00e9 \u20ac \u03a9 \u6bdb\u6cfd\u4e1c \U0001D11E",
                 "Ren\u00e9 \u20ac \u03a9 \u6bdb\u6cfd\u4e1c \U0001D11E"},
        ByteCase{"UNICODE", "Ren\xC3\xA9", "Ren\u00e9"},
        // Malformed sequences become U+FFFD, the byte that broke one starts the next.
        ByteCase{"UTF-8", "bad\xC3(x\xFF\xE2\x82", "bad\ufffd(x\ufffd\ufffd"},
        ByteCase{"UTF-8", "\xED\xA0\x80s\xC0\xAFt", "\ufffds\ufffd\ufffdt"}));

TEST(CharacterSetNames, UnknownNameIsLoggedAndLeavesTheTable) {
    FamilyTree tree;
    Imported r = ImportText(NameIn({"EBCDIC", "Ren\x82", ""}), tree);
    EXPECT_EQ(Only(tree)->birth.place, "Ren\u00e9");
    EXPECT_NE(r.log.find("\r\nRecord = HEAD\r\n** Unknown character set : EBCDIC\r\n"),
              std::string::npos)
        << r.log;
}

// UTF-8 text as UTF-16 units, in either byte order.
std::string Utf16(const std::string &utf8, bool littleEndian, bool bom) {
    std::u16string units;
    if (bom) units += u'\xFEFF';
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, at);
        if (c < 0x10000) {
            units += char16_t(c);
        } else {
            units += char16_t(0xD800 + ((c - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    std::string out;
    for (char16_t u : units) {
        char lo = char(u & 0xFF), hi = char(u >> 8);
        if (littleEndian) out += lo, out += hi;
        else out += hi, out += lo;
    }
    return out;
}

TEST(UnicodeFiles, ByteOrderMarksAndUtf16ZeroBytesAreRecognised) {
    // A CHAR line cannot undo what the bytes themselves say.
    const std::string text = "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\u00e9\u20ac \U00020000\n";
    struct Case {
        std::string bytes;
        const char *what;
    } cases[] = {
        {Utf16(text, true, true), "UTF-16LE with BOM"},
        {Utf16(text, false, true), "UTF-16BE with BOM"},
        {Utf16(text, true, false), "UTF-16LE without BOM"},
        {Utf16(text, false, false), "UTF-16BE without BOM"},
        {"\xEF\xBB\xBF" + text, "UTF-8 with BOM"},
    };
    for (const Case &c : cases) {
        FamilyTree tree;
        Imported r = ImportText(c.bytes, tree);
        ASSERT_NE(Only(tree), nullptr) << c.what;
        // No TRLR: the volume prompt is cancelled and the record still counts.
        EXPECT_EQ(Only(tree)->firstNames, "Ren\u00e9\u20ac \U00020000") << c.what;
        EXPECT_EQ(r.log.find("replaced"), std::string::npos) << c.what << r.log;
    }
}

TEST(UnicodeFiles, LoneUtf16HalvesBecomeReplacementCharacters) {
    struct Case {
        std::u16string units;  // after "1 NAME "
        const char *expected;
    } cases[] = {
        {u"a\xD800" "b", "a\ufffd" "b"},        // a high half before a letter
        {u"a\xDC00" "b", "a\ufffd" "b"},        // a low half alone
        {u"\xD800\xD800\xDC00", "\ufffd\U00010000"},  // a high half before a pair
        {u"\xD83D\xDE00", "\U0001F600"},        // a pair
    };
    for (const Case &c : cases) {
        std::u16string units = u"0 HEAD\n0 @I1@ INDI\n1 NAME " + c.units + u"\n0 TRLR\n";
        std::string bytes;
        for (char16_t u : units) bytes += char(u & 0xFF), bytes += char(u >> 8);
        FamilyTree tree;
        Imported r = ImportText(bytes, tree);
        ASSERT_NE(Only(tree), nullptr) << c.expected;
        EXPECT_EQ(Only(tree)->firstNames, c.expected);
        const bool broken = std::string(c.expected).find("\ufffd") != std::string::npos;
        EXPECT_EQ(r.log.find("** Bytes that form no character") != std::string::npos, broken) << r.log;
    }
}

TEST(AnselSource, DiacriticWithoutALetterStandsAlone) {
    GedcomSource source;
    std::string bytes = "0 HEAD\n1 CHAR ANSEL\n";
    source.OpenMemory(bytes);
    source.SelectCharSet(GedcomCharSet::Ansel);
    // At the end of the file, and before a line end, which is still read.
    std::string tail = "\xE2\xE8\n\xE2";
    source.OpenMemory(tail, true);
    EXPECT_EQ(source.Next(), 0x301);
    EXPECT_EQ(source.Next(), 0x308);
    EXPECT_EQ(source.Next(), '\n');
    EXPECT_EQ(source.Next(), 0x301);
    EXPECT_EQ(source.Next(), -1);
    EXPECT_EQ(source.Replaced(), 0u);
}

TEST(Utf8Source, PlainRunsTakeWellFormedSequencesWhole) {
    GedcomSource source;
    // The plain run stops before a broken sequence and a byte-order mark,
    // which Next decodes (to U+FFFD) and drops.
    std::string bytes = "0 HEAD\n\u0141\u00f3d\u017a \u6bdb\xC3(\xEF\xBB\xBFz";
    source.OpenMemory(bytes);
    source.SelectCharSet(GedcomCharSet::Utf8);
    EXPECT_EQ(source.TakePlain(), "0 HEAD");
    EXPECT_EQ(source.Next(), '\n');
    EXPECT_EQ(source.TakePlain(), "\u0141\u00f3d\u017a \u6bdb");
    EXPECT_EQ(source.Next(), 0xFFFD);
    EXPECT_EQ(source.TakePlain(), "(");
    EXPECT_EQ(source.Next(), 0);  // the mark, dropped as a control byte
    EXPECT_EQ(source.TakePlain(), "z");
    EXPECT_EQ(source.Next(), -1);
    EXPECT_EQ(source.Replaced(), 1u);
}

TEST(CharSetFromName, KnownNamesIgnoreCaseAndBlanks) {
    EXPECT_EQ(CharSetFromName(" ansel "), GedcomCharSet::Ansel);
    EXPECT_EQ(CharSetFromName("IbmPc"), GedcomCharSet::Ibmpc);
    EXPECT_EQ(CharSetFromName("UTF-8"), GedcomCharSet::Utf8);
    EXPECT_EQ(CharSetFromName("ascii"), GedcomCharSet::Ansi);
    EXPECT_FALSE(CharSetFromName("EBCDIC").has_value());
    EXPECT_FALSE(CharSetFromName("").has_value());
}

}  // namespace

// GEDCOM 7 files and files without a CHAR line whose bytes are well-formed
// UTF-8 are read as UTF-8; a CHAR line or bytes that are no UTF-8 keep the
// 8-bit sets.
TEST(CharsetDetection, Version7AndWellFormedUtf8ReadAsUtf8) {
    struct Case {
        const char *name;
        std::string head;  // the bytes before the person
        const char *nameBytes;
        const char *expected;
    };
    const Case cases[] = {
        {"7.0", "0 HEAD\n1 GEDC\n2 VERS 7.0\n", "M\xC3\xA1laga", "M\u00e1laga"},
        {"7.0 with a mark", "\xEF\xBB\xBF" "0 HEAD\n1 GEDC\n2 VERS 7.0\n", "M\xC3\xA1laga", "M\u00e1laga"},
        {"7.1", "0 HEAD\n1 GEDC\n2 VERS 7.1\n", "M\xC3\xA1laga", "M\u00e1laga"},
        {"7.0 saying ANSEL", "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 CHAR ANSEL\n", "M\xC3\xA1laga", "M\u00e1laga"},
        {"no CHAR, UTF-8", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n", "M\xC3\xA1laga \xE2\x82\xAC", "M\u00e1laga \u20ac"},
        {"no CHAR, IBM PC", "0 HEAD\n", "Ren\x82", "Ren\u00e9"},
        {"no CHAR, stray lead byte", "0 HEAD\n", "M\xC3laga", "M\u251claga"},
        {"IBMPC said", "0 HEAD\n1 CHAR IBMPC\n", "M\xC3\xA1laga", "M\u251c\u00edlaga"},
        {"5.5.1 ANSEL", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR ANSEL\n", "Ren\xE2" "e", "Ren\u00e9"},
    };
    for (const Case &c : cases) {
        FamilyTree tree;
        const std::string text = c.head + "0 @I1@ INDI\n1 NAME " + c.nameBytes + "\n0 TRLR\n";
        ImportText(text, tree);
        ASSERT_NE(Only(tree), nullptr) << c.name;
        EXPECT_EQ(Only(tree)->firstNames, c.expected) << c.name;
    }
}
