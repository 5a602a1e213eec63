// What the file operations keep from one command to the next.
#pragma once

#include "core/field_sizes.h"

struct FileOperationsState {
    // The directory part of the last copy or move's destination, offered again.
    char lastDestination[PathSize] = {};
    bool deleteGuard = true;  // ask before deleting
};

extern FileOperationsState& fileops;
