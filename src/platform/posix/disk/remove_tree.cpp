// Removing a directory with everything below it. The walk goes from folder
// to folder by open descriptors, never by paths and never through a
// symbolic link (a link is removed as the link itself), and stays on the
// file system of the directory it removes. Each folder is read once, and
// once more only when entries came while it was read; a folder where
// something cannot be removed is left with what stays in it, and so is
// every folder above it, but everything else goes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/disk/folder_scan.h"
#include "platform/posix/memory/memory.h"
#include "platform/posix/disk/resolve.h"

namespace {

// Deeper than any DOS path reaches, and shallow enough for the stack and
// the descriptors each level holds.
constexpr int DeepestLevel = 1000;
constexpr int ReadsOfAFolder = 2;
constexpr size_t FirstNameRoom = 16 * 1024;

// The names of the folders found in the folders being emptied, one level
// after another; a level's names go when its folders are done.
struct Walk {
    dev_t device;
    char* names;
    size_t bytes;
    size_t used;
};

bool keepName(Walk* walk, const char* name) {
    size_t length = std::strlen(name) + 1;
    void* block = reserveMappedMemory(walk->names, &walk->bytes, walk->used + length, FirstNameRoom);
    if (block == nullptr) return false;
    walk->names = static_cast<char*>(block);
    std::memcpy(walk->names + walk->used, name, length);
    walk->used += length;
    return true;
}

bool removeFolder(Walk* walk, int parent, const char* name, int level);

// One read of the open folder: every file and link in it removed, every
// folder in it removed with what it holds. True when all it found went.
bool emptyOnce(Walk* walk, int folder, int level) {
    int reading = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = reading < 0 ? nullptr : fdopendir(reading);
    if (entries == nullptr) {
        if (reading >= 0) close(reading);
        return false;
    }
    bool allGone = true;
    size_t firstName = walk->used;
    while (const dirent* entry = readdir(entries)) {
        const char* name = entry->d_name;
        if (isDotEntry(name)) continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat facts;
            if (fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone already
            type = S_ISDIR(facts.st_mode) ? DT_DIR : DT_REG;
        }
        if (type == DT_DIR) {
            allGone = keepName(walk, name) && allGone;
        } else if (unlinkat(folder, name, 0) != 0 && errno != ENOENT) {
            allGone = false;
        }
    }
    closedir(entries);
    for (size_t at = firstName; at < walk->used; at += std::strlen(walk->names + at) + 1)
        allGone = removeFolder(walk, folder, walk->names + at, level + 1) && allGone;
    walk->used = firstName;
    return allGone;
}

// Made writable for its owner, as clearing its read-only attribute does,
// so that what it holds can go.
void openForRemoval(int folder, const struct stat& facts) {
    if (!(facts.st_mode & S_IWUSR)) fchmod(folder, (facts.st_mode | S_IWUSR) & 07777);
}

bool onTheSameFileSystem(const Walk& walk, int folder, const struct stat& facts) {
    if (facts.st_dev != walk.device) return false;
    struct statx more;
    bool mountRoot = statx(folder, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &more) == 0 &&
                     (more.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
                     (more.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return !mountRoot;
}

// The folder `name` in `parent`, with all it holds. An empty one goes at
// once, without being entered.
bool removeFolder(Walk* walk, int parent, const char* name, int level) {
    if (unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT) return true;
    if (errno == ENOTDIR) return unlinkat(parent, name, 0) == 0 || errno == ENOENT;
    if ((errno != ENOTEMPTY && errno != EEXIST) || level > DeepestLevel) return false;
    int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        // A link put in its place meanwhile is removed as a link.
        if (errno == ELOOP || errno == ENOTDIR) return unlinkat(parent, name, 0) == 0;
        return false;
    }
    struct stat facts;
    bool removed = false;
    if (fstat(folder, &facts) == 0 && onTheSameFileSystem(*walk, folder, facts)) {
        openForRemoval(folder, facts);
        for (int read = 0; read < ReadsOfAFolder && !removed; ++read) {
            if (!emptyOnce(walk, folder, level)) break;  // something in it stays
            removed = unlinkat(parent, name, AT_REMOVEDIR) == 0;
            if (!removed && errno != ENOTEMPTY && errno != EEXIST) break;
        }
    }
    close(folder);
    return removed;
}

}  // namespace

int removeDirectoryTree(const char* path) {
    ResolvedPath resolved;
    if (resolvePath(path, &resolved) != 0 || !resolved.exists || resolved.dos[0] == '\0') return -1;
    if (holdsCurrentDirectory(resolved.host)) return -1;
    int parent = open(resolved.parentHost, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return -1;
    const char* name = lastHostPart(resolved.host);
    struct stat facts;
    bool removed = false;
    if (fstatat(parent, name, &facts, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(facts.st_mode)) {
            removed = unlinkat(parent, name, 0) == 0;
        } else if (S_ISDIR(facts.st_mode)) {
            Walk walk{facts.st_dev, nullptr, 0, 0};
            removed = removeFolder(&walk, parent, name, 0);
            unmapMemory(walk.names, walk.bytes);
        }
    }
    close(parent);
    return removed ? 0 : -1;
}
