#include "platform/posix/disk/folder_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/posix/disk/drives.h"
#include "platform/posix/disk/folder_scan.h"
#include "platform/posix/disk/host_folders.h"

namespace {

// The names of a folder of some hundreds of entries; a bigger one is read
// each time.
constexpr size_t KeptBytes = 64 * 1024;
// A tick of the file system's clock, with room to spare (whole seconds
// where the folder's times have no fraction).
constexpr int64_t TickNanoseconds = 20'000'000;
constexpr int64_t WholeSecondTickNanoseconds = 2'000'000'000;

struct KeptFolder {
    char path[HostPathMax];  // empty while nothing is kept
    struct stat facts;       // the folder's, as it was read
    char names[KeptBytes];   // one after the other, each zero-terminated
    size_t bytes;
};

KeptFolder kept;

// The file system the clock was asked about last, and its answer.
struct {
    bool known;
    dev_t device;
    bool local;
} lastClock;

int64_t nanosecondsOf(const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool settledNow(const struct stat& folder) {
    bool wholeSeconds = folder.st_mtim.tv_nsec == 0 && folder.st_ctim.tv_nsec == 0;
    int64_t tick = wholeSeconds ? WholeSecondTickNanoseconds : TickNanoseconds;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t changed = std::max(nanosecondsOf(folder.st_mtim), nanosecondsOf(folder.st_ctim));
    return nanosecondsOf(now) - changed >= tick;
}

bool localClockOf(int descriptor, dev_t device) {
    if (!lastClock.known || lastClock.device != device) {
        lastClock.local = keepsLocalTime(descriptor);
        lastClock.device = device;
        lastClock.known = true;
    }
    return lastClock.local;
}

}  // namespace

bool keepsLocalTime(int descriptor) {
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

bool visitKeptNames(const char* hostDirectory, NameVisitor visit, void* context) {
    if (kept.path[0] == '\0' || std::strcmp(hostDirectory, kept.path) != 0) return false;
    struct stat now;
    if (stat(hostDirectory, &now) != 0 || now.st_dev != kept.facts.st_dev ||
        now.st_ino != kept.facts.st_ino || !sameChangeTimes(now, kept.facts)) {
        kept.path[0] = '\0';
        return false;
    }
    for (const char* name = kept.names; name < kept.names + kept.bytes; name += std::strlen(name) + 1)
        visit(name, context);
    return true;
}

int visitFolderNames(const char* hostDirectory, int descriptor, NameVisitor visit, void* context) {
    kept.path[0] = '\0';
    struct stat facts;
    size_t pathLength = std::strlen(hostDirectory);
    bool keep = pathLength < sizeof kept.path && fstat(descriptor, &facts) == 0 && settledNow(facts) &&
                localClockOf(descriptor, facts.st_dev);
    DIR* folder = fdopendir(descriptor);
    if (folder == nullptr) {
        close(descriptor);
        return -1;
    }
    size_t bytes = 0;
    while (const dirent* entry = readdir(folder)) {
        if (isDotEntry(entry->d_name)) continue;
        visit(entry->d_name, context);
        size_t size = std::strlen(entry->d_name) + 1;
        keep = keep && bytes + size <= sizeof kept.names;
        if (keep) std::memcpy(kept.names + bytes, entry->d_name, size);
        bytes += size;
    }
    closedir(folder);
    if (keep) {
        std::memcpy(kept.path, hostDirectory, pathLength + 1);
        kept.facts = facts;
        kept.bytes = bytes;
    }
    return 0;
}
