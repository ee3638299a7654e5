#include "reports/details/details_writer.h"

#include "analysis/date_checks.h"
#include "model/bounded_text.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "objects/attached_object.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/report_registry.h"
#include "reports/details/detail_texts.h"
#include "reports/details/object_printing.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace {

constexpr int kRuleWidth = 75;
constexpr double kBlockIndent = 0.4;
constexpr double kSpouseIndent = 0.5;

// A date that counts for the census: present and not a phrase.
const DateValue *RealDate(const Event &event) {
    return event.date && !event.date->IsPhrase() ? event.date.get() : nullptr;
}

}  // namespace

bool AliveOn(const Person &person, std::int32_t day, int maxAgeYears) {
    const DateValue *start = RealDate(person.birth);
    if (!start) start = RealDate(person.baptism);
    const DateValue *end = RealDate(person.death);
    if (!end) end = RealDate(person.burial);
    const std::int64_t span = std::llround(maxAgeYears * 365.25);
    const std::int64_t d = day;
    if (start && end) return start->DayNumber <= d && d <= end->DayNumber;
    if (end) return end->DayNumber - span <= d && d <= end->DayNumber;
    if (start) return start->DayNumber <= d && d <= start->DayNumber + span;
    return false;
}

DetailsWriter::DetailsWriter(ReportRun &run, const DetailsParameters &parameters)
    : run_(run),
      job_(run.Job()),
      p_(parameters),
      model_(*run.Input().model),
      pageSetup_(run.Input().options->pageSetup),
      text_(run.Job().IsTextExport()) {
    TreeOptions &options = *run.Input().options;
    const int styles[FontCount] = {kStyleDetailsTitle, kStyleDetailsCode, kStyleDetailsHeadings,
                                   kStyleDetailsNames, kStyleDetailsNotes, kStyleRevisionFooter};
    if (!text_)
        for (int i = 0; i < FontCount; ++i) fonts_[i] = job_.CreateFont(options, styles[i]);
    if (pageSetup_.footerInclude == 1) revision_ = RevisionText(pageSetup_, model_.dates);
    Select(Names);
}

DetailsWriter::~DetailsWriter() {
    for (StyleFont &font : fonts_) DeleteStyleFont(font);
}

void DetailsWriter::Select(Font font) {
    job_.ReportSelectFont(fonts_[font]);
    job_.ReportRefreshMetrics();
}

void DetailsWriter::RuleAcross(int y) {
    if (QPainter *painter = job_.Painter()) {
        painter->save();
        painter->setPen(QPen(Qt::black));
        painter->drawLine(job_.ToPrintable(job_.MarginLeft(), y),
                          job_.ToPrintable(job_.PageWidth() - job_.MarginRight(), y));
        painter->restore();
    }
}

void DetailsWriter::SectionHeading(const std::string &text) {
    Select(Headings);
    const int headingLines = 2 * job_.LineHeight();
    Select(Names);
    job_.ReportSetIndent(0, 0);
    if (text_) {
        job_.ReportParagraph(std::string(kRuleWidth, '-'));
    } else {
        const int needed = int(std::lround(job_.LineHeight() * 3.5)) + headingLines;
        const int left = job_.PageHeight() - job_.MarginBottom() - job_.CurrentY();
        // A page that holds nothing yet gains nothing from a break.
        if (left < needed && job_.CurrentY() > job_.MarginTop()) job_.ReportPageBreak();
        RuleAcross(job_.CurrentY() + job_.LineHeight() / 2);
    }
    job_.ReportBlankLines(1);
    Select(Headings);
    job_.ReportParagraph(text);
    job_.ReportBlankLines(1);
}

