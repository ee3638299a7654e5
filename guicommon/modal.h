// Running the program's own modal dialogs, with the seam by which tests work
// a dialog's real controls instead of a modal loop, and the hook through
// which Help buttons reach the help window.
#pragma once

#include <functional>

class QDialog;
class QString;

// QDialog::exec, unless a test queued an action: then the dialog is shown,
// the action works its controls, and the dialog's result is returned
// (Rejected when the action left it open).
int RunModal(QDialog &dialog);
void SetNextDialogAction(std::function<void(QDialog &)> action);
bool HasPendingDialogAction();
void ClearDialogActions();

// Help topics: the help file ("tarvish" or "catalog") and a context number
// (0: its contents).
using HelpHandler = std::function<void(const QString &file, int context)>;
void SetHelpHandler(HelpHandler handler);
void ShowHelp(int context);
