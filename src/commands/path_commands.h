// P and A: a new path or a new mask, typed at a prompt.
#pragma once

#include "core/outcome.h"

// A path that leads nowhere puts the old path, mask and drive back and says
// "FAILED !"; one that leads to a directory lists it from the top with the
// mask in force before (a mask typed after the path only found the folder).
Outcome changePath();
// A new mask lists the directory from the top; one that lists nothing, or is
// too long for the field, gives the old mask back (no message).
Outcome changeMask();
