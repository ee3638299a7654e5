/*
 * Lays out the family details, person details and census pages using only the print job's
 * primitives. WriteFamilyPages and WritePersonDetails collect the records of the run's scope
 * through ScopeFamilies or ScopePeople, start the progress count and build one DetailsWriter. They
 * then call FamilyPage or PersonPage for each record until the run is cancelled. The writer
 * creates its fonts in the constructor and releases them in the destructor. The job keeps one
 * current font and its metrics, so every step selects its font before it measures or prints. In
 * census mode AliveOn, CensusKeeps and Happened filter people, families and events against the
 * census date, while text export skips fonts, rules and positioned text.
 */
#include "reports/details/details_writer.h"

#include "analysis/date_checks.h"
#include "model/bounded_text.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"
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

// Count of dashes that stands in for the drawn rule above a section heading in text export.
constexpr int kRuleWidth = 75;
// Indents passed to ReportSetIndent: events and details sit under a name, and a spouse's or
// parent's own block sits a little deeper.
constexpr double kBlockIndent = 0.4;
constexpr double kSpouseIndent = 0.5;
// Thickness of a drawn rule in points, turned into device units through the vertical resolution
// over 72.
constexpr double kRulePoints = 0.5;

// A date that counts for the census: present and not a phrase.
const DateValue *RealDate(const Event &event) {
    return event.date && !event.date->IsPhrase() ? event.date.get() : nullptr;
}

}  // namespace

// The interval runs from birth, or baptism when birth has no real date, to death, or burial when
// death has none. A missing end is filled in from the other end with span days. Example: a birth
// at day 1000 with no death and maxAgeYears 150 gives span llround(54787.5) = 54788, so the person
// is alive from day 1000 through day 55788. Both ends of the interval count as alive.
bool AliveOn(const Person &person, std::int32_t day, int maxAgeYears) {
    const DateValue *start = RealDate(person.birth);
    if (!start) start = RealDate(person.baptism);
    const DateValue *end = RealDate(person.death);
    if (!end) end = RealDate(person.burial);
    const std::int64_t span = std::llround(maxAgeYears * 365.25);
    // The day is widened to 64 bits so that adding or subtracting span cannot overflow a 32-bit
    // day number.
    const std::int64_t d = day;
    if (start && end) return start->DayNumber <= d && d <= end->DayNumber;
    if (end) return end->DayNumber - span <= d && d <= end->DayNumber;
    if (start) return start->DayNumber <= d && d <= start->DayNumber + span;
    return false;
}

// Outside a census every family is kept. In a census the family is kept as soon as the father, the
// mother or any one child is alive on the census day.
bool CensusKeeps(const Family &family, const DetailsParameters &p) {
    if (!p.censusMode) return true;
    const std::int32_t day = p.censusDate.DayNumber;
    bool anyone = (family.father && AliveOn(*family.father, day, p.maxAgeYears)) ||
                  (family.mother && AliveOn(*family.mother, day, p.maxAgeYears));
    for (const Person *child : family.children)
        anyone = anyone || AliveOn(*child, day, p.maxAgeYears);
    return anyone;
}

// Fonts are created only for printing, because text export measures nothing. The revision text is
// made once, and only when the page setup includes the footer. The names font is selected last so
// the first measurements use it.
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

// Metrics are refreshed on every switch, because LineHeight and TextWidth read from the job follow
// the current font. HeadingRoom and PageTitle depend on this to measure in more than one font.
void DetailsWriter::Select(Font font) {
    job_.ReportSelectFont(fonts_[font]);
    job_.ReportRefreshMetrics();
}

