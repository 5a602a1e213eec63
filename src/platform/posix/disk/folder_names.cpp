#include "platform/posix/disk/folder_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstring>

#include "platform/posix/disk/drives.h"
#include "platform/posix/disk/folder_scan.h"
#include "platform/posix/disk/host_folders.h"

namespace {

// The names of a few folders of some hundreds of entries each, enough for
// the folders along a path resolved twice; a bigger one is read each time.
constexpr int KeptFolders = 8;
constexpr size_t KeptBytes = 16 * 1024;

struct KeptFolder {
    char path[HostPathMax];  // empty while nothing is kept
    struct stat facts;       // the folder's, as it was read
    char names[KeptBytes];   // one after the other, each zero-terminated
    size_t bytes;
};

KeptFolder kept[KeptFolders];
alignas(8) char readBuffer[32 * 1024];
int nextKept;  // the one to take for the next folder read

KeptFolder* keptFor(const char* hostDirectory) {
    for (KeptFolder& folder : kept)
        if (folder.path[0] != '\0' && std::strcmp(hostDirectory, folder.path) == 0) return &folder;
    return nullptr;
}

// The file system the clock was asked about last, and its answer.
struct {
    bool known;
    dev_t device;
    bool local;
} lastClock;

bool fileSystemKeepsLocalTime(int descriptor) {
    struct statfs facts;
    if (fstatfs(descriptor, &facts) != 0) return false;
    switch (static_cast<unsigned long>(facts.f_type)) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // XFS
        case 0x9123683E:  // Btrfs
        case 0x01021994:  // tmpfs
        case 0xF2F52010:  // F2FS
        case 0x2FC12FC1:  // ZFS
        case 0xCA451A4E:  // bcachefs
        case 0x794C7630:  // overlay
            return true;
        default:
            return false;
    }
}

}  // namespace

bool keepsLocalTime(int descriptor, dev_t device) {
    if (!lastClock.known || lastClock.device != device) {
        lastClock.local = fileSystemKeepsLocalTime(descriptor);
        lastClock.device = device;
        lastClock.known = true;
    }
    return lastClock.local;
}

bool visitKeptNames(const char* hostDirectory, NameVisitor visit, void* context) {
    KeptFolder* folder = keptFor(hostDirectory);
    if (folder == nullptr) return false;
    struct stat now;
    if (stat(hostDirectory, &now) != 0 || !sameDirectory(now, folder->facts) ||
        !sameChangeTimes(now, folder->facts)) {
        folder->path[0] = '\0';
        return false;
    }
    for (const char* name = folder->names; name < folder->names + folder->bytes; name += std::strlen(name) + 1)
        visit(name, 0, context);
    return true;
}

int visitFolderNames(const char* hostDirectory, int descriptor, const struct stat* known,
                     NameVisitor visit, void* context) {
    KeptFolder* slot = keptFor(hostDirectory);
    if (slot == nullptr) {
        slot = &kept[nextKept];
        nextKept = (nextKept + 1) % KeptFolders;
    }
    slot->path[0] = '\0';
    struct stat facts;
    if (known != nullptr) facts = *known;
    size_t pathLength = std::strlen(hostDirectory);
    bool keep = pathLength < sizeof slot->path && (known != nullptr || fstat(descriptor, &facts) == 0) &&
                settledNow(facts) && keepsLocalTime(descriptor, facts.st_dev);
    size_t bytes = 0;
    ssize_t got;
    while ((got = getdents64(descriptor, readBuffer, sizeof readBuffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const dirent64* entry = reinterpret_cast<const dirent64*>(readBuffer + at);
            at += entry->d_reclen;
            if (isDotEntry(entry->d_name)) continue;
            visit(entry->d_name, entry->d_ino, context);
            size_t size = std::strlen(entry->d_name) + 1;
            keep = keep && bytes + size <= sizeof slot->names;
            if (keep) std::memcpy(slot->names + bytes, entry->d_name, size);
            bytes += size;
        }
    }
    close(descriptor);
    if (got < 0) return -1;
    if (!keep) return 0;
    std::memcpy(slot->path, hostDirectory, pathLength + 1);
    slot->facts = facts;
    slot->bytes = bytes;
    return 1;
}
