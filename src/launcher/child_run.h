// Handing the screen and the machine to a child program and taking them
// back: what runCommandSlot and launchSelected share.
#pragma once

#include <cstdint>

#include "core/field_sizes.h"
#include "core/outcome.h"
#include "platform/platform.h"

struct ChildRun {
    char pathBefore[PathSize];  // to tell afterwards whether the child moved the user
    uint8_t programMode;        // the program's own video mode, to set again after
};

// The child needs the memory more than the listing: the entry table goes
// (the way back reserves a new one). Keeps the current path.
void leaveListing(ChildRun* run);
// The parameters typed at the one-line prompt; Escape leaves them empty.
void askForParameters(char* parameters, int maxLength);
// The whole screen in the user's own video mode, the cursor shown on row 20.
void handScreenToChild(ChildRun* run);

// Who asked for the child: the messages differ.
enum class ChildOf : uint8_t { CommandKey, ProgramLaunch };
// The child could not be started: one line on its screen, by the reason.
void reportRunFailure(RunError error, ChildOf caller);
// "Hit any key to resume : " and one key.
void waitToResume();
// The program's screen again, and what the listing must redo: a rescan into
// a new table (the mask "*.*" when nothing matches), keeping the user's
// place, or from the top of the directory the child left the user in.
Outcome returnFromChild(const ChildRun& run);
