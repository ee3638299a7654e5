// The options record: one fixed-size block per options dialog, the twenty
// text styles and the startup file, kept byte-exact for the options file.
#pragma once

#include "model/unicode_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Forward declarations are enough, since Write and Read take the streams only by reference.
class StreamReader;
class StreamWriter;

// An edit field of a dialog block. The options file holds it as N bytes of
// Windows-1252 including the terminating zero; in memory it is UTF-8 with
// room for the same N - 1 characters.
template <size_t N>
struct FixedText {
    static constexpr size_t kSize = N;  // bytes in the options file
    // kSize is the width in the file; the buffer holds up to N - 1 characters of up to four UTF-8
    // bytes plus a zero, so N = 21 gives 81 bytes here.
    char data[4 * (N - 1) + 1] = {};

    FixedText() = default;
    // Goes through Set, so a default longer than N - 1 characters is cut like any other text.
    FixedText(const char *text) { Set(text); }  // NOLINT: defaults read naturally
    void Set(std::string_view text) {
        const std::string_view kept = FirstChars(text, N - 1);
        // Zeroing the whole buffer first clears what an earlier, longer value left behind.
        std::memset(data, 0, sizeof data);
        std::memcpy(data, kept.data(), kept.size());
    }
    // strnlen is bounded by the buffer, so Get stops at the first zero and never reads past data.
    std::string Get() const { return std::string(data, strnlen(data, sizeof data)); }
};

// With each uint16_t at 2 bytes and each FixedText at its N: 3 × 2 + 4 + 21 + 5 + 21 + 5 = 62.
struct PreferencesOptions {  // 62 bytes
    uint16_t wifeAliasOnMarriage = 0;
    uint16_t displayLargeObjects = 1;
    uint16_t sortChildrenMarriages = 1;
    FixedText<4> displayTextPercent = "50";
    FixedText<21> userField1Name;
    FixedText<5> userField1Tag;
    FixedText<21> userField2Name;
    FixedText<5> userField2Tag;
    // Visit hands every field to v in declaration order; the block's byte count is the sum in that
    // order, so fields and Visit must change together.
    template <class V> void Visit(V &&v) {
        v(wifeAliasOnMarriage), v(displayLargeObjects), v(sortChildrenMarriages);
        v(displayTextPercent), v(userField1Name), v(userField1Tag), v(userField2Name), v(userField2Tag);
    }
};

// One 61-byte text and thirteen 2-byte flags: 61 + 13 × 2 = 87.
struct TextSearchOptions {  // 87 bytes
    FixedText<61> searchText;
    uint16_t searchCaseSensitive = 0, searchMarriage = 0, searchDivorce = 0, searchFamilyNotes = 0,
             searchName = 0, searchAliases = 0, searchBirth = 0, searchBaptism = 0,
             searchDeath = 0, searchBurial = 0, searchUserField1 = 0, searchUserField2 = 0,
             searchPersonNotes = 0;
    template <class V> void Visit(V &&v) {
        v(searchText), v(searchCaseSensitive), v(searchMarriage), v(searchDivorce);
        v(searchFamilyNotes), v(searchName), v(searchAliases), v(searchBirth), v(searchBaptism);
        v(searchDeath), v(searchBurial), v(searchUserField1), v(searchUserField2);
        v(searchPersonNotes);
    }
};

// 3 × 2 + 2 × 21 + 3 × 2 = 54; the defaults select all, not a selection or a range.
struct DetailsOptions {  // 54 bytes: family and person details reports
    uint16_t all = 1, selection = 0, range = 0;
    FixedText<21> from, to;
    uint16_t includePersonCodes = 0, includeAliases = 0, detailsEverywhere = 0;
    template <class V> void Visit(V &&v) {
        v(all), v(selection), v(range), v(from), v(to);
        v(includePersonCodes), v(includeAliases), v(detailsEverywhere);
    }
};

// Ten 2-byte flags, 20 bytes.
struct IndexOptions {  // 20 bytes
    uint16_t byName = 1, byCode = 0;
    uint16_t familyIndex = 1, familyCodes = 0, marriageDetails = 0;
    uint16_t personIndex = 1, personCodes = 0, birthDetails = 0, deathDetails = 0, aliases = 0;
    template <class V> void Visit(V &&v) {
        v(byName), v(byCode), v(familyIndex), v(familyCodes), v(marriageDetails);
        v(personIndex), v(personCodes), v(birthDetails), v(deathDetails), v(aliases);
    }
};

