/*
 * Builds the printed index of families and people as one paragraph per line under a heading for
 * each list. WriteIndex splits the tree's records into families and people and starts progress for
 * the chosen lists. It then hands each non-empty list to IndexWriter::Section, together with
 * functions that make its lines. By name, Section first gathers every line into a SortedTexts,
 * which sorts itself and drops a record's repeated lines when first read, and then prints them. By
 * code, it prints each line as it makes it, in the order the tree visits the records. The
 * IndexWriter makes its fonts when built and deletes them when destroyed, so one writer serves
 * both sections.
 */
#include "reports/details/index_report.h"

#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/report_registry.h"
#include "reports/details/detail_texts.h"

#include <algorithm>
#include <string_view>

namespace {

// The paragraph indents: each entry starts at kFirstIndent and its wrapped lines at kWrapIndent,
// so continuation lines stand further in than the entry's start.
constexpr double kFirstIndent = 0.4;
constexpr double kWrapIndent = 0.6;

// A name and its code label, one blank between and none after: the text
// that follows brings its own blank. Without a name, the label alone.
std::string WithCode(std::string name, RecordCode code) {
    std::string label = CodeLabel(code);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (!name.empty()) name += ' ';
    return name + label;
}

// Appends a part that brings its own leading blank without doubling one
// the text ends with (a code label's, or one before an empty name).
void Append(std::string &text, std::string_view part) {
    // Only one blank is dropped, and only when both sides bring one: text "A " with part " = "
    // gives "A = ", while text "A" with part " = " gives "A = " unchanged.
    if (!part.empty() && part.front() == ' ' && !text.empty() && text.back() == ' ')
        part.remove_prefix(1);
    text += part;
}

// A missing father or mother prints as the model's unknown text, with no code label even when
// codes are asked for.
std::string ParentName(const Person *person, bool codes, const ModelContext &model) {
    if (!person) return UnknownText(model);
    std::string text = SurnameFirst(person->surname, person->firstNames);
    return codes ? WithCode(std::move(text), person->code) : text;
}

// Gives an empty part for an event with no value, so Append adds nothing; otherwise one leading
// blank and the labelled event text.
std::string EventPart(const Event &event, ReportLabel label, const ModelContext &model) {
    if (!event.HasValue()) return {};
    std::string text(1, ' ');
    return text += EventText(model, label, event);
}

// By code, the record's code label leads the line exactly as CodeLabel gives it. By name, the code
// follows the name only when person codes are asked for.
std::string NamePart(const Person &person, const IndexParameters &p) {
    const std::string name = SurnameFirst(person.surname, person.firstNames);
    if (!p.byName) return CodeLabel(person.code) + name;
    return p.personCodes ? WithCode(name, person.code) : name;
}

// The codes after " ... ": the parents' family, then each marriage and the
// spouse's parents' family.
std::string FamilyCodes(const Person &person) {
    // The labels are joined as CodeLabel gives them, with nothing added between them. A person
    // with no parent family and no marriages gets an empty string, and then no " ... " part.
    std::string codes;
    if (person.parentFamily) codes += CodeLabel(person.parentFamily->code);
    for (const Family *marriage : person.marriages) {
        codes += CodeLabel(marriage->code);
        // Sex 1 takes the marriage's mother as the spouse; any other value takes the father.
        const Person *spouse = person.sex == 1 ? marriage->mother : marriage->father;
        if (spouse && spouse->parentFamily) codes += CodeLabel(spouse->parentFamily->code);
    }
    return codes;
}

}  // namespace

// Sorts only when something was inserted since the last read, because sorted_ starts true and
// Insert clears it. Ties on collation fall back to the bytes and then to the record number, so
// equal (text, record) pairs end up next to each other. Comparing each item with the last one kept
// then removes every repeat: ("Smith", 4), ("Smith", 4), ("Smith", 7) become ("Smith", 4),
// ("Smith", 7).
const std::vector<SortedTexts::Entry> &SortedTexts::Sorted() const {
    if (sorted_) return entries_;
    // The sort moves pointers and precomputed keys, not the entries' texts; the texts are moved
    // once, into the result.
    struct Item {
        Entry *entry;
        std::string key;
        bool hasKey;
    };
    std::vector<Item> items;
    items.reserve(entries_.size());
    for (Entry &entry : entries_) {
        Item item{&entry, {}, false};
        item.hasKey = AsciiCollationKey(entry.first, item.key);
        items.push_back(std::move(item));
    }
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        // Keys are compared only when both texts have one; if either has none, both texts are
        // collated directly.
        int c = a.hasKey && b.hasKey ? a.key.compare(b.key) : CollateTexts(a.entry->first, b.entry->first);
        if (!c) c = a.entry->first.compare(b.entry->first);
        if (c) return c < 0;
        return a.entry->second < b.entry->second;
    });
    std::vector<Entry> sorted;
    sorted.reserve(items.size());
    for (Item &item : items)
        if (sorted.empty() || sorted.back() != *item.entry) sorted.push_back(std::move(*item.entry));
    // A const method replaces the mutable entries_. begin() and end() each call Sorted(), and the
    // second call returns at once, so both iterators refer to the same vector. An Insert between
    // the two calls would break that.
    entries_ = std::move(sorted);
    sorted_ = true;
    return entries_;
}

