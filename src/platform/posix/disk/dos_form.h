// Host paths in their DOS form: the drive whose folder holds them and the
// alias of each folder below it.
#pragma once

#include <cstddef>

#include "platform/posix/disk/host_paths.h"

// The DOS form ("DIR\SUB") of `rest` ("" or "/dir/sub") below the drive's
// folder, and the host path it names. 0, or -1 when a folder on the way is
// missing or the form does not fit in `dosSize`.
int dosFormBelowRoot(int drive, const char* rest, char* dos, size_t dosSize, char* host,
                     size_t hostSize);
