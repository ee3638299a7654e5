// The program-wide objects: the one open tree with its scratch objects
// file, the options, the names and labels, the timeline events, the paths,
// the prompts through which the core speaks to the user, the current
// printer and the print job.
#pragma once

#include "guicommon/message_box.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/scratch_objects_file.h"
#include "persist/options_file.h"
#include "persist/timeline_events.h"
#include "printing/print_job.h"
#include "printing/printer_selection.h"
#include "printing/report_registry.h"

#include <string>

struct AppPaths {
    std::string options;   // TARVISH.OPT in the per-user folder
    std::string ini;       // TARVISH.INI
    std::string timeline;  // TIMELINE.TML
};

class AppContext {
public:
    AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    // Copies the options that the model reads into the model's context.
    void ApplyOptions();

    AppPaths paths;
    GuiPrompts prompts;
    ScratchObjectsFile scratch;
    FamilyTree tree;
    ProgramOptions options;
    ModelContext model;
    TimelineEvents timeline;
    // The GEDCOM export's character set, for this run only: the options file
    // keeps the layout that earlier versions read.
    bool gedcomExportUtf8 = true;
    bool gedcomExport7 = false;
    // The current printer for the program's lifetime and the one print job.
    PrinterSelection printer;
    PrintJob printJob;
    ReportRegistry reports;
};
