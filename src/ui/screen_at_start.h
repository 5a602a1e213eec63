// What start-up found on the screen: the mode, the window, the cursor and
// the cells, given back at the exit. A child program gets the screen in the
// mode found, so the launcher reads it too.
#pragma once

#include <cstdint>

#include "ui/popup.h"

struct StartupScreen {
    WindowRect window;         // the text window the program found
    uint8_t cursorX, cursorY;  // inside it
    uint8_t* cells;            // its cells; nullptr when they could not be kept
};

struct ScreenAtStart {
    uint8_t startupVideoMode = 0;
    StartupScreen startupScreen = {};
};

extern ScreenAtStart& screenAtStart;
