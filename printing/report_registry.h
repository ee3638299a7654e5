// The eight kinds of report, and the registry through which each report
// offers its options dialog, its batch options and the writing of its pages.
// A kind with no entry is shown disabled and refused by the batch tool.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class FamilyTree;
class PrintJob;
class QString;
class QWidget;
class TreeFiles;
struct ModelContext;
struct TimelineEvents;
struct TreeOptions;

enum class ReportKind {
    FamilyDetails = 101, PersonDetails, Index, TreeLayout, Descendants, Ancestors, Timeline, Census,
};

struct ReportKindInfo {
    ReportKind kind;
    const char *radioText;     // in the report-kind dialog
    const char *title;         // in captions and the document name
    const char *progressText;  // on the status bar while it runs
    const char *batchName;     // the batch tool's KIND
    bool canExport;            // charts and the tree layout have no text form
};

const std::array<ReportKindInfo, 8> &ReportKinds();
const ReportKindInfo &KindInfo(ReportKind kind);
// By the batch tool's name; nullptr when there is none.
const ReportKindInfo *FindKindByBatchName(std::string_view name);

// What a report reads: the tree (never changed), the options with the
// report's own block, the program's tables.
struct ReportInput {
    FamilyTree *tree = nullptr;
    TreeOptions *options = nullptr;
    const ModelContext *model = nullptr;
    const TimelineEvents *timeline = nullptr;  // the events file's lists, when read
    // Where records' attached objects are read from; none: reports print
    // without them.
    TreeFiles *files = nullptr;
};

// One run of a report, given to its writer.
class ReportRun {
public:
    ReportRun(PrintJob &job, const ReportKindInfo &kind, ReportInput input)
        : job_(job), kind_(kind), input_(input) {}
    PrintJob &Job() const { return job_; }
    const ReportKindInfo &Kind() const { return kind_; }
    const ReportInput &Input() const { return input_; }
    // The progress display with the kind's text and the count of items.
    void StartProgress(std::int64_t items);
    void Step(std::int64_t position);
    // Cancel pressed on the status bar, or Close in the preview.
    bool Cancelled() const;
    bool ProgressStarted() const { return progressStarted_; }

private:
    PrintJob &job_;
    const ReportKindInfo &kind_;
    ReportInput input_;
    bool progressStarted_ = false;
};

struct ReportEntry {
    // The report's options dialog with this caption; the export check box
    // is disabled when previewing. False: Cancel. exportText: the user asked
    // for a text file.
    std::function<bool(QWidget *parent, const QString &caption, bool preview, ReportInput &input,
                       bool &exportText)>
        askOptions;
    // The batch tool's options of this report, written into the options;
    // false with a one-line message when they do not read.
    std::function<bool(const std::vector<std::string> &arguments, ReportInput &input,
                       std::string &message)>
        readOptions;
    // Writes the pages into the open destination, polling Cancelled();
    // returns whether the last page holds something (false after a final
    // page break).
    std::function<bool(ReportRun &run)> write;
    // Whether a run with these options prints anything at all; when it would
    // not, the report says "Nothing to print." and writes nothing. Absent: a
    // run always prints.
    std::function<bool(const ReportInput &input)> hasPages;
    // The batch options readOptions takes, for the batch tool's help.
    const char *batchUsage = "";
};

class ReportRegistry {
public:
    void Register(ReportKind kind, ReportEntry entry) { entries_[kind] = std::move(entry); }
    void Remove(ReportKind kind) { entries_.erase(kind); }
    const ReportEntry *Find(ReportKind kind) const {
        auto it = entries_.find(kind);
        return it == entries_.end() || !it->second.write ? nullptr : &it->second;
    }

private:
    std::map<ReportKind, ReportEntry> entries_;
};

// The reports of the program register here; the desktop program and the
// batch tool both call it once.
void RegisterBuiltInReports(ReportRegistry &registry);
