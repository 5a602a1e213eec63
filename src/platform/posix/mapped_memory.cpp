/*
 * Wraps Linux anonymous mappings for large arrays: they start zeroed, grow by doubling, and go
 * back to the system whole.
 */
#include "platform/posix/mapped_memory.h"

#include <sys/mman.h>

void* mapMemory(size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void* growMappedMemory(void* block, size_t oldBytes, size_t newBytes) {
    if (block == nullptr) return mapMemory(newBytes);
    // A successful growth may move the block, so pointers into it go stale; a failed one leaves
    // the old block mapped.
    void* grown = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
    return grown == MAP_FAILED ? nullptr : grown;
}

void* reserveMappedMemory(void* block, size_t* bytes, size_t needed, size_t firstBytes) {
    if (needed <= *bytes) return block;
    size_t grownBytes = *bytes ? *bytes : firstBytes;
    while (grownBytes < needed) grownBytes *= 2;
    void* grown = growMappedMemory(block, *bytes, grownBytes);
    if (grown != nullptr) *bytes = grownBytes;
    return grown;
}

void releaseLeadingPages(void* block, size_t bytes) {
    constexpr size_t Page = 4096;
    // Rounds down to whole pages, so bytes past the range keep their contents: 10000 gives 8192.
    size_t whole = bytes / Page * Page;
    if (block != nullptr && whole > 0) madvise(block, whole, MADV_DONTNEED);
}

void unmapMemory(void* block, size_t bytes) {
    if (block != nullptr) munmap(block, bytes);
}
