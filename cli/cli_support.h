// What the batch commands share: prompts on standard error, the program's
// names and labels, and loading a tree file.
#pragma once

#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/progress.h"
#include "model/scratch_objects_file.h"
#include "model/user_prompts.h"
#include "persist/tree_file.h"

#include <string>

// Tells on standard error; questions take their default answer.
class CliPrompts : public UserPrompts {
public:
    void Tell(std::string_view text, std::string_view caption, PromptIcon icon) override;
    PromptAnswer Ask(std::string_view text, std::string_view caption, PromptButtons buttons,
                     PromptAnswer defaultButton) override;
    bool toldSomething = false;
};

// Month and day names and report labels from the delivered TARVISH.INI.
ModelContext LoadProgramContext();

// Reads a tree file into tree (new and empty); false after printing the
// reader's message.
bool LoadTreeFile(const std::string &path, FamilyTree &tree);

// For the end of a command: the tree's records stay alive until the process
// ends, when the system takes their memory back whole, which is far quicker
// than destroying them one by one. The tree is left empty.
void KeepRecordsUntilExit(FamilyTree &tree);

// The open tree with its scratch objects file and file flows, as the program
// has them; batch runs show no progress.
struct CliSession {
    explicit CliSession(UserPrompts &prompts);
    // False, after saying so, when the scratch objects file cannot be made.
    bool Ready();

    ScratchObjectsFile scratch;
    NoProgress progress;
    FamilyTree tree;
    TreeFiles files;
};