IndexParameters IndexParametersFrom(const IndexOptions &o) {
    IndexParameters p;
    // A stored byCode of zero means by name; any nonzero stored value counts as set for every
    // flag.
    p.byName = o.byCode == 0;
    p.familyIndex = o.familyIndex != 0;
    p.familyPersonCodes = o.familyCodes != 0;
    p.marriageDetails = o.marriageDetails != 0;
    p.personIndex = o.personIndex != 0;
    p.personCodes = o.personCodes != 0;
    p.birthDetails = o.birthDetails != 0;
    p.deathDetails = o.deathDetails != 0;
    p.aliases = o.aliases != 0;
    return p;
}

std::string FamilyIndexLine(const Family &family, const IndexParameters &p,
                            const ModelContext &model) {
    // By code, the family's code leads the line; by name, it goes at the end after " ... ".
    std::string text = p.byName ? std::string() : CodeLabel(family.code);
    text += ParentName(family.father, p.familyPersonCodes, model);
    Append(text, " = ");
    text += ParentName(family.mother, p.familyPersonCodes, model);
    if (p.marriageDetails) Append(text, EventPart(family.marriage, ReportLabel::Married2, model));
    if (p.byName) Append(text, " ... " + CodeLabel(family.code));
    return text;
}

std::string PersonIndexLine(const Person &person, const IndexParameters &p,
                            const ModelContext &model) {
    // The person's family codes are appended in both orders, not only by name.
    std::string text = NamePart(person, p);
    if (p.birthDetails) Append(text, EventPart(person.birth, ReportLabel::Born2, model));
    if (p.deathDetails) Append(text, EventPart(person.death, ReportLabel::Died2, model));
    const std::string codes = FamilyCodes(person);
    if (!codes.empty()) Append(text, " ... " + codes);
    return text;
}

std::vector<std::string> AliasIndexLines(const Person &person, const IndexParameters &p,
                                         const ModelContext &model) {
    std::vector<std::string> lines;
    // By code there are no alias lines, whatever the aliases flag says.
    if (!p.aliases || !p.byName) return lines;
    // The tail is built once and shared by every alias: a blank, the lowercased alias label, the
    // person's own name part, then " ... " and the family codes.
    std::string tail(1, ' ');
    tail += LowerCaseText(model.labels.Get(ReportLabel::Alias));
    tail += ' ';
    tail += NamePart(person, p);
    Append(tail, " ... ");
    tail += FamilyCodes(person);
    for (const auto &alias : person.aliases)
        lines.push_back(SurnameFirst(alias->surname, alias->firstNames) + tail);
    return lines;
}

namespace {

class IndexWriter {
public:
    // Fonts are made only for printing and preview; in text export the three StyleFonts stay as
    // default-built. The footer is set only when footerInclude is 1: the Index label followed by
    // the revision text.
    IndexWriter(ReportRun &run, const IndexParameters &p)
        : run_(run), job_(run.Job()), p_(p), model_(*run.Input().model) {
        TreeOptions &options = *run.Input().options;
        if (!job_.IsTextExport()) {
            title_ = job_.CreateFont(options, kStyleIndexTitle);
            text_ = job_.CreateFont(options, kStyleIndexText);
            footer_ = job_.CreateFont(options, kStyleRevisionFooter);
        }
        const PageSetup &setup = options.pageSetup;
        if (setup.footerInclude == 1) {
            Select(footer_);
            job_.SetFooter(footer_, model_.labels.Get(ReportLabel::Index) + " " +
                                        RevisionText(setup, model_.dates));
        }
    }
    // Deletes all three fonts, including the default-built ones from text export.
    ~IndexWriter() {
        DeleteStyleFont(title_);
        DeleteStyleFont(text_);
        DeleteStyleFont(footer_);
    }

