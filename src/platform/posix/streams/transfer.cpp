// Moving bytes from one stream to another inside the kernel: no copy
// through the program's memory, and on file systems that share blocks
// between files no copy of the data at all.
#include <errno.h>

#include <cstdint>

#include "platform/platform.h"
#include "platform/posix/streams/host_io.h"
#include "platform/posix/streams/stream_state.h"

namespace {

constexpr uint64_t TransferMax = uint64_t{1} << 30;

}  // namespace

uint64_t transferStream(Stream* from, Stream* to, uint64_t bytes) {
    if (from->writing || !to->writing || from->end) return 0;
    if (writeOut(to) != 0) return 0;
    // Bytes read ahead into the window are read again from the file.
    from->offset = readPosition(from);
    emptyWindow(from);
    uint64_t moved = 0;
    while (moved < bytes) {
        uint64_t chunk = bytes - moved < TransferMax ? bytes - moved : TransferMax;
        off_t in = from->offset, out = to->offset;
        ssize_t got = hostIo().copyRange(from->fd, &in, to->fd, &out, static_cast<size_t>(chunk));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        from->offset += got;
        to->offset += got;
        moved += static_cast<uint64_t>(got);
        noteWritten(to);
    }
    return moved;
}
