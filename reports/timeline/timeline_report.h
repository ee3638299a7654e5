// The timeline report: the dated events of chosen families, and general
// events of the events file, one line each in date order, written through
// the print engine; and its registration as report kind 107.
#pragma once

#include <string>
#include <vector>

class ReportRegistry;
class ReportRun;
struct ReportInput;

// Writes the report with this title into the open destination; false when
// cancelled.
bool WriteTimelineReport(ReportRun &run, const std::string &title);

// The batch tool's flags, applied to the default options: --all,
// --range FROM-TO, --dates all|within|FROM..TO, --no-codes, --no-events,
// --title TEXT. False with a message on a flag that does not read.
bool ReadTimelineArguments(const std::vector<std::string> &arguments, ReportInput &input,
                           std::string &title, std::string &message);

void RegisterTimelineReports(ReportRegistry &registry);
