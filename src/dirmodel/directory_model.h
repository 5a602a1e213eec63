// The directory model: which directory is listed, with which mask, from
// where the program started, and the table of the listed entries.
#pragma once

#include <cstdint>

#include "core/field_sizes.h"

// One listed entry, as the directory search reports it. The size is 64 bits
// wide so that files of 2 GiB and more show their true size.
#pragma pack(push, 1)
struct DirEntry {
    uint8_t attribute;
    char name[9];       // before the point, zero-filled; "." for the parent entry
    char extension[5];  // the point and up to 3 characters; "." for the parent entry
    uint64_t size;
    uint16_t time;  // FAT packing
    uint16_t date;  // FAT packing
};
#pragma pack(pop)
static_assert(sizeof(DirEntry) == 27);

struct DirectoryModel {
    // "C:\" at a root, "C:\DOS\UTIL" below it: always the operating system's
    // current directory once the header has been drawn.
    char currentPath[PathSize] = {};
    char fileMask[MaskSize] = {};
    char startPath[PathSize] = {};  // where the program returns at the exit
    DirEntry* entryTable = nullptr;
    uint32_t entryCapacity = 0;  // records the table holds
    bool entryTableHeld = false;
    int32_t lastIndex = -1;  // of the last listed entry; -1 when nothing is listed
    uint64_t directorySize = 0;
    char composedName[ComposedNameSize] = {};
};

extern DirectoryModel& directory;
