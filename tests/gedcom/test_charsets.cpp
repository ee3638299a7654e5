#include "gedcom/charsets.h"
#include "gedcom/gedcom_source.h"
#include "gedcom_fixture.h"

#include <gtest/gtest.h>

namespace {

struct ByteCase {
    const char *set;
    std::string bytes;  // the name's bytes in the file
    std::string expected;  // Windows-1252
};

// The birth place of one INDI, written in the given character set: a place
// is kept as it comes, where a name would be split at a "/".
std::string NameIn(const ByteCase &c) {
    std::string head = "0 HEAD\n";
    if (*c.set) head += std::string("1 CHAR ") + c.set + "\n";
    return head + "0 @I1@ INDI\n1 BIRT\n2 PLAC " + c.bytes + "\n0 TRLR\n";
}

class CharacterSets : public ::testing::TestWithParam<ByteCase> {};

TEST_P(CharacterSets, ValuesAreConvertedToWindows1252) {
    FamilyTree tree;
    Imported r = ImportText(NameIn(GetParam()), tree);
    ASSERT_EQ(r.result, kImportDone);
    ASSERT_NE(Only(tree), nullptr);
    EXPECT_EQ(Only(tree)->birth.place, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CharacterSets,
    ::testing::Values(
        ByteCase{"IBMPC", "Ren\x82", "Ren\xE9"},
        ByteCase{"IBMPC", "a\xC4z", "a*z"},
        ByteCase{"", "Ren\x82", "Ren\xE9"},  // no CHAR: IBM PC
        ByteCase{"IBMPC", "\x9E\xED\xF9\xFF\xE1", "P\xD8\x95*\xDF"},
        ByteCase{"MACINTOSH", "Ren\x8E", "Ren\xE9"},
        ByteCase{"macintosh", "a\xCA" "b\xDA" "c\xF5\xFD\xA1\xDB", "a b/ci\xA8*\xA4"},
        ByteCase{"ANSEL", "Ren\xE2" "e", "Ren\xE9"},
        ByteCase{"ANSEL", "\xE2x", "x"},
        ByteCase{"ANSEL", "\xE6" "a", "a"},
        ByteCase{"ANSEL", "\xE8Y\xE9s\xEA" "A\xF0" "c\xE4n", "\x9F\x9A\xC5\xE7\xF1"},
        ByteCase{"ANSEL", "\xA1\xA2\xA5\xAE\xB9\xBA\xC3", "L\xD8\xC6\x92\xA3*\xA9"},
        ByteCase{"ANSEL", "\xA4\xB4", "\xDE\xFE"},  // the thorns
        ByteCase{"ANSI", "Ren\xE9", "Ren\xE9"},
        // Other names of Windows-1252 select it too.
        ByteCase{"IBM WINDOWS", "Ren\xE9", "Ren\xE9"},
        ByteCase{"WINDOWS-1252", "Ren\xE9", "Ren\xE9"},
        ByteCase{"cp1252", "Ren\xE9", "Ren\xE9"},
        // Unicode declared: decoded, and what Windows-1252 lacks becomes "*".
        ByteCase{"UTF-8", "Ren\xC3\xA9 \xE2\x82\xAC \xCE\xA9", "Ren\xE9 \x80 *"},
        ByteCase{"UNICODE", "Ren\xC3\xA9", "Ren\xE9"},
        ByteCase{"UTF-8", "bad\xC3(x\xFF", "bad*(x*"}));

TEST(CharacterSetNames, UnknownNameIsLoggedAndLeavesTheTable) {
    FamilyTree tree;
    Imported r = ImportText(NameIn({"EBCDIC", "Ren\x82", ""}), tree);
    EXPECT_EQ(Only(tree)->birth.place, "Ren\xE9");
    EXPECT_NE(r.log.find("\r\nRecord = HEAD\r\n** Unknown character set : EBCDIC\r\n"),
              std::string::npos)
        << r.log;
}

std::string Utf16(const std::string &ascii, bool littleEndian, bool bom) {
    std::u16string units;
    if (bom) units += u'\xFEFF';
    for (char c : ascii) units += char16_t(static_cast<unsigned char>(c));
    units += u"\u00e9\u20ac\n";  // é € after the last line's text
    std::string out;
    for (char16_t u : units) {
        char lo = char(u & 0xFF), hi = char(u >> 8);
        if (littleEndian) out += lo, out += hi;
        else out += hi, out += lo;
    }
    return out;
}

TEST(UnicodeFiles, ByteOrderMarksAndUtf16ZeroBytesAreRecognised) {
    const std::string text = "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren";
    struct Case {
        std::string bytes;
        const char *what;
    } cases[] = {
        {Utf16(text, true, true), "UTF-16LE with BOM"},
        {Utf16(text, false, true), "UTF-16BE with BOM"},
        {Utf16(text, true, false), "UTF-16LE without BOM"},
        {Utf16(text, false, false), "UTF-16BE without BOM"},
        {"\xEF\xBB\xBF" + text + "\xC3\xA9\xE2\x82\xAC\n", "UTF-8 with BOM, CHAR saying ANSEL"},
    };
    for (const Case &c : cases) {
        FamilyTree tree;
        Imported r = ImportText(c.bytes, tree);
        ASSERT_NE(Only(tree), nullptr) << c.what;
        // No TRLR: the volume prompt is cancelled and the record still counts.
        EXPECT_EQ(Only(tree)->firstNames, "Ren\xE9\x80") << c.what;
    }
}

TEST(AnselSource, DiacriticAtTheEndOfTheFileGivesAStar) {
    GedcomSource source;
    std::string bytes = "0 HEAD\n1 CHAR ANSEL\n";
    source.OpenMemory(bytes);
    source.SelectCharSet(GedcomCharSet::Ansel);
    std::string tail = "\xE2";
    source.OpenMemory(tail, true);
    EXPECT_EQ(source.Next(), '*');
    EXPECT_EQ(source.Next(), -1);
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
        {"7.0", "0 HEAD\n1 GEDC\n2 VERS 7.0\n", "M\xC3\xA1laga", "M\xE1laga"},
        {"7.0 with a mark", "\xEF\xBB\xBF" "0 HEAD\n1 GEDC\n2 VERS 7.0\n", "M\xC3\xA1laga", "M\xE1laga"},
        {"7.1", "0 HEAD\n1 GEDC\n2 VERS 7.1\n", "M\xC3\xA1laga", "M\xE1laga"},
        {"7.0 saying ANSEL", "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 CHAR ANSEL\n", "M\xC3\xA1laga", "M\xE1laga"},
        {"no CHAR, UTF-8", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n", "M\xC3\xA1laga \xE2\x82\xAC", "M\xE1laga \x80"},
        {"no CHAR, IBM PC", "0 HEAD\n", "Ren\x82", "Ren\xE9"},
        {"no CHAR, stray lead byte", "0 HEAD\n", "M\xC3laga", "M*laga"},
        {"IBMPC said", "0 HEAD\n1 CHAR IBMPC\n", "M\xC3\xA1laga", "M*\xEDlaga"},
        {"5.5.1 ANSEL", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR ANSEL\n", "Ren\xE2" "e", "Ren\xE9"},
    };
    for (const Case &c : cases) {
        FamilyTree tree;
        const std::string text = c.head + "0 @I1@ INDI\n1 NAME " + c.nameBytes + "\n0 TRLR\n";
        ImportText(text, tree);
        ASSERT_NE(Only(tree), nullptr) << c.name;
        EXPECT_EQ(Only(tree)->firstNames, c.expected) << c.name;
    }
}
