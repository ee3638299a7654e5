/*
 * Wraps the date library's CodedDate so that its malloc'ed phrase has exactly one owner, and turns
 * the library's fixed-size C buffers into std::string results. Each library call is given the
 * program-wide month and day tables from DateSettings, which LoadMonthAndDayNames fills from an
 * INI file or the program's string table. A last character that the library's byte limits may have
 * cut is removed from its texts, and phrases are cut by characters rather than bytes.
 */
#include "model/date_value.h"

#include "model/ini_file.h"
#include "model/program_strings.h"
#include "model/unicode_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

// A new date has no phrase, so copying or destroying it frees nothing.
DateValue::DateValue() : CodedDate{0, nullptr, QL_QUALIFIER_NONE, 1, 1, 1} {}

// The delegation leaves a null phrase in this object before COPYDATE fills it from other.
DateValue::DateValue(const DateValue &other) : DateValue() { COPYDATE(&other, this); }

// All fields, the phrase pointer included, are taken over, and other's pointer is nulled so only
// this object frees it.
DateValue::DateValue(DateValue &&other) noexcept : CodedDate(other) { other.Phrase = nullptr; }

DateValue &DateValue::operator=(const DateValue &other) {
    COPYDATE(&other, this);
    return *this;
}

DateValue &DateValue::operator=(DateValue &&other) noexcept {
    // Without the self check, the phrase would be freed and then copied back into this object.
    if (this != &other) {
        std::free(Phrase);
        static_cast<CodedDate &>(*this) = other;
        other.Phrase = nullptr;
    }
    return *this;
}

DateValue::~DateValue() { std::free(Phrase); }

// The old phrase is freed first. An empty text is freed at once instead of kept, so an adopted
// phrase is never empty.
void DateValue::AdoptPhrase(char *text) {
    std::free(Phrase);
    Phrase = nullptr;
    if (text && *text) Phrase = text;
    else std::free(text);
}

DateSettings::DateSettings() {
    // Month names and day names start zeroed; LoadMonthAndDayNames writes them later.
    static const uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int i = 0; i < 12; ++i) {
        monthTable[i].DaysInMonth = kDays[i];
        std::memset(monthTable[i].MonthName, 0, sizeof monthTable[i].MonthName);
    }
    for (DayName &d : dayNameTable) std::memset(d, 0, sizeof d);
}

namespace {

// The library counts bytes. A phrase is the user's own text, so it is cut
// here by characters, as the library would cut it in bytes.
constexpr int kDecodedMax = QL_DATE_DECODE_SIZE - 1;
constexpr int kStringMax = QL_DATE_STRING_SIZE - 1;

// Both callers test IsPhrase first, so Phrase is never null here.
std::string PhraseText(const DateValue &date) {
    return std::string(FirstChars(date.Phrase, kDecodedMax));
}

// A byte limit of the library may have cut the last name in two.
std::string WithoutCutCharacter(std::string text) {
    // Steps back over at most four trailing continuation bytes, then onto a lead byte, and drops
    // that tail if it is not valid UTF-8. For example, "M\xC3" is cut to "M", while "Mä" (C3 A4)
    // is kept whole.
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0 && static_cast<unsigned char>(text[start - 1]) >= 0xC0) --start;
    if (!IsValidUtf8(std::string_view(text).substr(start))) text.resize(start);
    return text;
}

}  // namespace

std::string DateValueToText(const DateValue *date, const DateFormat &format, bool quotePhrase,
                            int maxLength, const DateSettings &settings) {
    if (!date) return std::string();
    // A negative maxLength becomes 0 and gives an empty text, and anything above kStringMax is
    // held to kStringMax.
    const std::size_t limit = std::size_t(std::clamp(maxLength, 0, kStringMax));
    std::string text;
    if (date->IsPhrase()) {
        // The opening quote is counted in the limit, because the character limit is applied to the
        // whole text below.
        if (quotePhrase) text = "'";
        text += PhraseText(*date);
    } else {
        char buffer[QL_DATE_STRING_SIZE];
        GETDATESTR(date, buffer, &format, 0, kStringMax, settings.monthTable,
                   settings.dayNameTable);
        // The cut last character is trimmed before the character limit is applied, so the limit
        // counts only whole characters.
        text = WithoutCutCharacter(buffer);
    }
    CutChars(text, limit);
    return text;
}

bool TextToDateValue(DateValue &date, const std::string &text, const DateFormat &format,
                     std::string &message, bool required, const DateSettings &settings) {
    char buffer[QL_DATE_MESSAGE_SIZE] = "";
    bool ok = CODEDATE(&date, text.c_str(), &format, buffer, required ? 1 : 0,
                       settings.monthTable, settings.dayNameTable) != 0;
    // On success message is emptied, so a text left from an earlier failed call does not remain.
    message = ok ? std::string() : std::string(buffer);
    return ok;
}

std::string DecodeDateValue(const DateValue &date, const DateFormat &format,
                            const DateSettings &settings) {
    // A phrase skips the library entirely and is only cut to kDecodedMax characters.
    if (date.IsPhrase()) return PhraseText(date);
    char text[QL_DATE_DECODE_SIZE];
    DECODEDATE(&date, text, &format, settings.monthTable, settings.dayNameTable);
    return WithoutCutCharacter(text);
}

void SetDateValueToToday(DateValue &date, const DateSettings &settings) {
    GETTODAYSDATE(&date, settings.monthTable, settings.dayNameTable);
}

namespace {

void SetName(char *dest, std::string_view name) {
    // The whole slot is zeroed first, so a shorter new name leaves no bytes of the old one behind.
    std::memset(dest, 0, QL_DATE_NAME_SIZE);
    // The tables hold bytes; a name too long for them loses whole characters.
    const std::string_view fits = FitBytes(name, kDateNameMax);
    std::memcpy(dest, fits.data(), fits.size());
}

}  // namespace

void LoadMonthAndDayNames(DateSettings &settings, int firstMonthText, int firstDayText,
                          const std::string *iniPath) {
    // With an INI path, both tables come from the file and the two string-table numbers are
    // ignored.
    if (iniPath) {
        IniFile ini;
        ini.Load(*iniPath);  // a missing file leaves every name "*ERR*"
        for (int i = 1; i <= 12; ++i)
            SetName(settings.monthTable[i - 1].MonthName,
                    ini.GetString("Months", std::to_string(i), "*ERR*", kDateNameMax));
        for (int i = 1; i <= 7; ++i)
            SetName(settings.dayNameTable[i - 1],
                    ini.GetString("Days", std::to_string(i), "*ERR*", kDateNameMax));
        return;
    }
    // Month i takes string firstMonthText + i - 1. For example, a first text of 200 gives months
    // from 200 through 211; the seven day names follow the same pattern.
    if (firstMonthText != 0)
        for (int i = 1; i <= 12; ++i)
            SetName(settings.monthTable[i - 1].MonthName, ProgramString(firstMonthText + i - 1));
    if (firstDayText != 0)
        for (int i = 1; i <= 7; ++i)
            SetName(settings.dayNameTable[i - 1], ProgramString(firstDayText + i - 1));
}
