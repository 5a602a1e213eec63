#include "launcher/command_run.h"

#include "launcher/command_table.h"

Outcome runCommandSlot(int slot) {
    if (commandSlot(slot)[0] == 0) return {.strays = StrayKeys::CountOne};
    return {};
}

Outcome launchSelected() { return {.strays = StrayKeys::Reset, .keyTimeRenewed = true}; }
