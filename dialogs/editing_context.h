// What the editing dialogs reach of the program: the tree, the names and
// formats, the options, the prompts, the main window's count of open data
// dialogs and the record objects.
#pragma once

#include <functional>

class FamilyTree;
class QString;
class QWidget;
class TreeRecord;
class UserPrompts;
struct ModelContext;
struct ProgramOptions;

struct EditingContext {
    FamilyTree &tree;
    ModelContext &model;
    ProgramOptions &options;
    UserPrompts &prompts;
    // Runs a data dialog unless the limit is reached (then tells, and false).
    // Unset: a count of this context's own.
    std::function<bool(const QString &caption, const std::function<void()> &run)> openDataDialog;
    // The main window re-enables its person or family commands.
    std::function<void()> personsChanged;
    std::function<void()> familiesChanged;
    int ownCount = 0;
    // Opens the record's objects, runs the Objects dialog with this title and
    // closes them again. Unset: the Objects buttons stay disabled.
    std::function<void(QWidget *owner, TreeRecord &record, const QString &title)> editObjects;
};
