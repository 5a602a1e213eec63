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

// A character that code page 437 has no byte for, from a host name: the cell
// holds the stand-in '?', and a terminal that can shows this character in its
// place for as long as the cell holds the stand-in in this attribute (a
// popup over it and back leaves it so; anything else written there does not).
struct HostGlyph {
    char32_t character;  // 0: none
    uint8_t attribute;
};
constexpr uint8_t HostGlyphStandIn = '?';

// What the cell shows: the host glyph where it still stands, else nothing (0).
inline char32_t hostGlyphShown(const Cell& cell, const HostGlyph& glyph) {
    bool stands = glyph.character != 0 && cell.character == HostGlyphStandIn && cell.attribute == glyph.attribute;
    return stands ? glyph.character : 0;
}

struct Screen {
    Cell cells[ScreenRows][ScreenColumns];
    HostGlyph hostGlyphs[ScreenRows][ScreenColumns];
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
