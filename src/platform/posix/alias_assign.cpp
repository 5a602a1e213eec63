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

// The slot that holds the alias, or the empty slot where it would go. Slots
// hold entry index + 1; 0 is empty.
uint32_t* slotOf(uint32_t* slots, size_t capacity, const FolderEntry* entries, const Alias& alias) {
    size_t at = aliasHash(alias) & (capacity - 1);
    while (slots[at] != 0 && !sameAlias(entries[slots[at] - 1].alias, alias))
        at = (at + 1) & (capacity - 1);
    return &slots[at];
}

bool claim(uint32_t* slots, size_t capacity, const FolderEntry* entries, uint32_t index) {
    uint32_t* slot = slotOf(slots, capacity, entries, entries[index].alias);
    if (*slot != 0) return false;
    *slot = index + 1;
    return true;
}

void settleOwnNames(FolderEntry* entries, uint32_t count, uint32_t* slots, size_t capacity) {
    for (uint32_t i = 0; i < count; ++i) {
        if (!(entries[i].attribute & ClaimsOwnName)) continue;
        uint32_t* slot = slotOf(slots, capacity, entries, entries[i].alias);
        if (*slot == 0) {
            *slot = i + 1;
            continue;
        }
        uint32_t holder = *slot - 1;
        bool takesOver = (entries[i].attribute & IsExactUpperCase) &&
                         !(entries[holder].attribute & IsExactUpperCase);
        uint32_t twin = takesOver ? holder : i;
        if (takesOver) *slot = i + 1;
        entries[twin].attribute &= static_cast<uint8_t>(~(ClaimsOwnName | IsExactUpperCase));
        twinFallbackAlias(&entries[twin].alias);
    }
}

}  // namespace

int assignAliases(FolderEntry* entries, uint32_t count) {
    if (count == 0) return 0;
    size_t capacity = 16;
    while (capacity * 4 < static_cast<size_t>(count) * 5) capacity *= 2;
    size_t slotBytes = capacity * sizeof(uint32_t);
    uint32_t* slots = static_cast<uint32_t*>(mapMemory(slotBytes));
    if (slots == nullptr) return -1;
    settleOwnNames(entries, count, slots, capacity);
    for (uint32_t i = 0; i < count; ++i) {
        if (entries[i].attribute & ClaimsOwnName) continue;
        for (int tried = 0; !claim(slots, capacity, entries, i); ++tried)
            nextAliasCandidate(&entries[i].alias, tried);
    }
    for (uint32_t i = 0; i < count; ++i)
        entries[i].attribute &= static_cast<uint8_t>(~(ClaimsOwnName | IsExactUpperCase));
    unmapMemory(slots, slotBytes);
    return 0;
}
