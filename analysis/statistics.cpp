/*
 * Computes the tree statistics in one pass over the records and renders each figure as display
 * text. Persons add to the counts, the descent depth, the earliest event and the oldest span,
 * while families add to the count, the earliest event and the biggest family. DescentDepths keeps
 * each person's finished depth across the pass, so that person is not walked again. The
 * two-argument ComputeStatistics only supplies today's day number, which the other form needs for
 * the age of persons without an end date.
 */
#include "analysis/statistics.h"

#include "analysis/text_search.h"
#include "analysis/timeline_items.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

std::optional<std::int64_t> Usable(const Event &event) {
    if (!event.date || event.date->IsPhrase()) return std::nullopt;
    return event.date->DayNumber;
}

std::string FileSizeText(const FamilyTree &tree) {
    if (!tree.hasTreeFile) return std::string();
    std::error_code error;
    // Uses the error_code form of file_size, so a missing or unreadable file gives an empty text
    // instead of an exception.
    const auto size = std::filesystem::file_size(tree.fileName, error);
    if (error) return std::string();
    return std::to_string(size) + " bytes";
}

// Descent depth of every person: 1 plus the deepest of the children of all
// his marriages. Worked out with an explicit stack so that long lines of
// descent cannot exhaust the call stack, and a child already on the current
// line (links that make a person his own descendant) is not followed again.
class DescentDepths {
public:
    explicit DescentDepths(std::size_t persons) { depth_.reserve(persons); }
    int Of(const Person &root) {
        // A finished depth is at least 1, so a positive entry is a stored answer; 0 marks a person
        // still on the line being walked.
        if (auto known = depth_.find(&root); known != depth_.end() && known->second > 0)
            return known->second;
        // Each frame is a person on the current line of descent with its place among its
        // marriages' children; the back frame is the one being expanded.
        std::vector<Frame> stack;
        Enter(root, stack);
        while (!stack.empty()) {
            Frame &frame = stack.back();
            const Person *child = NextChild(frame);
            // When all children are done, the depth is 1 more than the deepest child, so a person
            // without children gets 1, and the depth passes up to the parent frame. For example, a
            // parent, child and childless grandchild get 3, 2 and 1.
            if (!child) {
                const int depth = frame.deepest + 1;
                depth_[frame.person] = depth;
                stack.pop_back();
                if (!stack.empty() && depth > stack.back().deepest) stack.back().deepest = depth;
                continue;
            }
            auto state = depth_.find(child);
            // An unseen child is entered, while a finished one contributes its stored depth.
            if (state == depth_.end()) {
                Enter(*child, stack);
            } else if (state->second > 0 && state->second > frame.deepest) {
                frame.deepest = state->second;
            }  // 0: on the current line; not followed
        }
        return depth_[&root];
    }

private:
    struct Frame {
        const Person *person;
        std::size_t marriage = 0, child = 0;
        int deepest = 0;
    };

    void Enter(const Person &person, std::vector<Frame> &stack) {
        depth_[&person] = 0;
        stack.push_back(Frame{&person});
    }

    // Walks the children of each marriage in turn, resuming where the frame left off; it advances
    // the frame's indices, so each child is returned once per frame.
    static const Person *NextChild(Frame &frame) {
        const auto &marriages = frame.person->marriages;
        while (frame.marriage < marriages.size()) {
            const auto &children = marriages[frame.marriage]->children;
            if (frame.child < children.size()) return children[frame.child++];
            ++frame.marriage;
            frame.child = 0;
        }
        return nullptr;
    }

    std::unordered_map<const Person *, int> depth_;  // 0 while on the current line
};

}  // namespace

std::array<StatisticsField, 10> StatisticsFields(const TreeStatistics &s) {
    // Each value points into s, so the array is valid only while s lives.
    return {{{"Filename", 101, &s.fileName},
             {"File size", 102, &s.fileSize},
             {"People", 103, &s.people},
             {"Male", 109, &s.male},
             {"Female", 110, &s.female},
             {"Families", 104, &s.families},
             {"Generations", 105, &s.generations},
             {"Earliest date", 106, &s.earliestDate},
             {"Biggest family", 107, &s.biggestFamily},
             {"Oldest person", 108, &s.oldestPerson}}};
}

