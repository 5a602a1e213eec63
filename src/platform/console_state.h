// What the rest of the platform needs to know of the console.
#pragma once

#include "platform/screen.h"

void startConsole();
// Shows the screen's changes, if the program holds the terminal.
void presentScreen();
// The lines a failing exit leaves on the user's terminal.
const char* consoleLeftOnScreen();
// Drops the half-read extended key of readChar, for a fresh start.
void forgetPendingKey();
