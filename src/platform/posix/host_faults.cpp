// Nothing is arranged to fail in the real program. These definitions are
// weak: the headless build defines the two functions again with the failures
// its tests arrange, and the linker takes those.
#include "platform/posix/host_faults.h"

__attribute__((weak)) uint64_t bytesBeforeFailure(HostMove, uint64_t, uint64_t bytes) { return bytes; }

__attribute__((weak)) bool failsHere(HostMove, uint64_t) { return false; }