TreeStatistics ComputeStatistics(const FamilyTree &tree, const ModelContext &context,
                                 std::int32_t todayDayNumber) {
    TreeStatistics s;
    s.fileName = tree.fileName;
    s.fileSize = FileSizeText(tree);

    std::size_t people = 0, male = 0, female = 0, families = 0;
    DescentDepths descent(tree.RecordCount());
    const Person *deepestPerson = nullptr;
    int deepest = 0;
    const TreeRecord *earliestRecord = nullptr;
    int earliestEvent = 0;
    const DateValue *earliest = nullptr;
    std::size_t mostChildren = 0;
    std::vector<const Family *> biggest;
    const Person *oldest = nullptr;
    std::int64_t oldestSpan = -1;

    // Keeps the first event with the smallest day number, so a later event on the same day does
    // not replace it. n is the event's number within its record and picks its label.
    auto consider = [&](const TreeRecord &record, int n, const Event &event) {
        if (!Usable(event)) return;
        if (!earliest || event.date->DayNumber < earliest->DayNumber) {
            earliest = event.date.get();
            earliestRecord = &record;
            earliestEvent = n;
        }
    };

    tree.ForEach([&](const TreeRecord &record) {
        if (record.IsPerson()) {
            const auto &p = static_cast<const Person &>(record);
            ++people;
            if (p.sex == 1) ++male;
            else if (p.sex == 2) ++female;
            const int depth = descent.Of(p);
            // Strictly greater, so on equal depths the first person in tree order is named.
            if (depth > deepest) {
                deepest = depth;
                deepestPerson = &p;
            }
            for (int n = 1; n <= 4; ++n) consider(record, n, *p.EventAt(n));
            auto start = Usable(p.birth);
            if (!start) start = Usable(p.baptism);
            if (start) {
                auto end = Usable(p.death);
                if (!end) end = Usable(p.burial);
                std::int64_t span;
                if (end) {
                    span = *end - *start;
                } else {
                    // Without a usable death or burial, the age runs to today.
                    span = std::int64_t(todayDayNumber) - *start;
                    // Leaves this person out of the oldest, though he is already counted above;
                    // the return ends only this record's callback, and the pass goes on.
                    if (span > kLivingSpanMaxDays) return;
                }
                if (span > oldestSpan) {
                    oldestSpan = span;
                    oldest = &p;
                }
            }
        } else {
            const auto &f = static_cast<const Family &>(record);
            ++families;
            for (int n = 1; n <= 2; ++n) consider(record, n, *f.EventAt(n));
            // Ties collect every family with the highest count. A childless family never enters,
            // because mostChildren starts at 0 and the tie branch needs it above 0.
            if (f.children.size() > mostChildren) {
                mostChildren = f.children.size();
                biggest.assign(1, &f);
            } else if (mostChildren > 0 && f.children.size() == mostChildren) {
                biggest.push_back(&f);
            }
        }
    });

    s.people = std::to_string(people);
    s.male = std::to_string(male);
    s.female = std::to_string(female);
    s.families = std::to_string(families);
    if (deepestPerson)
        s.generations = std::to_string(deepest) + " from " +
                        PersonText(*deepestPerson, TextOmitEvent, kResultTextMax, context);
    if (earliest) {
        std::string text = CodeText(earliestRecord->code, true) + " " +
                           LowerCaseText(EventLabel(earliestRecord->IsFamily(), earliestEvent,
                                                        context)) +
                           " " +
                           DateValueToText(earliest, context.dates.dateOutputFormat, false,
                                           kDateTextMax, context.dates);
        // The whole line is cut to kResultTextMax characters.
        s.earliestDate = FirstChars(text, kResultTextMax);
    }
    if (mostChildren > 0) {
        s.biggestFamily = std::to_string(mostChildren) + " children in ";
        // The codes are appended one after another, in tree order.
        for (const Family *f : biggest) s.biggestFamily += CodeText(f->code, true);
    }
    if (oldest) {
        // Days become years rounded half up: 36525 days give 100.0 and so 100, and 36707 days give
        // about 100.498, which is still 100.
        const auto years = std::int64_t(std::floor(double(oldestSpan) / 365.25 + 0.5));
        s.oldestPerson = std::to_string(years) + " years " +
                         PersonText(*oldest, TextOmitEvent, kResultTextMax, context);
    }
    return s;
}

TreeStatistics ComputeStatistics(const FamilyTree &tree, const ModelContext &context) {
    DateValue today;
    SetDateValueToToday(today, context.dates);
    return ComputeStatistics(tree, context, today.DayNumber);
}
