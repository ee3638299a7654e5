// What the search dialog tests share: finding controls by id, and answering
// the code-selection dialog.
#pragma once

#include "dialogs/select_record.h"
#include "guicommon/modal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace searchfixture {

template <class T>
T *Control(QDialog &dialog, const QString &name) {
    T *control = dialog.findChild<T *>(name);
    if (!control) qWarning("no control %s", qPrintable(name));
    return control;
}
inline QAbstractButton *Button(QDialog &d, int id) {
    return Control<QAbstractButton>(d, QStringLiteral("button%1").arg(id));
}
inline QLineEdit *Edit(QDialog &d, int id) { return Control<QLineEdit>(d, QStringLiteral("edit%1").arg(id)); }
inline QCheckBox *Check(QDialog &d, int id) { return Control<QCheckBox>(d, QStringLiteral("check%1").arg(id)); }
inline QListWidget *List(QDialog &d, int id) { return Control<QListWidget>(d, QStringLiteral("list%1").arg(id)); }

inline QStringList Lines(QListWidget *list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// Picks a record in the next code-selection dialog, or cancels it (record null);
// keeps the dialog's title.
inline void ChooseNext(const TreeRecord *record, QString *title = nullptr) {
    SetNextDialogAction([record, title](QDialog &dialog) {
        auto *select = dynamic_cast<SelectRecordDialog *>(&dialog);
        QVERIFY(select);
        if (title) *title = dialog.windowTitle();
        if (!record) {
            dialog.reject();
            return;
        }
        QVERIFY(select->RowOf(record) >= 0);
        List(dialog, 162)->setCurrentRow(select->RowOf(record));
        select->accept();
    });
}

}  // namespace searchfixture
