/*
 * Writes and reads one optional DateValue as a type word, then the day number, qualifier, phrase
 * text and three unknown flags, so both functions must keep the same field order.
 */
#include "persist/date_stream.h"

#include "model/date_value.h"
#include "persist/stream.h"

#include <cstdlib>
#include <cstring>
#include <string>

void WriteDateObject(StreamWriter &out, const DateValue *date) {
    if (!date) {
        out.U16(kTypeNone);
        return;
    }
    out.U16(kTypeDateValue);
    out.I32(date->DayNumber);
    out.U8(date->Qualifier);
    // A null phrase is written as an empty text, and ReadDateObject then leaves the phrase unset.
    out.Text(date->Phrase ? std::string_view(date->Phrase) : std::string_view());
    out.U8(date->DayUnknown);
    out.U8(date->MonthUnknown);
    out.U8(date->YearUnknown);
}

std::unique_ptr<DateValue> ReadDateObject(StreamReader &in) {
    uint16_t type = in.U16();
    if (type == kTypeNone) return nullptr;
    if (type != kTypeDateValue) {
        in.Fail();
        return nullptr;
    }
    auto date = std::make_unique<DateValue>();
    date->DayNumber = in.I32();
    date->Qualifier = in.U8();
    std::string phrase = in.Text();
    if (!phrase.empty()) {
        char *text = static_cast<char *>(std::malloc(phrase.size() + 1));
        if (text) std::memcpy(text, phrase.c_str(), phrase.size() + 1);
        date->AdoptPhrase(text);
    }
    date->DayUnknown = in.U8();
    date->MonthUnknown = in.U8();
    date->YearUnknown = in.U8();
    // A stream that failed anywhere in the body yields no date, not a partly filled one.
    if (!in.Ok()) return nullptr;
    return date;
}
