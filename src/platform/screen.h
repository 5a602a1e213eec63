// The console's screen: 80 x 25 cells of a code page 437 character and an
// attribute byte, with the text window, cursor and current attribute that
// all console output works through.
#pragma once

#include <cstdint>

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

struct Cell {
    uint8_t character;
    uint8_t attribute;
};

struct Screen {
    Cell cells[ScreenRows][ScreenColumns];
    int width, height;                           // as reported to the program
    int winLeft, winTop, winRight, winBottom;    // 1-based screen coordinates
    int cursorX, cursorY;                        // 1-based, inside the window
    uint8_t attribute;
    uint8_t videoMode;
    uint16_t cursorShape;
    bool changed;  // cells or cursor changed since the device last showed them
};

// The one screen of the process, for the device to show and tests to read.
const Screen& currentScreen();
