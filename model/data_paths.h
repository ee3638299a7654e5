// Where the program's delivered data and the user's own files live.
#pragma once

#include <string>

// The per-user directory: $TARVISH_HOME, else $XDG_CONFIG_HOME/tarvish,
// else ~/.config/tarvish. It is not created here.
std::string UserDataDirectory();

// The path of a delivered data file such as TARVISH.INI: with $TARVISH_HOME
// only there; otherwise a user copy wins, then the file beside the executable,
// then ../share/tarvish. When none exists, the path beside the executable.
std::string FindDataFile(const std::string &name);

// The directory holding the running executable (empty when unknown).
std::string ExecutableDirectory();
