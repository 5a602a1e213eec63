// Drive letters on host folders. C: is / unless JOX_DRIVES gives another map
// (C=/,D=/mnt/usb,H=/home/me). Each drive keeps its own current directory,
// as DOS does, both as a DOS path and as the host path it names; the host
// working directory follows the current drive's, so children inherit it.
#pragma once

#include <cstddef>

constexpr int DriveCount = 26;
constexpr size_t HostPathMax = 4096;
// A current directory's DOS form (no drive, no leading backslash) has at
// most this many characters, so that "X:\" and it make a 66-character path.
constexpr size_t DosDirectoryMax = 63;

// Reads JOX_DRIVES and the host working directory and starts on the drive
// whose folder holds it (see drives.cpp). May be called again: it forgets
// everything from before, open searches too.
void startDrives();

bool driveMapped(int drive);  // 0 is A
int currentDrive();
const char* driveRoot(int drive);
const char* driveHostDirectory(int drive);
const char* driveDosDirectory(int drive);  // "DIR\SUB"; empty at the root
// Makes the directory the drive's current one, and the host working
// directory when the drive is the current drive. 0, or -1 with nothing changed.
int setDriveDirectory(int drive, const char* dosDirectory, const char* hostDirectory);
// Where the start-up could not show the folder the user started in (no
// drive holds it or its DOS path is too long, and no letter is free for it;
// or it has no host path that can be written down, which gives "") and the
// current directory is still the one it stood in instead: that folder.
// Otherwise null.
const char* startFolderStoodInFor();
// Whether the host directory is some drive's current directory or holds one.
bool holdsCurrentDirectory(const char* hostDirectory);
// The drive whose folder holds the absolute host path (the longest such
// folder, looked for again with symbolic links resolved where none holds it
// as written), and the rest of the path below that folder ("" or "/A/B");
// -1 for none.
int driveHolding(const char* hostPath, char* rest, size_t size);
