// Host folders opened to read their names, for the scans, the lookups and
// whatever else walks a folder's names itself.
#pragma once

#include <dirent.h>

// The folder open for reading its entries, or nullptr.
DIR* openFolder(const char* hostDirectory);
// Whether a name read from a folder is "." or "..".
bool isDotEntry(const char* name);
