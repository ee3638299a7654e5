// The access keys of a window: every Alt+letter must reach one control only,
// or the key merely moves between the controls that share it.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QWidget>

namespace fixture {

// "Alt+S: &Sort children/marriages, &Separator" for each key used twice.
inline QStringList SharedAccessKeys(const QWidget &window) {
    QMap<QString, QStringList> byKey;
    auto note = [&](const QString &text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty()) byKey[key.toString()] << text;
    };
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (button->isVisibleTo(&window)) note(button->text());
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->buddy() && label->isVisibleTo(&window)) note(label->text());
    for (const QGroupBox *box : window.findChildren<QGroupBox *>())
        if (box->isCheckable() && box->isVisibleTo(&window)) note(box->title());
    QStringList shared;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it.value().size() > 1) shared << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    return shared;
}

}  // namespace fixture