void DetailsWriter::DetailsBlock(const Person &person, const std::string &heading, double indent) {
    std::vector<std::string> lines;
    if (p_.aliases && !person.aliases.empty()) {
        std::string text = model_.labels.Get(ReportLabel::Alias) + " ";
        for (std::size_t i = 0; i < person.aliases.size(); ++i) {
            const Alias &alias = *person.aliases[i];
            if (i > 0) text += ", ";
            text += alias.firstNames;
            if (!alias.firstNames.empty() && !alias.surname.empty()) text += " ";
            text += alias.surname;
            if (alias.dateOfChange)
                text += " (" +
                        DateValueToText(alias.dateOfChange.get(), model_.dates.dateOutputFormat,
                                        false, kDateTextMax, model_.dates) +
                        ")";
        }
        lines.push_back(text + ".");
    }
    const ReportLabel labels[4] = {ReportLabel::Born, ReportLabel::Baptised, ReportLabel::Died,
                                   ReportLabel::Buried};
    for (int n = 1; n <= 4; ++n) {
        const Event &event = *person.EventAt(n);
        if (event.HasValue()) lines.push_back(EventText(model_, labels[n - 1], event));
    }
    for (int n = 1; n <= 2; ++n) {
        std::size_t valueLength = 0;
        std::string text = UserFieldText(person, n, kMaxStoredText, model_, &valueLength);
        if (valueLength > 0) lines.push_back(std::move(text));
    }
    if (p_.notes) lines.push_back(person.notes);

    bool headingPending = !heading.empty();
    bool indentSet = false;
    for (const std::string &line : lines) {
        if (line.empty()) continue;
        if (!indentSet) {
            if (headingPending) job_.ReportParagraph(heading);
            headingPending = false;
            job_.ReportSetIndent(indent, indent);
            indentSet = true;
        }
        job_.ReportParagraph(line);
    }
    if (!p_.censusMode) RecordObjects(person, headingPending ? heading : std::string(), indent);
}

void DetailsWriter::RecordObjects(const TreeRecord &record, const std::string &heading,
                                  double indent) {
    if (!p_.loadObjects || !record.hasObjects) return;
    ObjectListData list;
    if (!p_.loadObjects(record, list) || list.objects.empty()) return;
    if (!heading.empty()) job_.ReportParagraph(heading);
    job_.ReportSetIndent(indent, indent);
    PrintObjects(job_, list, indent);
}

bool DetailsWriter::Alive(const Person &person) const {
    return AliveOn(person, p_.censusDate.DayNumber, p_.maxAgeYears);
}

std::string DetailsWriter::ReferenceTail(const Person &person, bool withParents) const {
    const Family *parents = withParents ? person.parentFamily : nullptr;
    std::string tail = " [";
    if (p_.codes) tail += ShortCode(person.code);
    if (p_.codes && parents) tail += "/";
    if (parents) tail += ShortCode(parents->code);
    return tail + "]";
}

std::string DetailsWriter::PersonReference(const Person *person) const {
    if (!person) return UnknownText(model_);
    std::string text = FullName(*person);
    if (p_.codes || person->parentFamily) text += ReferenceTail(*person, true);
    return text;
}

void DetailsWriter::MarriageEvents(const Family &family) {
    if (family.marriage.HasValue())
        job_.ReportParagraph(EventText(model_, ReportLabel::Married, family.marriage) + ".");
    if (family.divorce.HasValue())
        job_.ReportParagraph(EventText(model_, ReportLabel::Divorced, family.divorce) + ".");
}

void DetailsWriter::PersonEntry(const Person &person, bool showSurname, bool mainPerson) {
    if (p_.censusMode && !Alive(person)) return;
    Select(Names);
    job_.ReportSetIndent(0, 0);
    std::string text = person.firstNames;
    if (showSurname && !person.surname.empty()) {
        if (!text.empty()) text += " ";
        text += person.surname;
    }
    if (p_.codes || (mainPerson && person.parentFamily)) text += ReferenceTail(person, mainPerson);
    const int x2 = job_.MarginLeft() + job_.TextWidth(text);

    if (person.marriages.empty()) job_.ReportParagraph(text);
    bool printed = false;
    for (const Family *marriage : person.marriages) {
        if (run_.Cancelled()) return;
        const DateValue *married = RealDate(marriage->marriage);
        const bool kept = !p_.censusMode || !married || married->DayNumber <= p_.censusDate.DayNumber;
        if (!kept) {
            if (!printed) {
                Select(Names);
                job_.ReportSetIndent(0, 0);
                job_.ReportParagraph(text);
                printed = true;
            }
            text.clear();
            continue;
        }
        const bool male = person.sex == 1;
        const Person *spouse = male ? marriage->mother : marriage->father;
        text += " = " + PersonReference(spouse) + "   > " + CodeLabel(marriage->code);
        Select(Names);
        job_.ReportSetIndent(0, 0);
        if (!printed) {
            job_.ReportParagraph(text);
            printed = true;
        } else {
            // Text at a position does not move down, so it never breaks the
            // page itself; a line below the last one would run into the footer.
            if (!text_ && job_.CurrentY() > job_.BottomLimit()) job_.ReportPageBreak();
            job_.ReportTextAt(text, x2);
            job_.ReportBlankLines(1);
        }
        Select(Notes);
        job_.ReportSetIndent(kBlockIndent, kBlockIndent);
        MarriageEvents(*marriage);
        if (!mainPerson && male) {
            // The wife's details belong to her husband's entry unless her own
            // parents' page shows them; the man himself is never his own spouse.
            for (const Person *candidate : {marriage->mother, marriage->father}) {
                if (!candidate || candidate == &person) continue;
                if (candidate->parentFamily && !p_.detailsEverywhere) continue;
                Select(Notes);
                job_.ReportSetIndent(kBlockIndent, kBlockIndent);
                DetailsBlock(*candidate, FullName(*candidate) + ":", kSpouseIndent);
                break;
            }
        }
        text.clear();
    }
    Select(Notes);
    job_.ReportSetIndent(kBlockIndent, kBlockIndent);
    DetailsBlock(person, std::string(), kBlockIndent);
    job_.ReportBlankLines(1);
}

