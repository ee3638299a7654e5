/*
 * Builds the column of OK, Cancel and Help buttons that the report dialogs place on their right.
 * OK is the default and accepts the dialog, Cancel rejects it, and Help shows the help for the
 * given context. The returned layout is unparented, so the caller must add it to the dialog's
 * layout.
 */
#include "reports/details/dialog_buttons_column.h"

#include "guicommon/dialog_buttons.h"
#include "guicommon/modal.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout *ReportDialogButtons(QDialog *dialog, int helpContext) {
    QPushButton *ok = NumberedButton(nullptr, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setToolTip(QStringLiteral("Print with these settings"));
    QPushButton *cancel = NumberedButton(nullptr, 2, QStringLiteral("Cancel"));
    cancel->setToolTip(QStringLiteral("Close without printing (Esc)"));
    QPushButton *help = NumberedButton(nullptr, 998, QStringLiteral("&Help"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, dialog, [helpContext] { ShowHelp(helpContext); });
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    // The stretch holds the buttons at the top of the column.
    buttons->addStretch();
    return buttons;
}
