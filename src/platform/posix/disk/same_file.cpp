// Whether two DOS paths name one file, whatever ways lead to it.
#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/posix/disk/resolve.h"

namespace {

bool identity(const char* path, struct stat* facts) {
    ResolvedPath resolved;
    return resolvePath(path, &resolved) == 0 && resolved.exists && stat(resolved.host, facts) == 0;
}

}  // namespace

bool sameFile(const char* pathA, const char* pathB) {
    struct stat a, b;
    return identity(pathA, &a) && identity(pathB, &b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
