#include "platform/posix/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/find.h"
#include "platform/posix/dos_form.h"

namespace {

struct Drive {
    bool mapped;
    char root[HostPathMax];      // as mapped, without a trailing slash but for "/"
    char realRoot[HostPathMax];  // with its symbolic links resolved
    char dosDirectory[DosDirectoryMax + 1];
    char hostDirectory[HostPathMax];
};

Drive drives[DriveCount];
int current;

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

void standInFor(const char* startFolder) {
    standIn.active = true;
    standIn.drive = current;
    std::strcpy(standIn.hostDirectory, driveMapped(current) ? drives[current].hostDirectory : "");
    std::strcpy(standIn.startFolder, startFolder);
}

void mapDrive(int drive, const char* hostFolder) {
    Drive& d = drives[drive];
    char root[HostPathMax];
    if (normalizeHostPath(hostFolder, root, sizeof root) != 0) return;
    std::strcpy(d.root, root);
    if (realpath(d.root, d.realRoot) == nullptr) std::strcpy(d.realRoot, d.root);
    std::strcpy(d.hostDirectory, d.root);
    d.dosDirectory[0] = '\0';
    d.mapped = true;
}

// JOX_DRIVES: letter=folder pairs separated by commas; a later pair for the
// same letter replaces an earlier one, and pairs that make no sense are skipped.
void mapDrivesFrom(const char* map) {
    char item[HostPathMax + 3];
    while (*map) {
        const char* end = std::strchr(map, ',');
        size_t length = end ? static_cast<size_t>(end - map) : std::strlen(map);
        if (length < sizeof item && length > 2) {
            std::memcpy(item, map, length);
            item[length] = '\0';
            char letter = item[0] >= 'a' && item[0] <= 'z' ? static_cast<char>(item[0] - 32) : item[0];
            if (letter >= 'A' && letter <= 'Z' && item[1] == '=' && item[2] == '/')
                mapDrive(letter - 'A', item + 2);
        }
        map += length;
        if (*map == ',') ++map;
    }
}

bool holds(const char* folder, const char* path) {
    size_t length = std::strlen(folder);
    if (length == 1 && folder[0] == '/') return path[0] == '/';
    return std::strncmp(folder, path, length) == 0 && (path[length] == '\0' || path[length] == '/');
}

// The host working directory as the user's shell names it ($PWD where that
// is the same directory), so a start inside a linked folder stays inside it.
bool workingDirectory(char* path, size_t size) {
    const char* shellPath = std::getenv("PWD");
    struct stat here, there;
    if (shellPath && shellPath[0] == '/' && stat(".", &here) == 0 && stat(shellPath, &there) == 0 &&
        here.st_dev == there.st_dev && here.st_ino == there.st_ino &&
        normalizeHostPath(shellPath, path, size) == 0)
        return true;
    char physical[HostPathMax];
    return getcwd(physical, sizeof physical) && normalizeHostPath(physical, path, size) == 0;
}

int firstFreeDrive() {
    for (int drive = 3; drive < DriveCount; ++drive)
        if (!drives[drive].mapped) return drive;
    for (int drive = 0; drive < 3; ++drive)
        if (!drives[drive].mapped) return drive;
    return -1;
}

// Starts in the DOS form of the working directory, or, where no drive holds
// it or that form would be too long for a current directory, at the root of
// a new drive on it.
void startInWorkingDirectory() {
    char here[HostPathMax];
    standIn.active = false;
    if (!workingDirectory(here, sizeof here)) {
        current = driveMapped(2) ? 2 : 0;
        standInFor("");
        return;
    }
    char rest[HostPathMax], dos[DosDirectoryMax + 1], host[HostPathMax];
    int drive = driveHolding(here, rest, sizeof rest);
    if (drive >= 0 && dosFormBelowRoot(drive, rest, dos, sizeof dos, host, sizeof host) == 0) {
        std::strcpy(drives[drive].dosDirectory, dos);
        std::strcpy(drives[drive].hostDirectory, host);
        current = drive;
    } else if (int freeDrive = firstFreeDrive(); freeDrive >= 0) {
        mapDrive(freeDrive, here);
        current = freeDrive;
    } else {
        current = drive >= 0 ? drive : 2;
        standInFor(here);
    }
    if (driveMapped(current)) (void)chdir(drives[current].hostDirectory);
}

}  // namespace

void startDrives() {
    for (Drive& drive : drives) drive.mapped = false;
    forgetSearches();
    const char* map = std::getenv("JOX_DRIVES");
    if (map) mapDrivesFrom(map);
    else mapDrive(2, "/");
    startInWorkingDirectory();
}

bool driveMapped(int drive) { return drive >= 0 && drive < DriveCount && drives[drive].mapped; }
int currentDrive() { return current; }
const char* driveRoot(int drive) { return drives[drive].root; }
const char* driveHostDirectory(int drive) { return drives[drive].hostDirectory; }
const char* driveDosDirectory(int drive) { return drives[drive].dosDirectory; }

int setDriveDirectory(int drive, const char* dosDirectory, const char* hostDirectory) {
    if (!driveMapped(drive) || std::strlen(dosDirectory) > DosDirectoryMax ||
        std::strlen(hostDirectory) >= HostPathMax)
        return -1;
    if (drive == current && chdir(hostDirectory) != 0) return -1;
    if (drive != current && access(hostDirectory, X_OK) != 0) return -1;
    std::strcpy(drives[drive].dosDirectory, dosDirectory);
    std::strcpy(drives[drive].hostDirectory, hostDirectory);
    return 0;
}

bool holdsCurrentDirectory(const char* hostDirectory) {
    for (const Drive& drive : drives)
        if (drive.mapped && holds(hostDirectory, drive.hostDirectory)) return true;
    return false;
}

int driveHolding(const char* hostPath, char* rest, size_t size) {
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
            if (!d.mapped || !holds(folder, path) || (best >= 0 && length <= bestLength)) continue;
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

// ---------------------------------------------------------------- DOS services

int getCurrentDrive() { return current; }

int selectDrive(int drive) {
    if (!driveMapped(drive)) return -1;
    Drive& d = drives[drive];
    if (chdir(d.hostDirectory) != 0) {
        // Its current directory went away behind our back: start at its root.
        if (chdir(d.root) != 0) return -1;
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

int hostPathOfCurrentDirectory(char* buffer, size_t size) {
    if (!driveMapped(current)) return -1;
    size_t length = std::strlen(drives[current].hostDirectory);
    if (length >= size) return -1;
    std::memcpy(buffer, drives[current].hostDirectory, length + 1);
    return 0;
}
