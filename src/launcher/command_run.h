// Running the user's commands and programs.
#pragma once

#include "core/outcome.h"

// The command key of `slot` (0 to 35). An empty slot is a key without a command.
Outcome runCommandSlot(int slot);
// Enter on an entry that is not a directory, or one that cannot be entered.
Outcome launchSelected();
