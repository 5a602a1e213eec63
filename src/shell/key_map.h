// The main loop's key map: which command each key runs.
#pragma once

#include <cstdint>

#include "core/outcome.h"

// The command of a key as readKey gives it (a capital letter as its small
// one); for a key without a command, an outcome that counts it as such.
Outcome runKeyCommand(uint16_t key);
