#include "guicommon/char_limit.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <algorithm>

namespace {

bool PairAt(const QString &text, qsizetype i) {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

class CharLimitValidator : public QValidator {
public:
    CharLimitValidator(int maxChars, QObject *parent) : QValidator(parent), max_(maxChars) {}

    State validate(QString &input, int &pos) const override {
        qsizetype excess = CodePointCount(input) - max_;
        if (excess <= 0) return Acceptable;
        // An insertion ends at the cursor: the excess is taken from its end,
        // so typing into a full field changes nothing and a paste is cut.
        qsizetype start = std::clamp<qsizetype>(pos, 0, input.size());
        const qsizetype end = start;
        while (excess > 0 && start > 0) {
            --start;
            if (start > 0 && PairAt(input, start - 1)) --start;
            --excess;
        }
        input.remove(start, end - start);
        pos = int(start);
        if (excess > 0) input = FirstCodePoints(input, max_);
        return Acceptable;
    }

private:
    int max_;
};

// A change the validator has to cut costs the edit its undo history, so
// typing into a full field and pasting with the keyboard are cut before they
// reach it; other pastes (menu, mouse) still meet the validator.
class CharLimitFilter : public QObject {
public:
    CharLimitFilter(QLineEdit *edit, int maxChars) : QObject(edit), edit_(edit), max_(maxChars) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != edit_ || event->type() != QEvent::KeyPress || edit_->isReadOnly()) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool paste = key->matches(QKeySequence::Paste);
        // Only keys that type: a shortcut such as Ctrl+Z carries a letter too.
        const bool types = !key->text().isEmpty() && key->text()[0].isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!paste && !types) return false;
        const QString adding = paste ? QGuiApplication::clipboard()->text() : key->text();
        const qsizetype room = max_ - CodePointCount(edit_->text()) + CodePointCount(edit_->selectedText());
        if (CodePointCount(adding) <= room) return false;
        if (paste) edit_->insert(FirstCodePoints(adding, std::max<qsizetype>(room, 0)));
        return true;
    }

private:
    QLineEdit *edit_;
    int max_;
};

}  // namespace

qsizetype CodePointCount(const QString &text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (PairAt(text, i)) ++i;
    return count;
}

QString FirstCodePoints(const QString &text, qsizetype maxChars) {
    qsizetype i = 0;
    for (qsizetype n = 0; n < maxChars && i < text.size(); ++n) i += PairAt(text, i) ? 2 : 1;
    return text.left(i);
}

void ChopCodePoint(QString &text) {
    const qsizetype n = text.size();
    text.chop(n >= 2 && PairAt(text, n - 2) ? 2 : 1);
}

void LimitChars(QLineEdit *edit, int maxChars) {
    // The UTF-16 limit never binds before the count of characters does.
    edit->setMaxLength(2 * maxChars);
    edit->setValidator(new CharLimitValidator(maxChars, edit));
    edit->installEventFilter(new CharLimitFilter(edit, maxChars));
}
