#include "fileops/destination_directory.h"

#include <cstring>

void destinationDirectory(const char* destination, char* directory, size_t size) {
    size_t length = std::strlen(destination);
    // The backslash looked for stands ahead of the final character.
    size_t kept = length < 2 ? 0 : length - 1;
    while (kept > 0 && destination[kept - 1] != '\\') --kept;
    if (kept > 0) {
        --kept;  // the text before that backslash
    } else if (destination[0] != '\0' && destination[1] == ':') {
        kept = 2;  // no directory part: the drive the file went to
    }
    size_t copied = kept < size ? kept : size - 1;
    std::memmove(directory, destination, copied);
    directory[copied] = '\0';
}
