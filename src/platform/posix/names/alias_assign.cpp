#include "platform/posix/names/alias_assign.h"

#include <cstddef>
#include <cstring>

#include "platform/posix/names/bit_mix.h"
#include "platform/posix/memory/memory.h"

namespace {

// Aliases of one prefix differ in a few bytes of the middle only: every bit
// of them must reach every bit of the hash, or they crowd a few slots.
uint64_t aliasHash(const Alias& alias) {
    uint64_t name;
    std::memcpy(&name, alias.text, sizeof name);
    uint64_t extension = static_cast<uint8_t>(alias.text[8]) |
                         static_cast<uint64_t>(static_cast<uint8_t>(alias.text[9])) << 8 |
                         static_cast<uint64_t>(static_cast<uint8_t>(alias.text[10])) << 16;
    return mixBits(name ^ (extension * 0x9E3779B97F4A7C15ull));
}

// The birth time that put the entries in order, spent once they are: two
// 32-bit words at the front of every entry, which hold the table. (The
// inode beside them has become the entry's identity, which stays.)
constexpr size_t SlotsPerEntry = 2;
static_assert(offsetof(FolderEntry, bornSeconds) == 0 && offsetof(FolderEntry, bornNanoseconds) == 4);

// An open-addressing table of the aliases settled so far, in the entries'
// spent fields, so that settling a big folder takes no memory of its own. A
// slot holds the entry's index + 1 (0: empty) in its low `indexBits` bits
// and, above them, as many bits of the alias's hash as are left, so that a
// probe passing the slots of other aliases seldom reads their entries: a big
// folder is one random read of its entries each, and a crowded prefix tries
// many aliases.
struct AliasTable {
    FolderEntry* entries;
    size_t capacity;  // two slots for every entry: seldom more than a probe or two
    unsigned indexBits;
};

uint32_t loadSlot(const AliasTable& table, size_t at) {
    uint32_t slot;
    const char* entry = reinterpret_cast<const char*>(&table.entries[at / SlotsPerEntry]);
    std::memcpy(&slot, entry + at % SlotsPerEntry * sizeof slot, sizeof slot);
    return slot;
}

void storeSlot(const AliasTable& table, size_t at, uint32_t slot) {
    char* entry = reinterpret_cast<char*>(&table.entries[at / SlotsPerEntry]);
    std::memcpy(entry + at % SlotsPerEntry * sizeof slot, &slot, sizeof slot);
}

uint32_t indexMask(const AliasTable& table) {
    return table.indexBits >= 32 ? UINT32_MAX : (uint32_t{1} << table.indexBits) - 1;
}

uint32_t slotTag(const AliasTable& table, uint64_t hash) {
    return static_cast<uint32_t>(hash >> 32) & ~indexMask(table);
}

uint32_t heldBy(const AliasTable& table, uint32_t slot) { return (slot & indexMask(table)) - 1; }

size_t homeSlot(const AliasTable& table, uint64_t hash) {
    return static_cast<size_t>((static_cast<unsigned __int128>(hash & UINT32_MAX) * table.capacity) >> 32);
}

// Where the alias's slot is, or the empty slot where it would go.
size_t slotOf(const AliasTable& table, const Alias& alias, uint32_t* tag) {
    uint64_t hash = aliasHash(alias);
    *tag = slotTag(table, hash);
    size_t at = homeSlot(table, hash);
    for (;; at = at + 1 == table.capacity ? 0 : at + 1) {
        uint32_t slot = loadSlot(table, at);
        if (slot == 0) break;
        if ((slot & ~indexMask(table)) == *tag &&
            sameAlias(table.entries[heldBy(table, slot)].alias, alias))
            break;
    }
    return at;
}

bool claim(const AliasTable& table, uint32_t index) {
    uint32_t tag;
    size_t at = slotOf(table, table.entries[index].alias, &tag);
    if (loadSlot(table, at) != 0) return false;
    storeSlot(table, at, tag | (index + 1));
    return true;
}

void settleOwnNames(const AliasTable& table, uint32_t count) {
    FolderEntry* entries = table.entries;
    for (uint32_t i = 0; i < count; ++i) {
        if (!(entries[i].attribute & ClaimsOwnName)) continue;
        uint32_t tag;
        size_t at = slotOf(table, entries[i].alias, &tag);
        uint32_t slot = loadSlot(table, at);
        if (slot == 0) {
            storeSlot(table, at, tag | (i + 1));
            continue;
        }
        uint32_t holder = heldBy(table, slot);
        bool takesOver = (entries[i].attribute & IsExactUpperCase) &&
                         !(entries[holder].attribute & IsExactUpperCase);
        uint32_t twin = takesOver ? holder : i;
        if (takesOver) storeSlot(table, at, tag | (i + 1));
        entries[twin].attribute &= static_cast<uint8_t>(~(ClaimsOwnName | IsExactUpperCase));
        twinFallbackAlias(&entries[twin].alias);
    }
}

// Numbered files of one long name crowd the 46,656 aliases of their prefix
// and first tail length, and most names after the first half of them try
// several aliases there that are taken, two reads of the table each. Such
// a space of aliases is watched: a vote over the names finds the spaces
// that hold many of them, and each of those keeps a bit for every alias of
// it, set when the alias is taken. A try there asks its bit first, and only
// an alias still free goes to the table.
constexpr size_t CrowdSlots = 1024;
constexpr size_t CrowdsWatched = 8;
constexpr uint32_t CrowdVotes = 1024;  // a space with fewer is left to the table
constexpr uint32_t FirstTails = 36 * 36 * 36;
constexpr size_t TailLength = 3;

struct Crowd {
    Alias space;
    uint32_t votes;
    int watched;  // its bits, or -1
};

struct Crowds {
    Crowd slots[CrowdSlots];
    uint64_t taken[CrowdsWatched][FirstTails / 64 + 1];
};

// The alias with its first-length tail blanked, and that tail; false for
// any other alias.
bool spaceOf(const Alias& alias, Alias* space, uint32_t* tail) {
    if (generatedTailLength(alias) != TailLength) return false;
    size_t baseLength = 8;
    while (alias.text[baseLength - 1] == ' ') --baseLength;
    *space = alias;
    *tail = 0;
    for (size_t i = baseLength - TailLength; i < baseLength; ++i) {
        char c = alias.text[i];
        *tail = *tail * 36 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
        space->text[i] = '\1';
    }
    return true;
}

// The bits of the watched space the alias lies in, or nullptr.
uint64_t* crowdOf(Crowds* crowds, const Alias& alias, uint32_t* tail) {
    Alias space;
    if (!spaceOf(alias, &space, tail)) return nullptr;
    const Crowd& crowd = crowds->slots[aliasHash(space) % CrowdSlots];
    if (crowd.watched < 0 || !sameAlias(crowd.space, space)) return nullptr;
    return crowds->taken[crowd.watched];
}

// A majority vote in each slot keeps there a space that holds most of the
// names falling into it; the spaces with the most votes are watched.
void watchCrowds(const FolderEntry* entries, uint32_t count, Crowds* crowds) {
    for (uint32_t i = 0; i < count; ++i) {
        Alias space;
        uint32_t tail;
        if (!spaceOf(entries[i].alias, &space, &tail)) continue;
        Crowd& crowd = crowds->slots[aliasHash(space) % CrowdSlots];
        if (crowd.votes == 0) crowd.space = space;
        if (sameAlias(crowd.space, space)) ++crowd.votes;
        else --crowd.votes;
    }
    for (Crowd& crowd : crowds->slots) crowd.watched = -1;
    for (size_t watched = 0; watched < CrowdsWatched; ++watched) {
        Crowd* most = nullptr;
        for (Crowd& crowd : crowds->slots)
            if (crowd.watched < 0 && crowd.votes >= CrowdVotes && (!most || crowd.votes > most->votes))
                most = &crowd;
        if (most == nullptr) break;
        most->watched = static_cast<int>(watched);
    }
}

void noteTaken(Crowds* crowds, const Alias& alias) {
    uint32_t tail;
    if (uint64_t* taken = crowdOf(crowds, alias, &tail)) taken[tail / 64] |= uint64_t{1} << (tail % 64);
}

// Claims the alias the entry holds now, whose tail is `tail` in the watched
// space `taken` (nullptr: none), asking the space's bits first.
bool claimTry(const AliasTable& table, uint64_t* taken, uint32_t tail, uint32_t index) {
    uint64_t bit = uint64_t{1} << (tail % 64);
    if (taken != nullptr && (taken[tail / 64] & bit)) return false;
    if (!claim(table, index)) return false;
    if (taken != nullptr) taken[tail / 64] |= bit;
    return true;
}

}  // namespace

