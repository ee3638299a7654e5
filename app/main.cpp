#include "app/application.h"

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    // A write past the file size limit fails with the usual message, and its
    // temporary file is removed, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Answered before the application object, so that it needs no display.
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::puts("tarvish " TARVISH_VERSION);
        return 0;
    }
    return RunTarvish(argc, argv);
}
