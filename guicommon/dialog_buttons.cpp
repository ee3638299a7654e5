/*
 * Builds dialog push buttons whose object names carry a number, and the standard right-hand column
 * of OK, Cancel and Help. The column's clicks drive the dialog's accept and reject slots and the
 * program's help hook.
 */
#include "guicommon/dialog_buttons.h"

#include "guicommon/modal.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *NumberedButton(QWidget *parent, int id, const QString &text) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    // Every numbered button is auto-default, including the OK button that OkCancelHelpColumn later
    // makes the default.
    button->setAutoDefault(true);
    return button;
}

ButtonColumn OkCancelHelpColumn(QDialog *dialog, int helpContext, const QString &okTip,
                                const QString &cancelTip) {
    // The buttons and the layout have no parent here; they stay the caller's to place until it
    // installs the layout on a widget, which reparents them.
    QPushButton *ok = NumberedButton(nullptr, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setToolTip(okTip);
    QPushButton *cancel = NumberedButton(nullptr, 2, QStringLiteral("Cancel"));
    cancel->setToolTip(cancelTip);
    QPushButton *help = NumberedButton(nullptr, 998, QStringLiteral("&Help"));
    // Through the virtual slots, so a dialog's own accept checks its fields.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The help context is captured by value, so the button shows the context the column was built
    // with.
    QObject::connect(help, &QPushButton::clicked, dialog, [helpContext] { ShowHelp(helpContext); });
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    return {buttons, ok, cancel, help};
}
