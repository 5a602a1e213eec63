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

// A character of a host name that code page 437 has no byte for, or a letter
// with the marks that combine with it: the cell holds the stand-in '?', and
// a terminal that can shows the glyph in its place for as long as the cell
// holds the stand-in in this attribute (a popup over it and back leaves it
// so; anything else written there does not). A character two columns wide
// covers two cells, both '?', the second marked as its right half; it shows
// only while both stand.
constexpr int HostGlyphLength = 5;  // a character and four marks: what a terminal cell carries
enum class GlyphCells : uint8_t { None, One, LeftOfTwo, RightOfTwo };
struct HostGlyph {
    char32_t characters[HostGlyphLength];  // 0 after the last
    uint8_t attribute;
    GlyphCells cells;
};
constexpr uint8_t HostGlyphStandIn = '?';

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

// What the cell at (row, column), 0-based, shows: the host glyph where it
// still stands (the right half of a wide one where both halves do), else
// nullptr.
const HostGlyph* hostGlyphShown(const Screen& screen, int row, int column);

// The one screen of the process, for the device to show and tests to read.
const Screen& currentScreen();
