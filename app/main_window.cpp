/*
 * Builds and runs the main window. A Frame central widget holds the button bar, the tree canvas
 * and the status bar, all placed by hand, and a CommandTable supplies the menus and actions, whose
 * triggers go to DispatchCommand. The constructor wires the prompts, help and history; SetUp then
 * reads the INI labels, the options and the timeline file, creates the children, the
 * EditingContext and the file and print helpers, and starts the history from the empty tree. The
 * start-up file is opened only after the first paint, through a queued HandleFirstPaint. Command
 * greying follows the tree's records, the zoom check marks follow the canvas scale, and closing
 * asks about unsaved changes unless the window is busy.
 */
#include "app/main_window.h"

#include "app/app_context.h"
#include "app/button_bar.h"
#include "analysis/timeline_items.h"
#include "treeview/timeline_window.h"
#include "treeview/tree_view.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/help_window.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "app/pictures.h"
#include "app/status_bar.h"
#include "dialogs/editing_context.h"
#include "model/program_strings.h"
#include "model/report_labels.h"
#include "model/tree_history.h"
#include "persist/tree_file.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// Prefix of every window title, including the one UpdateCaption sets.
constexpr const char *kProgramName = "Tarvish";

// The client area holding the three child windows, placed by the main window.
class Frame : public QWidget {
public:
    // Frame has no layout of its own; the callback runs on every resize and places the children by
    // hand.
    explicit Frame(std::function<void()> layout) : layout_(std::move(layout)) {
        setObjectName(QStringLiteral("frame"));
    }

protected:
    void resizeEvent(QResizeEvent *) override { layout_(); }

private:
    std::function<void()> layout_;
};

// Greyed and enabled together by SetPersonCommands and GreyIfNoPersons.
const int kPersonCommands[] = {CmEditPerson, CmDeletePerson, CmPersonNotes, CmPersonObjects,
                               CmPeopleInLimbo};
// Greyed and enabled together by SetFamilyCommands and GreyIfNoFamilies.
const int kFamilyCommands[] = {CmEditFamily, CmDeleteFamily, CmFamilyNotes, CmFamilyObjects,
                               CmGoToFamily, CmStartupFamily};
// These need at least one record of any kind, so both Set*Commands methods recompute them from
// RecordCount.
const int kTreeCommands[] = {CmSelectAll, CmTextSearch, CmDateErrors, CmOnThisDay};

}  // namespace

// The command table must exist before the menus are built, and the history before SetUp, which
// connects RecordStep and calls ResetHistory.
MainWindow::MainWindow(AppContext &app, const QStringList &arguments) : app_(app) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QString::fromLatin1(kProgramName));
    setWindowIcon(Picture(902));
    // StrongFocus lets the window hold keyboard focus, so keyPressEvent receives the scroll keys;
    // SetBusy(false) hands focus back here.
    setFocusPolicy(Qt::StrongFocus);
    // Undone in the destructor with SetParent(nullptr).
    app_.prompts.SetParent(this);
    // Every action's trigger calls DispatchCommand with its command id.
    commands_ = std::make_unique<CommandTable>(this, [this](int id) { DispatchCommand(id); });
    menus_ = commands_->BuildMenus(menuBar());
    // Button-only commands still need their accelerators and triggers to reach us.
    addAction(commands_->Action(CmZoomIn));
    addAction(commands_->Action(CmZoomOut));
    // The Help buttons of the dialogs open this window's help.
    SetHelpHandler([this](const QString &file, int context) { ShowHelpTopic(file, context); });
    // Lets F1 reach the Help button of any other window for as long as this window lives.
    InstallHelpKey(this);
    SetUpHistory();
    SetUp(arguments);
}

MainWindow::~MainWindow() {
    // The print job loses its host before it is aborted. help_ has no parent, so it is deleted
    // here, and the help handler is cleared so Help buttons no longer call into this window.
    app_.printJob.SetHost({});
    app_.printJob.AbortJob();
    app_.printer.DiscardPrinterSettings();
    delete help_;
    SetHelpHandler({});
    app_.prompts.SetParent(nullptr);
}