void DetailsWriter::RuleAcross(int y) {
    // Only a job with a painter draws anything. save and restore keep the rule's pen from leaking
    // into the text that follows.
    if (QPainter *painter = job_.Painter()) {
        painter->save();
        // Half a point at the least: a hairline vanishes on paper.
        QPen pen(Qt::black);
        // At 300 dpi the pen is 300 × 0.5 / 72 ≈ 2.08 device units wide. At 96 dpi it would be
        // 0.67, so it is raised to 1.
        pen.setWidthF(std::max(1.0, job_.ResolutionY() * kRulePoints / 72.0));
        painter->setPen(pen);
        painter->drawLine(job_.ToPrintable(job_.MarginLeft(), y),
                          job_.ToPrintable(job_.PageWidth() - job_.MarginRight(), y));
        painter->restore();
    }
}

void DetailsWriter::PageBreak() {
    // A record that ended at the foot of a page has already begun the next
    // one: a break there would leave a page holding only the footer.
    if (text_ || job_.PageHasContent()) job_.ReportPageBreak();
}

void DetailsWriter::SectionHeading(const std::string &text) {
    // The room is measured before anything else, because HeadingRoom switches fonts and the break
    // test below needs its result.
    const int needed = HeadingRoom();
    job_.ReportSetIndent(0, 0);
    if (text_) {
        job_.ReportParagraph(std::string(kRuleWidth, '-'));
    } else {
        const int left = job_.PageHeight() - job_.MarginBottom() - job_.CurrentY();
        // A page that holds nothing yet gains nothing from a break.
        if (left < needed && job_.CurrentY() > job_.MarginTop()) job_.ReportPageBreak();
        // The rule is drawn through the middle of the current line. The blank line that follows
        // then moves past it.
        RuleAcross(job_.CurrentY() + job_.LineHeight() / 2);
    }
    job_.ReportBlankLines(1);
    // The headings font stays selected afterwards, so callers select their own font again before
    // printing body text.
    Select(Headings);
    job_.ReportParagraph(text);
    job_.ReportBlankLines(1);
}

