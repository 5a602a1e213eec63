// Changing directory and asking a drive for its free space.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/posix/disk/automatic_drives.h"
#include "platform/posix/disk/resolve.h"

int changeDirectory(const char* path) {
    if (std::strcmp(path, "..") == 0 && automaticRootShown() != nullptr) return leaveAutomaticRoot();
    ResolvedPath resolved;
    if (resolvePath(path, &resolved) != 0 || !resolved.exists) return -1;
    struct stat facts;
    if (stat(resolved.host, &facts) != 0 || !S_ISDIR(facts.st_mode)) return -1;
    // A directory whose DOS path would pass 66 characters is shown as the
    // root of a drive of its own, as SUBST made one on DOS.
    if (std::strlen(resolved.dos) > DosDirectoryMax) return enterTooDeep(resolved);
    return setDriveDirectory(resolved.drive, resolved.dos, resolved.host);
}

FreeSpace getFreeSpace(int drive) {
    constexpr uint32_t SectorBytes = 512;
    FreeSpace space{0, 0, 0, UnreadableDrive};
    int index = drive == 0 ? currentDrive() : drive - 1;
    struct statvfs facts;
    if (!driveMapped(index) || statvfs(driveRoot(index), &facts) != 0) return space;
    uint64_t unit = facts.f_frsize ? facts.f_frsize : facts.f_bsize;
    if (unit >= SectorBytes && unit % SectorBytes == 0) {
        space.bytesPerSector = SectorBytes;
        space.sectorsPerCluster = static_cast<uint32_t>(unit / SectorBytes);
    } else {
        space.bytesPerSector = static_cast<uint32_t>(unit);
        space.sectorsPerCluster = 1;
    }
    space.availableClusters = facts.f_bavail;
    space.totalClusters = facts.f_blocks;
    return space;
}
