/*
 * Finds the per-user directory from environment variables and searches a fixed order of places for
 * a delivered data file. The executable's own directory is read from the /proc/self/exe link,
 * which exists on Linux.
 */
#include "model/data_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool IsFile(const fs::path &p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::string ExecutableDirectory() {
    std::error_code ec;
    // If the link cannot be read, the result is empty and callers fall back to relative paths.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    return exe.parent_path().string();
}

std::string UserDataDirectory() {
    std::string home = Environment("TARVISH_HOME");
    if (!home.empty()) return home;
    std::string config = Environment("XDG_CONFIG_HOME");
    if (!config.empty()) return (fs::path(config) / "tarvish").string();
    std::string userHome = Environment("HOME");
    return (fs::path(userHome.empty() ? "." : userHome) / ".config" / "tarvish").string();
}

std::string FindDataFile(const std::string &name) {
    std::string home = Environment("TARVISH_HOME");
    // With TARVISH_HOME set, the path is returned without checking that the file exists.
    if (!home.empty()) return (fs::path(home) / name).string();
    fs::path user = fs::path(UserDataDirectory()) / name;
    if (IsFile(user)) return user.string();
    // With an unknown executable directory, exeDir is empty, so beside is the bare name, relative
    // to the current directory.
    fs::path exeDir = ExecutableDirectory();
    fs::path beside = exeDir / name;
    if (IsFile(beside)) return beside.string();
    fs::path shared = exeDir / ".." / "share" / "tarvish" / name;
    // lexically_normal folds the "..": /opt/app/bin/../share/tarvish/X becomes
    // /opt/app/share/tarvish/X.
    if (IsFile(shared)) return shared.lexically_normal().string();
    return beside.string();
}
