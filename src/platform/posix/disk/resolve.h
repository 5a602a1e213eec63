// A DOS path named on the host, component by component: a drive letter (or
// the current drive), the drive's root or its current directory, then each
// name found by alias first, then by host name without regard to case. "."
// and ".." step through the path as written. A last part that names nothing
// names the entry it would create (see hostNameForNewEntry).
#pragma once

#include <cstddef>

#include "platform/posix/disk/drives.h"
#include "platform/posix/disk/host_paths.h"

constexpr size_t DosPathMax = 66;       // characters in a 67-byte path buffer
constexpr size_t DosFormBuffer = 256;   // room for a path while ".." still shortens it

struct ResolvedPath {
    int drive;
    bool exists;                  // false: the last part names a new entry
    char host[HostPathMax];
    char parentHost[HostPathMax]; // the folder holding the last part (the root for the root)
    char dos[DosFormBuffer];      // without drive and leading backslash; empty at the root
    size_t dosParentLength;       // of the folder holding the last part
};

// 0, or -1: a drive that is not mapped, a folder on the way missing, a
// wildcard or a character no name may hold, ".." above the root, a path
// longer than DOS takes or in a folder too deep to be a current directory.
int resolvePath(const char* dosPath, ResolvedPath* resolved);
// As resolvePath, for a path whose last part is about to be made or
// replaced: no name found by an earlier lookup is taken on trust, so that
// a case twin another program made since is seen and not made again.
int resolvePathToMake(const char* dosPath, ResolvedPath* resolved);
// Whether a DOS name (one component) names an entry of a host folder known
// by its host path, asked of that folder alone: a folder along PATH is
// looked into without working out its DOS form, which only a folder that
// holds the name needs.
bool hostFolderHolds(const char* hostFolder, const char* dosName);