// 3 × 2 + 21 + 2 + 3 × 2 + 2 × 21 + 2 = 79.
struct TreeLayoutOptions {  // 79 bytes
    uint16_t familyCode = 1, marriageDetails = 0, childrenIcons = 0;
    FixedText<21> lineSpacing = "0.7";
    uint16_t femaleLinesDotted = 1;
    uint16_t fatherSurname = 1, bothSurnames = 0, fullNames = 0;
    FixedText<21> pagesWide = "1", pagesTall = "1";
    uint16_t keepAspectRatio = 1;
    template <class V> void Visit(V &&v) {
        v(familyCode), v(marriageDetails), v(childrenIcons), v(lineSpacing), v(femaleLinesDotted);
        v(fatherSurname), v(bothSurnames), v(fullNames), v(pagesWide), v(pagesTall);
        v(keepAspectRatio);
    }
};

// Four 21-byte margins, four flags and the footer text: 84 + 8 + 21 = 113; inches is the default
// unit.
struct PageSetup {  // 113 bytes; margins as typed, in the chosen unit
    FixedText<21> leftMargin = "1", topMargin = "1", rightMargin = "1", bottomMargin = "1";
    uint16_t unitInches = 1, unitMillimetres = 0;
    uint16_t footerInclude = 1, footerDate = 1;
    FixedText<21> footerText = "Rev:";
    template <class V> void Visit(V &&v) {
        v(leftMargin), v(topMargin), v(rightMargin), v(bottomMargin);
        v(unitInches), v(unitMillimetres), v(footerInclude), v(footerDate), v(footerText);
    }
};

// Twelve flags and one 21-byte text: 24 + 21 = 45.
struct ChartOptions {  // 45 bytes: descendant and ancestral charts
    uint16_t codes = 1, childSurnames = 1, birth = 1, baptism = 1, death = 1, burial = 1;
    uint16_t userField1 = 0, userField2 = 0, marriage = 1, divorce = 1;
    uint16_t wrapSurnames = 1, insideMargins = 1;
    FixedText<21> generations = "0";
    template <class V> void Visit(V &&v) {
        v(codes), v(childSurnames), v(birth), v(baptism), v(death), v(burial);
        v(userField1), v(userField2), v(marriage), v(divorce), v(wrapSurnames), v(insideMargins);
        v(generations);
    }
};

// Six 2-byte flags, 12 bytes; a new tree is the default.
struct GedcomImportBlock {  // 12 bytes
    uint16_t createNewTree = 1, importIntoCurrentTree = 0;
    uint16_t storeExtraInNotes = 0, listExtraInLog = 0;
    uint16_t convertInvalidDates = 1, displayHeader = 1;
    template <class V> void Visit(V &&v) {
        v(createNewTree), v(importIntoCurrentTree), v(storeExtraInNotes), v(listExtraInLog);
        v(convertInvalidDates), v(displayHeader);
    }
};

// Five flags and four texts: 10 + 61 + 201 + 61 + 201 = 534.
struct GedcomExportBlock {  // 534 bytes
    uint16_t allFamilies = 1, selectedFamilies = 0, onePerson = 0;
    uint16_t programData = 1, includeObjects = 0;
    FixedText<61> submitterName;
    FixedText<201> address;
    FixedText<61> phone;
    FixedText<201> comments;
    template <class V> void Visit(V &&v) {
        v(allFamilies), v(selectedFamilies), v(onePerson), v(programData), v(includeObjects);
        v(submitterName), v(address), v(phone), v(comments);
    }
};

// The limits are text fields held as typed, such as "150": 6 + 21 + 4 + 4 + 21 + 4 + 21 = 81.
struct DateErrorOptions {  // 81 bytes
    uint16_t checkBaptismBeforeBirth = 1, checkDeathBeforeBirth = 1, checkTooOld = 1;
    FixedText<21> maxAgeYears = "150";
    uint16_t checkMarriageBeforeParentBirth = 1, checkParentDeathBeforeMarriage = 1;
    uint16_t checkDivorceBeforeMarriage = 1, checkMotherTooYoung = 1;
    FixedText<21> minMotherAgeYears = "10";
    uint16_t checkChildAfterMotherDeath = 1, checkChildAfterFatherDeath = 1;
    FixedText<21> maxWeeksAfterFatherDeath = "40";
    template <class V> void Visit(V &&v) {
        v(checkBaptismBeforeBirth), v(checkDeathBeforeBirth), v(checkTooOld), v(maxAgeYears);
        v(checkMarriageBeforeParentBirth), v(checkParentDeathBeforeMarriage);
        v(checkDivorceBeforeMarriage), v(checkMotherTooYoung), v(minMotherAgeYears);
        v(checkChildAfterMotherDeath), v(checkChildAfterFatherDeath), v(maxWeeksAfterFatherDeath);
    }
};

