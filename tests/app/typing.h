// Typing and pasting through real key events. QTest::keyClicks sends Latin-1
// only, so texts in other scripts go one character (code point) per event.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace fixture {

inline void TypeText(QWidget *widget, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// Through the clipboard and Ctrl+V, as the user pastes.
inline void PasteText(QWidget *widget, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace fixture