    // Each record steps progress once in either order: by name in the gathering pass, by code
    // while printing. Cancelling returns at once, without the closing page break.
    template <class Record, class LineOf, class MoreLines>
    void Section(ReportLabel heading, const std::vector<const Record *> &records, LineOf lineOf,
                 MoreLines moreLines) {
        SortedTexts sorted;
        if (p_.byName)
            for (const Record *record : records) {
                if (run_.Cancelled()) return;
                run_.Step(++position_);
                // The record's code number is the tie-break for equal texts and decides which
                // repeated lines count as one.
                const std::uint16_t number = record->code.number;
                sorted.Insert(lineOf(*record), number);
                // Extra lines, such as a person's aliases, carry the same record number, so a
                // person's two equal aliases collapse into one line.
                for (std::string &line : moreLines(*record)) sorted.Insert(std::move(line), number);
            }
        Select(title_);
        // The heading is set flush at indent 0 and followed by one blank line; entries then use
        // the hanging indent.
        job_.ReportSetIndent(0, 0);
        job_.ReportParagraph(model_.labels.Get(heading));
        job_.ReportBlankLines(1);
        Select(text_);
        job_.ReportSetIndent(kFirstIndent, kWrapIndent);
        if (p_.byName) {
            for (const auto &[line, number] : sorted) {
                if (run_.Cancelled()) return;
                job_.ReportParagraph(line);
            }
        } else {
            for (const Record *record : records) {
                if (run_.Cancelled()) return;
                run_.Step(++position_);
                job_.ReportParagraph(lineOf(*record));
            }
        }
        // A list that ended at the foot of a page has begun the next already.
        if (job_.IsTextExport() || job_.PageHasContent()) job_.ReportPageBreak();
    }

private:
    // Metrics are refreshed after each font change so that line heights follow the new font.
    void Select(const StyleFont &font) {
        job_.ReportSelectFont(font);
        job_.ReportRefreshMetrics();
    }

    ReportRun &run_;
    PrintJob &job_;
    const IndexParameters &p_;
    const ModelContext &model_;
    StyleFont title_, text_, footer_;
    // Kept across both sections, so person steps continue from where the family steps ended.
    std::int64_t position_ = 0;
};

}  // namespace

// ForEach cannot stop early, so "any ||" keeps the first true result. An empty tree, or one with
// records of only an unchosen kind, gives false.
bool HasIndexLines(const FamilyTree &tree, const IndexParameters &p) {
    bool any = false;
    tree.ForEach([&](const TreeRecord &r) {
        any = any || (r.IsFamily() ? p.familyIndex : p.personIndex);
    });
    return any;
}

// Returns false in every case. When neither index is chosen it returns before any progress starts.
bool WriteIndex(ReportRun &run, const IndexParameters &p) {
    if (!p.familyIndex && !p.personIndex) return false;
    const FamilyTree &tree = *run.Input().tree;
    const ModelContext &model = *run.Input().model;
    std::vector<const Family *> families;
    std::vector<const Person *> people;
    // Every record that is not a family is taken as a person.
    tree.ForEach([&](const TreeRecord &r) {
        if (r.IsFamily())
            families.push_back(static_cast<const Family *>(&r));
        else
            people.push_back(static_cast<const Person *>(&r));
    });
    // Only chosen lists count: for example, 30 families and 120 people with the family index alone
    // give a total of 30.
    run.StartProgress(std::int64_t((p.familyIndex ? families.size() : 0) +
                                   (p.personIndex ? people.size() : 0)));
    // The writer is built after progress starts and lives until WriteIndex returns; its destructor
    // frees the fonts then.
    IndexWriter writer(run, p);
    // A list with nothing in it gets no heading either.
    if (p.familyIndex && !families.empty())
        writer.Section(
            ReportLabel::IndexF, families,
            [&](const Family &f) { return FamilyIndexLine(f, p, model); },
            [](const Family &) { return std::vector<std::string>(); });
    // A cancel during the family list also skips the whole person list.
    if (p.personIndex && !people.empty() && !run.Cancelled())
        writer.Section(
            ReportLabel::IndexP, people,
            [&](const Person &person) { return PersonIndexLine(person, p, model); },
            [&](const Person &person) { return AliasIndexLines(person, p, model); });
    return false;
}
