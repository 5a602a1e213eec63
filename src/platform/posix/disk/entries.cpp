// Renaming, deleting, making and removing entries, and giving them
// attributes. None of them follows a symbolic link that it names: a link is
// deleted or renamed itself, and is never removed as a directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/disk/attributes.h"
#include "platform/posix/disk/resolve.h"

namespace {

// An existing entry other than a drive's root, and what lstat says of it.
bool existingEntry(const char* path, ResolvedPath* resolved, struct stat* facts) {
    return resolvePath(path, resolved) == 0 && resolved->exists && resolved->dos[0] != '\0' &&
           lstat(resolved->host, facts) == 0;
}

bool inside(const char* folder, const char* path) {
    size_t length = std::strlen(folder);
    return std::strncmp(folder, path, length) == 0 && path[length] == '/';
}

int renameWithoutReplacing(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system that cannot refuse to replace: look first.
    struct stat facts;
    if (lstat(to, &facts) == 0 || errno != ENOENT) return -1;
    return rename(from, to) == 0 ? 0 : -1;
}

}  // namespace

int renamePath(const char* oldPath, const char* newPath) {
    ResolvedPath from, to;
    struct stat facts;
    if (!existingEntry(oldPath, &from, &facts)) return -1;
    if (resolvePathToMake(newPath, &to) != 0 || to.exists || to.drive != from.drive) return -1;
    if (S_ISDIR(facts.st_mode) && (holdsCurrentDirectory(from.host) || inside(from.host, to.host)))
        return -1;
    return renameWithoutReplacing(from.host, to.host);
}

int deleteFile(const char* path) {
    ResolvedPath resolved;
    struct stat facts;
    if (!existingEntry(path, &resolved, &facts) || S_ISDIR(facts.st_mode)) return -1;
    // DOS keeps a read-only file from being deleted; the callers clear it first.
    bool readOnly = !S_ISLNK(facts.st_mode) && (facts.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (readOnly) return -1;
    return unlink(resolved.host) == 0 ? 0 : -1;
}

int makeDirectory(const char* path) {
    ResolvedPath resolved;
    if (resolvePathToMake(path, &resolved) != 0 || resolved.exists) return -1;
    if (std::strlen(resolved.dos) > DosDirectoryMax) return -1;
    return mkdir(resolved.host, 0777) == 0 ? 0 : -1;
}

int removeDirectory(const char* path) {
    ResolvedPath resolved;
    struct stat facts;
    if (!existingEntry(path, &resolved, &facts) || !S_ISDIR(facts.st_mode)) return -1;
    if (holdsCurrentDirectory(resolved.host)) return -1;
    return rmdir(resolved.host) == 0 ? 0 : -1;
}

int setAttributes(const char* path, uint8_t attribute) {
    ResolvedPath resolved;
    if (resolvePath(path, &resolved) != 0 || !resolved.exists || resolved.dos[0] == '\0')
        return -1;
    return setHostAttributes(resolved.host, attribute);
}
