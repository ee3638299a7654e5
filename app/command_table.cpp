/*
 * Turns a fixed list of command descriptions into one QAction per command, then uses those same
 * actions to fill the menu bar, so a menu item and a button sharing its action show one enabled
 * and checked state. The constructor builds every action and connects its trigger to the dispatch
 * callback with the command's id. Enabling works in two layers: requested_ keeps what callers
 * asked, while the action itself is enabled only when the command is also in the built list.
 * BuildMenus reads the actions by id, so it needs a constructed table.
 */
#include "app/command_table.h"

#include "app/command_ids.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// The values index MenuTitles and the array BuildMenus returns; ButtonOnly entries get an action
// but no menu item.
enum Menu { File, Edit, Search, View, Options, Help, ButtonOnly = -1 };

// Items appear in each menu in this order, with separatorBefore putting a divider above; the tab
// in the text only shows the accelerator, while the shortcut itself comes from the key field.
const std::vector<CommandInfo> kCommands = {
    {CmNew, File, "&New", "", "", false},
    {CmOpen, File, "&Open...", "", "Open tree file", false},
    {CmSave, File, "&Save\tF2", "F2", "Save tree file", false},
    {CmSaveAs, File, "Save &as...", "", "", false},
    {CmPrint, File, "&Print...", "", "Print", true},
    {CmPrintPreview, File, "Print pre&view...", "", "", false},
    {CmPrintSetup, File, "P&rint setup...", "", "", false},
    {CmExit, File, "E&xit\tAlt+F4", "Alt+F4", "", true},

    {CmUndo, Edit, "&Undo\tCtrl+Z", "Ctrl+Z", "Undo", false},
    {CmRedo, Edit, "&Redo\tCtrl+Y", "Ctrl+Y", "Redo", false, "Ctrl+Shift+Z"},
    {CmAddPerson, Edit, "&Add new person...\tCtrl+F5", "Ctrl+F5", "", true},
    {CmAddFamily, Edit, "Add &new family...\tCtrl+F6", "Ctrl+F6", "", false},
    {CmEditPerson, Edit, "Edit &person...\tF5", "F5", "Edit person", true},
    {CmEditFamily, Edit, "Edit &family...\tF6", "F6", "Edit family", false},
    {CmDeletePerson, Edit, "&Delete person...", "", "", false},
    {CmDeleteFamily, Edit, "D&elete family...", "", "", false},
    {CmPersonNotes, Edit, "Person n&otes...\tShift+F5", "Shift+F5", "", true},
    {CmFamilyNotes, Edit, "Family no&tes...\tShift+F6", "Shift+F6", "", false},
    {CmPersonObjects, Edit, "Person ob&jects...\tAlt+F5", "Alt+F5", "", false},
    {CmFamilyObjects, Edit, "Family o&bjects...\tAlt+F6", "Alt+F6", "", false},
    {CmSelectAll, Edit, "&Select all\tCtrl+A", "Ctrl+A", "", true},

    {CmTextSearch, Search, "Text &search...\tF8", "F8", "Search for text", false},
    {CmPeopleInLimbo, Search, "&People in limbo...", "", "", false},
    {CmOnThisDay, Search, "&On this day...", "", "", false},
    {CmDateErrors, Search, "Date &errors...", "", "", false},
    {CmGoToFamily, Search, "&Go to family...\tF9", "F9", "Go to family", true},

    {CmZoom100, View, "&Normal\tCtrl+N", "Ctrl+N", "", false},
    {CmZoom50, View, "&50%", "", "", false},
    {CmZoom25, View, "&25%", "", "", false},
    {CmZoom10, View, "&10%", "", "", false},
    {CmZoomOther, View, "&Other...\tCtrl+V", "Ctrl+V", "", false},
    {CmZoomIn, ButtonOnly, "", "", "Zoom in", false},
    {CmZoomOut, ButtonOnly, "", "", "Zoom out", false},
    {CmStatistics, View, "&Statistics...", "", "", true},
    {CmRelationship, View, "&Relationship...", "", "", false},
    {CmTimeline, View, "&Timeline window", "", "Show timeline", true},

    {CmStartupFile, Options, "&Startup file...", "", "", false},
    {CmStartupFamily, Options, "Startup &family...", "", "", false},
    {CmPageSetup, Options, "P&age setup...", "", "", true},
    {CmFonts, Options, "F&onts...", "", "", false},
    {CmSnapToGrid, Options, "Snap to &grid", "", "Snap-to grid ON", true},
    {CmDateErrorSetup, Options, "&Date error setup...", "", "", false},
    {CmPreferences, Options, "&Preferences...", "", "", true},

    {CmHelpContents, Help, "&Contents\tF1", "F1", "Read help file", false},
    {CmHelpSearch, Help, "&Search for help on...\tCtrl+F1", "Ctrl+F1", "", false},
    {CmUsingHelp, Help, "&Using help", "", "", false},
    {CmGettingStarted, Help, "&Getting started", "", "", true},
    {CmDialogButtons, Help, "&Dialog buttons", "", "", false},
    {CmKeyboard, Help, "&Keyboard", "", "", false},
    {CmAbout, Help, "&About Tarvish...", "", "", true},
    {CmOtherProducts, Help, "&Other products", "", "", false},
};

