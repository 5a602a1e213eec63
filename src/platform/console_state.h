// What the rest of the platform needs to know of the console.
#pragma once

#include "platform/screen.h"

// Who has the terminal: nobody yet (start-up messages go straight to it),
// the program, or whoever it was given back to (a child, the shell).
enum class ConsoleHold { NeverTaken, Held, GivenBack };

void startConsole();
ConsoleHold consoleHold();
// Shows the screen's changes, if the program holds the terminal.
void presentScreen();
// The lines a failing exit leaves on the user's terminal.
const char* consoleLeftOnScreen();
// Drops the half-read extended key of readChar, for a fresh start.
void forgetPendingKey();
