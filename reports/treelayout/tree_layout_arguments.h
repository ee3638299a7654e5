// The batch tool's options of the tree layout report.
#pragma once

#include <string>
#include <vector>

struct TreeLayoutOptions;

// Reads the flags into options, which start from the defaults so that a run
// does not depend on stored options. itemsPath receives --items FILE.
// False with a one-line message when a flag or its value does not read.
bool ReadTreeLayoutArguments(const std::vector<std::string> &arguments, TreeLayoutOptions &options,
                             std::string &itemsPath, std::string &message);