void MainWindow::SetUp(const QStringList &arguments) {
    // Set again so that event() queues HandleFirstPaint.
    firstPaintPending_ = true;
    // The INI file: report labels, month and day names.
    if (ReadReportLabels(app_.model.labels, app_.paths.ini, &app_.prompts))
        LoadMonthAndDayNames(app_.model.dates, 0, 0, &app_.paths.ini);
    // Frame's resizes call LayoutChildren, which returns early until all four children exist.
    frame_ = new Frame([this] { LayoutChildren(); });
    setCentralWidget(frame_);
    // The bar and the status bar are children of frame_, which must be created first.
    buttonBar_ = new ButtonBar(this, *commands_,
                               [this](int command, bool pressed) { ButtonHint(command, pressed); }, frame_);
    // A new window starts with an untitled, unsaved tree, and the title shows that name.
    app_.tree.fileName = ProgramString(kStringUntitled);
    app_.tree.hasTreeFile = false;
    UpdateCaption();
    dataDialogCount_ = 0;
    app_.tree.NewTree();
    // Person and family commands start greyed for the empty tree.
    SetPersonCommands(false);
    SetFamilyCommands(false);
    app_.scratch.Create();
    LoadOptionsAtStart(app_.paths.options, app_.options, app_.prompts);
    // Options are applied before the canvas, which reads them, is created.
    app_.ApplyOptions();
    canvas_ = new TreeView(app_.tree, app_.options, app_.model, frame_);
    statusBar_ = new StatusBar(this, frame_);
    // Placing shows its text until the click.
    connect(canvas_, &TreeView::statusTextRequested, statusBar_,
            [this](const QString &text) { statusBar_->ShowStatusText(text, false); });
    // A double-click edits only while the Edit menu is enabled.
    canvas_->SetEditAllowed([this] { return menus_[1]->menuAction()->isEnabled(); });
    connect(canvas_, &TreeView::editFamilyRequested, this, &MainWindow::EditFamilyFromCanvas);
    // The import's log question waits until its families are placed.
    connect(canvas_, &TreeView::placementFinished, this, &MainWindow::OfferImportLog);
    // Dialogs opened through the editing context go through OpenDataDialog for the count limit and
    // for the search-list steps, and they re-grey the menus after changes.
    editing_ = std::make_unique<EditingContext>(EditingContext{
        app_.tree, app_.model, app_.options, app_.prompts,
        [this](const QString &caption, const std::function<void()> &run) { return OpenDataDialog(caption, run); },
        [this] { SetPersonCommands(app_.tree.HasPersons()); },
        [this] { SetFamilyCommands(app_.tree.HasFamilies()); }, 0,
        [this](QWidget *owner, TreeRecord &record, const QString &title) { EditObjectsOf(owner, record, title); }});
    // Takes statusBar_, so it must come after the status bar is created.
    files_ = std::make_unique<TreeFiles>(app_.tree, app_.scratch, app_.prompts, *statusBar_);
    app_.printJob.SetHost(
        {this, &app_.prompts, statusBar_, &app_.printer, &app_.options.tree.pageSetup});
    // Any result other than kTimelineRead becomes a message, and setup goes on.
    const int timeline = ReadTimelineEvents(app_.paths.timeline, app_.timeline, app_.model.dates);
    if (timeline != kTimelineRead)
        app_.prompts.Tell(ReadTimelineMessage(timeline, app_.paths.timeline), "Read Timeline file",
                          PromptIcon::Exclamation);
    SetUpTimeline();
    // A command-line path overrides the saved start-up file. If both are empty, nothing is opened
    // at the first paint.
    startupPath_ = !arguments.isEmpty() ? ToLocalPath(arguments.constFirst())
                                        : app_.options.tree.startupFile;
    // The check mark follows the option as loaded.
    commands_->SetChecked(CmSnapToGrid, app_.options.snapToGrid != 0);
    // The snap and timeline buttons say in their tooltips what a click does now.
    buttonBar_->SetToolTipSource([this](int command) { return HintFor(command); });
    // The canvas starts at 100%, and this replaces the member's initial value.
    checkedZoomItem_ = CmZoom100;
    commands_->SetChecked(CmZoom100, true);
    // The canvas makes its own steps: drags and placing.
    connect(canvas_, &TreeView::treeChanged, this, &MainWindow::RecordStep);
    // Runs after the tree is reset and the canvas connections are made, so the history starts from
    // the empty tree.
    ResetHistory();
    // Places the children at the frame's current size; later resizes come through Frame.
    LayoutChildren();
}

