#include "launcher/command_run.h"

#include "launcher/command_table.h"
#include "platform/platform.h"
#include "shell/browser_state.h"

void runCommandSlot(int slot) {
    // An empty slot is a key with no command.
    if (commandSlot(slot)[0] == 0) ++browser.strayKeyCount;
}

void launchSelected() {
    browser.lastKeyTime = clockSeconds();
    browser.strayKeyCount = 0;
}
