// The drives are started above the searches and the listing, which resolve
// paths on them, so that starting afresh can forget what those hold.
#include "platform/posix/disk/start_drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/posix/disk/dos_form.h"
#include "platform/posix/disk/drive_setup.h"
#include "platform/posix/disk/folder_lookup.h"
#include "platform/posix/disk/drives.h"
#include "platform/posix/disk/find.h"
#include "platform/posix/disk/automatic_drives.h"
#include "platform/posix/disk/listed_host_names.h"
#include "platform/posix/disk/listed_names.h"

namespace {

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
                mapDriveOnFolder(letter - 'A', item + 2);
        }
        map += length;
        if (*map == ',') ++map;
    }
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

// Starts in the DOS form of the working directory, or, where no drive holds
// it or that form would be too long for a current directory, at the root of
// a new drive on it.
void startInWorkingDirectory() {
    char here[HostPathMax];
    if (!workingDirectory(here, sizeof here)) {
        startOnDrive(driveMapped(2) ? 2 : 0, nullptr, nullptr);
        standInForStartFolder("");
        return;
    }
    char rest[HostPathMax], dos[DosDirectoryMax + 1], host[HostPathMax];
    int drive = driveHolding(here, rest, sizeof rest);
    if (drive >= 0 && dosFormBelowRoot(drive, rest, dos, sizeof dos, host, sizeof host) == 0) {
        startOnDrive(drive, dos, host);
    } else if (int freeDrive = firstFreeDrive(); freeDrive >= 0) {
        mapDriveOnFolder(freeDrive, here);
        startOnDrive(freeDrive, nullptr, nullptr);
    } else {
        startOnDrive(drive >= 0 ? drive : 2, nullptr, nullptr);
        standInForStartFolder(here);
    }
    enterStartDirectory();
}

}  // namespace

void startDrives() {
    forgetDrives();
    forgetSearches();
    forgetListing();
    forgetListedHostNames();
    forgetLastFound();
    forgetAutomaticDrives();
    const char* map = std::getenv("JOX_DRIVES");
    if (map) mapDrivesFrom(map);
    else mapDriveOnFolder(2, "/");
    startInWorkingDirectory();
}
