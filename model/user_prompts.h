// How the core asks or tells the user something without showing anything itself.
// The desktop program answers with message boxes, the batch tool on standard
// error, tests with scripted answers.
#pragma once

#include <string_view>

enum class PromptIcon { None, Information, Exclamation, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual void Tell(std::string_view text, std::string_view caption, PromptIcon icon) = 0;
    // Questions always carry the question icon.
    virtual PromptAnswer Ask(std::string_view text, std::string_view caption,
                             PromptButtons buttons, PromptAnswer defaultButton) = 0;
};
