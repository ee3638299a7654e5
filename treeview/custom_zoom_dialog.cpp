#include "treeview/custom_zoom_dialog.h"

#include "guicommon/message_box.h"
#include "guicommon/modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

std::optional<int> ParseZoomPercent(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < 10 || value > 100) return std::nullopt;
    return value;
}

CustomZoomDialog::CustomZoomDialog(QWidget *parent, double currentScale) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Custom zoom"));
    setObjectName(QStringLiteral("dialog2014"));
    edit_ = new QLineEdit(QString::number(std::lround(currentScale * 100)), this);
    edit_->setObjectName(QStringLiteral("edit101"));
    edit_->setMaxLength(8);
    auto *label = new QLabel(QStringLiteral("Enter &zoom scale"), this);
    label->setBuddy(edit_);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("button2"));
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("button998"));
    connect(ok, &QPushButton::clicked, this, &CustomZoomDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CustomZoomDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(27); });

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    edit_->selectAll();
    edit_->setFocus();
}

void CustomZoomDialog::accept() {
    const std::optional<int> percent = ParseZoomPercent(edit_->text());
    if (!percent) {
        MessageBox(this, QStringLiteral("Scale must be a percentage between 10 and 100"),
                   QStringLiteral("Invalid scale"), PromptIcon::Exclamation, PromptButtons::Ok,
                   PromptAnswer::Ok);
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    percent_ = *percent;
    QDialog::accept();
}

std::optional<double> AskCustomZoom(QWidget *parent, double currentScale) {
    CustomZoomDialog dialog(parent, currentScale);
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.Percent() / 100.0;
}
