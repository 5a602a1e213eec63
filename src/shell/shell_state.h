// The shell's part of the program state: the main loop's count of keys
// without a command and its idle clock.
#pragma once

#include <cstdint>

struct ShellState {
    uint8_t strayKeyCount = 0;  // keys without a command since it was last reset
    uint32_t lastKeyTime = 0;   // clockSeconds when the idle time began
};

extern ShellState& shell;
