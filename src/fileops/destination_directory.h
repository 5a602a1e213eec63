// What a copy or move leaves to be offered as the destination of the next
// one: the directory part of the destination it was given.
#pragma once

#include <cstddef>

// The text before the last backslash that stands ahead of the destination's
// final character, into `directory` (`size` bytes): "D:\BACKUP\X.TXT" leaves
// "D:\BACKUP", "D:\X.TXT" leaves "D:" and "\X.TXT" nothing. A destination
// with no such backslash names a file in a drive's current directory
// ("B:NEW.TXT", "NEW.TXT"): it leaves its drive ("B:"), or nothing.
void destinationDirectory(const char* destination, char* directory, size_t size);
