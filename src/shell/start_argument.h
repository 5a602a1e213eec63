#pragma once

#include <cstddef>

// The longest DOS form of a start argument taken, with its zero: a directory
// as deep as a current directory goes and a long mask after it.
constexpr size_t StartArgumentSize = 128;

// The start argument as the user typed it on the command line: a host path,
// absolute or relative, whose last part may be a mask, or a DOS path (D:,
// C:\DOS, D:*.TXT) where no host entry has that name. Gives its DOS form in
// `start` (StartArgumentSize + 2 bytes, room for the backslash that setting
// the path may add); empty when there is no argument, no drive covers it or
// it is too long, which keeps the start-up directory.
void translateStartArgument(const char* argument, char* start);
