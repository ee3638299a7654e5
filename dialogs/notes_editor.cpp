/*
 * Edits a record's notes in a modal dialog. The text is loaded with its line breaks turned to LF
 * and cut to kMaxNotes stored characters, where a break counts two because the record keeps it as
 * CR LF. LimitLength keeps every change within that limit by falling back to lastText_. Find, Find
 * next and Replace share the search text, the case setting and searchPos_; Find next only
 * continues a Find whose last search hit. Only OK writes the text back, with CR LF breaks;
 * EditNotes builds the editor and runs it.
 */
#include "dialogs/notes_editor.h"

#include "guicommon/char_limit.h"
#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Longest text the search and replace fields accept.
constexpr int kSearchLength = 99;

QLineEdit *SearchEdit(QWidget *parent, int id, const QString &text) {
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    LimitChars(edit, kSearchLength);
    return edit;
}

QCheckBox *Check(QWidget *parent, int id, const QString &text, bool on) {
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("check%1").arg(id));
    box->setChecked(on);
    return box;
}

// OK and Cancel under a form.
void AddOkCancel(QDialog &dialog, QVBoxLayout *top) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *ok = NumberedButton(&dialog, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton *cancel = NumberedButton(&dialog, 2, QStringLiteral("Cancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    top->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

// Notes hold CR LF line breaks; the edit works with LF alone.
QString ToEditText(const std::string &notes) {
    // CR LF is replaced first: replacing lone CR first would turn each CR LF into two LFs, and
    // "a\r\nb" would gain an empty line.
    QString text = FromCore(notes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Every kind of break becomes CR LF: "a\nb\rc" gives "a\r\nb\r\nc". The text is first brought to
// LF alone, so an existing CR LF does not become CR CR LF.
std::string FromEditText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToCore(text);
}

// The characters the text has in the record, each line break counting two.
qsizetype StoredLength(const QString &text) { return CodePointCount(text) + text.count(QLatin1Char('\n')); }

}  // namespace

NotesEditor::NotesEditor(QWidget *owner, std::string &target, const QString &caption)
    : QDialog(owner), target_(target) {
    setObjectName(QStringLiteral("dialog9900"));
    setWindowTitle(caption);
    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("edit101"));
    edit_->setFont(QFont(QStringLiteral("Arial"), 10));
    // Tab leaves the text like every other field.
    edit_->setTabChangesFocus(true);
    // Cut to kMaxNotes code points, then trimmed further because each line break stores two
    // characters: a text of kMaxNotes code points with three breaks loses three more.
    QString text = FirstCodePoints(ToEditText(target), kMaxNotes);
    while (StoredLength(text) > kMaxNotes) ChopCodePoint(text);
    edit_->setPlainText(text);
    // lastText_ is the last text within the limit, the one LimitLength falls back to. It is read
    // back from the widget so it matches what toPlainText returns later.
    lastText_ = edit_->toPlainText();
    QPushButton *find = NumberedButton(this, 106, QStringLiteral("&Find"));
    findNext_ = NumberedButton(this, 105, QStringLiteral("Find &next"));
    QPushButton *replace = NumberedButton(this, 107, QStringLiteral("&Replace"));
    QPushButton *ok = NumberedButton(this, 1, QStringLiteral("OK"));
    // Else the first button (Find) would be taken as the default.
    ok->setDefault(true);
    QPushButton *cancel = NumberedButton(this, 2, QStringLiteral("Cancel"));
    QPushButton *help = NumberedButton(this, 998, QStringLiteral("Help"));
    auto *row = new QHBoxLayout;
    for (auto *b : {find, findNext_, replace}) row->addWidget(b);
    row->addStretch();
    for (auto *b : {ok, cancel, help}) row->addWidget(b);
    auto *top = new QVBoxLayout(this);
    top->addWidget(edit_);
    top->addLayout(row);
    resize(520, 360);
    // Find next shows as inactive until a search hits.
    SetFindNextActive(false);
    // Connected after the text is loaded, so loading does not run LimitLength.
    connect(edit_, &QPlainTextEdit::textChanged, this, &NotesEditor::LimitLength);
    connect(find, &QPushButton::clicked, this, &NotesEditor::Find);
    connect(findNext_, &QPushButton::clicked, this, &NotesEditor::FindNext);
    connect(replace, &QPushButton::clicked, this, &NotesEditor::Replace);
    connect(ok, &QPushButton::clicked, this, &NotesEditor::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        ShowHelp(15);
        edit_->setFocus();
    });
}

void NotesEditor::LimitLength() {
    const QString text = edit_->toPlainText();
    // Runs on every change; a text within the limit becomes the new fallback.
    if (StoredLength(text) <= kMaxNotes) {
        lastText_ = text;
        return;
    }
    // Typing or pasting beyond the limit is refused as a whole.
    const int position = edit_->textCursor().position();
    // Blocked so that restoring the old text does not call LimitLength again. The cursor returns
    // to its position, clamped to the old text's length: 130 after a paste into a 100-character
    // text gives 100.
    const QSignalBlocker block(edit_);
    edit_->setPlainText(lastText_);
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(std::min<int>(position, int(lastText_.size())));
    edit_->setTextCursor(cursor);
}

void NotesEditor::SetFindNextActive(bool active) {
    findNext_->setProperty("active", active);
    QFont font = findNext_->font();
    font.setBold(active);
    findNext_->setFont(font);
}

// Searches from searchPos_, the position after the last hit. Finding "bc" in "abcabc" selects 1 to
// 3, then 4 to 6, then reports not found and restarts at 0.
bool NotesEditor::Search(const QString &caption) {
    const QString text = edit_->toPlainText();
    // When the text has shrunk below searchPos_, it fails without a message.
    if (searchPos_ > text.size()) return false;
    const Qt::CaseSensitivity cs = caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype p = text.indexOf(findText_, searchPos_, cs);
    if (p >= 0) {
        searchPos_ = p + findText_.size();
        QTextCursor cursor = edit_->textCursor();
        cursor.setPosition(int(p));
        cursor.setPosition(int(searchPos_), QTextCursor::KeepAnchor);
        edit_->setTextCursor(cursor);
        SetFindNextActive(true);
        return true;
    }
    // A miss resets searchPos_ to 0, which also stops FindNext until the next Find.
    searchPos_ = 0;
    MessageBox(this, QStringLiteral("Search text not found."), caption, PromptIcon::Exclamation,
               PromptButtons::Ok, PromptAnswer::Ok);
    SetFindNextActive(false);
    return false;
}

void NotesEditor::Find() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dialog901"));
    dialog.setWindowTitle(QStringLiteral("Find"));
    auto *top = new QVBoxLayout(&dialog);
    auto *form = new QGridLayout;
    QLineEdit *text = SearchEdit(&dialog, 101, hasFindText_ ? findText_ : QString());
    QCheckBox *cs = Check(&dialog, 102, QStringLiteral("Case sensitive"), caseSensitive_);
    form->addWidget(new QLabel(QStringLiteral("Search for"), &dialog), 0, 0);
    form->addWidget(text, 0, 1);
    form->addWidget(cs, 1, 1);
    top->addLayout(form);
    AddOkCancel(dialog, top);
    // Cancel keeps the previous settings. Accepted with text, the search starts over from the
    // beginning; accepted with empty text, Find next is disabled.
    if (RunModal(dialog) == QDialog::Accepted) {
        findText_ = text->text();
        hasFindText_ = !findText_.isEmpty();
        caseSensitive_ = cs->isChecked();
        if (hasFindText_) {
            searchPos_ = 0;
            SetFindNextActive(false);
            Search(QStringLiteral("Find"));
            canFindNext_ = true;
        } else {
            MessageBox(this, QStringLiteral("No search text specified."), QStringLiteral("Find"),
                       PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
            canFindNext_ = false;
        }
    }
    edit_->setFocus();
}

void NotesEditor::FindNext() {
    // All three are needed: a Find accepted with text, and a last search that hit.
    if (canFindNext_ && hasFindText_ && searchPos_ != 0) Search(QStringLiteral("Find next"));
    edit_->setFocus();
}

void NotesEditor::Replace() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dialog902"));
    dialog.setWindowTitle(QStringLiteral("Replace"));
    auto *top = new QVBoxLayout(&dialog);
    auto *form = new QGridLayout;
    QLineEdit *text = SearchEdit(&dialog, 101, hasFindText_ ? findText_ : QString());
    QLineEdit *with = SearchEdit(&dialog, 102, hasReplaceText_ ? replaceText_ : QString());
    QCheckBox *cs = Check(&dialog, 103, QStringLiteral("Case sensitive"), caseSensitive_);
    QCheckBox *all = Check(&dialog, 104, QStringLiteral("Replace all"), replaceAll_);
    form->addWidget(new QLabel(QStringLiteral("Search for"), &dialog), 0, 0);
    form->addWidget(text, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Replace with"), &dialog), 1, 0);
    form->addWidget(with, 1, 1);
    form->addWidget(cs, 2, 1);
    form->addWidget(all, 3, 1);
    top->addLayout(form);
    AddOkCancel(dialog, top);
    // Cancel keeps the previous settings; OK stores all four, even when the search text is empty.
    if (RunModal(dialog) != QDialog::Accepted) {
        edit_->setFocus();
        return;
    }
    findText_ = text->text();
    hasFindText_ = !findText_.isEmpty();
    replaceText_ = with->text();
    hasReplaceText_ = !replaceText_.isEmpty();
    caseSensitive_ = cs->isChecked();
    replaceAll_ = all->isChecked();
    if (!hasFindText_) {
        MessageBox(this, QStringLiteral("No search text specified."), QStringLiteral("Replace"),
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        edit_->setFocus();
        return;
    }
    // Replace ends any pending Find next. Matches are searched in a copy taken before the first
    // change, so replaced text is never matched again. correction shifts copy positions into the
    // live text: replacing "ab" by "xyz" in "ab ab" puts the first at 0 and the second at 3 + 1 =
    // 4.
    SetFindNextActive(false);
    canFindNext_ = false;
    const Qt::CaseSensitivity sensitivity = caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString copy = edit_->toPlainText();
    qsizetype from = 0, correction = 0;
    bool first = true;
    for (;;) {
        const qsizetype p = copy.indexOf(findText_, from, sensitivity);
        if (p < 0) {
            // The message appears only when nothing was replaced.
            if (first)
                MessageBox(this, QStringLiteral("Search text not found."), QStringLiteral("Replace"),
                           PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
            break;
        }
        first = false;
        QTextCursor cursor = edit_->textCursor();
        const int at = int(p + correction);
        cursor.setPosition(at);
        cursor.setPosition(at + int(findText_.size()), QTextCursor::KeepAnchor);
        // An empty replacement deletes the match; the inserted text is left selected.
        cursor.insertText(hasReplaceText_ ? replaceText_ : QString());
        const qsizetype inserted = hasReplaceText_ ? replaceText_.size() : 0;
        cursor.setPosition(at);
        cursor.setPosition(at + int(inserted), QTextCursor::KeepAnchor);
        edit_->setTextCursor(cursor);
        correction += inserted - findText_.size();
        // Without Replace all, only the first match from the start is replaced.
        if (!replaceAll_) break;
        from = p + findText_.size();
    }
    edit_->setFocus();
}

void NotesEditor::Ok() {
    const QString text = edit_->toPlainText();
    // Only OK writes the target, in CR LF form; an empty edit gives an empty string.
    target_ = text.isEmpty() ? std::string() : FromEditText(text);
    accept();
}

int EditNotes(QWidget *owner, std::string &target, const QString &caption) {
    // Returns the dialog result; target changes only when the editor is accepted.
    NotesEditor editor(owner, target, caption);
    return RunModal(editor);
}
