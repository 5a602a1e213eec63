// One entry of a host folder as a folder scan holds it: 40 bytes, so that a
// folder of 100,000 entries takes 4 MB. No field is wider than 32 bits,
// which keeps the record free of padding; the high half of a size past 4 GiB
// is kept aside (FolderScan::bigSizes).
#pragma once

#include <sys/stat.h>

#include <cstdint>

#include "platform/posix/names/dos_names.h"

// The birth time a scan puts an entry in order by, from what statx said of
// it (asked for STATX_BTIME): 0 where the file system keeps none. Whatever
// orders entries or knows them again takes it from here, so that all agree.
struct BirthTime {
    uint32_t seconds;  // since 1970
    uint32_t nanoseconds;
};

inline BirthTime birthTimeOf(const struct statx& facts) {
    if (!(facts.stx_mask & STATX_BTIME) || facts.stx_btime.tv_sec < 0) return {0, 0};
    return {static_cast<uint32_t>(facts.stx_btime.tv_sec), facts.stx_btime.tv_nsec};
}

struct FolderEntry {
    uint32_t bornSeconds;  // since 1970; 0 where the file system keeps no birth time
    uint32_t bornNanoseconds;
    // The inode's low half, the order of entries born together, until the
    // entries are in order; then what the entry is (entryIdentity), made of
    // it and the birth time, which the settling of aliases spends.
    union {
        uint32_t inode;
        uint32_t identity;
    };
    // The low half of the size in a listing scan; in a naming scan, which
    // shows no sizes, the offset of the host name in the scan's name arena.
    uint32_t sizeLow;
    uint16_t date, time;   // FAT packing of the modification time
    uint8_t attribute;     // DOS bits; ClaimsOwnName and IsExactUpperCase while aliases are assigned
    Alias alias;
    uint32_t chainSeed;    // of the host name, for the tries after its first alias
    uint32_t locator;      // where the scan read its name (see readNameAgain)
};

static_assert(sizeof(FolderEntry) == 40);
