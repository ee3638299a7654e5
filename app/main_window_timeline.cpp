// The timeline window: created hidden at start-up, shown and hidden by
// command 241, its list rebuilt from the canvas selection.
#include "app/main_window.h"

#include "app/app_context.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/help_window.h"
#include "reports/timeline/timeline_collect.h"
#include "treeview/timeline_window.h"
#include "treeview/tree_view.h"

void MainWindow::SetUpTimeline() {
    // The item list belongs to the main window and is handed to the timeline by reference, so it
    // has to exist before the window is created.
    timelineItems_ = std::make_unique<TimelineItemList>();
    timeline_ = new TimelineWindow(this, QStringLiteral("Timeline"), *timelineItems_,
                                   app_.options.tree, app_.model);
    // The window's place and size come from the stored options.
    timeline_->move(app_.options.timelineX, app_.options.timelineY);
    timeline_->resize(app_.options.timelineWidth, app_.options.timelineHeight);
    // "&Hide" goes through the same command as the menu.
    timeline_->SetHideHandler([this] {
        // The handler acts only while the timeline is shown, so it can only hide it. Going through
        // the command keeps the menu check mark in step.
        if (timelineVisible_) DispatchCommand(CmTimeline);
    });
    // Closing the timeline does not end the application.
    timeline_->setAttribute(Qt::WA_QuitOnClose, false);
    timeline_->setProperty("helpContext", kHelpTimelineWindow);  // F1 there
    timelineVisible_ = false;
    // Every selection change on the canvas rebuilds the timeline list.
    connect(canvas_, &TreeView::selectionChanged, this, &MainWindow::RefreshTimeline);
}

void MainWindow::TimelineCommand() {
    // Toggles the state, keeps the menu check mark in step, and then shows or hides the window to
    // match.
    timelineVisible_ = !timelineVisible_;
    commands_->SetChecked(CmTimeline, timelineVisible_);
    timeline_->setVisible(timelineVisible_);
}

void MainWindow::RefreshTimeline() {
    // The list is rebuilt even while the window is hidden, so it is current when shown; only a
    // visible window is redrawn.
    BuildSelectionTimeline(app_.tree.selection, &app_.timeline, app_.model, *timelineItems_);
    if (timelineVisible_) timeline_->RefreshTimelineWindow();
}

void MainWindow::KeepTimelinePlace() {
    // The place is kept only when the options were read from a file, and only if the timeline
    // window exists.
    if (!timeline_ || !app_.options.ReadFromFile()) return;
    const QPoint place = timeline_->pos();
    const QSize size = timeline_->size();
    // Position and size are narrowed to 16-bit values for the options.
    app_.options.timelineX = std::int16_t(place.x());
    app_.options.timelineY = std::int16_t(place.y());
    app_.options.timelineWidth = std::int16_t(size.width());
    app_.options.timelineHeight = std::int16_t(size.height());
}

void MainWindow::CloseTimeline() {
    if (timeline_) timeline_->hide();
}
