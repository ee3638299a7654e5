// Shared pieces of the data-model tests: an English context, dates from
// text, and prompts that record what the core says and answer from a script.
#pragma once

#include "model/date_value.h"
#include "model/model_context.h"
#include "model/user_prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

inline ModelContext EnglishContext() {
    ModelContext context;
    const std::string ini = TARVISH_SOURCE_INI;
    LoadMonthAndDayNames(context.dates, 0, 0, &ini);
    ReadReportLabels(context.labels, ini, nullptr);
    return context;
}

// Codes text in the context's input format; the test fails when it does not code.
inline std::unique_ptr<DateValue> MakeDate(const ModelContext &context, const std::string &text) {
    auto date = std::make_unique<DateValue>();
    std::string message;
    EXPECT_TRUE(TextToDateValue(*date, text, context.dates.dateInputFormat, message, true,
                                context.dates))
        << text << ": " << message;
    return date;
}

struct ScriptedPrompts : UserPrompts {
    struct Told {
        std::string text, caption;
        PromptIcon icon;
    };
    struct Asked {
        std::string text, caption;
        PromptButtons buttons;
        PromptAnswer defaultButton;
    };
    std::vector<Told> told;
    std::vector<Asked> asked;
    std::deque<PromptAnswer> answers;

    void Tell(std::string_view text, std::string_view caption, PromptIcon icon) override {
        told.push_back({std::string(text), std::string(caption), icon});
    }
    PromptAnswer Ask(std::string_view text, std::string_view caption, PromptButtons buttons,
                     PromptAnswer defaultButton) override {
        asked.push_back({std::string(text), std::string(caption), buttons, defaultButton});
        if (answers.empty()) return defaultButton;
        PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};
