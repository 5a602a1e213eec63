#include "platform/posix/alias_assign.h"

#include <cstddef>
#include <cstring>

namespace {

// Aliases of one prefix differ in a few bytes of the middle only: every bit
// of them must reach every bit of the hash, or they crowd a few slots.
uint64_t aliasHash(const Alias& alias) {
    uint64_t name;
    std::memcpy(&name, alias.text, sizeof name);
    uint64_t extension = static_cast<uint8_t>(alias.text[8]) |
                         static_cast<uint64_t>(static_cast<uint8_t>(alias.text[9])) << 8 |
                         static_cast<uint64_t>(static_cast<uint8_t>(alias.text[10])) << 16;
    uint64_t hash = name ^ (extension * 0x9E3779B97F4A7C15ull);
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
}

// The fields that put the entries in order, spent once they are: three
// 32-bit words at the front of every entry, which hold the table.
constexpr size_t SlotsPerEntry = 3;
static_assert(offsetof(FolderEntry, bornSeconds) == 0 && offsetof(FolderEntry, inode) == 8);

// An open-addressing table of the aliases settled so far, in the entries'
// spent fields, so that settling a big folder takes no memory of its own. A
// slot holds the entry's index + 1 (0: empty) in its low `indexBits` bits
// and, above them, as many bits of the alias's hash as are left, so that a
// probe passing the slots of other aliases seldom reads their entries: a big
// folder is one random read of its entries each, and a crowded prefix tries
// many aliases.
struct AliasTable {
    FolderEntry* entries;
    size_t capacity;  // three slots for every entry: seldom more than a probe or two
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

}  // namespace

int assignAliases(FolderEntry* entries, uint32_t count) {
    if (count == 0) return 0;
    AliasTable table{entries, size_t{count} * SlotsPerEntry, 1};
    while (table.indexBits < 32 && (uint64_t{1} << table.indexBits) <= count) ++table.indexBits;
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].bornSeconds = 0;
        entries[i].bornNanoseconds = 0;
        entries[i].inode = 0;
    }
    settleOwnNames(table, count);
    for (uint32_t i = 0; i < count; ++i) {
        if ((entries[i].attribute & ClaimsOwnName) || claim(table, i)) continue;
        AliasTries tries;
        beginAliasTries(&tries, entries[i].alias, entries[i].chainSeed);
        do {
            nextAliasTry(&tries);
            entries[i].alias = tries.alias;
        } while (!claim(table, i));
    }
    for (uint32_t i = 0; i < count; ++i)
        entries[i].attribute &= static_cast<uint8_t>(~(ClaimsOwnName | IsExactUpperCase));
    return 0;
}
