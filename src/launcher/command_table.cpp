#include "launcher/command_table.h"

#include <cstring>

#include "platform/platform.h"
#include "shell/browser_state.h"

int createCommandTable() {
    browser.commandTable = static_cast<uint8_t*>(allocate(CommandSlots * CommandSlotSize));
    if (browser.commandTable == nullptr) return 1;
    for (int slot = 0; slot < CommandSlots; ++slot) {
        uint8_t* record = commandSlot(slot);
        std::memset(record, 0, CommandTextSize);
        record[SlotAskForArguments] = 'n';
        record[SlotPauseAfterReturn] = 'y';
    }
    return 0;
}

void releaseCommandTable() {
    if (browser.commandTable == nullptr) return;
    release(browser.commandTable);
    browser.commandTable = nullptr;
}

uint8_t* commandSlot(int slot) { return browser.commandTable + slot * CommandSlotSize; }