void DetailsWriter::SetRecordFooter(const std::string &codeLabel) {
    if (pageSetup_.footerInclude != 1) return;
    std::string footer = codeLabel;
    if (p_.censusMode) footer += p_.censusText;
    footer += " " + revision_;
    Select(FooterFont);
    job_.SetFooter(fonts_[FooterFont], footer);
}

void DetailsWriter::PageTitle(const std::string &exportTitle, const std::string &shortCode,
                              const std::string &centred) {
    Select(Code);
    if (text_) {
        job_.ReportSetIndent(0, 0);
        job_.ReportParagraph(exportTitle);
        job_.ReportParagraph(std::string(exportTitle.size(), '-'));
        job_.ReportBlankLines(1);
        return;
    }
    if (job_.CurrentY() > job_.BottomLimit()) job_.ReportPageBreak();
    job_.ReportTextAt(shortCode, job_.PageWidth() - job_.MarginRight() - job_.TextWidth(shortCode));
    Select(Title);
    if (!centred.empty()) {
        const double middle = job_.MarginLeft() +
                              (job_.PageWidth() - job_.MarginLeft() - job_.MarginRight()) / 2.0;
        job_.ReportTextAt(centred, int(std::lround(middle - job_.TextWidth(centred) / 2.0 + 0.5)));
    }
    job_.ReportBlankLines(1);
}

void DetailsWriter::FamilyPage(const Family &family) {
    if (p_.censusMode) {
        bool anyone = (family.father && Alive(*family.father)) ||
                      (family.mother && Alive(*family.mother));
        for (const Person *child : family.children) anyone = anyone || Alive(*child);
        // A skipped family leaves the footer alone: the page shows another one.
        if (!anyone) return;
    }
    SetRecordFooter(CodeLabel(family.code));
    const Person *father = family.father;
    const std::string surname = father ? father->surname : std::string();
    PageTitle(surname + " - " + ShortCode(family.code), ShortCode(family.code), surname);

    SectionHeading(model_.labels.Get(ReportLabel::Parents));
    Select(Names);
    job_.ReportSetIndent(0, 0);
    job_.ReportParagraph(PersonReference(family.father) + " = " + PersonReference(family.mother));
    Select(Notes);
    job_.ReportSetIndent(kBlockIndent, kBlockIndent);
    MarriageEvents(family);
    for (const Person *parent : {family.father, family.mother}) {
        if (!parent || (parent->parentFamily && !p_.detailsEverywhere)) continue;
        Select(Notes);
        job_.ReportSetIndent(kBlockIndent, kBlockIndent);
        DetailsBlock(*parent, FullName(*parent) + ":", kSpouseIndent);
    }
    job_.ReportBlankLines(1);

    if (!family.children.empty()) {
        SectionHeading(model_.labels.Get(ReportLabel::Children));
        for (const Person *child : family.children) {
            if (run_.Cancelled()) return;
            const bool sameSurname = father && !father->surname.empty() && !child->surname.empty() &&
                                     father->surname == child->surname;
            PersonEntry(*child, !sameSurname, false);
        }
    }

    if (!p_.censusMode) {
        ObjectListData list;
        const bool loaded = p_.loadObjects && family.hasObjects && p_.loadObjects(family, list);
        if (!list.objects.empty() || !family.notes.empty()) {
            SectionHeading(model_.labels.Get(ReportLabel::Family));
            Select(Notes);
            if (p_.notes && !family.notes.empty()) job_.ReportParagraph(family.notes);
            if (loaded && !list.objects.empty()) PrintObjects(job_, list, 0);
        }
    }
    if (p_.familyPerPage)
        job_.ReportPageBreak();
    else
        job_.ReportBlankLines(3);
}

