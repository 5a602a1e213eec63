// The failures the tests arrange, for the streams to meet (see
// posix/host_faults.h): these definitions replace the real program's weak
// ones whenever a test arranges anything.
#include "platform/headless/host_faults.h"

#include <vector>

#include "platform/posix/host_faults.h"

namespace {

struct Fault {
    HostMove move;
    uint64_t offset;
    int timesLeft;
};

std::vector<Fault> faults;

}  // namespace

namespace headless {

void failReads(uint64_t offset, int times) { faults.push_back(Fault{HostMove::Read, offset, times}); }

void failWrites(uint64_t offset, int times) { faults.push_back(Fault{HostMove::Write, offset, times}); }

void clearHostFaults() { faults.clear(); }

}  // namespace headless

uint64_t bytesBeforeFailure(HostMove move, uint64_t offset, uint64_t bytes) {
    for (const Fault& fault : faults)
        if (fault.move == move && fault.timesLeft > 0 && fault.offset >= offset && fault.offset - offset < bytes)
            bytes = fault.offset - offset;
    return bytes;
}

bool failsHere(HostMove move, uint64_t offset) {
    for (Fault& fault : faults)
        if (fault.move == move && fault.timesLeft > 0 && fault.offset == offset) {
            --fault.timesLeft;
            return true;
        }
    return false;
}
