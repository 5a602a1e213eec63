// The failures the tests arrange, met by the streams through a table of
// host calls (posix/streams/host_io.h) that wraps the system calls: the table is
// installed while a failure is arranged, and the system calls come back
// when the failures are cleared.
#include "platform/headless/host_faults.h"

#include <errno.h>

#include <vector>

#include "platform/posix/streams/streams.h"

namespace {

enum class HostMove { Read, Write };

struct Fault {
    HostMove move;
    uint64_t offset;
    int timesLeft;
};

std::vector<Fault> faults;

// How many of `bytes` from `offset` of a file may move before an arranged
// failure: all of them when none lies among them.
size_t bytesBeforeFailure(HostMove move, off_t offset, size_t bytes) {
    uint64_t from = static_cast<uint64_t>(offset);
    for (const Fault& fault : faults)
        if (fault.move == move && fault.timesLeft > 0 && fault.offset >= from && fault.offset - from < bytes)
            bytes = static_cast<size_t>(fault.offset - from);
    return bytes;
}

// Whether the move that begins at `offset` fails now; failing uses up one of
// the failures arranged there.
bool failsHere(HostMove move, off_t offset) {
    for (Fault& fault : faults)
        if (fault.move == move && fault.timesLeft > 0 && fault.offset == static_cast<uint64_t>(offset)) {
            --fault.timesLeft;
            return true;
        }
    return false;
}

// How many of the `bytes` of a move from `offset` go through: -1 (EIO)
// when an arranged failure stands at the move's first byte.
ssize_t bytesThatMove(HostMove move, off_t offset, size_t bytes) {
    size_t allowed = bytesBeforeFailure(move, offset, bytes);
    if (allowed == 0 && bytes > 0 && failsHere(move, offset)) {
        errno = EIO;
        return -1;
    }
    return static_cast<ssize_t>(allowed);
}

ssize_t readAt(int fd, void* to, size_t bytes, off_t offset) {
    ssize_t allowed = bytesThatMove(HostMove::Read, offset, bytes);
    return allowed < 0 ? -1 : systemHostIo.readAt(fd, to, static_cast<size_t>(allowed), offset);
}

ssize_t writeAt(int fd, const void* from, size_t bytes, off_t offset) {
    ssize_t allowed = bytesThatMove(HostMove::Write, offset, bytes);
    return allowed < 0 ? -1 : systemHostIo.writeAt(fd, from, static_cast<size_t>(allowed), offset);
}

// The kernel's copy stops short of a failure, so that the byte-wise moves
// that follow it meet the failure themselves.
ssize_t copyRange(int fromFd, off_t* fromOffset, int toFd, off_t* toOffset, size_t bytes) {
    bytes = bytesBeforeFailure(HostMove::Read, *fromOffset, bytes);
    bytes = bytesBeforeFailure(HostMove::Write, *toOffset, bytes);
    if (bytes == 0) return 0;
    return systemHostIo.copyRange(fromFd, fromOffset, toFd, toOffset, bytes);
}

const HostIo faultingHostIo{readAt, writeAt, copyRange};

void arrange(HostMove move, uint64_t offset, int times) {
    faults.push_back(Fault{move, offset, times});
    setHostIo(&faultingHostIo);
}

}  // namespace

namespace headless {

void failReads(uint64_t offset, int times) { arrange(HostMove::Read, offset, times); }

void failWrites(uint64_t offset, int times) { arrange(HostMove::Write, offset, times); }

void clearHostFaults() {
    faults.clear();
    setHostIo(nullptr);
}

}  // namespace headless