int assignAliases(FolderEntry* entries, uint32_t count) {
    if (count == 0) return 0;
    AliasTable table{entries, size_t{count} * SlotsPerEntry, 1};
    while (table.indexBits < 32 && (uint64_t{1} << table.indexBits) <= count) ++table.indexBits;
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].bornSeconds = 0;
        entries[i].bornNanoseconds = 0;
    }
    settleOwnNames(table, count);
    // Mapped for the while, so that nothing of it stays with the program.
    Crowds* crowds = static_cast<Crowds*>(mapMemory(sizeof(Crowds)));
    if (crowds == nullptr) return -1;
    watchCrowds(entries, count, crowds);
    for (uint32_t i = 0; i < count; ++i)
        if (entries[i].attribute & ClaimsOwnName) noteTaken(crowds, entries[i].alias);
    for (uint32_t i = 0; i < count; ++i) {
        if (entries[i].attribute & ClaimsOwnName) continue;
        // The tries with a tail of the first length share the first alias's
        // space; the longer ones lie in spaces too big to crowd.
        uint32_t tail = 0;
        uint64_t* taken = crowdOf(crowds, entries[i].alias, &tail);
        if (claimTry(table, taken, tail, i)) continue;
        AliasTries tries;
        beginAliasTries(&tries, entries[i].alias, entries[i].chainSeed);
        do {
            nextAliasTry(&tries);
            entries[i].alias = tries.alias;
            if (tries.tried > FirstTailTries) taken = nullptr;
        } while (!claimTry(table, taken, static_cast<uint32_t>(tries.tail), i));
    }
    unmapMemory(crowds, sizeof(Crowds));
    for (uint32_t i = 0; i < count; ++i)
        entries[i].attribute &= static_cast<uint8_t>(~(ClaimsOwnName | IsExactUpperCase));
    return 0;
}
