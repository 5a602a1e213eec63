#pragma once

// The start argument as the user typed it on the command line: a host path,
// absolute or relative, whose last part may be a mask. Gives its DOS form in
// `start` (PathSize + 1 bytes, room for the backslash that setting the path
// may add); empty when there is no argument or no drive covers it, which
// keeps the start-up directory.
void translateStartArgument(const char* argument, char* start);
