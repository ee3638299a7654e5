// Helpers of the GEDCOM tests: scripted prompts and imports of small texts.
#pragma once

#include "gedcom/gedcom_import.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/report_labels.h"
#include "model/user_prompts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ScriptedPrompts : public UserPrompts {
public:
    void Tell(std::string_view text, std::string_view caption, PromptIcon) override {
        told.push_back(std::string(caption) + "|" + std::string(text));
    }
    PromptAnswer Ask(std::string_view text, std::string_view, PromptButtons,
                     PromptAnswer) override {
        asked.emplace_back(text);
        if (answers.empty()) return PromptAnswer::Cancel;
        PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<std::string> told, asked;
    std::deque<PromptAnswer> answers;
};

// Labels as TARVISH.INI delivers them for the log lines of event dates.
inline ModelContext TestContext() {
    ModelContext context;
    const char *keys[6] = {"Born", "Baptised", "Died", "Buried", "Married", "Divorced"};
    for (int i = 0; i < 6; ++i) context.labels.labels[std::size_t(i)] = keys[i];
    return context;
}

struct Imported {
    int result = -1;
    std::string log;
    ImportSummary summary;
    ScriptedPrompts prompts;
};

// Imports GEDCOM text (lines joined with CR LF by the caller or not) into tree.
inline Imported ImportText(const std::string &text, FamilyTree &tree,
                           ImportOptions options = ImportOptions(),
                           const std::string &path = "/nonexistent/TEST.GED") {
    static const ModelContext context = TestContext();
    Imported out;
    std::string_view bytes(text);
    GedcomImportRequest request;
    request.path = path;
    request.bytes = &bytes;
    options.displayHeaderAndSubmitter = false;
    request.options = options;
    request.logText = &out.log;
    request.context = &context;
    request.userField1Tag = "_MIL";
    NoProgress progress;
    out.result = ImportGedcom(request, tree, out.prompts, progress, &out.summary);
    return out;
}

struct ReadBack {
    int result = -1;
    std::string log;
};

// Imports a written file back, with the options an export's round trip uses.
inline ReadBack Import(const std::string &path, FamilyTree &tree) {
    static const ModelContext context = TestContext();
    ReadBack back;
    GedcomImportRequest request;
    request.path = path;
    request.logText = &back.log;
    request.context = &context;
    request.options.displayHeaderAndSubmitter = false;
    request.options.convertInvalidDates = true;
    ScriptedPrompts prompts;
    NoProgress progress;
    back.result = ImportGedcom(request, tree, prompts, progress, nullptr);
    return back;
}

// The log after its three lines of counts.
inline std::string LogBody(const std::string &log) {
    std::size_t at = 0;
    for (int i = 0; i < 3 && at != std::string::npos; ++i) {
        at = log.find("\r\n", at);
        if (at != std::string::npos) at += 2;
    }
    return at == std::string::npos ? log : log.substr(at);
}

// Lines joined with LF, the last one ended too.
inline std::string Lines(std::initializer_list<const char *> lines) {
    std::string s;
    for (const char *l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

inline std::string Gedcom(std::initializer_list<const char *> body) {
    return "0 HEAD\n1 CHAR ANSI\n" + Lines(body) + "0 TRLR\n";
}

inline Person *Only(FamilyTree &tree, int n = 1) { return tree.FindPerson(std::uint16_t(n)); }

// A temporary folder of this test process: ctest runs the tests of one
// program side by side, and files of the same name must not meet. It goes
// when the process ends.
inline std::string TestTempDir() {
    struct Folder {
        std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                     ("tarvish-gedcom-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static const Folder folder;
    return folder.path.string() + "/";
}

inline std::string TempPath(const std::string &name) {
    return (std::filesystem::path(TestTempDir()) / name).string();
}

inline std::string ReadAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A date typed in format 1 with English month names.
inline DateValue Coded(const std::string &text) {
    static const DateSettings english = [] {
        DateSettings s;
        LoadMonthAndDayNames(s, 14000, 0, nullptr);
        return s;
    }();
    DateValue d;
    std::string message;
    EXPECT_TRUE(TextToDateValue(d, text, DateFormat{1, ' '}, message, false, english)) << text;
    return d;
}
