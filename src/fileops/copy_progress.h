// A copy that takes long shows how far it has come: after about a second,
// in the box where a failure would be told, the bytes done of the total and
// a bar, brought up to date a few times a second. A short copy shows
// nothing.
#pragma once

#include "fileops/copy_engine.h"

// copyFile, finished as `durability` says, with the box while it runs. The
// screen is as it was when it returns.
CopyResult copyShowingProgress(char* source, char* destination, Durability durability);
