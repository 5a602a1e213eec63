// Host failures for tests of the streams and the copy: reads or writes that
// fail at a chosen byte of whatever file a stream reads or writes, a given
// number of times, and then succeed (a failure that never ends is a large
// number of times). Bytes before the failure move as usual. Arranging one
// gives the streams a table of host calls that fails there; clearing gives
// them the system calls back.
#pragma once

#include <cstdint>

namespace headless {

// The next `times` reads that reach byte `offset` of a file fail there.
void failReads(uint64_t offset, int times);
// The next `times` writes that reach byte `offset` of a file fail there.
void failWrites(uint64_t offset, int times);
// No arranged failure is left, and the streams use the system calls.
void clearHostFaults();

}  // namespace headless
