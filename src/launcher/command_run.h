// Running the user's commands and programs.
#pragma once

#include "core/outcome.h"

// The command key of `slot` (0 to 35). An empty slot is a key without a
// command. A command that names the selected entry (%B) while nothing is
// listed is not run: there is nothing for it to act on.
Outcome runCommandSlot(int slot);
// Enter on an entry that is not a directory, or one that cannot be entered:
// an .EXE or .COM file, or any file the user may execute, is run directly
// and a .BAT file through the interpreter, with the parameters typed for
// it. Any other entry, or none, is left alone.
Outcome launchSelected();
