// A DOS path named on the host, component by component: a drive letter (or
// the current drive), the drive's root or its current directory, then each
// name found by alias first, then by host name without regard to case. "."
// and ".." step through the path as written. A last part that names nothing
// names the entry it would create (see hostNameForNewEntry).
#pragma once

#include <cstddef>

#include "platform/posix/disk/drives.h"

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

// Appends `textLength` bytes of `text` to the text of `length` bytes in
// `buffer` (`size` bytes) and ends it with a zero; false, with nothing
// written, where they do not fit.
bool appendPart(char* buffer, size_t size, size_t* length, const char* text, size_t textLength);
// The host name a host path ends in: what follows its last '/'.
const char* lastHostPart(const char* hostPath);
// The host path of the entry `hostName` in the host folder `hostFolder`,
// into `path` of `size` bytes; false where it does not fit.
bool hostPathIn(const char* hostFolder, const char* hostName, char* path, size_t size);
