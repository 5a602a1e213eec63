/*
 * Keeps large arrays in anonymous mappings, in two ways. A block from reserveMappedMemory may move
 * as it grows, while one from reserveAddressSpace stays put and commitAddressSpace opens it from
 * the front, bit by bit. Both take their sizes from grownSize, and the caller keeps the current
 * size between calls.
 */
#include "platform/posix/memory/memory.h"

#include <sys/mman.h>

void* mapMemory(size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

namespace {

// The size a block of `bytes` grows to for `needed`: `firstBytes` for the
// first, doubled until it holds that much.
size_t grownSize(size_t bytes, size_t needed, size_t firstBytes) {
    // firstBytes must not be zero, or the doubling would never end. From 4096, a need of 10000
    // gives 16384.
    size_t grown = bytes ? bytes : firstBytes;
    while (grown < needed) grown *= 2;
    return grown;
}

void* growMappedMemory(void* block, size_t oldBytes, size_t newBytes) {
    if (block == nullptr) return mapMemory(newBytes);
    void* grown = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
    return grown == MAP_FAILED ? nullptr : grown;
}

}  // namespace

void* reserveMappedMemory(void* block, size_t* bytes, size_t needed, size_t firstBytes) {
    if (needed <= *bytes) return block;
    size_t grownBytes = grownSize(*bytes, needed, firstBytes);
    void* grown = growMappedMemory(block, *bytes, grownBytes);
    if (grown != nullptr) *bytes = grownBytes;
    return grown;
}

void releaseLeadingPages(void* block, size_t bytes) {
    constexpr size_t Page = 4096;
    size_t whole = bytes / Page * Page;
    if (block != nullptr && whole > 0) madvise(block, whole, MADV_DONTNEED);
}

void unmapMemory(void* block, size_t bytes) {
    if (block != nullptr) munmap(block, bytes);
}

void* reserveAddressSpace(size_t wanted, size_t* bytes) {
    // A request below this is refused without a try.
    constexpr size_t Least = 1 << 20;
    // A limit on address space (ulimit -v) may refuse a large reservation.
    for (size_t size = wanted; size >= Least; size /= 2) {
        void* block = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (block != MAP_FAILED) {
            *bytes = size;
            return block;
        }
    }
    *bytes = 0;
    return nullptr;
}

bool commitAddressSpace(void* block, size_t reserved, size_t* committed, size_t needed,
                        size_t firstBytes) {
    if (needed <= *committed) return true;
    if (needed > reserved) return false;
    size_t grown = grownSize(*committed, needed, firstBytes);
    // Doubling may overshoot the reservation though the need itself fits.
    if (grown > reserved) grown = reserved;
    // mprotect wants a start on a page boundary, so firstBytes must be a multiple of the page
    // size.
    char* start = static_cast<char*>(block) + *committed;
    if (mprotect(start, grown - *committed, PROT_READ | PROT_WRITE) != 0) return false;
    *committed = grown;
    return true;
}
