// The program's one message box helper, the UserPrompts that the core asks
// through, and the seam by which tests answer message boxes.
#pragma once

#include "model/user_prompts.h"

#include <QString>

#include <vector>

class QWidget;

PromptAnswer MessageBox(QWidget *parent, const QString &text, const QString &caption,
                        PromptIcon icon, PromptButtons buttons, PromptAnswer defaultButton);

class GuiPrompts : public UserPrompts {
public:
    explicit GuiPrompts(QWidget *parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget *parent) { parent_ = parent; }
    void Tell(std::string_view text, std::string_view caption, PromptIcon icon) override;
    PromptAnswer Ask(std::string_view text, std::string_view caption, PromptButtons buttons,
                     PromptAnswer defaultButton) override;

private:
    QWidget *parent_;
};

// Tests: queued answers are taken in order without showing the box; in quiet
// mode a box with no queued answer is not shown and takes its default.
// Every box answered this way is recorded.
namespace MessageBoxSeam {
struct Shown {
    QString text;
    QString caption;
    PromptIcon icon;
    PromptAnswer answer;
};
void SetNextAnswer(PromptAnswer answer);
void SetQuiet(bool quiet);
std::vector<Shown> TakeShown();
void Reset();
}  // namespace MessageBoxSeam
