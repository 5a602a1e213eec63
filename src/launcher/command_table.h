// The 36 user commands, one slot for each command key of the main loop.
#pragma once

#include <cstdint>

constexpr int CommandSlots = 36;
constexpr int CommandSlotSize = 68;
constexpr int CommandTextSize = 66;
constexpr int SlotAskForArguments = 66;
constexpr int SlotPauseAfterReturn = 67;

// 0, or non-zero when there is no memory for the table.
int createCommandTable();
void releaseCommandTable();
uint8_t* commandSlot(int slot);
