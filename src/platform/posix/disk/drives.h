// Drive letters on host folders. C: is / unless JOX_DRIVES gives another map
// (C=/,D=/mnt/usb,H=/home/me). Each drive keeps its own current directory,
// as DOS does, both as a DOS path and as the host path it names; the host
// working directory follows the current drive's, so children inherit it.
//
// A directory the program has entered is known by what it is (device and
// inode) as well as by its names: when its host path comes to name another
// directory, or none, it is gone, and nothing is looked up in whatever took
// its place. The directory the program started in is kept the same way.
#pragma once

#include <cstddef>

constexpr int DriveCount = 26;
constexpr size_t HostPathMax = 4096;
// A current directory's DOS form (no drive, no leading backslash) has at
// most this many characters, so that "X:\" and it make a 66-character path.
constexpr size_t DosDirectoryMax = 63;

bool driveMapped(int drive);  // 0 is A
// Maps the letter to a host folder (absolute), its root its current
// directory: 0, or -1 when the folder cannot be written plainly. And the
// letter mapped to nothing again.
int mapDriveOnFolder(int drive, const char* hostFolder);
void unmapDrive(int drive);
int currentDrive();
const char* driveRoot(int drive);
const char* driveHostDirectory(int drive);
// Makes the directory the drive's current one, and the host working
// directory when the drive is the current drive. 0, or -1 with nothing changed.
int setDriveDirectory(int drive, const char* dosDirectory, const char* hostDirectory);
// Where the start-up could not show the folder the user started in (no
// drive holds it or its DOS path is too long, and no letter is free for it;
// or it has no host path that can be written down, which gives "") and the
// current directory is still the one it stood in instead: that folder.
// Otherwise null.
const char* startFolderStoodInFor();
// The host path of the current directory of the current drive, into
// `buffer` of `size` bytes. -1 when that directory is no longer where it
// was (nothing there, or another in its place), the drive is not mapped, or
// the path does not fit.
int hostPathOfCurrentDirectory(char* buffer, size_t size);
// Where a DOS path is resolved from: a path that does not begin with a
// separator, from the drive's current directory; one that does, from the
// root, unless its first parts are the DOS form of the drive's current
// directory or of the start directory as the program knows them (the longer
// wins), which then name that very directory even where the same text would
// now lead elsewhere (SRC made beside src). `rest` is moved past the parts
// taken. 0, or -1 when the directory it starts from is gone.
int startOfPath(int drive, const char** rest, const char** hostStart, const char** dosStart);
// Whether the host directory is some drive's current directory or holds one
// (a drive given to a deep folder that nothing holds any more aside).
bool holdsCurrentDirectory(const char* hostDirectory);
// Which drives a host path is looked for on: every one, those mapped at the
// start, or those given to folders too deep (automatic_drives.h).
enum class DriveSet { All, Mapped, Automatic };
// The drive of the set whose folder holds the absolute host path (the
// longest such folder, looked for again with symbolic links resolved where
// none holds it as written), and the rest of the path below that folder (""
// or "/A/B"); -1 for none.
int driveHolding(const char* hostPath, char* rest, size_t size, DriveSet set = DriveSet::All);
