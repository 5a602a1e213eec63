#pragma once

// The command key of `slot` (0 to 35).
void runCommandSlot(int slot);
// Enter on an entry that is not a directory, or one that cannot be entered.
void launchSelected();
