// Reading a whole host folder: every entry but "." and "..", oldest first
// (birth time, then inode), each with its settled alias. A listing scan also
// takes what a directory listing shows (attributes, size, date and time); a
// naming scan keeps the host names instead, to map aliases back to them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/posix/folder_entry.h"

enum class ScanPurpose { Listing, Naming };

struct FolderScan {
    FolderEntry* entries;
    uint32_t count;
    size_t entryBytes;  // mapped for `entries`
    char* names;        // zero-terminated host names, naming scans only
    size_t nameBytes;   // mapped for `names`
};

// 0, or -1 when the folder cannot be read (nothing is then held).
int scanFolder(const char* hostDirectory, ScanPurpose purpose, FolderScan* scan);
// Keeps only the first `count` entries and gives the rest of the memory back.
void trimFolderScan(FolderScan* scan, uint32_t count);
void releaseFolderScan(FolderScan* scan);