// Gathers up to eight lines: aliases, the four events, two user fields and notes. Empty lines are
// dropped. The heading and the indent are issued only before the first line that prints. When no
// line prints, the heading is still pending and goes to RecordObjects, so it appears only above
// objects. Objects are left out in a census.
void DetailsWriter::DetailsBlock(const Person &person, const std::string &heading, double indent) {
    std::vector<std::string> lines;
    if (p_.aliases && !person.aliases.empty()) {
        // Example result: the Alias label, then "John Smith (date), Jo Smith." with one entry per
        // alias, separated by commas.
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
    // EventAt numbers 1 to 4 are paired, in order, with the Born, Baptised, Died and Buried labels
    // through labels[n - 1].
    for (int n = 1; n <= 4; ++n) {
        const Event &event = *person.EventAt(n);
        if (event.HasValue()) lines.push_back(EventText(model_, labels[n - 1], event));
    }
    for (int n = 1; n <= 2; ++n) {
        std::size_t valueLength = 0;
        // valueLength, rather than the text, decides inclusion, because the returned text can be
        // non-empty when the field has no value.
        std::string text = UserFieldText(person, n, kMaxStoredText, model_, &valueLength);
        if (valueLength > 0) lines.push_back(std::move(text));
    }
    // The notes are added even when empty; the print loop skips empty lines.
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
    // Nothing prints, not even the heading, unless there is a loader, the record is marked as
    // having objects, loading succeeds and the list is not empty.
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

// With codes on and a parent family the tail reads " [person code/family code]". With codes off it
// reads " [family code]". Without parents it reads " [person code]". When withParents is false the
// family code is never added. Callers add the tail only when one of the two parts will be present.
std::string DetailsWriter::ReferenceTail(const Person &person, bool withParents) const {
    const Family *parents = withParents ? person.parentFamily : nullptr;
    std::string tail = " [";
    if (p_.codes) tail += ShortCode(person.code);
    if (p_.codes && parents) tail += "/";
    if (parents) tail += ShortCode(parents->code);
    return tail + "]";
}

std::string DetailsWriter::PersonReference(const Person *person) const {
    // A missing person, such as an unknown spouse or parent, prints the model's unknown text with
    // no tail.
    if (!person) return UnknownText(model_);
    std::string text = FullName(*person);
    if (p_.codes || person->parentFamily) {
        std::string tail = ReferenceTail(*person, true);
        // Without a name the tail's blank would double the one before it.
        if (text.empty()) tail.erase(0, 1);
        text += tail;
    }
    return text;
}

bool DetailsWriter::Happened(const Event &event) const {
    // In a census, an event with no real date counts as having happened.
    if (!p_.censusMode) return true;
    const DateValue *date = RealDate(event);
    return !date || date->DayNumber <= p_.censusDate.DayNumber;
}

void DetailsWriter::MarriageEvents(const Family &family) {
    // A census shows a marriage or divorce only once it has happened.
    if (family.marriage.HasValue() && Happened(family.marriage))
        job_.ReportParagraph(EventText(model_, ReportLabel::Married, family.marriage) + ".");
    if (family.divorce.HasValue() && Happened(family.divorce))
        job_.ReportParagraph(EventText(model_, ReportLabel::Divorced, family.divorce) + ".");
}

// Prints the name line, one line per marriage and then the person's own details block. A person
// who is not alive on the census day is skipped entirely. The first kept marriage shares the
// name's line. Each later one starts at x2, where the name ended, so the spouses line up in a
// column.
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
    // x2 is measured in the names font before any marriage changes the font.
    const int x2 = job_.MarginLeft() + job_.TextWidth(text);

    // A person with no marriages gets the name alone here. Otherwise the first printed marriage
    // line carries the name.
    if (person.marriages.empty()) job_.ReportParagraph(text);
    bool printed = false;
    for (const Family *marriage : person.marriages) {
        if (run_.Cancelled()) return;
        const DateValue *married = RealDate(marriage->marriage);
        // In a census, a marriage whose real date falls after the day is dropped. A marriage with
        // no real date is kept.
        const bool kept = !p_.censusMode || !married || married->DayNumber <= p_.censusDate.DayNumber;
        if (!kept) {
            // Even when a marriage is dropped, the name still prints once, so the person appears.
            // The text is then cleared, so later kept marriages go at x2 with only their " =
            // spouse" part.
            if (!printed) {
                Select(Names);
                job_.ReportSetIndent(0, 0);
                job_.ReportParagraph(text);
                printed = true;
            }
            text.clear();
            continue;
        }
        // For a person whose sex is 1 the spouse is the family's mother; for anyone else it is the
        // father.
        const bool male = person.sex == 1;
        const Person *spouse = male ? marriage->mother : marriage->father;
        // Example line: "Mary Smith = John Brown [..]   > " followed by the family's code label.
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
        // Only a child entry for a man whose sex is 1 prints the wife's block. The loop stops
        // after the first block printed.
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
    // The person's own details come after all the marriage lines, at the block indent with no
    // heading.
    DetailsBlock(person, std::string(), kBlockIndent);
    job_.ReportBlankLines(1);
}

void DetailsWriter::SetRecordFooter(const std::string &codeLabel) {
    // Without footerInclude 1 the footer is left as it is. Otherwise the footer is the code label,
    // then the census words in a census, then a blank and the revision text.
    if (pageSetup_.footerInclude != 1) return;
    std::string footer = codeLabel;
    if (p_.censusMode) footer += p_.censusText;
    footer += " " + revision_;
    Select(FooterFont);
    job_.SetFooter(fonts_[FooterFont], footer);
}

// In text export the title is underlined with one dash per character. CharCount is used rather
// than the byte count so that non-ASCII names get the right length. In print the short code is
// right-aligned at the right margin and the title is centred above it.
void DetailsWriter::PageTitle(const std::string &exportTitle, const std::string &shortCode,
                              const std::string &centred) {
    Select(Code);
    if (text_) {
        job_.ReportSetIndent(0, 0);
        job_.ReportParagraph(exportTitle);
        job_.ReportParagraph(std::string(CharCount(exportTitle), '-'));
        job_.ReportBlankLines(1);
        return;
    }
    const int right = job_.PageWidth() - job_.MarginRight();
    const int codeX = right - job_.TextWidth(shortCode);
    Select(Title);
    // The centred title keeps a blank's width clear of the code, and as much
    // on the left; a longer one wraps onto further centred lines.
    const double middle = job_.MarginLeft() + (right - job_.MarginLeft()) / 2.0;
    const std::vector<std::string> lines =
        centred.empty() ? std::vector<std::string>()
                        : FitLines(centred, int(2 * (codeX - job_.TextWidth(" ") - middle)));
    // The height counts at least one line, because the code line is printed even when there is no
    // centred title.
    const int titleHeight = job_.LineHeight() * int(std::max<std::size_t>(lines.size(), 1));
    // The title goes to the next page with the heading below it, rather
    // than stand alone at the foot of this one.
    const int needed = titleHeight + HeadingRoom();
    const int left = job_.PageHeight() - job_.MarginBottom() - job_.CurrentY();
    // The page breaks when the current line is already below the bottom limit, or when the title
    // and a heading will not fit on a page that already holds something.
    if (job_.CurrentY() > job_.BottomLimit() ||
        (left < needed && job_.CurrentY() > job_.MarginTop()))
        job_.ReportPageBreak();
    // The font is selected again because HeadingRoom above left the names font current.
    Select(Code);
    job_.ReportTextAt(shortCode, codeX);
    Select(Title);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) job_.ReportBlankLines(1);
        job_.ReportTextAt(lines[i], int(std::lround(middle - job_.TextWidth(lines[i]) / 2.0 + 0.5)));
    }
    job_.ReportBlankLines(1);
}

