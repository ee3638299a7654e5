// The report commands, and the Options menu's Fonts and Page setup.
#include "app/main_window.h"

#include "app/app_context.h"
#include "persist/tree_options.h"
#include "printing/fonts_dialog.h"
#include "printing/page_setup_dialog.h"
#include "printing/report_command.h"
#include "printing/text_styles.h"
#include "treeview/timeline_window.h"
#include "treeview/tree_view.h"


void MainWindow::FontsCommand() {
    // The box font is compared with its style as it was before the dialog.
    const TextStyle before = app_.options.tree.Style(kStyleFamilyRectangle);
    ShowFonts(this, app_.options.tree, &app_.printer);
    const TextStyle &after = app_.options.tree.Style(kStyleFamilyRectangle);
    // Compares the two styles field by field, including face name, point size and colour.
    auto same = [](const TextStyle &a, const TextStyle &b) {
        return a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
               a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
               a.lfPitchAndFamily == b.lfPitchAndFamily &&
               a.lfFaceName.Get() == b.lfFaceName.Get() && a.pointSize == b.pointSize &&
               a.colour == b.colour;
    };
    // Box sizes are recomputed and every box laid out again only when the family box style
    // changed. The timeline fonts below are reloaded every time.
    if (!same(before, after)) {
        canvas_->RecomputeBoxMetrics();
        canvas_->RelayoutAll();
    }
    timeline_->LoadTimelineFonts();
    timeline_->RefreshTimelineWindow();
}

void MainWindow::PageSetupCommand() {
    ShowPageSetup(this, app_.options.tree.pageSetup, &app_.printer);
}

void MainWindow::ReportCommand(bool print) {
    ReportCommandHost host;
    host.owner = this;
    host.job = &app_.printJob;
    host.registry = &app_.reports;
    // The report gets the tree, its options, the model, the timeline data and the tree files
    // through this one input.
    host.input = {&app_.tree, &app_.options.tree, &app_.model, &app_.timeline, files_.get()};
    // Lets the report mark the window busy while it runs.
    host.setBusy = [this](bool on) { SetBusy(on); };
    RunReportCommand(host, print);
}