void DetailsWriter::PersonPage(const Person &person) {
    SetRecordFooter(CodeLabel(person.code));
    const std::string name = FullName(person);
    PageTitle(name + " - " + ShortCode(person.code), ShortCode(person.code), name);
    Select(Names);
    job_.ReportSetIndent(0, 0);
    if (!text_) {
        RuleAcross(job_.CurrentY() + job_.LineHeight() / 2);
        job_.ReportBlankLines(2);
    }
    PersonEntry(person, true, true);
    job_.ReportPageBreak();
}

namespace {

// The families of the run's scope in their order, with the count for the
// progress display.
template <class Visit>
void ForEachFamily(const FamilyTree &tree, const DetailsParameters &p, ReportRun &run,
                   Visit &&visit) {
    std::int64_t position = 0;
    auto one = [&](const Family &family) {
        if (run.Cancelled()) return false;
        run.Step(++position);
        visit(family);
        return !run.Cancelled();
    };
    switch (p.scope) {
    case DetailsScope::All: {
        std::vector<const Family *> families;
        tree.ForEach([&](const TreeRecord &r) {
            if (r.IsFamily()) families.push_back(static_cast<const Family *>(&r));
        });
        run.StartProgress(std::int64_t(families.size()));
        for (const Family *f : families)
            if (!one(*f)) return;
        break;
    }
    case DetailsScope::Selection: {
        const std::vector<Family *> selection = tree.selection;
        run.StartProgress(std::int64_t(selection.size()));
        for (const Family *f : selection)
            if (!one(*f)) return;
        break;
    }
    case DetailsScope::Range: {
        const std::uint16_t to = std::min(p.to, tree.lastFamilyCode.number);
        run.StartProgress(std::int64_t(tree.CountInRange(FamilyKind, p.from, to)));
        for (unsigned code = p.from; code <= to; ++code)
            if (const Family *f = tree.FindFamily(std::uint16_t(code)))
                if (!one(*f)) return;
        break;
    }
    }
}

bool WriteFamilyPages(ReportRun &run, DetailsParameters p) {
    if (p.censusMode && run.Input().options->pageSetup.footerInclude == 1) {
        const ModelContext &model = *run.Input().model;
        p.censusText = model.labels.Get(ReportLabel::Census) + " " +
                       DateValueToText(&p.censusDate, model.dates.dateOutputFormat, false,
                                       kDateTextMax, model.dates);
    }
    DetailsWriter writer(run, p);
    ForEachFamily(*run.Input().tree, p, run, [&](const Family &f) { writer.FamilyPage(f); });
    return !p.familyPerPage;
}

}  // namespace

bool WriteFamilyDetails(ReportRun &run, const DetailsParameters &parameters) {
    return WriteFamilyPages(run, parameters);
}

bool WriteCensus(ReportRun &run, const DetailsParameters &parameters) {
    return WriteFamilyPages(run, parameters);
}

bool WritePersonDetails(ReportRun &run, const DetailsParameters &p) {
    const FamilyTree &tree = *run.Input().tree;
    DetailsWriter writer(run, p);
    std::int64_t position = 0;
    auto one = [&](const Person &person) {
        if (run.Cancelled()) return false;
        run.Step(++position);
        writer.PersonPage(person);
        return !run.Cancelled();
    };
    switch (p.scope) {
    case DetailsScope::All: {
        std::vector<const Person *> people;
        tree.ForEach([&](const TreeRecord &r) {
            if (r.IsPerson()) people.push_back(static_cast<const Person *>(&r));
        });
        run.StartProgress(std::int64_t(people.size()));
        for (const Person *person : people)
            if (!one(*person)) break;
        break;
    }
    case DetailsScope::Selection:
        run.StartProgress(1);
        if (const Person *person = tree.FindPerson(p.person)) one(*person);
        break;
    case DetailsScope::Range: {
        const std::uint16_t to = std::min(p.to, tree.lastPersonCode.number);
        run.StartProgress(std::int64_t(tree.CountInRange(PersonKind, p.from, to)));
        for (unsigned code = p.from; code <= to; ++code)
            if (const Person *person = tree.FindPerson(std::uint16_t(code)))
                if (!one(*person)) break;
        break;
    }
    }
    return false;
}
