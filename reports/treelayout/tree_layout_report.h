// Writing the tree layout report through the print engine: the grid of
// pages, each with the part of the scaled canvas that falls on it.
#pragma once

#include <functional>

class ReportRun;
class TreeLayout;

// Lays out the tree on the open job's pages and prints them; inspect, when
// given, sees the layout before anything is drawn and stops the report by
// returning false. Returns false: the last action was a page break (or
// nothing was printed and the job was closed).
bool WriteTreeLayoutReport(ReportRun &run,
                           const std::function<bool(const TreeLayout &)> &inspect = {});
