// Drive letters for folders deeper than a DOS path can hold. Such a folder
// becomes the root of a drive of its own, from Z: downwards over the letters
// no mapping holds (never A: or B:), so that every folder can be shown.
// Unlike any other root, it has a parent: its listing begins with "." and
// "..", and ".." there leads to the folder above it, on the drive that
// holds that folder (another automatic one where it is still too deep).
//
// A letter stays given while it is the current drive or the program names
// it in a path it keeps (keepDrivesNamedIn); one that is not is taken back
// when a new letter is wanted.
#pragma once

#include <cstddef>

#include "platform/posix/disk/resolve.h"

// Takes back every letter given (startDrives: the drives are mapped afresh).
void forgetAutomaticDrives();
// The host folder above the root of a drive given to a deep folder; nullptr
// for every other drive.
const char* hostParentOfRoot(int drive);
// Whether the drive was given to a deep folder and nothing holds it now, so
// that it may be taken back: its current directory keeps no folder in use.
bool automaticDriveUnused(int drive);
// The host folder shown, where the current directory is the root of a drive
// given to a deep folder; nullptr otherwise.
const char* automaticRootShown();
// A host folder (absolute, written plainly) in its DOS form: the drive that
// holds it where the form fits a current directory (a mapped drive first,
// then one given before; `tooDeepOn`, a drive where the caller found the
// folder and knows its form does not fit, or -1), else a new drive with the
// folder as its root, where a drive holds the folder at all. `dos` holds
// DosDirectoryMax + 1 bytes. 0, or -1 when no letter is free.
int dosFormOfFolder(const char* hostFolder, int tooDeepOn, int* drive, char* dos, size_t dosSize,
                    char* host, size_t hostSize);
// A directory resolved on its drive (and found to be one) whose DOS form
// there is too long becomes, in its form as dosFormOfFolder gives it, the
// current directory of its drive, and that drive the current one: 0, or -1
// with nothing changed but perhaps a letter given. ".." at the root it is
// given then goes back to the folder that held it on that drive.
int enterTooDeep(const ResolvedPath& resolved);
// ".." at the root of a drive given to a deep folder: the folder above it
// shown on the drive it was entered from, or else on the drive that holds
// it. -1 when the current directory is no such root, or the folder above
// cannot be shown.
int leaveAutomaticRoot();
