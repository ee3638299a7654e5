/*
 * Builds the one-line texts that name persons, families, aliases and user fields, each kept within
 * max by BoundedText. The flags choose the order of name and code, whether an event is added and,
 * for families, a surnames-only form. Dates, labels and captions come from the ModelContext.
 */
#include "model/record_text.h"

#include "model/bounded_text.h"
#include "model/model_context.h"
#include "model/records.h"

namespace {

void AppendEventPart(BoundedText &out, const Event &event, const std::string &label,
                     const ModelContext &context) {
    // An event without a value adds nothing, not even its label. With both a date and a place the
    // part reads " label date, place"; with only one of them the comma is left out.
    if (!event.HasValue()) return;
    out.Append(" ").Append(label).Append(" ");
    if (event.date)
        out.Append(DateValueToText(event.date.get(), context.dates.dateInputFormat, false,
                                   kDateTextMax, context.dates));
    if (event.date && !event.place.empty()) out.Append(", ");
    out.Append(event.place);
}

// A parent's name for the short family form: surname, else the bare code.
void AppendSurnameOrCode(BoundedText &out, const Person *parent) {
    if (!parent) return;
    out.Append(parent->surname.empty() ? CodeText(parent->code, false) : parent->surname);
}

}  // namespace

// For person 12 this gives "P12", or "[P12] " when bracketed; the trailing space separates the
// code from any text that follows. A kind other than person or family gives only the number.
std::string CodeText(RecordCode code, bool bracketed) {
    std::string text;
    if (bracketed) text += '[';
    if (code.kind == PersonKind) text += 'P';
    else if (code.kind == FamilyKind) text += 'F';
    text += std::to_string(code.number);
    if (bracketed) text += "] ";
    return text;
}

std::string PersonText(const Person &person, unsigned flags, std::size_t max,
                       const ModelContext &context) {
    BoundedText out(max);
    // Here the bracketed code comes last, so the space it ends with has nothing after it, and
    // DropLast follows.
    if (flags & TextSurnameFirst) {
        out.Append(person.surname).Append(" ").Append(person.firstNames).Append(" ");
        out.Append(CodeText(person.code, true));
        out.DropLast();
    } else {
        // The code's trailing space separates it from the first names: "[P12] John Smith".
        out.Append(CodeText(person.code, true)).Append(person.firstNames).Append(" ");
        out.Append(person.surname);
    }
    if (!(flags & TextOmitEvent)) {
        // The baptism is used only when the birth has no value.
        if (person.birth.HasValue())
            AppendEventPart(out, person.birth, context.labels.Get(ReportLabel::Born2), context);
        else
            AppendEventPart(out, person.baptism, context.labels.Get(ReportLabel::Baptised2),
                            context);
    }
    return out.Take();
}

std::string FamilyText(const Family &family, unsigned flags, std::size_t max,
                       const ModelContext &context) {
    BoundedText out(max);
    // Codes and events are left out, so the result reads "Smith = P5" when the mother has no
    // surname; a missing parent leaves its side empty.
    if (flags & TextSurnamesOnly) {
        AppendSurnameOrCode(out, family.father);
        out.Append(" = ");
        AppendSurnameOrCode(out, family.mother);
        return out.Take();
    }
    if (flags & TextSurnameFirst) {
        const unsigned parentFlags = TextOmitEvent | TextSurnameFirst;
        // Each parent text is bounded by max on its own and then again as part of this text. A
        // missing parent shows as "[]".
        out.Append(family.father ? PersonText(*family.father, parentFlags, max, context) : "[]");
        out.Append(" = ");
        out.Append(family.mother ? PersonText(*family.mother, parentFlags, max, context) : "[]");
        out.Append(" ").Append(CodeText(family.code, true));
        out.DropLast();
    } else {
        // The text starts "[F3] - " and follows with each parent's default form; a missing parent
        // leaves its side of " = " empty.
        out.Append(CodeText(family.code, true)).Append("- ");
        if (family.father) out.Append(PersonText(*family.father, TextOmitEvent, max, context));
        out.Append(" = ");
        if (family.mother) out.Append(PersonText(*family.mother, TextOmitEvent, max, context));
    }
    if (!(flags & TextOmitEvent))
        AppendEventPart(out, family.marriage, context.labels.Get(ReportLabel::Married2), context);
    return out.Take();
}

std::string AliasText(const Alias &alias, unsigned flags, std::size_t max,
                      const ModelContext &context) {
    BoundedText out(max);
    if (flags & TextSurnameFirst)
        out.Append(alias.surname).Append(" ").Append(alias.firstNames);
    else
        out.Append(alias.firstNames).Append(" ").Append(alias.surname);
    if (!(flags & TextOmitEvent) && alias.dateOfChange) {
        out.Append(" (");
        out.Append(DateValueToText(alias.dateOfChange.get(), context.dates.dateInputFormat,
                                   false, kDateTextMax, context.dates));
        out.Append(")");
    }
    return out.Take();
}

std::string UserFieldText(const Person &person, int n, std::size_t max,
                          const ModelContext &context, std::size_t *valueLength) {
    const std::string *value = person.UserField(n);
    // The length is set even when the field is absent, to 0 in that case.
    if (valueLength) *valueLength = value ? CharCount(*value) : 0;
    if (!value) return std::string();
    // Any n other than 1 takes the second caption.
    const std::string &caption = n == 1 ? context.userField1Name : context.userField2Name;
    BoundedText out(max);
    out.Append(caption);
    if (!caption.empty()) out.Append(": ");
    out.Append(*value);
    return out.Take();
}
