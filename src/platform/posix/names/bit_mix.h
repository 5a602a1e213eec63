// The one 64-bit finalizer of the disk services' hashes and digests: every
// bit of the value reaches every bit of the result, so that values that
// differ in a few bits (aliases of one prefix, neighbouring inodes) land far
// apart.
#pragma once

#include <cstdint>

inline uint64_t mixBits(uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    return value ^ (value >> 33);
}
