// The table of the listed entries of the current directory, in the order the
// file system returns them (nothing sorts them), and the scan that fills it.
// Entries are named by their index, 0 to lastIndex.
#pragma once

#include <cstdint>

// Takes all free memory but what the rest of the program needs while the
// table is held. False, with entryCapacity 0, when there is not enough.
bool reserveEntryTable();
// Gives the memory back, for a child program or a copy; nothing when none is held.
void releaseEntryTable();

enum class ScanResult : uint8_t {
    Listed,
    TableFull,  // more entries than fit: the first entryCapacity - 1 are listed
    NoMemory,   // `reserve` asked for a new table and none could be had
};
// Fills the table from the current directory and fileMask, with a table
// reserved anew when `reserve` is set (the old one must have been released).
ScanResult scanDirectory(bool reserve);

// The name of the entry followed directly by its extension, into
// composedName: "COMMAND.COM", "README", ".." for the parent entry.
const char* composeName(int32_t index);
// The parent entry "..", which the scan keeps as record 0 of a subdirectory
// (no other listed name begins with a point).
bool isParentEntry(int32_t index);
// The entry's attribute bit, non-zero when it is set.
uint16_t isReadOnly(int32_t index);
uint16_t isHidden(int32_t index);
uint16_t isSystem(int32_t index);
uint16_t isDirectory(int32_t index);
