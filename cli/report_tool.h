// The batch report command: runs a report through the print engine into a
// text file or a PDF file, on the offscreen platform with no window.
#pragma once

class ReportRegistry;

// arguments: KIND TREE.TRE (--text OUT.TXT | --pdf OUT.PDF) [--options FILE.OPT]
// [options of that report]; argv[0] is the command's name. Needs a
// QApplication. Returns the exit status: 0 written, 1 failed or no such
// report yet, 2 a usage error.
int RunReportTool(int argc, char **argv, const ReportRegistry &registry);
