// The host names of the last few folders a lookup read, kept so that the next
// lookups in it ask the host one question (the folder's own times) in place
// of reading it again: resolving a path twice, or each name of a small
// folder in turn, reads each folder once. The names are trusted only while
// the folder is the one read (device and inode), modified and changed at
// the times it had when it was read, and only where its last change was a
// tick of the file system's clock or more before the reading (see
// FolderScan::settled) on a file system whose clock is this machine's: any
// entry made, removed or renamed since then shows in those times, so kept
// names never hide a case twin another program made, nor name a new entry
// after one.
#pragma once

#include <sys/stat.h>

#include <cstddef>

// Each host name of a folder but "." and ".." in turn, with its inode number
// where the folder was read (0 for kept names).
using NameVisitor = void (*)(const char* name, ino_t inode, void* context);

// The names of the folder at `hostDirectory` where they are kept and still
// hold: true after visiting them. False (nothing visited) otherwise.
bool visitKeptNames(const char* hostDirectory, NameVisitor visit, void* context);
// Reads the folder open at `descriptor` (which it closes; `facts` its
// status where already known, or null) and visits its names, keeping them
// for the next lookups where the folder allows. 1 where they were kept, 0
// where not, or -1 when it cannot be read.
int visitFolderNames(const char* hostDirectory, int descriptor, const struct stat* facts,
                     NameVisitor visit, void* context);
// Whether the file system holding the open descriptor (on `device`) takes
// its times from this machine's clock: asked once for a device in a row.
bool keepsLocalTime(int descriptor, dev_t device);
