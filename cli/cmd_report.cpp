// "report": handed over to tarvish-cli-report beside this program, which
// brings the print engine and Qt with it.
#include "commands.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Reads the /proc/self/exe link to find the running program's folder. readlink writes no
// terminator, so the string is built from the returned length. A failed read, or a path with no
// slash, falls back to ".".
std::string OwnFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return ".";
    std::string path(buffer.data(), std::size_t(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

// Replaces this process with tarvish-cli-report from the same folder, passing on every argument
// after the subcommand name. execv returns only when the start failed, so reaching the next line
// means the tool could not run, which gives exit status 1.
int RunReport(int argc, char **argv) {
    const std::string tool = OwnFolder() + "/tarvish-cli-report";
    std::vector<char *> arguments;
    arguments.push_back(const_cast<char *>(tool.c_str()));
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    ::execv(tool.c_str(), arguments.data());
    std::cerr << "tarvish-cli: cannot start " << tool << ": " << std::strerror(errno) << '\n';
    return 1;
}
