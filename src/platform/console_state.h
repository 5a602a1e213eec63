// What the rest of the platform needs to know of the console.
#pragma once

#include "platform/device.h"
#include "platform/screen.h"

// A fresh screen, shown on `device`, which the platform uses from then on.
void startConsole(const Device& device);
// The lines a failing exit leaves on the user's terminal.
const char* consoleLeftOnScreen();
// The screen takes the device's size (80 x 25 at most), the window the whole
// of it, when the device is at least `width` x `height`; whether it is.
bool growScreenTo(int width, int height);
// Forgets what the keyboard holds, for a fresh start: the half-read
// extended key of readChar, and a paste underway.
void forgetPendingKey();
// One cell at the cursor in the current attribute, taken as it is (no
// control characters); the cursor moves on, but never past the window's
// right edge.
void writeCell(uint8_t character);
// The host glyph's stand-ins at the cursor in the current attribute, in one
// cell or, for a wide one, in two (which must be there in the window); the
// cursor moves on as for writeCell.
void writeHostGlyph(const char32_t* characters, int length, bool wide);
