/*
 * Shows every message box of the program through MessageBox, which GuiPrompts calls for the core's
 * Tell and Ask. Before any box is built, the test seam is checked. A queued answer, or quiet mode,
 * answers without showing anything and records the box for TakeShown. Otherwise the prompt's icon
 * and button set are mapped to Qt's, and the clicked button is mapped back to a PromptAnswer.
 */
#include "guicommon/message_box.h"

#include "guicommon/qt_text.h"

#include <QMessageBox>

#include <deque>

namespace {

// Function-local statics are created on first use, so the seam works however early a test touches
// it.
std::deque<PromptAnswer> &Queue() {
    static std::deque<PromptAnswer> queue;
    return queue;
}
bool quietMode = false;
std::vector<MessageBoxSeam::Shown> &Record() {
    static std::vector<MessageBoxSeam::Shown> shown;
    return shown;
}

// Used only for the default button; the return after the switch handles a value outside the four
// cases.
QMessageBox::StandardButton ButtonOf(PromptAnswer answer) {
    switch (answer) {
    case PromptAnswer::Ok: return QMessageBox::Ok;
    case PromptAnswer::Cancel: return QMessageBox::Cancel;
    case PromptAnswer::Yes: return QMessageBox::Yes;
    case PromptAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

}  // namespace

PromptAnswer MessageBox(QWidget *parent, const QString &text, const QString &caption,
                        PromptIcon icon, PromptButtons buttons, PromptAnswer defaultButton) {
    // A queued answer wins over quiet mode, and quiet mode alone answers with defaultButton. The
    // recorded icon is the caller's own, taken before the question override below.
    if (!Queue().empty() || quietMode) {
        PromptAnswer answer = defaultButton;
        if (!Queue().empty()) {
            answer = Queue().front();
            Queue().pop_front();
        }
        Record().push_back({text, caption, icon, answer});
        return answer;
    }
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    // Questions always carry the question icon.
    if (buttons != PromptButtons::Ok) icon = PromptIcon::Question;
    switch (icon) {
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case PromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case PromptButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case PromptButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The default names a button the box may not have, for example Yes on an OK-only box.
    box.setDefaultButton(ButtonOf(defaultButton));
    switch (box.exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Ok: return PromptAnswer::Ok;
    // When the box is closed with Escape, a Yes/No box answers No, an OK box answers Ok, and any
    // box offering Cancel answers Cancel.
    default:
        // Closing the box with Escape or its frame.
        return buttons == PromptButtons::YesNo ? PromptAnswer::No
               : buttons == PromptButtons::Ok  ? PromptAnswer::Ok
                                               : PromptAnswer::Cancel;
    }
}

// Tell always uses the single OK button, so the caller's icon is kept.
void GuiPrompts::Tell(std::string_view text, std::string_view caption, PromptIcon icon) {
    MessageBox(parent_, FromCore(text), FromCore(caption), icon, PromptButtons::Ok,
               PromptAnswer::Ok);
}

// Ask always passes the question icon; the override in MessageBox also forces it for any box with
// more than OK.
PromptAnswer GuiPrompts::Ask(std::string_view text, std::string_view caption,
                             PromptButtons buttons, PromptAnswer defaultButton) {
    return MessageBox(parent_, FromCore(text), FromCore(caption),
                      PromptIcon::Question, buttons, defaultButton);
}

namespace MessageBoxSeam {
void SetNextAnswer(PromptAnswer answer) { Queue().push_back(answer); }
void SetQuiet(bool quiet) { quietMode = quiet; }
// Swapping with an empty vector empties the record as it is handed over, so the next call returns
// only boxes answered after this one.
std::vector<Shown> TakeShown() {
    std::vector<Shown> shown;
    shown.swap(Record());
    return shown;
}
// Only the queue and the record are cleared; quiet mode stays as SetQuiet last set it.
void Reset() {
    Queue().clear();
    Record().clear();
}
}  // namespace MessageBoxSeam
