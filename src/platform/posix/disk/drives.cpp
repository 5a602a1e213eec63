#include "platform/posix/disk/drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/disk/automatic_drives.h"
#include "platform/posix/disk/drive_setup.h"
#include "platform/posix/disk/host_paths.h"
#include "platform/posix/names/names.h"

namespace {

// What a directory is, whatever names it. The birth time tells a new
// directory from an old one whose inode number it was given.
struct Identity {
    uint64_t device;
    uint64_t inode;
    int64_t bornSeconds;
    uint32_t bornNanoseconds;
};

bool sameIdentity(const Identity& a, const Identity& b) {
    return a.device == b.device && a.inode == b.inode && a.bornSeconds == b.bornSeconds &&
           a.bornNanoseconds == b.bornNanoseconds;
}

// `path` from `folder` (AT_FDCWD, or an open directory with an empty path).
bool identityAt(int folder, const char* path, int flags, Identity* identity) {
    struct statx facts;
    if (statx(folder, path, flags, STATX_TYPE | STATX_INO | STATX_BTIME, &facts) != 0 ||
        !S_ISDIR(facts.stx_mode))
        return false;
    bool born = facts.stx_mask & STATX_BTIME;
    *identity = {makedev(facts.stx_dev_major, facts.stx_dev_minor), facts.stx_ino,
                 born ? facts.stx_btime.tv_sec : 0, born ? facts.stx_btime.tv_nsec : 0};
    return true;
}

bool identityOf(const char* host, Identity* identity) { return identityAt(AT_FDCWD, host, 0, identity); }

bool stillThere(const char* host, const Identity& identity) {
    Identity now;
    return identityOf(host, &now) && sameIdentity(now, identity);
}

struct Drive {
    bool mapped;
    char root[HostPathMax];      // as mapped, without a trailing slash but for "/"
    char realRoot[HostPathMax];  // with its symbolic links resolved
    char dosDirectory[DosDirectoryMax + 1];
    char hostDirectory[HostPathMax];
    Identity identity;  // of the current directory, taken when it was entered
};

struct StartDirectory {
    int drive;  // -1: none
    char dos[DosDirectoryMax + 1];
    char host[HostPathMax];
    Identity identity;
};

Drive drives[DriveCount];
int current;
StartDirectory start;

// A drive's root is whatever its map names; any other current directory
// must still be the one that was entered.
bool currentDirectoryIntact(const Drive& d) {
    return d.dosDirectory[0] == '\0' || stillThere(d.hostDirectory, d.identity);
}

// Makes the directory the working directory, when it is the one `expected`
// says (nullptr: any); what it is goes into `found`. Opened once, so that
// what was looked at is what is entered.
int enterDirectory(const char* host, const Identity* expected, Identity* found) {
    int descriptor = open(host, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    Identity identity;
    bool entered = identityAt(descriptor, "", AT_EMPTY_PATH, &identity) &&
                   (expected == nullptr || sameIdentity(identity, *expected)) && fchdir(descriptor) == 0;
    close(descriptor);
    if (!entered) return -1;
    *found = identity;
    return 0;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// How many characters of `rest` (a path from the root) spell the DOS
// directory `dos` ("DIR\SUB") part by part, without regard to case, up to
// the end of the path or a separator; 0 when they do not.
size_t leadingMatch(const char* rest, const char* dos) {
    if (*dos == '\0') return 0;
    const char* at = rest;
    for (;;) {
        while (isSeparator(*at)) ++at;
        const char* end = dos;
        while (*end != '\0' && *end != '\\') ++end;
        size_t length = static_cast<size_t>(end - dos);
        for (size_t i = 0; i < length; ++i)
            if (at[i] == '\0' || dosUpper(static_cast<uint8_t>(at[i])) != static_cast<uint8_t>(dos[i]))
                return 0;
        at += length;
        if (*at != '\0' && !isSeparator(*at)) return 0;
        if (*end == '\0') return static_cast<size_t>(at - rest);
        dos = end + 1;
    }
}

// Where the start-up could not show the folder the user started in, the
// directory it stood in instead, and that folder ("" when it has no host
// path that can be written down).
struct StandIn {
    bool active;
    int drive;
    char hostDirectory[HostPathMax];
    char startFolder[HostPathMax];
};
StandIn standIn;

bool holds(const char* folder, const char* path) {
    size_t length = std::strlen(folder);
    if (length == 1 && folder[0] == '/') return path[0] == '/';
    return std::strncmp(folder, path, length) == 0 && (path[length] == '\0' || path[length] == '/');
}

bool inDriveSet(int drive, DriveSet set) {
    bool automatic = hostParentOfRoot(drive) != nullptr;
    return drives[drive].mapped && (set == DriveSet::All || automatic == (set == DriveSet::Automatic));
}

}  // namespace

bool driveMapped(int drive) { return drive >= 0 && drive < DriveCount && drives[drive].mapped; }
int currentDrive() { return current; }
const char* driveRoot(int drive) { return drives[drive].root; }
const char* driveHostDirectory(int drive) { return drives[drive].hostDirectory; }

int mapDriveOnFolder(int drive, const char* hostFolder) {
    Drive& d = drives[drive];
    char root[HostPathMax];
    if (normalizeHostPath(hostFolder, root, sizeof root) != 0) return -1;
    std::strcpy(d.root, root);
    if (realpath(d.root, d.realRoot) == nullptr) std::strcpy(d.realRoot, d.root);
    std::strcpy(d.hostDirectory, d.root);
    d.dosDirectory[0] = '\0';
    d.identity = {};
    identityOf(d.root, &d.identity);
    d.mapped = true;
    return 0;
}

void unmapDrive(int drive) { drives[drive].mapped = false; }

int setDriveDirectory(int drive, const char* dosDirectory, const char* hostDirectory) {
    if (!driveMapped(drive) || std::strlen(dosDirectory) > DosDirectoryMax ||
        std::strlen(hostDirectory) >= HostPathMax)
        return -1;
    Identity identity;
    if (drive == current && enterDirectory(hostDirectory, nullptr, &identity) != 0) return -1;
    if (drive != current && (access(hostDirectory, X_OK) != 0 || !identityOf(hostDirectory, &identity)))
        return -1;
    std::strcpy(drives[drive].dosDirectory, dosDirectory);
    std::strcpy(drives[drive].hostDirectory, hostDirectory);
    drives[drive].identity = identity;
    return 0;
}

int startOfPath(int drive, const char** rest, const char** hostStart, const char** dosStart) {
    const Drive& d = drives[drive];
    if (!isSeparator(**rest)) {
        if (!currentDirectoryIntact(d)) return -1;
        *hostStart = d.hostDirectory;
        *dosStart = d.dosDirectory;
        return 0;
    }
    size_t inCurrent = leadingMatch(*rest, d.dosDirectory);
    size_t inStart = start.drive == drive ? leadingMatch(*rest, start.dos) : 0;
    if (inCurrent == 0 && inStart == 0) {
        *hostStart = d.root;
        *dosStart = "";
        return 0;
    }
    if (inCurrent >= inStart) {
        if (!currentDirectoryIntact(d)) return -1;
        *hostStart = d.hostDirectory;
        *dosStart = d.dosDirectory;
        *rest += inCurrent;
    } else {
        if (!stillThere(start.host, start.identity)) return -1;
        *hostStart = start.host;
        *dosStart = start.dos;
        *rest += inStart;
    }
    return 0;
}

bool holdsCurrentDirectory(const char* hostDirectory) {
    for (int drive = 0; drive < DriveCount; ++drive)
        if (drives[drive].mapped && !automaticDriveUnused(drive) &&
            holds(hostDirectory, drives[drive].hostDirectory))
            return true;
    return false;
}

int driveHolding(const char* hostPath, char* rest, size_t size, DriveSet set) {
    bool anyInSet = false;
    for (int drive = 0; drive < DriveCount; ++drive) anyInSet = anyInSet || inDriveSet(drive, set);
    if (!anyInSet) return -1;  // no links to resolve for none
    char real[HostPathMax];
    for (int pass = 0; pass < 2; ++pass) {
        const char* path = hostPath;
        if (pass == 1) {
            if (realpath(hostPath, real) == nullptr) return -1;
            path = real;
        }
        int best = -1;
        size_t bestLength = 0;
        for (int drive = 0; drive < DriveCount; ++drive) {
            const Drive& d = drives[drive];
            const char* folder = pass == 0 ? d.root : d.realRoot;
            size_t length = std::strlen(folder);
            if (!inDriveSet(drive, set) || !holds(folder, path) || (best >= 0 && length <= bestLength)) continue;
            best = drive;
            bestLength = length;
        }
        if (best < 0) continue;
        const char* below = bestLength == 1 ? path : path + bestLength;
        if (std::strlen(below) >= size) return -1;
        std::strcpy(rest, std::strcmp(below, "/") == 0 ? "" : below);
        return best;
    }
    return -1;
}

// ---------------------------------------------------------------- the start

void forgetDrives() {
    for (Drive& drive : drives) drive.mapped = false;
    start.drive = -1;
    standIn.active = false;
}

int firstFreeDrive() {
    for (int drive = 3; drive < DriveCount; ++drive)
        if (!drives[drive].mapped) return drive;
    for (int drive = 0; drive < 3; ++drive)
        if (!drives[drive].mapped) return drive;
    return -1;
}

void startOnDrive(int drive, const char* dosDirectory, const char* hostDirectory) {
    if (dosDirectory != nullptr) {
        // A start at the root just mapped has its identity from the mapping.
        bool sameFolder = std::strcmp(drives[drive].hostDirectory, hostDirectory) == 0;
        std::strcpy(drives[drive].dosDirectory, dosDirectory);
        std::strcpy(drives[drive].hostDirectory, hostDirectory);
        if (!sameFolder) identityOf(hostDirectory, &drives[drive].identity);
    }
    current = drive;
}

void standInForStartFolder(const char* startFolder) {
    standIn.active = true;
    standIn.drive = current;
    std::strcpy(standIn.hostDirectory, driveMapped(current) ? drives[current].hostDirectory : "");
    std::strcpy(standIn.startFolder, startFolder);
}

void enterStartDirectory() {
    if (!driveMapped(current)) return;
    Drive& d = drives[current];
    (void)chdir(d.hostDirectory);
    start.drive = current;
    std::strcpy(start.dos, d.dosDirectory);
    std::strcpy(start.host, d.hostDirectory);
    start.identity = d.identity;
}

// ---------------------------------------------------------------- DOS services

int getCurrentDrive() { return current; }

int selectDrive(int drive) {
    if (!driveMapped(drive)) return -1;
    Drive& d = drives[drive];
    const Identity* expected = d.dosDirectory[0] == '\0' ? nullptr : &d.identity;
    if (enterDirectory(d.hostDirectory, expected, &d.identity) != 0) {
        // Its current directory went away behind our back, or another one
        // stands in its place: start at its root.
        if (enterDirectory(d.root, nullptr, &d.identity) != 0) return -1;
        std::strcpy(d.hostDirectory, d.root);
        d.dosDirectory[0] = '\0';
    }
    current = drive;
    return 0;
}

int getCurrentDirectory(char* buffer) {
    std::strcpy(buffer, driveMapped(current) ? drives[current].dosDirectory : "");
    return 0;
}

const char* startFolderStoodInFor() {
    if (!standIn.active || current != standIn.drive || !driveMapped(current) ||
        std::strcmp(drives[current].hostDirectory, standIn.hostDirectory) != 0)
        return nullptr;
    return standIn.startFolder;
}

// A current directory gone from its path has none to give: the shell is
// never sent to whatever stands there now.
int hostPathOfCurrentDirectory(char* buffer, size_t size) {
    if (!driveMapped(current) || !currentDirectoryIntact(drives[current])) return -1;
    size_t length = std::strlen(drives[current].hostDirectory);
    if (length >= size) return -1;
    std::memcpy(buffer, drives[current].hostDirectory, length + 1);
    return 0;
}
