/*
 * Finds a drive and DOS directory for a host folder, and lends a spare letter to a folder that a
 * drive holds but cannot express in DOS form. The lent letter has that folder as its root, and the
 * folder's host parent is remembered so that leaving the root can go up again. A letter is lent
 * again once it is neither current nor named in a kept path.
 */
#include "platform/posix/automatic_drives.h"

#include <sys/stat.h>

#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/posix/dos_form.h"
#include "platform/posix/drives.h"
#include "platform/posix/names.h"

namespace {

constexpr int FirstLetter = 2;  // C: A and B are the floppy drives of DOS
constexpr int KeptPathsMax = 4;

// Only the pointers are held, so the caller's strings must outlive their use here; each query
// reads their present text.
const char* keptPaths[KeptPathsMax];
int keptCount;

struct AutomaticDrive {
    bool given;
    // Meaningful only while `given` is true.
    char parent[HostPathMax];
};
AutomaticDrive automatic[DriveCount];

bool namedInKeptPath(int drive) {
    for (int i = 0; i < keptCount; ++i) {
        const char* path = keptPaths[i];
        // Drive 2 matches "c:" and "C:" alike; the empty check comes first so that path[1] is not
        // read past the terminator.
        if (path[0] != '\0' && path[1] == ':' && dosUpper(static_cast<uint8_t>(path[0])) == 'A' + drive)
            return true;
    }
    return false;
}

bool inUse(int drive) { return drive == currentDrive() || namedInKeptPath(drive); }

// Z: downwards: a letter nothing maps, or one given before that nothing
// holds any more.
int letterForNewDrive() {
    for (int drive = DriveCount - 1; drive >= FirstLetter; --drive)
        if (!driveMapped(drive) || automaticDriveUnused(drive)) return drive;
    return -1;
}

int giveDrive(const char* hostFolder) {
    const char* slash = std::strrchr(hostFolder, '/');
    size_t parentLength = slash == hostFolder ? 1 : static_cast<size_t>(slash - hostFolder);
    // The root of the host has no folder above it, and always fits a path.
    if (slash == nullptr || hostFolder[1] == '\0' || parentLength >= HostPathMax) return -1;
    int drive = letterForNewDrive();
    if (drive < 0) return -1;
    unmapDrive(drive);
    // Cleared before mapping, so a failure does not leave the letter marked with its former
    // parent.
    automatic[drive].given = false;
    if (mapDriveOnFolder(drive, hostFolder) != 0) return -1;
    automatic[drive].given = true;
    // For "/srv/deep" the length is 4 and the parent "/srv"; for "/srv" it is 1, which keeps the
    // "/".
    std::memcpy(automatic[drive].parent, hostFolder, parentLength);
    automatic[drive].parent[parentLength] = '\0';
    return drive;
}

}  // namespace

void forgetAutomaticDrives() {
    // Mappings stay, so these letters count as ordinary mapped drives until unmapped.
    for (AutomaticDrive& drive : automatic) drive.given = false;
}

const char* hostParentOfRoot(int drive) { return automatic[drive].given ? automatic[drive].parent : nullptr; }

bool automaticDriveUnused(int drive) { return automatic[drive].given && !inUse(drive); }

const char* automaticRootShown() {
    int drive = currentDrive();
    char directory[DosDirectoryMax + 2];
    getCurrentDirectory(directory);
    return automatic[drive].given && directory[0] == '\0' ? driveRoot(drive) : nullptr;
}

int dosFormOfFolder(const char* hostFolder, int* drive, char* dos, size_t dosSize, char* host,
                    size_t hostSize) {
    char rest[HostPathMax];
    bool onADrive = false;
    // Mapped drives come first, so a lent letter serves only where they give no form.
    for (DriveSet set : {DriveSet::Mapped, DriveSet::Automatic}) {
        int holder = driveHolding(hostFolder, rest, sizeof rest, set);
        onADrive = onADrive || holder >= 0;
        if (holder >= 0 && dosFormBelowRoot(holder, rest, dos, dosSize, host, hostSize) == 0) {
            *drive = holder;
            return 0;
        }
    }
    // Only a folder that is there, too deep on a drive that holds it, gets a
    // drive: a folder no drive holds stays out of reach, as before.
    struct stat facts;
    if (!onADrive || stat(hostFolder, &facts) != 0 || !S_ISDIR(facts.st_mode)) return -1;
    int given = giveDrive(hostFolder);
    if (given < 0 || std::strlen(driveRoot(given)) >= hostSize) return -1;
    dos[0] = '\0';
    std::strcpy(host, driveRoot(given));
    *drive = given;
    return 0;
}

int showFolderOnItsDrive(const char* hostFolder) {
    int drive;
    char dos[DosDirectoryMax + 1], host[HostPathMax];
    if (dosFormOfFolder(hostFolder, &drive, dos, sizeof dos, host, sizeof host) != 0 ||
        setDriveDirectory(drive, dos, host) != 0)
        return -1;
    return selectDrive(drive);
}

int leaveAutomaticRoot() {
    if (automaticRootShown() == nullptr) return -1;
    // The current drive counts as in use, so its `parent` is not overwritten while a letter is
    // sought for that folder.
    return showFolderOnItsDrive(automatic[currentDrive()].parent);
}

// ---------------------------------------------------------------- DOS services

void keepDrivesNamedIn(const char* const* paths, int count) {
    // Replaces the former list; paths beyond the fourth are ignored.
    keptCount = count < KeptPathsMax ? count : KeptPathsMax;
    for (int i = 0; i < keptCount; ++i) keptPaths[i] = paths[i];
}
