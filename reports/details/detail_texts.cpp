/*
 * Builds the short texts of the detail reports: code labels, the bracketed unknown label, names in
 * either order, and event lines made of a label, a formatted date and a place.
 */
#include "reports/details/detail_texts.h"

#include "model/date_value.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"

namespace {

constexpr std::size_t kUnknownMax = 60;

}  // namespace

std::string CodeLabel(RecordCode code) { return CodeText(code, true); }

std::string ShortCode(RecordCode code) { return CodeText(code, false); }

std::string UnknownText(const ModelContext &model) {
    std::string text(1, '[');
    text += FirstChars(model.labels.Get(ReportLabel::Unknown), kUnknownMax);
    text += ']';
    return text;
}

std::string FullName(const Person &person) {
    if (person.firstNames.empty()) return person.surname;
    if (person.surname.empty()) return person.firstNames;
    return person.firstNames + " " + person.surname;
}

std::string SurnameFirst(const std::string &surname, const std::string &forenames) {
    // "Smith" and "John" give "Smith, John". When either part is empty the other is returned
    // alone, and two empty parts give an empty text.
    if (!surname.empty() && !forenames.empty()) return surname + ", " + forenames;
    return surname + forenames;
}

std::string DateAndPlace(const ModelContext &model, const Event &event) {
    std::string text = DateValueToText(event.date.get(), model.dates.dateOutputFormat, false,
                                       kDateTextMax, model.dates);
    if (!text.empty() && !event.place.empty()) text += ", ";
    return text + event.place;
}

std::string EventText(const ModelContext &model, ReportLabel label, const Event &event) {
    // The blank after the label is always added, even when the event has neither date nor place.
    return model.labels.Get(label) + " " + DateAndPlace(model, event);
}
