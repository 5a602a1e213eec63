#pragma once

#include "core/outcome.h"

// A summary of the commands over the whole screen, until a key (which runs
// nothing, Escape included); the screen comes back as it was.
Outcome showHelp();
