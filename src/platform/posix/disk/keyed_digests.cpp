/*
 * Both digests start from secret(), which is drawn on first use and then held until the process
 * ends. Equal input therefore gives equal digests within a run, but values from two runs can't be
 * compared, so none should be stored.
 */
#include "platform/posix/disk/keyed_digests.h"

#include <sys/random.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "platform/posix/names/names.h"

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

}  // namespace

uint32_t entryIdentity(uint32_t inode, uint32_t bornSeconds, uint32_t bornNanoseconds) {
    // Inode and seconds already fill the 64 bits, so the nanoseconds go in through a second round.
    uint64_t mixed = mixBits((uint64_t{inode} << 32 | bornSeconds) ^ secret());
    return static_cast<uint32_t>(mixBits(mixed ^ bornNanoseconds));
}

uint32_t identityOfFacts(const struct statx& facts) {
    BirthTime born = birthTimeOf(facts);
    return entryIdentity(static_cast<uint32_t>(facts.stx_ino), born.seconds, born.nanoseconds);
}

uint64_t aliasDigest(const Alias& alias) {
    // `rest` starts at zero so that bytes the end of the text doesn't reach are equal for equal
    // aliases.
    uint64_t name, rest = 0;
    std::memcpy(&name, alias.text, sizeof name);
    std::memcpy(&rest, alias.text + sizeof name, sizeof alias.text - sizeof name);
    return mixBits(mixBits(name ^ secret()) ^ rest);
}