// The commands whose work exists in this program so far.
const int kBuilt[] = {
    CmNew, CmOpen, CmSave, CmSaveAs, CmPrintSetup, CmExit, CmDeletePerson, CmDeleteFamily, CmGoToFamily, CmSelectAll,
    CmAddPerson, CmAddFamily, CmEditPerson, CmEditFamily, CmPersonNotes, CmFamilyNotes, CmPersonObjects, CmFamilyObjects,
    CmStartupFamily, CmTimeline,
    CmZoom100, CmZoom50, CmZoom25, CmZoom10, CmZoomOther, CmZoomIn, CmZoomOut, CmSnapToGrid,
    CmPreferences, CmStartupFile, CmFonts, CmPageSetup, CmPrint, CmPrintPreview,
    CmTextSearch, CmPeopleInLimbo, CmOnThisDay, CmDateErrors, CmStatistics, CmRelationship, CmDateErrorSetup,
    CmHelpContents, CmHelpSearch, CmUsingHelp, CmGettingStarted, CmDialogButtons, CmKeyboard,
    CmAbout, CmOtherProducts, CmUndo, CmRedo,
};

// Only these actions can show a tick; no action group joins the zoom entries, so checking one does
// not clear another.
const int kCheckable[] = {CmZoom100, CmZoom50, CmZoom25, CmZoom10, CmZoomOther, CmTimeline,
                          CmSnapToGrid};

}  // namespace

// Build runs first so actions_ is full before connecting; the init-capture copies the structured
// binding's id, and owner as context ends each connection when owner is destroyed.
CommandTable::CommandTable(QObject *owner, std::function<void(int)> dispatch) {
    Build(owner);
    for (auto &[id, action] : actions_)
        QObject::connect(action, &QAction::triggered, owner, [dispatch, id = id] { dispatch(id); });
}

const std::vector<CommandInfo> &CommandTable::Infos() { return kCommands; }

// A linear search; the pointer points into the static list and stays valid for the program's life,
// and unknown ids give nullptr.
const CommandInfo *CommandTable::Find(int id) {
    for (const CommandInfo &info : kCommands)
        if (info.id == id) return &info;
    return nullptr;
}

// The order must match the Menu enum, since menu indices pick these titles.
const std::array<const char *, kMenuCount> &CommandTable::MenuTitles() {
    static const std::array<const char *, kMenuCount> titles = {
        "&File", "&Edit", "&Search", "&View", "&Options", "&Help"};
    return titles;
}

void CommandTable::Build(QObject *owner) {
    for (const CommandInfo &info : kCommands) {
        auto *action = new QAction(QString::fromLatin1(info.text), owner);
        // For example Save becomes "command206", so actions can be found by name.
        action->setObjectName(QStringLiteral("command%1").arg(info.id));
        // An empty key leaves the action without a shortcut; Redo gets both Ctrl+Y and
        // Ctrl+Shift+Z.
        if (*info.key) {
            QList<QKeySequence> keys{QKeySequence(QString::fromLatin1(info.key))};
            if (*info.otherKey) keys.append(QKeySequence(QString::fromLatin1(info.otherKey)));
            action->setShortcuts(keys);
            // The accelerators work wherever the main window has the focus.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        if (*info.hint) action->setStatusTip(QString::fromLatin1(info.hint));
        action->setCheckable(std::find(std::begin(kCheckable), std::end(kCheckable), info.id) !=
                             std::end(kCheckable));
        actions_[info.id] = action;
        // Every command starts out requested as enabled, while the next step keeps unbuilt ones
        // greyed.
        requested_[info.id] = true;
        action->setEnabled(IsBuilt(info.id));
    }
}

// Returns nullptr for ids missing from the table.
QAction *CommandTable::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

std::array<QMenu *, kMenuCount> CommandTable::BuildMenus(QMenuBar *bar) const {
    // The menus get the object names menu0 to menu5.
    std::array<QMenu *, kMenuCount> menus{};
    for (int m = 0; m < kMenuCount; ++m) {
        menus[std::size_t(m)] = bar->addMenu(QString::fromLatin1(MenuTitles()[std::size_t(m)]));
        menus[std::size_t(m)]->setObjectName(QStringLiteral("menu%1").arg(m));
    }
    for (const CommandInfo &info : kCommands) {
        // Button-only commands have no menu to join.
        if (info.menu < 0) continue;
        QMenu *menu = menus[std::size_t(info.menu)];
        if (info.separatorBefore) menu->addSeparator();
        menu->addAction(Action(info.id));
    }
    return menus;
}

// Unknown ids are ignored and not recorded. For a command not yet built, Enable(id, true) records
// true, so Requested returns true, but the action stays disabled.
void CommandTable::Enable(int id, bool enabled) {
    QAction *action = Action(id);
    if (!action) return;
    requested_[id] = enabled;
    action->setEnabled(enabled && IsBuilt(id));
}

// Returns false for ids never recorded.
bool CommandTable::Requested(int id) const {
    auto it = requested_.find(id);
    return it != requested_.end() && it->second;
}

bool CommandTable::IsBuilt(int id) const {
    return std::find(std::begin(kBuilt), std::end(kBuilt), id) != std::end(kBuilt);
}

// Does nothing for unknown ids.
void CommandTable::SetChecked(int id, bool checked) {
    if (QAction *action = Action(id)) action->setChecked(checked);
}
