/*
 * Replaces a file whole, by way of a temporary file in the same folder. The temporary is renamed
 * over the target only after its bytes, mode and fsync have succeeded. On failure it is removed,
 * the target keeps its old contents and the caller gets the reason.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool writeAll(int fd, const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    // One write() may take fewer bytes than asked, so the rest goes round again.
    while (size > 0) {
        ssize_t written = write(fd, next, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        next += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/name" the part before the slash is empty, so the root is named outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool replaceFile(const std::string& path, const void* bytes, size_t size, unsigned mode, std::string* why) {
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *why = std::string("cannot create a file beside it: ") + std::strerror(errno);
        return false;
    }
    bool written = writeAll(fd, bytes, size) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    // Saved now because close() may overwrite errno.
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), path.c_str()) == 0) {
        // The rename itself reaches the disk with the folder.
        int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
        if (folder >= 0) {
            fsync(folder);
            close(folder);
        }
        return true;
    }
    if (written) error = errno;
    unlink(temporary.c_str());
    *why = std::string("cannot write it: ") + std::strerror(error);
    return false;
}
