// The attribute byte of a cell as the terminal can show it: the CGA colours
// where it has colours, a monochrome display's rendering where it has none.
#pragma once

#include <cstdint>

#include "platform/posix/terminal/wide_curses.h"

struct CellLook {
    attr_t attributes;
    short pair;
};

// Chooses the palette after curses has started on the terminal.
void startColours(bool colour);
CellLook lookOf(uint8_t attribute);
// Whether a blank shows alike in the two attributes: only its background
// shows, so a blank may be sent in the colours of the cell before it.
bool blanksLookAlike(uint8_t a, uint8_t b);
