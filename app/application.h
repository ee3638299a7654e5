// Starts the desktop program: the application object, the program-wide
// context, the main window and the message loop.
#pragma once

int RunTarvish(int argc, char **argv);
