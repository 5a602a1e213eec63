#pragma once

#include <cstdint>

// The one loop between start-up and exit: each key runs one command, keys
// without a command are counted (the third opens the help screen), and the
// screen goes black after 180 seconds without a key. Returns after Escape or X.
void runMainLoop();
// One key as the loop handles it: its command, what the command asks to be
// redone, the count of keys without a command (and the help screen at the
// third). False when the program is to end after it.
bool handleKey(uint16_t key);
// Black until a key, which does nothing else.
void blankScreen();