// Example: a heading line height of 40 and a names line height of 30 give 2 × 40 + lround(105) =
// 185.
int DetailsWriter::HeadingRoom() {
    Select(Headings);
    const int headingLines = 2 * job_.LineHeight();
    Select(Names);
    return int(std::lround(job_.LineHeight() * 3.5)) + headingLines;
}

// Greedy wrap measured in the current font, so the caller must select the font first. Runs of
// blanks produce empty words, which are skipped. A word too wide for any line is cut by code
// points into the longest prefix that fits, keeping at least one character, so the loop always
// advances. With room for five characters, "abcdefghij" gives "abcde", and then "fghij" becomes
// the current line for the next words to join.
std::vector<std::string> DetailsWriter::FitLines(const std::string &text, int width) const {
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string &candidate) { return job_.TextWidth(candidate) <= width; };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && fits(line + " " + word)) {
            line += " " + word;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        // A word wider than the line is cut where it reaches the edge,
        // between characters, keeping at least one on each line.
        while (!fits(word) && BytesOfChars(word, 1) < word.size()) {
            std::size_t keep = BytesOfChars(word, 1);
            // keep ends as the longest prefix that fits. next moves one code point ahead each time
            // and stops at the word's end or at the first prefix that is too wide.
            for (std::size_t next = keep;; keep = next) {
                NextCodePoint(word, next);
                if (next >= word.size() || !fits(word.substr(0, next))) break;
            }
            lines.push_back(word.substr(0, keep));
            word.erase(0, keep);
        }
        line = std::move(word);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void DetailsWriter::FamilyPage(const Family &family) {
    // A skipped family leaves the footer alone: the page shows another one.
    if (!CensusKeeps(family, p_)) return;
    // The footer is set before the title so that the page the title lands on carries this family's
    // code.
    SetRecordFooter(CodeLabel(family.code));
    const Person *father = family.father;
    const std::string surname = father ? father->surname : std::string();
    PageTitle(surname + " - " + ShortCode(family.code), ShortCode(family.code), surname);

    // In a census a parent not alive on the day is left out; an unknown
    // parent still shows as unknown beside one who is.
    const Person *parents[2] = {family.father, family.mother};
    bool shown[2] = {true, true};
    if (p_.censusMode)
        for (int i = 0; i < 2; ++i) shown[i] = !parents[i] || Alive(*parents[i]);
    const bool leftOut = !shown[0] || !shown[1];
    const bool anyParent = (shown[0] && parents[0]) || (shown[1] && parents[1]);
    // Outside a census the section always prints, and missing parents show as unknown. In a census
    // it is dropped when a parent is left out and the other is unknown or also left out. Example:
    // a dead father and no mother give shown {false, true}, leftOut true and anyParent false, so
    // no section.
    if (!leftOut || anyParent) {
        SectionHeading(model_.labels.Get(ReportLabel::Parents));
        Select(Names);
        job_.ReportSetIndent(0, 0);
        std::string couple;
        if (shown[0]) couple = PersonReference(parents[0]);
        // When only one parent is shown, that parent stands alone without " = ".
        if (shown[0] && shown[1]) couple += " = ";
        if (shown[1]) couple += PersonReference(parents[1]);
        job_.ReportParagraph(couple);
        Select(Notes);
        job_.ReportSetIndent(kBlockIndent, kBlockIndent);
        // The marriage is the couple's: not shown when one of them is left out.
        if (!leftOut) MarriageEvents(family);
        for (int i = 0; i < 2; ++i) {
            const Person *parent = parents[i];
            // A parent with a parent family shows details only when detailsEverywhere is set;
            // otherwise they appear on the page of that parent family.
            if (!shown[i] || !parent || (parent->parentFamily && !p_.detailsEverywhere)) continue;
            Select(Notes);
            job_.ReportSetIndent(kBlockIndent, kBlockIndent);
            DetailsBlock(*parent, FullName(*parent) + ":", kSpouseIndent);
        }
        job_.ReportBlankLines(1);
    }

    bool anyChild = false;
    // The children heading prints only when at least one child will print. PersonEntry still skips
    // each child who is not alive.
    for (const Person *child : family.children) anyChild = anyChild || !p_.censusMode || Alive(*child);
    if (anyChild) {
        SectionHeading(model_.labels.Get(ReportLabel::Children));
        for (const Person *child : family.children) {
            if (run_.Cancelled()) return;
            // A child's surname is omitted only when it matches the father's non-empty surname.
            const bool sameSurname = father && !father->surname.empty() && !child->surname.empty() &&
                                     father->surname == child->surname;
            PersonEntry(*child, !sameSurname, false);
        }
    }

    if (!p_.censusMode) {
        ObjectListData list;
        // Objects are loaded once, and the same list decides the heading and is printed.
        const bool loaded = p_.loadObjects && family.hasObjects && p_.loadObjects(family, list);
        if (!list.objects.empty() || !family.notes.empty()) {
            SectionHeading(model_.labels.Get(ReportLabel::Family));
            Select(Notes);
            if (p_.notes && !family.notes.empty()) job_.ReportParagraph(family.notes);
            if (loaded && !list.objects.empty()) PrintObjects(job_, list, 0);
        }
    }
    // Without one family per page, three blank lines separate the families.
    if (p_.familyPerPage)
        PageBreak();
    else
        job_.ReportBlankLines(3);
}

// A person page carries the footer and title, a rule below the title in print, then the main entry
// with surname and parent reference, and ends with its own page break.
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
    PageBreak();
}

