/*
 * Records the last directory only when JOX_LASTDIR is set and not empty.
 */
#include "shell/last_directory.h"

#include <cstdlib>

#include "platform/platform.h"

void writeLastDirectory() {
    const char* file = std::getenv("JOX_LASTDIR");
    if (file != nullptr && file[0] != 0) recordLastDirectory(file);
}
