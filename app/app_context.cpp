/*
 * Sets up the program-wide objects with the data file paths, the default options and the built-in
 * reports, and copies the chosen options into the model context.
 */
#include "app/app_context.h"

#include "model/data_paths.h"

// tree gets pointers to scratch and prompts, which are declared before it and so are already
// constructed.
AppContext::AppContext() : tree(&scratch, &prompts) {
    paths.options = OptionsFilePath();
    paths.ini = FindDataFile("TARVISH.INI");
    paths.timeline = FindDataFile("TIMELINE.TML");
    SetDefaultOptions(options);
    RegisterBuiltInReports(reports);
}

void AppContext::ApplyOptions() {
    model.dates.dateInputFormat = options.dateInputFormat;
    model.dates.dateOutputFormat = options.dateOutputFormat;
    model.userField1Name = options.tree.preferences.userField1Name.Get();
    model.userField2Name = options.tree.preferences.userField2Name.Get();
    tree.sortChildrenMarriages = options.tree.preferences.sortChildrenMarriages != 0;
}