namespace {

// The families of the run's scope in their order.
std::vector<const Family *> ScopeFamilies(const FamilyTree &tree, const DetailsParameters &p) {
    std::vector<const Family *> families;
    switch (p.scope) {
    case DetailsScope::All:
        tree.ForEach([&](const TreeRecord &r) {
            if (r.IsFamily()) families.push_back(static_cast<const Family *>(&r));
        });
        break;
    case DetailsScope::Selection:
        families.assign(tree.selection.begin(), tree.selection.end());
        break;
    case DetailsScope::Range: {
        // Missing codes in the range are skipped, and a from above to gives nothing. The counter
        // is unsigned rather than std::uint16_t, so where unsigned is wider than 16 bits, reaching
        // a to of 65535 ends the loop instead of wrapping to 0.
        const std::uint16_t to = std::min(p.to, tree.lastFamilyCode.number);
        for (unsigned code = p.from; code <= to; ++code)
            if (const Family *f = tree.FindFamily(std::uint16_t(code))) families.push_back(f);
        break;
    }
    }
    return families;
}

// The people of the run's scope in code order; the one chosen person for
// the selection.
std::vector<const Person *> ScopePeople(const FamilyTree &tree, const DetailsParameters &p) {
    std::vector<const Person *> people;
    switch (p.scope) {
    case DetailsScope::All:
        tree.ForEach([&](const TreeRecord &r) {
            if (r.IsPerson()) people.push_back(static_cast<const Person *>(&r));
        });
        break;
    case DetailsScope::Selection:
        if (const Person *person = tree.FindPerson(p.person)) people.push_back(person);
        break;
    case DetailsScope::Range: {
        // The end of the range is clamped to the last person code, and codes with no person are
        // skipped.
        const std::uint16_t to = std::min(p.to, tree.lastPersonCode.number);
        for (unsigned code = p.from; code <= to; ++code)
            if (const Person *person = tree.FindPerson(std::uint16_t(code))) people.push_back(person);
        break;
    }
    }
    return people;
}

// p is a copy so that the census words can be set on it. The writer keeps a reference to this
// copy, which lives until the loop ends. The census words are made only when the footer is
// included, because only SetRecordFooter reads them.
bool WriteFamilyPages(ReportRun &run, DetailsParameters p) {
    if (p.censusMode && run.Input().options->pageSetup.footerInclude == 1) {
        const ModelContext &model = *run.Input().model;
        p.censusText = model.labels.Get(ReportLabel::Census) + " " +
                       DateValueToText(&p.censusDate, model.dates.dateOutputFormat, false,
                                       kDateTextMax, model.dates);
    }
    DetailsWriter writer(run, p);
    const std::vector<const Family *> families = ScopeFamilies(*run.Input().tree, p);
    run.StartProgress(std::int64_t(families.size()));
    std::int64_t position = 0;
    for (const Family *family : families) {
        if (run.Cancelled()) break;
        // Progress counts every family in scope, including those a census then skips.
        run.Step(++position);
        writer.FamilyPage(*family);
    }
    // With one family per page each page has already been closed by PageBreak. Otherwise the
    // result tells whether the last page still holds text.
    return !p.familyPerPage && run.Job().PageHasContent();
}

}  // namespace

