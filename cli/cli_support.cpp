/*
 * Helpers for the command-line tool. CliPrompts writes every message to standard error, and its
 * Ask returns the caller's default instead of waiting for input. LoadTreeFile reads a tree file
 * into a FamilyTree and names the reason on failure. CliSession ties a tree and its file handling
 * to one scratch objects file, and Ready must create that file before the session is used.
 */
#include "cli_support.h"

#include "model/data_paths.h"
#include "model/family_tree.h"
#include "model/records.h"
#include "persist/byte_io.h"
#include "persist/stream.h"
#include "persist/tree_file.h"

#include <iostream>
#include <memory>
#include <vector>

// toldSomething lets a caller learn afterwards that a message was printed.
void CliPrompts::Tell(std::string_view text, std::string_view, PromptIcon) {
    std::cerr << "tarvish-cli: " << text << '\n';
    toldSomething = true;
}

PromptAnswer CliPrompts::Ask(std::string_view text, std::string_view, PromptButtons,
                             PromptAnswer defaultButton) {
    std::cerr << "tarvish-cli: " << text << " (answered with the default)\n";
    return defaultButton;
}

ModelContext LoadProgramContext() {
    ModelContext context;
    const std::string ini = FindDataFile("TARVISH.INI");
    LoadMonthAndDayNames(context.dates, 0, 0, &ini);
    ReadReportLabels(context.labels, ini, nullptr);
    return context;
}

bool LoadTreeFile(const std::string &path, FamilyTree &tree) {
    FileSource file;
    if (!file.Open(path)) {
        std::cerr << "tarvish-cli: File error... Cannot open this file.\n";
        return false;
    }
    StreamReader in(file);
    int result = ReadTree(in, tree, nullptr, nullptr);
    // On failure, fileName and hasTreeFile are left as they were.
    if (result != kTreeRead) {
        std::cerr << "tarvish-cli: " << ReadTreeMessage(result) << '\n';
        return false;
    }
    tree.fileName = path;
    tree.hasTreeFile = true;
    return true;
}

// Each call moves one batch of records out of tree and appends it. The holding vector is allocated
// once and not deleted here.
void KeepRecordsUntilExit(FamilyTree &tree) {
    // Reachable from here to the end, so leak checkers do not count them.
    static auto *kept = new std::vector<std::vector<std::unique_ptr<TreeRecord>>>();
    kept->push_back(tree.TakeRecords());
}

CliSession::CliSession(UserPrompts &prompts)
    : tree(&scratch, &prompts), files(tree, scratch, prompts, progress) {}

bool CliSession::Ready() {
    if (scratch.Create()) return true;
    std::cerr << "tarvish-cli: cannot create the scratch objects file\n";
    return false;
}