// 3 × 2 + 2 × 21 + 3 × 2 + 2 × 21 + 2 × 2 = 100.
struct TimelinePrintOptions {  // 100 bytes
    uint16_t familiesAll = 1, familiesSelection = 0, familiesRange = 0;
    FixedText<21> familiesFrom, familiesTo;
    uint16_t eventsAll = 0, eventsWithinFamilies = 1, eventsRange = 0;
    FixedText<21> eventsFrom, eventsTo;
    uint16_t includeCodes = 1, includeEvents = 1;
    template <class V> void Visit(V &&v) {
        v(familiesAll), v(familiesSelection), v(familiesRange), v(familiesFrom), v(familiesTo);
        v(eventsAll), v(eventsWithinFamilies), v(eventsRange), v(eventsFrom), v(eventsTo);
        v(includeCodes), v(includeEvents);
    }
};

// 3 × 2 + 3 × 21 + 4 × 2 = 77.
struct CensusOptions {  // 77 bytes
    uint16_t all = 1, selection = 0, range = 0;
    FixedText<21> from, to, date;
    uint16_t includePersonCodes = 1, includeAliases = 0, includeNotes = 0, familyPerPage = 0;
    template <class V> void Visit(V &&v) {
        v(all), v(selection), v(range), v(from), v(to), v(date);
        v(includePersonCodes), v(includeAliases), v(includeNotes), v(familyPerPage);
    }
};

// A named text style: a logical font description, its size and colour (56 bytes).
struct TextStyle {
    // Five 2-byte fields, eight single bytes, a 32-byte face name, pointSize and colour: 10 + 8 +
    // 32 + 2 + 4 = 56.
    int16_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 400;
    uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0;
    uint8_t lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 2, lfPitchAndFamily = 0x22;
    FixedText<32> lfFaceName;
    int16_t pointSize = -10;  // negative: character height in points
    uint32_t colour = 0;      // red in the low byte
    template <class V> void Visit(V &&v) {
        v(lfHeight), v(lfWidth), v(lfEscapement), v(lfOrientation), v(lfWeight);
        v(lfItalic), v(lfUnderline), v(lfStrikeOut), v(lfCharSet);
        v(lfOutPrecision), v(lfClipPrecision), v(lfQuality), v(lfPitchAndFamily);
        v(lfFaceName), v(pointSize), v(colour);
    }
};

inline constexpr int kTextStyleCount = 20;
inline constexpr int kFirstTextStyle = 100;  // style indexes run 100 to 119

// The twelve dialog blocks in file order, then the styles array and the startup file name.
struct TreeOptions {
    PreferencesOptions preferences;
    TextSearchOptions textSearch;
    DetailsOptions details;
    IndexOptions index;
    TreeLayoutOptions treeLayout;
    PageSetup pageSetup;
    ChartOptions chart;
    GedcomImportBlock gedcomImport;
    GedcomExportBlock gedcomExport;
    DateErrorOptions dateErrors;
    TimelinePrintOptions timelinePrint;
    CensusOptions census;
    TextStyle textStyles[kTextStyleCount];
    std::string startupFile;  // at most 79 characters

    TreeOptions();  // fills the default text styles
    // Index 100 is textStyles[0] and 119 is textStyles[19]; nothing checks the range, so the index
    // must lie in 100 to 119.
    TextStyle &Style(int index) { return textStyles[index - kFirstTextStyle]; }
    const TextStyle &Style(int index) const { return textStyles[index - kFirstTextStyle]; }

    // The body of the type-106 object (without the type word).
    void Write(StreamWriter &out) const;
    bool Read(StreamReader &in);
};

// The same 79 that limits startupFile above.
inline constexpr size_t kStartupFileMax = 79;

// Byte sizes of the thirteen blocks in file order.
size_t TreeOptionsBlockSize(int block);
