// The descendant chart (kind 105) and the ancestral chart (kind 106) as
// reports: the person and the options asked for (or read from the batch
// tool's arguments), then the chart laid out and printed page by page.
#pragma once

#include "reports/charts/chart_pages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ReportRegistry;
class ReportRun;
struct ReportEntry;
struct ReportInput;

// What one run of a chart needs besides the stored options.
struct ChartRunState {
    std::uint16_t person = 0;  // the chosen person's code number
    std::string title;         // UTF-8; empty: no title
    std::string itemsPath;     // batch: where the item list goes as JSON
    ChartPaging paging;        // kept from one run to the next in the program
};

// The person, the options and the title from the batch tool's arguments,
// starting from the defaults, not from stored options.
bool ReadChartArguments(const std::vector<std::string> &arguments, bool descendants,
                        ReportInput &input, ChartRunState &state, std::string &message);
// The default title: the chart's label, the person's names and, when codes
// are shown, his code.
std::string DefaultChartTitle(const ReportInput &input, std::uint16_t person, bool descendants);
// Lays the chart out and prints its pages; false: the last action was a
// page break (or nothing was printed).
bool WriteChart(ReportRun &run, bool descendants, const ChartRunState &state);

ReportEntry ChartReportEntry(bool descendants, std::shared_ptr<ChartRunState> state);
void RegisterChartsReports(ReportRegistry &registry);
