// The command table: every menu item, accelerator and button hint, built
// into one QAction per command so that menu item and button share it.
#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

struct CommandInfo {
    int id;
    int menu;          // index into MenuTitles(); -1: button only
    const char *text;  // the menu text, access key and accelerator text
    const char *key;   // the accelerator, "" for none
    const char *hint;  // the button's status-bar hint, "" for none
    bool separatorBefore;
    const char *otherKey = "";  // a second accelerator, "" for none
};

inline constexpr int kMenuCount = 6;

class CommandTable {
public:
    // The actions belong to owner; triggering one calls dispatch with its id.
    CommandTable(QObject *owner, std::function<void(int)> dispatch);

    static const std::vector<CommandInfo> &Infos();
    static const CommandInfo *Find(int id);
    static const std::array<const char *, kMenuCount> &MenuTitles();

    QAction *Action(int id) const;
    // Builds the six menus; they are returned in menu order.
    std::array<QMenu *, kMenuCount> BuildMenus(QMenuBar *bar) const;

    // EnableCommand: records the state the greying rules ask for; a command
    // whose work is not built yet stays disabled whatever they ask.
    void Enable(int id, bool enabled);
    bool Requested(int id) const;
    bool IsBuilt(int id) const;
    void SetChecked(int id, bool checked);

private:
    void Build(QObject *owner);

    std::map<int, QAction *> actions_;
    std::map<int, bool> requested_;
};

