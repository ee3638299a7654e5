#include "guicommon/modal.h"

#include <QDialog>
#include <QString>

#include <deque>

namespace {

std::deque<std::function<void(QDialog &)>> &Actions() {
    static std::deque<std::function<void(QDialog &)>> actions;
    return actions;
}

HelpHandler &Help() {
    static HelpHandler handler;
    return handler;
}

}  // namespace

int RunModal(QDialog &dialog) {
    // Modal to its own windows only, so that a parentless window such as the
    // help stays usable while the dialog is open.
    if (dialog.parentWidget()) dialog.setWindowModality(Qt::WindowModal);
    if (Actions().empty()) return dialog.exec();
    auto action = std::move(Actions().front());
    Actions().pop_front();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    action(dialog);
    const int result = dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
    dialog.hide();
    return result;
}

void SetNextDialogAction(std::function<void(QDialog &)> action) {
    Actions().push_back(std::move(action));
}

bool HasPendingDialogAction() { return !Actions().empty(); }

void ClearDialogActions() { Actions().clear(); }

void SetHelpHandler(HelpHandler handler) { Help() = std::move(handler); }

void ShowHelp(int context) {
    if (Help()) Help()(QStringLiteral("tarvish"), context);
}
