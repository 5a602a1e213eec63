#include "platform/posix/alias_assign.h"

#include <cstring>

#include "platform/posix/mapped_memory.h"

namespace {

uint64_t aliasHash(const Alias& alias) {
    uint64_t name;
    std::memcpy(&name, alias.text, sizeof name);
    uint64_t extension = static_cast<uint8_t>(alias.text[8]) |
                         static_cast<uint64_t>(static_cast<uint8_t>(alias.text[9])) << 8 |
                         static_cast<uint64_t>(static_cast<uint8_t>(alias.text[10])) << 16;
    uint64_t hash = (name ^ (extension << 40) ^ extension) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 32);
}

// An open-addressing table of the aliases settled so far. A slot holds the
// entry's index + 1 (0: empty) in its low `indexBits` bits and, above them,
// as many bits of the alias's hash as are left, so that a probe passing the
// slots of other aliases seldom reads their entries: a big folder is one
// random read of its entries each, and a crowded prefix tries many aliases.
struct AliasTable {
    uint32_t* slots;
    size_t capacity;  // a power of two, larger than the count of entries
    unsigned indexBits;
    const FolderEntry* entries;
};

uint32_t slotTag(const AliasTable& table, uint64_t hash) {
    if (table.indexBits >= 32) return 0;
    return static_cast<uint32_t>(hash >> 32) >> table.indexBits << table.indexBits;
}

// The slot that holds the alias, or the empty slot where it would go.
uint32_t* slotOf(const AliasTable& table, const Alias& alias, uint32_t* tag) {
    uint64_t hash = aliasHash(alias);
    *tag = slotTag(table, hash);
    uint32_t indexMask = static_cast<uint32_t>(table.capacity - 1);
    size_t at = hash & (table.capacity - 1);
    for (;; at = (at + 1) & (table.capacity - 1)) {
        uint32_t slot = table.slots[at];
        if (slot == 0) break;
        if ((slot & ~indexMask) == *tag &&
            sameAlias(table.entries[(slot & indexMask) - 1].alias, alias))
            break;
    }
    return &table.slots[at];
}

uint32_t heldBy(const AliasTable& table, uint32_t slot) {
    return (slot & static_cast<uint32_t>(table.capacity - 1)) - 1;
}

bool claim(const AliasTable& table, uint32_t index) {
    uint32_t tag;
    uint32_t* slot = slotOf(table, table.entries[index].alias, &tag);
    if (*slot != 0) return false;
    *slot = tag | (index + 1);
    return true;
}

void settleOwnNames(FolderEntry* entries, uint32_t count, const AliasTable& table) {
    for (uint32_t i = 0; i < count; ++i) {
        if (!(entries[i].attribute & ClaimsOwnName)) continue;
        uint32_t tag;
        uint32_t* slot = slotOf(table, entries[i].alias, &tag);
        if (*slot == 0) {
            *slot = tag | (i + 1);
            continue;
        }
        uint32_t holder = heldBy(table, *slot);
        bool takesOver = (entries[i].attribute & IsExactUpperCase) &&
                         !(entries[holder].attribute & IsExactUpperCase);
        uint32_t twin = takesOver ? holder : i;
        if (takesOver) *slot = tag | (i + 1);
        entries[twin].attribute &= static_cast<uint8_t>(~(ClaimsOwnName | IsExactUpperCase));
        twinFallbackAlias(&entries[twin].alias);
    }
}

}  // namespace

int assignAliases(FolderEntry* entries, uint32_t count) {
    if (count == 0) return 0;
    AliasTable table{nullptr, 16, 4, entries};
    while (table.capacity * 4 < static_cast<size_t>(count) * 5) {
        table.capacity *= 2;
        ++table.indexBits;
    }
    size_t slotBytes = table.capacity * sizeof(uint32_t);
    table.slots = static_cast<uint32_t*>(mapMemory(slotBytes));
    if (table.slots == nullptr) return -1;
    settleOwnNames(entries, count, table);
    for (uint32_t i = 0; i < count; ++i) {
        if (entries[i].attribute & ClaimsOwnName) continue;
        for (int tried = 0; !claim(table, i); ++tried)
            nextAliasCandidate(&entries[i].alias, entries[i].chainSeed, tried);
    }
    for (uint32_t i = 0; i < count; ++i)
        entries[i].attribute &= static_cast<uint8_t>(~(ClaimsOwnName | IsExactUpperCase));
    unmapMemory(table.slots, slotBytes);
    return 0;
}
