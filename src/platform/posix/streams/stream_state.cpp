#include "platform/posix/streams/stream_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/streams/removed_on_death.h"

namespace {

// Asking the disk to write out what has gone out every so often lets it
// work while the rest is still coming, instead of all of it at the commit.
constexpr int64_t WritebackStep = int64_t{16} << 20;

}  // namespace

void noteWritten(Stream* stream) {
    if (!stream->flushed || stream->offset - stream->writebackStarted < WritebackStep) return;
    sync_file_range(stream->fd, stream->writebackStarted, stream->offset - stream->writebackStarted,
                    SYNC_FILE_RANGE_WRITE);
    stream->writebackStarted = stream->offset;
}

void endReplacement(Stream* stream, bool removeTemporary) {
    if (removeTemporary) {
        unlinkat(stream->folder, stream->temporaryName, 0);
        forgetRemovedOnDeath();
    }
    close(stream->folder);
    std::free(stream);
}
