// The heap: host memory under a budget, so that the program's own reckoning
// of free memory (the entry table takes all but a reserve, the copy buffer
// all but a byte) works on a machine whose memory is practically endless.
#include "platform/posix/memory/memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/sysinfo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

namespace {

constexpr size_t DefaultBudget = size_t{64} << 20;
// Blocks this large come straight from the kernel and go back to it on
// release: the program reserves nearly the whole budget at once and
// touches only what it fills, so untouched pages must never become resident.
constexpr int KernelBlockSize = 128 * 1024;
// Blocks larger still are mapped without reserving their memory, so that a
// budget of all the machine's memory can be taken in one block whatever the
// kernel guesses about it; smaller ones come from malloc, which the
// sanitizers watch.
constexpr size_t UnreservedBlockSize = size_t{1} << 30;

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

// Memory and swap together: no more can ever be handed out at once.
size_t machineMemory() {
    struct sysinfo facts;
    if (sysinfo(&facts) != 0) return SIZE_MAX;
    uint64_t units = static_cast<uint64_t>(facts.totalram) + facts.totalswap;
    uint64_t bytes = units * facts.mem_unit;
    if (facts.mem_unit != 0 && bytes / facts.mem_unit != units) return SIZE_MAX;
    return bytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(bytes);
}

// JOX_HEAP in bytes; a number too large for a size is as large as can be.
int budgetFromEnvironment(size_t* bytes) {
    *bytes = DefaultBudget;
    const char* text = std::getenv("JOX_HEAP");
    if (text == nullptr || *text == '\0') return 0;
    size_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return -1;
        size_t digit = static_cast<size_t>(*c - '0');
        value = value > (SIZE_MAX - digit) / 10 ? SIZE_MAX : value * 10 + digit;
    }
    *bytes = value;
    return 0;
}

}  // namespace

int startHeap() {
    mallopt(M_MMAP_THRESHOLD, KernelBlockSize);
    int result = budgetFromEnvironment(&budget);
    size_t machine = machineMemory();
    if (budget > machine) budget = machine;
    used = 0;
    ++budgetNumber;
    return result;
}

size_t freeMemory() {
    return budget - used;
}

void* allocate(size_t bytes) {
    if (bytes == 0 || bytes > budget - used || bytes > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    size_t whole = sizeof(BlockHeader) + bytes;
    void* memory;
    if (whole >= UnreservedBlockSize) {
        memory = mmap(nullptr, whole, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED) memory = nullptr;
    } else {
        memory = std::malloc(whole);
    }
    if (memory == nullptr) return nullptr;
    BlockHeader* header = static_cast<BlockHeader*>(memory);
    header->size = bytes;
    header->budgetNumber = budgetNumber;
    used += bytes;
    return header + 1;
}

void release(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->budgetNumber == budgetNumber) used -= header->size;
    size_t whole = sizeof(BlockHeader) + header->size;
    if (whole >= UnreservedBlockSize)
        munmap(header, whole);
    else
        std::free(header);
}
