// jox15.cfg: the command table exactly as it lies in memory, 36 records of
// 68 bytes in slot order, 2448 bytes with no header.
#pragma once

#include <cstdint>

enum class ConfigRead : uint8_t {
    Whole,       // all 36 records
    Short,       // fewer: the slots the file did not reach keep their defaults
    CannotOpen,  // nothing read
};

// Reads the table from the file at `path`. Whatever the file holds, each
// text ends within its 66 bytes afterwards; a short file has every flag
// that is neither 'y' nor 'n' set back to its default.
ConfigRead readCommandTable(const char* path);

// Writes the table to configPath. 0 when all 36 records reached the disk,
// non-zero otherwise; a save that fails leaves the old file as it was.
int saveConfiguration();
