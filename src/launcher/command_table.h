// The 36 user commands, one slot for each command key of the main loop: 68
// bytes each, the command text (NUL-terminated, at most 65 characters) and
// the two flags, 'y' for yes and any other byte for no.
#pragma once

#include <cstdint>

constexpr int CommandSlots = 36;
constexpr int CommandSlotSize = 68;
constexpr int CommandTextSize = 66;
constexpr int CommandTextLength = CommandTextSize - 1;
constexpr int SlotAskForArguments = 66;
constexpr int SlotPauseAfterReturn = 67;
constexpr int CommandTableSize = CommandSlots * CommandSlotSize;

// Every slot empty, asking for no arguments and pausing after return. 0, or
// non-zero when there is no memory for the table.
int createCommandTable();
void releaseCommandTable();
uint8_t* commandSlot(int slot);  // 0 to 35
const char* commandText(int slot);
