/*
 * Runs one report from the command line. It parses KIND, the tree file and the one output file,
 * then builds default options, overlaid by an options file if one is given. Next it sets up the
 * model, the tree and the timeline events, and lets the report's own reader take the leftover
 * arguments. Last, it drives a PrintJob into a text file or a PDF file. Options must be read
 * first, because the model and the tree copy settings from them. ReportInput holds pointers to
 * locals that stay alive until RunReport returns.
 */
#include "cli/report_tool.h"

#include "cli/cli_support.h"
#include "guicommon/qt_text.h"
#include "model/data_paths.h"
#include "persist/options_file.h"
#include "persist/timeline_events.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "printing/report_command.h"

#include <QPrinter>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Same shape as UsageError but points at report --help; returns 2.
int Usage(const std::string &message) {
    std::cerr << "tarvish-cli: " << message << " (see tarvish-cli report --help)\n";
    return 2;
}

}  // namespace

int RunReportTool(int argc, char **argv, const ReportRegistry &registry) {
    // Lists every kind from ReportKinds. Kinds that cannot export are marked --pdf only. Each kind
    // shows its registered batchUsage, or "no options" when that text is empty, or "not available"
    // when the registry holds no entry.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0)) {
        std::cout << "Usage: tarvish-cli report KIND TREE.TRE (--text OUT.TXT | --pdf OUT.PDF) "
                     "[--options FILE.OPT] [options of that report]\n"
                     "Options not given take their defaults, not the stored ones.\n\nKinds:\n";
        for (const ReportKindInfo &info : ReportKinds()) {
            const ReportEntry *entry = registry.Find(info.kind);
            std::cout << "  " << info.batchName << (info.canExport ? "" : " (--pdf only)") << '\n'
                      << "      " << (!entry ? "not available" : *entry->batchUsage ? entry->batchUsage : "no options")
                      << '\n';
        }
        return 0;
    }
    // argv[0] is the command name, so KIND and TREE.TRE need argc of at least 3.
    if (argc < 3) return Usage("report needs KIND and TREE.TRE");
    const ReportKindInfo *kind = FindKindByBatchName(argv[1]);
    if (!kind) return Usage(std::string("unknown report kind '") + argv[1] + "'");
    const std::string treePath = argv[2];
    std::string textOut, pdfOut, optionsPath;
    std::vector<std::string> reportArguments;
    // --text, --pdf and --options each take the next argument as a file name, and a repeat
    // overwrites the earlier value. Every other argument is kept, in order, for the report's own
    // option reader.
    for (int i = 3; i < argc; ++i) {
        const std::string argument = argv[i];
        std::string *target = argument == "--text"      ? &textOut
                              : argument == "--pdf"     ? &pdfOut
                              : argument == "--options" ? &optionsPath
                                                        : nullptr;
        if (!target) {
            reportArguments.push_back(argument);
            continue;
        }
        if (i + 1 >= argc) return Usage(argument + " needs a file name");
        *target = argv[++i];
    }
    // Exactly one output is required. Both empty and both given compare equal here, and both are
    // refused.
    if (textOut.empty() == pdfOut.empty()) return Usage("report needs one of --text OUT.TXT or --pdf OUT.PDF");
    // A kind without text export prints pages only, so asking it for --text is a usage error.
    if (!textOut.empty() && !kind->canExport) {
        std::cerr << "tarvish-cli: the " << kind->batchName
                  << " report prints pages only and cannot be written as text\n";
        return 2;
    }
    // A kind can be known but have no registry entry. That is a failure (status 1), not a usage
    // error.
    const ReportEntry *entry = registry.Find(kind->kind);
    if (!entry) {
        std::cerr << "tarvish-cli: the " << kind->batchName << " report does not exist yet\n";
        return 1;
    }

    // Options start from the defaults, not the stored ones, so a run does not depend on saved
    // settings unless --options names a file. Any read result other than kOptionsRead ends the run
    // with 1.
    ProgramOptions options;
    SetDefaultOptions(options);
    if (!optionsPath.empty()) {
        const int result = ReadOptions(optionsPath, options);
        if (result != kOptionsRead) {
            std::cerr << "tarvish-cli: " << optionsPath << ": " << ReadOptionsMessage(result) << '\n';
            return 1;
        }
    }
    // The date formats and user field names come from the options just read, and must be set
    // before the timeline is read with model.dates.
    ModelContext model = LoadProgramContext();
    model.dates.dateInputFormat = options.dateInputFormat;
    model.dates.dateOutputFormat = options.dateOutputFormat;
    model.userField1Name = options.tree.preferences.userField1Name.Get();
    model.userField2Name = options.tree.preferences.userField2Name.Get();

    CliPrompts prompts;
    CliSession session(prompts);
    // A session that is not ready ends the run with status 1.
    if (!session.Ready()) return 1;
    session.tree.sortChildrenMarriages = options.tree.preferences.sortChildrenMarriages != 0;
    if (!LoadTreeFile(treePath, session.tree)) return 1;

    // The general events of the timeline; a run goes on without them.
    TimelineEvents timeline;
    // A failed timeline read is reported only for the timeline report. Other kinds go on with
    // whatever the timeline holds.
    const std::string timelinePath = FindDataFile("TIMELINE.TML");
    const int timelineResult = ReadTimelineEvents(timelinePath, timeline, model.dates);
    if (timelineResult != kTimelineRead && kind->kind == ReportKind::Timeline)
        std::cerr << "tarvish-cli: " << ReadTimelineMessage(timelineResult, timelinePath) << '\n';

    ReportInput input{&session.tree, &options.tree, &model, &timeline, &session.files};
    // A report with readOptions parses the leftover arguments itself and hands back a message when
    // it refuses them. A report without one accepts none, so the first leftover argument is
    // refused.
    if (entry->readOptions) {
        std::string message;
        if (!entry->readOptions(reportArguments, input, message)) return Usage(message);
    } else if (!reportArguments.empty()) {
        return Usage("unexpected argument '" + reportArguments.front() + "'");
    }

    PrinterSelection printer;
    printer.Choose(QString(), nullptr);  // the PDF printer, on every machine
    NoProgress progress;
    PrintJob job({nullptr, &prompts, &progress, &printer, &options.tree.pageSetup});
    // The default destination is the printer, which writes to the PDF file set below. --text
    // instead enables text export and opens the file first, with status 1 if it cannot be opened.
    ReportDestination destination = ReportDestination::Printer;
    if (!textOut.empty()) {
        job.SetTextExportEnabled(true);
        if (!job.OpenTextFile(FromLocalPath(textOut))) return 1;
        destination = ReportDestination::TextFile;
    } else {
        job.SetPdfOutputFile(FromLocalPath(pdfOut));
    }
    // Only ReportOutcome::Done counts as success; every other outcome gives status 1.
    return RunReport(job, *kind, *entry, input, destination) == ReportOutcome::Done ? 0 : 1;
}
