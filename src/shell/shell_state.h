// The shell's part of the program state: the main loop's count of keys
// without a command and its idle clock, and what start-up found on the
// screen, to give it back at the exit.
#pragma once

#include <cstdint>

#include "ui/popup.h"

struct StartupScreen {
    WindowRect window;         // the text window the program found
    uint8_t cursorX, cursorY;  // inside it
    uint8_t* cells;            // its cells; nullptr when they could not be kept
};

struct ShellState {
    uint8_t strayKeyCount = 0;  // keys without a command since it was last reset
    uint32_t lastKeyTime = 0;   // clockSeconds when the idle time began
    uint8_t startupVideoMode = 0;
    StartupScreen startupScreen = {};
};

extern ShellState& shell;
