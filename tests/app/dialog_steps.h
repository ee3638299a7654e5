// Steps the main-window tests take inside the program's modal dialogs.
#pragma once

#include "dialogs/select_record.h"
#include "guicommon/modal.h"

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QTest>

namespace fixture {

// Picks the list entry of a record in the next code-selection dialog.
inline void ChooseNext(const TreeRecord *record) {
    SetNextDialogAction([record](QDialog &dialog) {
        auto &select = static_cast<SelectRecordDialog &>(dialog);
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("list162"));
        QVERIFY(select.RowOf(record) >= 0);
        list->setCurrentRow(select.RowOf(record));
        select.accept();
    });
}

inline void ClickButton(QDialog &dialog, int id) {
    auto *button = dialog.findChild<QAbstractButton *>(QStringLiteral("button%1").arg(id));
    QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(id)));
    button->click();
}

}  // namespace fixture
