/*
 * Holds the fixed table of the eight report kinds in the order of their enum values, the lookups
 * on it, and ReportRun's progress and cancel methods. KindInfo indexes the table by the kind's
 * offset from FamilyDetails, so the table order must match the enum. FindKindByBatchName searches
 * the table linearly. ReportRun drives the host's progress display only when the host has one, and
 * records that it started so RunReport can end it.
 */
#include "printing/print_job.h"
#include "printing/report_registry.h"

#include "model/progress.h"

namespace {

// Fields in ReportKindInfo order: the dialog text with its accelerator, the title, the progress
// text, the batch name, and whether a text export is possible.
const std::array<ReportKindInfo, 8> kKinds = {{
    {ReportKind::FamilyDetails, "&Family details", "- Family details", "Printing family details",
     "family-details", true},
    {ReportKind::PersonDetails, "&Person details", "- Person details", "Printing person details",
     "person-details", true},
    {ReportKind::Index, "&Index", "- Index", "Printing index", "index", true},
    {ReportKind::TreeLayout, "Tree &layout", "- Tree layout", "Printing tree layout", "tree-layout",
     false},
    {ReportKind::Descendants, "&Descendant tree", "- Descendant tree", "Printing descendant tree",
     "descendants", false},
    {ReportKind::Ancestors, "&Ancestral tree", "- Ancestral tree", "Printing ancestral tree",
     "ancestors", false},
    {ReportKind::Timeline, "&Timeline", "- Timeline", "Printing timeline", "timeline", true},
    {ReportKind::Census, "&Census report", "- Census report", "Printing census report", "census",
     true},
}};

}  // namespace

const std::array<ReportKindInfo, 8> &ReportKinds() { return kKinds; }

const ReportKindInfo &KindInfo(ReportKind kind) {
    return kKinds[std::size_t(int(kind) - int(ReportKind::FamilyDetails))];
}

const ReportKindInfo *FindKindByBatchName(std::string_view name) {
    for (const ReportKindInfo &info : kKinds)
        if (name == info.batchName) return &info;
    return nullptr;
}

void ReportRun::StartProgress(std::int64_t items) {
    if (Progress *progress = job_.Host().progress) {
        // A second start ends the running display first, so displays never stack.
        if (progressStarted_) progress->End();
        progress->Start(items, kind_.progressText);
        progressStarted_ = true;
    }
}

void ReportRun::Step(std::int64_t position) {
    // Steps are dropped before StartProgress, or when there is no progress display.
    if (progressStarted_) job_.Host().progress->Step(position);
}

bool ReportRun::Cancelled() const { return job_.CancelRequested(); }
