// The heap: host memory under a budget, so that the program's own reckoning
// of free memory (the entry table takes all but a reserve, the copy buffer
// all but a byte) works on a machine whose memory is practically endless.
#include "platform/posix/heap.h"

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

namespace {

constexpr size_t DefaultBudget = size_t{64} << 20;
// Blocks this large come straight from the kernel and go back to it on
// release: the program reserves nearly the whole budget at once and touches
// only what it fills, so untouched pages must never become resident.
constexpr int KernelBlockSize = 128 * 1024;

// In front of every block: its size, to give back on release, and the
// budget it was taken from, so a block that outlives a restart of the heap
// cannot give back what the new budget never lent.
struct alignas(std::max_align_t) BlockHeader {
    size_t size;
    unsigned budgetNumber;
};

size_t budget = DefaultBudget;
size_t used = 0;
unsigned budgetNumber = 1;

size_t budgetFromEnvironment() {
    const char* text = std::getenv("JOX_HEAP");
    if (text == nullptr || *text == '\0') return DefaultBudget;
    size_t bytes = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return DefaultBudget;
        size_t digit = static_cast<size_t>(*c - '0');
        if (bytes > (SIZE_MAX - digit) / 10) return DefaultBudget;
        bytes = bytes * 10 + digit;
    }
    return bytes;
}

}  // namespace

void startHeap() {
    mallopt(M_MMAP_THRESHOLD, KernelBlockSize);
    budget = budgetFromEnvironment();
    used = 0;
    ++budgetNumber;
}

size_t freeMemory() {
    return budget - used;
}

void* allocate(size_t bytes) {
    if (bytes == 0 || bytes > budget - used || bytes > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    BlockHeader* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (header == nullptr) return nullptr;
    header->size = bytes;
    header->budgetNumber = budgetNumber;
    used += bytes;
    return header + 1;
}

void release(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->budgetNumber == budgetNumber) used -= header->size;
    std::free(header);
}
