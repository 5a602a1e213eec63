// The signals that concern the terminal: a resize, and every signal whose
// default ends the process, on whose way out the terminal must be given back.
#pragma once

#include <termios.h>

// Installs the handlers; `userModes` (may be null) are the terminal modes
// the user had, to be set again by a dying process.
void startSignals(const termios* userModes);
// What a dying process writes to the terminal to give back the screen.
void setScreenRestoreBytes(const char* bytes, int length);
// What it writes when it was reading keys while the screen was the user's.
void setKeyboardRestoreBytes(const char* bytes, int length);
// Whether the program holds the screen, and whether the terminal is in
// another mode than the user's, for a dying process to undo.
void noteTerminalState(bool screenHeld, bool modesChanged);
// Readable when the terminal was resized since the notice was last taken.
int resizeNoticeDescriptor();
bool takeResizeNotice();
