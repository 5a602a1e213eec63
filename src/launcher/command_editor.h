// Tab: the 36 commands on a screen of their own, edited in place, so that a
// change works at once; Escape offers to save them to the configuration
// file.
#pragma once

#include "core/outcome.h"

// The listing's screen comes back as it was; the idle time counts from the
// editor's end.
Outcome editCommandTable();
