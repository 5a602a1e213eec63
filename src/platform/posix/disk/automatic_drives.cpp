#include "platform/posix/disk/automatic_drives.h"

#include <sys/stat.h>

#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/posix/disk/dos_form.h"
#include "platform/posix/disk/drives.h"
#include "platform/posix/names/names.h"
#include "platform/posix/disk/resolve.h"

namespace {

constexpr int FirstLetter = 2;  // C: A and B are the floppy drives of DOS
constexpr int KeptPathsMax = 4;

const char* keptPaths[KeptPathsMax];
int keptCount;

// The way in, where a folder shown was entered: its drive (and which giving
// of that letter, for a letter given to a deep folder) and its DOS form
// there, so that ".." goes back to it without looking up every folder on
// the way again.
struct WayIn {
    int drive;  // -1: none
    unsigned giving;
    char dos[DosDirectoryMax + 1];
};

struct AutomaticDrive {
    bool given;
    unsigned giving;  // counts the times the letter was given
    char parent[HostPathMax];
    WayIn wayIn;
};
AutomaticDrive automatic[DriveCount];

bool namedInKeptPath(int drive) {
    for (int i = 0; i < keptCount; ++i) {
        const char* path = keptPaths[i];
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
    // The root of the host has no folder above it, and always fits a path.
    if (hostFolder[1] == '\0') return -1;
    const char* slash = std::strrchr(hostFolder, '/');  // an absolute path has one
    size_t parentLength = slash == hostFolder ? 1 : static_cast<size_t>(slash - hostFolder);
    if (parentLength >= HostPathMax) return -1;
    int drive = letterForNewDrive();
    if (drive < 0) return -1;
    AutomaticDrive& given = automatic[drive];
    unmapDrive(drive);
    given.given = false;
    ++given.giving;
    if (mapDriveOnFolder(drive, hostFolder) != 0) return -1;
    given.given = true;
    given.wayIn.drive = -1;
    std::memcpy(given.parent, hostFolder, parentLength);
    given.parent[parentLength] = '\0';
    return drive;
}

// A drive and its DOS form as dosFormOfFolder gives them, made current. A
// drive already at the root asked for (a letter just given is) is entered
// without a look at that root beforehand: entering it looks.
int showOn(int drive, const char* dos, const char* host) {
    bool atThatRoot = dos[0] == '\0' && std::strcmp(driveHostDirectory(drive), host) == 0;
    if (!atThatRoot && setDriveDirectory(drive, dos, host) != 0) return -1;
    return selectDrive(drive);
}

// The folder as the way in left it, where that drive is still what it was.
int goBackIn(const AutomaticDrive& from) {
    const WayIn& way = from.wayIn;
    if (way.drive < 0 || !driveMapped(way.drive) || automatic[way.drive].giving != way.giving) return -1;
    return showOn(way.drive, way.dos, from.parent);
}

// The folder as dosFormOfFolder gives it becomes the current directory of
// its drive, and that drive the current one. 0, or -1 with nothing changed
// but perhaps a letter given.
int showFolderOnItsDrive(const char* hostFolder) {
    int drive;
    char dos[DosDirectoryMax + 1], host[HostPathMax];
    if (dosFormOfFolder(hostFolder, -1, &drive, dos, sizeof dos, host, sizeof host) != 0) return -1;
    return showOn(drive, dos, host);
}

}  // namespace

void forgetAutomaticDrives() {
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

int dosFormOfFolder(const char* hostFolder, int tooDeepOn, int* drive, char* dos, size_t dosSize,
                    char* host, size_t hostSize) {
    char rest[HostPathMax];
    bool onADrive = tooDeepOn >= 0;
    for (DriveSet set : {DriveSet::Mapped, DriveSet::Automatic}) {
        int holder = driveHolding(hostFolder, rest, sizeof rest, set);
        onADrive = onADrive || holder >= 0;
        if (holder >= 0 && holder != tooDeepOn &&
            dosFormBelowRoot(holder, rest, dos, dosSize, host, hostSize) == 0) {
            *drive = holder;
            return 0;
        }
    }
    // Only a folder that is there, too deep on a drive that holds it, gets a
    // drive: a folder no drive holds stays out of reach, as before. A caller
    // that names the drive it is too deep on has found it there already.
    struct stat facts;
    if (!onADrive || (tooDeepOn < 0 && (stat(hostFolder, &facts) != 0 || !S_ISDIR(facts.st_mode))))
        return -1;
    int given = giveDrive(hostFolder);
    if (given < 0 || std::strlen(driveRoot(given)) >= hostSize) return -1;
    dos[0] = '\0';
    std::strcpy(host, driveRoot(given));
    *drive = given;
    return 0;
}

int enterTooDeep(const ResolvedPath& resolved) {
    int drive;
    char dos[DosDirectoryMax + 1], host[HostPathMax];
    if (dosFormOfFolder(resolved.host, resolved.drive, &drive, dos, sizeof dos, host, sizeof host) != 0)
        return -1;
    if (showOn(drive, dos, host) != 0) return -1;
    if (dos[0] == '\0' && automatic[drive].given && resolved.dosParentLength <= DosDirectoryMax) {
        WayIn& way = automatic[drive].wayIn;
        way.drive = resolved.drive;
        way.giving = automatic[resolved.drive].giving;
        std::memcpy(way.dos, resolved.dos, resolved.dosParentLength);
        way.dos[resolved.dosParentLength] = '\0';
    }
    return 0;
}

int leaveAutomaticRoot() {
    if (automaticRootShown() == nullptr) return -1;
    const AutomaticDrive& shown = automatic[currentDrive()];
    if (goBackIn(shown) == 0) return 0;
    return showFolderOnItsDrive(shown.parent);
}

// ---------------------------------------------------------------- DOS services

void keepDrivesNamedIn(const char* const* paths, int count) {
    keptCount = count < KeptPathsMax ? count : KeptPathsMax;
    for (int i = 0; i < keptCount; ++i) keptPaths[i] = paths[i];
}