// With example heights of 30 for the bar and 20 for the status bar in an 800x600 frame, the bar
// gets (-1,-1,802,30), the status bar (0,581,801,20) and the canvas (-1,28,802,553). The bar and
// canvas overhang each side by a pixel, the canvas overlaps the bar's last row, and it ends just
// above the status bar.
void MainWindow::LayoutChildren() {
    // Frame can be resized before every child exists.
    if (!frame_ || !buttonBar_ || !statusBar_ || !canvas_) return;
    const int w = frame_->width(), h = frame_->height();
    const int barHeight = ButtonBar::kHeight, statusHeight = statusBar_->BarHeight();
    buttonBar_->setGeometry(-1, -1, w + 2, barHeight);
    statusBar_->setGeometry(0, h - statusHeight + 1, w + 1, statusHeight);
    canvas_->setGeometry(-1, -1 + barHeight - 1, w + 2, h - barHeight - statusHeight + 3);
}

bool MainWindow::event(QEvent *e) {
    // Triggers on the first Paint or UpdateRequest while the window is visible; firstPaintQueued_
    // keeps it to a single queued call.
    if (firstPaintPending_ && !firstPaintQueued_ && isVisible() &&
        (e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest)) {
        firstPaintQueued_ = true;
        // Runs after the paint, outside its handler, since it may show dialogs.
        QTimer::singleShot(0, this, &MainWindow::HandleFirstPaint);
    }
    // The event always goes on to QMainWindow.
    return QMainWindow::event(e);
}

void MainWindow::HandleFirstPaint() {
    firstPaintPending_ = false;
    // The canvas starts at 100%, so Zoom In starts greyed, as SetZoom(1.0) would leave it.
    EnableCommand(CmZoomIn, false);
    // With no start-up path, the empty tree stays.
    if (!startupPath_.empty()) OpenFile(startupPath_, "Open StartUp File");
}

void MainWindow::SetBusy(bool on) {
    // While busy, the canvas, timeline, button bar and the first five menus are disabled. menus_
    // holds six, so index 5 stays enabled, which matches the busy check in DispatchCommand.
    busy_ = on;
    canvas_->setEnabled(!on);
    timeline_->setEnabled(!on);
    buttonBar_->setEnabled(!on);
    for (int m = 0; m < 5; ++m) menus_[std::size_t(m)]->menuAction()->setEnabled(!on);
    // Focus returns here so the scroll keys work again.
    if (!on) setFocus();
}

void MainWindow::EnableCommand(int command, bool enabled) { commands_->Enable(command, enabled); }

void MainWindow::UpdateCaption() {
    // For example, "Tarvish - [family.tre]".
    setWindowTitle(QString::fromLatin1(kProgramName) + QStringLiteral(" - [") +
                   FromLocalPath(app_.tree.fileName) + u']');
}

// The tree commands depend on records of either kind. For example, when the last family is deleted
// but persons remain, they stay enabled.
void MainWindow::SetPersonCommands(bool enabled) {
    for (int id : kPersonCommands) EnableCommand(id, enabled);
    const bool any = app_.tree.RecordCount() > 0;
    for (int id : kTreeCommands) EnableCommand(id, any);
}

void MainWindow::SetFamilyCommands(bool enabled) {
    for (int id : kFamilyCommands) EnableCommand(id, enabled);
    const bool any = app_.tree.RecordCount() > 0;
    for (int id : kTreeCommands) EnableCommand(id, any);
}

// Only greys, never enables. Of the tree commands only Text Search is greyed, and only when no
// record of any kind remains.
void MainWindow::GreyIfNoPersons() {
    if (app_.tree.HasPersons()) return;
    for (int id : kPersonCommands) EnableCommand(id, false);
    if (app_.tree.RecordCount() == 0) EnableCommand(CmTextSearch, false);
}

void MainWindow::GreyIfNoFamilies() {
    if (app_.tree.HasFamilies()) return;
    for (int id : kFamilyCommands) EnableCommand(id, false);
    if (app_.tree.RecordCount() == 0) EnableCommand(CmTextSearch, false);
}

