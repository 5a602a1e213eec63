/*
 * Opens host folders for reading their names and picks out the two dot entries.
 */
#include "platform/posix/disk/host_folders.h"

#include <fcntl.h>
#include <unistd.h>

DIR* openFolder(const char* hostDirectory) {
    int descriptor = open(hostDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    DIR* folder = fdopendir(descriptor);
    // The stream owns the descriptor only once fdopendir succeeds.
    if (folder == nullptr) close(descriptor);
    return folder;
}

bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}
