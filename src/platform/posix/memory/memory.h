// The memory room: the heap the program allocates from (platform.h) and the
// mapped memory the other rooms keep their large working arrays in. It is
// the bottom of the platform and builds on nothing of it.
//
// Large working arrays of the disk services (folder scans, alias tables) are
// mapped straight from the system: they grow without copying, only the pages
// touched count, and they go back whole when released, so a big folder
// leaves nothing behind in the heap.
#pragma once

#include <cstddef>

// Zeroed memory of `bytes`, or nullptr.
void* mapMemory(size_t bytes);
// The block (nullptr: none yet) with room for at least `needed` bytes: as it
// is where it has, else grown to `firstBytes` or doubled until it has, so
// that an array growing an element at a time seldom moves; `bytes` is its
// size. nullptr, the block kept as it was, when there is no memory for it.
void* reserveMappedMemory(void* block, size_t* bytes, size_t needed, size_t firstBytes);
void unmapMemory(void* block, size_t bytes);

// Address space for a block that grows in place, so that threads may go on
// filling what is already there while it grows: `wanted` bytes or, where
// the system grants less, as much as it will. Nothing of it is usable or
// counts until committed. nullptr when none is granted; `bytes` is its size.
void* reserveAddressSpace(size_t wanted, size_t* bytes);
// Makes the reserved block usable (zeroed) up to at least `needed` bytes:
// as it is where it already is, else `committed` grown to `firstBytes` or
// doubled until it is, within the `reserved` bytes. False, nothing changed,
// when the block cannot hold that much or the system has no memory for it.
bool commitAddressSpace(void* block, size_t reserved, size_t* committed, size_t needed,
                        size_t firstBytes);
// Gives back the pages of the first `bytes` of a block (down to a whole
// page) while keeping the block; they read as zeros if touched again.
void releaseLeadingPages(void* block, size_t bytes);

// Starts the heap's budget afresh with nothing allocated: JOX_HEAP bytes
// when it is set, else 64 MiB, and never more than the machine's memory and
// swap. Blocks from before stay valid; releasing one later gives nothing
// back to the new budget. -1 (and the default budget) when JOX_HEAP is set
// to something that is not a number of bytes, else 0.
int startHeap();