// Caps nested data dialogs at kMaxDataDialogs (6): a seventh is refused with a message, run is not
// called, and the result is false.
bool MainWindow::OpenDataDialog(const QString &caption, const std::function<void()> &run) {
    if (dataDialogCount_ >= kMaxDataDialogs) {
        MessageBox(this, QStringLiteral("You have opened the maximum number of Data Dialogs."),
                   caption, PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        return false;
    }
    // From a search results list, each record's dialog is a step of its own.
    const bool ownStep = listSession_ && dataDialogCount_ == 0;
    // Only the outermost dialog opened from a search list makes its own step. Earlier changes are
    // absorbed, and the flag is saved and cleared so that run's change can be seen on its own.
    bool wasChanged = false;
    if (ownStep) {
        history_->Absorb(app_.tree);
        wasChanged = app_.tree.isChanged;
        app_.tree.isChanged = false;
    }
    // The count is held across run, so a dialog opened from inside it sees a count of at least 1
    // and doesn't step on its own.
    ++dataDialogCount_;
    run();
    --dataDialogCount_;
    if (ownStep) {
        // The boxes showing the edited records join this step, not the list's end.
        canvas_->FlushRelayout();
        const bool marked = app_.tree.isChanged;
        // The flag stays set if it was set before or if run set it.
        app_.tree.isChanged = wasChanged || marked;
        // Unmarked side effects are absorbed, so they join no step.
        if (marked) RecordStep(QStringLiteral("Edit from search results"));
        else history_->Absorb(app_.tree);
    }
    return true;
}

bool MainWindow::CanClose() {
    // Closing is refused while a progress operation is running.
    if (statusBar_->ProgressActive()) return false;
    if (!app_.tree.isChanged) return true;
    switch (MessageBox(this, QStringLiteral("The current tree has changed. Save changes?"),
                       QStringLiteral("Tarvish - Close File"), PromptIcon::Question,
                       PromptButtons::YesNoCancel, PromptAnswer::Yes)) {
    case PromptAnswer::Yes:
        Save();
        return true;  // whatever the save's outcome
    case PromptAnswer::No:
        return true;
    default:
        // Cancel, or a box closed without an answer, keeps the window open.
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // Busy also refuses the close without asking, so a long operation can't be cut off.
    if (busy_ || !CanClose()) {
        event->ignore();
        return;
    }
    // Runs only once the close is certain, before the event is accepted.
    Shutdown();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
    // Page keys, Tab, arrows and Home scroll the canvas unless a button is held on it.
    if (canvas_->ScrollByKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    // Keys the canvas didn't take go to the base handler.
    QMainWindow::keyPressEvent(event);
}

// An empty result means no hint, and ButtonHint then leaves the status bar alone.
QString MainWindow::HintFor(int command) const {
    if (command == CmTimeline) {
        const QAction *timeline = commands_->Action(CmTimeline);
        return timeline->isChecked() ? QStringLiteral("Hide timeline") : QStringLiteral("Show timeline");
    }
    // The check mark, which follows the option, is already turned when the
    // buttons ask during a click.
    if (command == CmSnapToGrid)
        return commands_->Action(CmSnapToGrid)->isChecked() ? QStringLiteral("Snap-to grid OFF")
                                                             : QStringLiteral("Snap-to grid ON");
    // Undo and Redo name the step they take.
    if (command == CmUndo || command == CmRedo) return commands_->Action(command)->statusTip();
    const CommandInfo *info = CommandTable::Find(command);
    // Commands missing from the table give an empty hint.
    return info ? QString::fromLatin1(info->hint) : QString();
}

// Pressing shows the hint, and releasing clears the status text.
void MainWindow::ButtonHint(int command, bool pressed) {
    const QString hint = HintFor(command);
    if (hint.isEmpty()) return;
    statusBar_->ShowStatusText(pressed ? hint : QString(), false);
}

double MainWindow::ZoomScale() const { return canvas_->ZoomScale(); }

// Every zoom item is unchecked and then exactly one is checked, using exact comparison. For
// example, a custom 0.3 checks CmZoomOther. Zoom In is greyed only at 1.0 and Zoom Out only at
// 0.1.
void MainWindow::SetZoom(double scale) {
    canvas_->SetZoom(scale);
    for (int id : {CmZoom100, CmZoom50, CmZoom25, CmZoom10, CmZoomOther}) commands_->SetChecked(id, false);
    checkedZoomItem_ = scale == 1.0 ? CmZoom100 : scale == 0.5 ? CmZoom50 : scale == 0.25 ? CmZoom25
                     : scale == 0.1 ? CmZoom10 : CmZoomOther;
    commands_->SetChecked(checkedZoomItem_, true);
    EnableCommand(CmZoomIn, scale != 1.0);
    EnableCommand(CmZoomOut, scale != 0.1);
}

// Steps up to the next preset: 0.1 becomes 0.25, 0.25 or 0.3 becomes 0.5, and 0.5 or 0.75 becomes
// 1.0. At 1.0 nothing happens.
void MainWindow::ZoomIn() {
    const double s = ZoomScale();
    if (s == 1.0) return;
    SetZoom(s >= 0.5 ? 1.0 : s < 0.25 ? 0.25 : 0.5);
}

void MainWindow::ZoomOut() {
    const double s = ZoomScale();
    if (s == 0.1) return;
    SetZoom(s <= 0.25 ? 0.1 : s > 0.5 ? 0.5 : 0.25);
}
