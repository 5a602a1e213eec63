// Where the user ended, for the shell that started the program: the file is
// replaced whole by a new one renamed into place, and only ever a regular
// file, so that no FIFO, device or link there is written through.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/disk/disk.h"

namespace {

bool writeAll(int descriptor, const char* text, size_t length) {
    while (length > 0) {
        ssize_t written = write(descriptor, text, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

int replaceWithText(const char* file, const char* text) {
    struct stat facts;
    bool exists = lstat(file, &facts) == 0;
    if (exists ? !S_ISREG(facts.st_mode) : errno != ENOENT) return -1;
    char temporary[HostPathMax + 8];
    size_t length = std::strlen(file);
    if (length + 8 > sizeof temporary) return -1;
    std::memcpy(temporary, file, length);
    std::memcpy(temporary + length, ".XXXXXX", 8);
    int descriptor = mkostemp(temporary, O_CLOEXEC);
    if (descriptor < 0) return -1;
    bool written = (!exists || fchmod(descriptor, facts.st_mode & 07777) == 0) &&
                   writeAll(descriptor, text, std::strlen(text));
    if (close(descriptor) != 0) written = false;
    if (!written || std::rename(temporary, file) != 0) {
        unlink(temporary);
        return -1;
    }
    return 0;
}

}  // namespace

int recordLastDirectory(const char* hostFile) {
    char path[HostPathMax];
    if (const char* startFolder = startFolderStoodInFor()) {
        if (*startFolder == '\0') return -1;
        std::strcpy(path, startFolder);
    } else if (hostPathOfCurrentDirectory(path, sizeof path) != 0) {
        return -1;
    }
    return replaceWithText(hostFile, path);
}
