// Limits on typed texts that count characters (code points), as the core's
// limits do. QLineEdit::setMaxLength counts UTF-16 units, so a character
// outside the Basic Multilingual Plane would count twice there.
#pragma once

#include <QtGlobal>

class QLineEdit;
class QString;

qsizetype CodePointCount(const QString &text);
// The first maxChars characters, never half of a surrogate pair.
QString FirstCodePoints(const QString &text, qsizetype maxChars);
// Removes the last character (both halves of a surrogate pair).
void ChopCodePoint(QString &text);
// Keeps the edit within maxChars characters: what is typed or pasted beyond
// the limit is cut, as a maximum length cuts it.
void LimitChars(QLineEdit *edit, int maxChars);
