/*
 * Owns the one block that holds all the command slots and finds a slot in it by its offset. The
 * table must be created before a slot is asked for.
 */
#include "launcher/command_table.h"

#include <cstring>

#include "launcher/launcher_state.h"
#include "platform/platform.h"

int createCommandTable() {
    launcher.commandTable = static_cast<uint8_t*>(allocate(CommandTableSize));
    if (launcher.commandTable == nullptr) return 1;
    for (int slot = 0; slot < CommandSlots; ++slot) {
        uint8_t* record = commandSlot(slot);
        // Clears bytes 0 to 65, the text; the flags at 66 and 67 follow.
        std::memset(record, 0, CommandTextSize);
        record[SlotAskForArguments] = 'n';
        record[SlotPauseAfterReturn] = 'y';
    }
    return 0;
}

void releaseCommandTable() {
    if (launcher.commandTable == nullptr) return;
    release(launcher.commandTable);
    launcher.commandTable = nullptr;
}

// Slot 2 starts at byte 136. The slot number is not checked.
uint8_t* commandSlot(int slot) { return launcher.commandTable + slot * CommandSlotSize; }

const char* commandText(int slot) { return reinterpret_cast<const char*>(commandSlot(slot)); }
