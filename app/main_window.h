// The frame of the program: the menu, the button bar, the canvas area and
// the status bar; the command table and its greying rules; the Open, Save,
// New and Exit flows; closing and exit.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AppContext;
class ButtonBar;
class TreeView;
class CommandTable;
class HelpWindow;
class QMenu;
class StatusBar;
class TextViewer;
class TimelineItemList;
class TimelineWindow;
class TreeFiles;
class TreeHistory;
class TreeRecord;
class Family;
struct EditingContext;

class MainWindow : public QMainWindow {
public:
    static constexpr int kMaxDataDialogs = 6;

    // arguments: the program's arguments after its name; the first is a tree to open.
    MainWindow(AppContext &app, const QStringList &arguments);
    ~MainWindow() override;

    // Operations other parts call.
    void SetBusy(bool on);
    bool IsBusy() const { return busy_; }
    void EnableCommand(int command, bool enabled);
    void UpdateCaption();
    void SetPersonCommands(bool enabled);
    void SetFamilyCommands(bool enabled);
    void GreyIfNoPersons();
    void GreyIfNoFamilies();
    // Runs a person or family dialog unless six are open already; false when refused.
    bool OpenDataDialog(const QString &caption, const std::function<void()> &run);
    bool CanClose();
    void DispatchCommand(int command);

    // The open flows, as the commands and the start-up use them.
    void OpenFile(const std::string &path, const std::string &caption);
    bool Save();
    bool SaveAs();
    void NewFile();

    // Zoom.
    void SetZoom(double scale);
    void ZoomIn();
    void ZoomOut();
    double ZoomScale() const;
    int CheckedZoomItem() const { return checkedZoomItem_; }

    // For the parts that come later and for tests.
    AppContext &App() { return app_; }
    CommandTable &Commands() { return *commands_; }
    StatusBar *Status() const { return statusBar_; }
    ButtonBar *Buttons() const { return buttonBar_; }
    TreeView *Canvas() const { return canvas_; }
    HelpWindow *Help();
    TextViewer *LogViewer() const { return logViewer_; }
    QMenu *Menu(int index) const { return menus_[std::size_t(index)]; }
    bool FirstPaintPending() const { return firstPaintPending_; }
    const std::string &StartupPath() const { return startupPath_; }
    int DataDialogCount() const { return dataDialogCount_; }
    QString HintFor(int command) const;
    EditingContext &Editing() { return *editing_; }
    // The family dialog on a family of the canvas (double-click).
    void EditFamilyFromCanvas(Family *family);
    // Rebuilds the timeline list from the canvas selection and redraws the
    // timeline window when it is shown.
    void RefreshTimeline();
    TimelineWindow *Timeline() const { return timeline_; }
    const TimelineItemList &TimelineItems() const { return *timelineItems_; }
    bool TimelineVisible() const { return timelineVisible_; }
    TreeHistory &History() { return *history_; }
    // Makes the tree's changes since the last step one undoable step.
    void RecordStep(const QString &label);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetUp(const QStringList &arguments);
    void LayoutChildren();
    void HandleFirstPaint();
    void ButtonHint(int command, bool pressed);
    void AfterTreeInstalled();
    void ImportGedcomFile(const std::string &path);
    // Asks whether to view the import log, once, if an import left it waiting.
    void OfferImportLog();
    void ExportGedcomFile(const std::string &path, bool differs);
    bool SaveTo(const std::string &target);
    void ShowHelpTopic(const QString &file, int context);
    void DeletePersonCommand();
    void DeleteFamilyCommand();
    void GoToFamilyCommand();
    void AddPersonCommand();
    void AddFamilyCommand();
    void EditPersonCommand();
    void EditFamilyCommand();
    void NotesCommand(int kind);
    void ObjectsCommand(int kind);
    void EditObjectsOf(QWidget *owner, TreeRecord &record, const QString &title);
    void StartupFamilyCommand();
    void UndoCommand(bool redo);
    void SetUpHistory();
    // The history starts again from the tree as it is (open, new, revert).
    void ResetHistory();
    void UpdateUndoCommands();
    // The label a command's step gets when the command names none.
    QString StepLabel(int command) const;
    // Saves the tree file; saving moves every object list, and the lists
    // the history still holds follow them.
    bool SaveTreeKeepingHistory(const std::string &target, bool *exportGedcom);
    // After a data dialog opened from here: menus, layout, placing.
    void AfterEditing();
    void CustomZoomCommand();
    void PreferencesCommand();
    void StartupFileCommand();
    void PrintSetupCommand();
    void FontsCommand();
    void PageSetupCommand();
    void ReportCommand(bool print);
    void ToggleSnapToGrid();
    void SetUpTimeline();
    void TimelineCommand();
    // Exit: the window's place into the options, when they came from the file.
    void KeepTimelinePlace();
    // A shown tool window would otherwise keep the program running after exit.
    void CloseTimeline();
    void Shutdown();
    TreeRecord *ChooseRecord(int kind, const QString &title);
    TreeRecord *ChooseFamilyOrSelected(const QString &title);

    AppContext &app_;
    std::unique_ptr<CommandTable> commands_;
    std::unique_ptr<TreeFiles> files_;
    std::unique_ptr<EditingContext> editing_;
    std::unique_ptr<TreeHistory> history_;
    // Set by a command that knows what its step is called.
    QString pendingLabel_;
    // The history started again or met the saved state during this command.
    bool historyRestarted_ = false;
    // A search results list is open: its edits are steps one by one.
    bool listSession_ = false;
    std::array<QMenu *, 6> menus_{};
    QWidget *frame_ = nullptr;
    ButtonBar *buttonBar_ = nullptr;
    TreeView *canvas_ = nullptr;
    StatusBar *statusBar_ = nullptr;
    HelpWindow *help_ = nullptr;
    TextViewer *logViewer_ = nullptr;
    TimelineWindow *timeline_ = nullptr;
    std::unique_ptr<TimelineItemList> timelineItems_;
    bool timelineVisible_ = false;
    std::string startupPath_;
    // The log of the last import, until its question is asked.
    std::string pendingLogPath_;
    int checkedZoomItem_ = 250;
    int dataDialogCount_ = 0;
    bool firstPaintPending_ = true;
    bool firstPaintQueued_ = false;
    bool busy_ = false;
    bool shutDown_ = false;
};
