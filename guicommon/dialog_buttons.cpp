#include "guicommon/dialog_buttons.h"

#include <QPushButton>

QPushButton *NumberedButton(QWidget *parent, int id, const QString &text) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setAutoDefault(true);
    return button;
}
