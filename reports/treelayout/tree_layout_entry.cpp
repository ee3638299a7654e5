// Kind 104 in the report registry: dialog 2008, the batch flags and the
// writing of the pages.
#include "guicommon/message_box.h"
#include "guicommon/qt_text.h"
#include "model/family_tree.h"
#include "model/records.h"
#include "persist/safe_save.h"
#include "persist/tree_options.h"
#include "printing/print_job.h"
#include "printing/report_registry.h"
#include "reports/treelayout/tree_layout.h"
#include "reports/treelayout/tree_layout_arguments.h"
#include "reports/treelayout/tree_layout_dialog.h"
#include "reports/treelayout/tree_layout_report.h"

#include <memory>

// Registers the tree layout report: askOptions runs before interactive printing, readOptions
// parses the batch flags, and write prints the pages, optionally dumping the layout first.
void RegisterTreeLayoutReports(ReportRegistry &registry) {
    // The batch tool's --items file, read with the flags and used when the
    // pages are written.
    auto itemsPath = std::make_shared<std::string>();
    ReportEntry entry;
    entry.askOptions = [](QWidget *parent, const QString &caption, bool, ReportInput &input,
                          bool &exportText) {
        // The report has no text form, so exportText is always cleared; the unnamed bool argument
        // is ignored.
        exportText = false;
        // When PlacedExtent finds nothing, the dialog is skipped and false cancels the print. The
        // record scan only picks the message: the not-placed text when at least one family exists,
        // the no-families text otherwise.
        if (!PlacedExtent(*input.tree)) {
            bool anyFamily = false;
            input.tree->ForEach(
                [&](const TreeRecord &record) { anyFamily = anyFamily || record.IsFamily(); });
            MessageBox(parent,
                       anyFamily ? QString::fromLatin1(kNotPlacedText)
                                 : QStringLiteral("No families in tree."),
                       QStringLiteral("Print tree layout"), PromptIcon::Information,
                       PromptButtons::Ok, PromptAnswer::Ok);
            return false;
        }
        return AskTreeLayoutOptions(parent, caption, input.options->treeLayout);
    };
    // Captures the shared pointer by value, so a --items path parsed here is the same string write
    // reads later.
    entry.readOptions = [itemsPath](const std::vector<std::string> &arguments, ReportInput &input,
                                    std::string &message) {
        return ReadTreeLayoutArguments(arguments, input.options->treeLayout, *itemsPath, message);
    };
    entry.batchUsage =
        "[--pages-wide N] [--pages-tall N] [--line-spacing X] "
        "[--names father-surname|both-surnames|full-names] [--items OUT.json] [--[no-]family-code] "
        "[--[no-]marriage-details] [--[no-]children-icons] [--[no-]female-lines-dotted] "
        "[--[no-]keep-aspect-ratio]";
    entry.write = [itemsPath](ReportRun &run) {
        // Without --items the report runs plainly. With it, the inspect callback writes the JSON
        // before any drawing and before the layout's problem check, so a layout with a problem is
        // still dumped, and its problem field tells why.
        if (itemsPath->empty()) return WriteTreeLayoutReport(run);
        return WriteTreeLayoutReport(run, [&](const TreeLayout &layout) {
            if (SafeWriteFile(*itemsPath, TreeLayoutJson(layout) + '\n')) return true;
            // The items were asked for: no pages without them.
            if (run.Job().Host().prompts)
                run.Job().Host().prompts->Tell("Unable to write the file " + *itemsPath + ".",
                                               "Print tree layout", PromptIcon::Exclamation);
            // False from inspect makes WriteTreeLayoutReport close the job without printing.
            return false;
        });
    };
    registry.Register(ReportKind::TreeLayout, std::move(entry));
}
