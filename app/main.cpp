#include "app/application.h"

int main(int argc, char **argv) { return RunTarvish(argc, argv); }