bool HasFamilyPages(const FamilyTree &tree, const DetailsParameters &p) {
    // Uses the same test that FamilyPage applies first, so the answer matches what a run would
    // print. It stops at the first kept family.
    for (const Family *family : ScopeFamilies(tree, p))
        if (CensusKeeps(*family, p)) return true;
    return false;
}

bool HasPersonPages(const FamilyTree &tree, const DetailsParameters &p) {
    // A selection whose person no longer exists gives false.
    return !ScopePeople(tree, p).empty();
}

bool WriteFamilyDetails(ReportRun &run, const DetailsParameters &parameters) {
    return WriteFamilyPages(run, parameters);
}

// The census differs from family details only through censusMode and the census date in
// parameters.
bool WriteCensus(ReportRun &run, const DetailsParameters &parameters) {
    return WriteFamilyPages(run, parameters);
}

bool WritePersonDetails(ReportRun &run, const DetailsParameters &p) {
    DetailsWriter writer(run, p);
    const std::vector<const Person *> people = ScopePeople(*run.Input().tree, p);
    // The selection counts its one step even when the person is gone.
    run.StartProgress(p.scope == DetailsScope::Selection ? 1 : std::int64_t(people.size()));
    std::int64_t position = 0;
    for (const Person *person : people) {
        if (run.Cancelled()) break;
        run.Step(++position);
        writer.PersonPage(*person);
    }
    // False, because each person page ends with its own break.
    return false;
}
