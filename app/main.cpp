#include "app/application.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    // Answered before the application object, so that it needs no display.
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::puts("tarvish " TARVISH_VERSION);
        return 0;
    }
    return RunTarvish(argc, argv);
}
