/*
 * Turns entry facts and aliases into digests keyed by a number drawn once per process, so digests
 * from different runs cannot be compared. Both kinds fold their input into that number and pass it
 * through mix twice.
 */
#include "platform/posix/keyed_digests.h"

#include <sys/random.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

namespace {

uint64_t secret() {
    static const uint64_t drawn = [] {
        uint64_t value = 0;
        if (getrandom(&value, sizeof value, 0) != sizeof value)
            value = static_cast<uint64_t>(time(nullptr)) * 0x9E3779B97F4A7C15ull ^
                    static_cast<uint64_t>(getpid());
        return value | 1;
    }();
    return drawn;
}

uint64_t mix(uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    return value ^ (value >> 33);
}

}  // namespace

uint32_t entryIdentity(uint32_t inode, uint32_t bornSeconds, uint32_t bornNanoseconds) {
    uint64_t mixed = mix((uint64_t{inode} << 32 | bornSeconds) ^ secret());
    return static_cast<uint32_t>(mix(mixed ^ bornNanoseconds));
}

uint32_t identityOfFacts(const struct statx& facts) {
    // Falls back to 0 just as readEntries does, so the digest rests on the same birth values that
    // a scan stores.
    bool born = (facts.stx_mask & STATX_BTIME) && facts.stx_btime.tv_sec >= 0;
    return entryIdentity(static_cast<uint32_t>(facts.stx_ino),
                         born ? static_cast<uint32_t>(facts.stx_btime.tv_sec) : 0,
                         born ? facts.stx_btime.tv_nsec : 0);
}

uint64_t aliasDigest(const Alias& alias) {
    // `rest` starts at 0 because the alias may fill only part of it; stray bytes would give equal
    // aliases different digests.
    uint64_t name, rest = 0;
    std::memcpy(&name, alias.text, sizeof name);
    std::memcpy(&rest, alias.text + sizeof name, sizeof alias.text - sizeof name);
    return mix(mix(name ^ secret()) ^ rest);
}
