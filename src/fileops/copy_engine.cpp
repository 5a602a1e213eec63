// The copy moves the source in blocks of the buffer's size, counted from
// the start of the file. Each block goes through the kernel first; where
// that stops short (other file systems, a byte that fails) the rest of the
// block is read into the buffer and written from it, and only there are
// failed reads and writes counted and tried again: up to ten in one
// filling, and ten in one writing, of the buffer.
#include "fileops/copy_engine.h"

#include <cstdint>

#include "core/fixed_text.h"
#include "platform/platform.h"

namespace {

// 1 is A, as getFreeSpace counts.
int destinationDrive(const char* destination) {
    if (destination[0] >= 'A' && destination[0] <= 'Z' && destination[1] == ':') return destination[0] - 'A' + 1;
    return getCurrentDrive() + 1;
}

// A drive that cannot tell its free space is not held back here: creating
// the destination on it then decides.
uint64_t freeBytes(int drive) {
    FreeSpace space = getFreeSpace(drive);
    return space.sectorsPerCluster == UnreadableDrive ? UINT64_MAX : freeBytesOf(space);
}

// Closes what is open; the replacement, unless committed, goes with
// everything written to it.
void releaseJob(CopyJob* job) {
    if (job->source != nullptr) closeStream(job->source);
    if (job->destination != nullptr) abandonStream(job->destination);
    if (job->buffer != nullptr) release(job->buffer);
    job->source = nullptr;
    job->destination = nullptr;
    job->buffer = nullptr;
}

CopyResult failBeginning(CopyJob* job, CopyResult result) {
    releaseJob(job);
    job->result = result;
    job->over = true;
    return result;
}

// Reads `wanted` bytes into the buffer, or up to the end of the source.
// A failed read leaves the source past the failed byte: step back over it
// and read it again.
CopyResult fillBuffer(CopyJob* job, size_t wanted, size_t* filled) {
    size_t fill = 0;
    int errors = 0;
    while (fill < wanted) {
        fill += readRecords(job->buffer + fill, 1, wanted - fill, job->source);
        if (streamEnd(job->source)) {
            job->over = true;
            break;
        }
        if (fill < wanted) {
            if (seekStream(job->source, -1, SeekCurrent) != 0) return CopyReadErrors;
            if (++errors == CopyErrorLimit) return CopyReadErrors;
        }
    }
    *filled = fill;
    return CopyDone;
}

// Writes the buffer's `fill` bytes and what the stream holds of them, so
// that the block is wholly out when this returns. A failed write took none
// of the bytes after those it reports: give them again.
CopyResult writeBuffer(CopyJob* job, size_t fill) {
    size_t written = 0;
    int errors = 0;
    for (;;) {
        if (written < fill) written += writeRecords(job->buffer + written, 1, fill - written, job->destination);
        if (written == fill && flushStream(job->destination) == 0) return CopyDone;
        if (++errors == CopyErrorLimit) return CopyWriteErrors;
    }
}

CopyResult copyBlock(CopyJob* job) {
    uint64_t moved = transferStream(job->source, job->destination, job->bufferSize);
    job->done += moved;
    if (moved == job->bufferSize) return CopyDone;
    size_t fill = 0;
    CopyResult result = fillBuffer(job, job->bufferSize - static_cast<size_t>(moved), &fill);
    if (result == CopyDone) result = writeBuffer(job, fill);
    if (result == CopyDone) job->done += fill;
    return result;
}

}  // namespace

CopyResult beginCopy(CopyJob* job, char* source, char* destination, Durability durability) {
    *job = CopyJob{};
    upperCase(source);
    upperCase(destination);
    int drive = destinationDrive(destination);
    FindRecord found;
    if (findFirst(source, EveryAttribute, &found) != 0) return failBeginning(job, CopyNoSource);
    job->total = found.size;
    if (freeBytes(drive) < found.size) return failBeginning(job, CopyNoSpace);
    job->source = openStream(source, "rb");
    if (job->source == nullptr) return failBeginning(job, CopyNoSource);
    // Replacing the source with a copy of itself would take its place, and
    // a move would then delete the only copy.
    if (sameFile(source, destination)) return failBeginning(job, CopyNoDestination);
    // A copy into a folder under the source's DOS name keeps its host name.
    job->destination = openReplacement(destination, durability, source);
    if (job->destination == nullptr) return failBeginning(job, CopyNoDestination);
    size_t free = freeMemory();
    if (free > 1) {
        job->bufferSize = free - 1 < CopyBufferMax ? free - 1 : CopyBufferMax;
        job->buffer = static_cast<uint8_t*>(allocate(job->bufferSize));
    }
    if (job->buffer == nullptr) return failBeginning(job, CopyNoMemory);
    return CopyDone;
}

bool continueCopy(CopyJob* job, uint64_t bytes) {
    if (job->over) return false;
    uint64_t goal = job->done + (bytes < UINT64_MAX - job->done ? bytes : UINT64_MAX - job->done);
    do {
        CopyResult result = copyBlock(job);
        if (result != CopyDone) {
            job->result = result;
            job->over = true;
        }
    } while (!job->over && job->done < goal);
    return !job->over;
}

CopyResult finishCopy(CopyJob* job) {
    while (continueCopy(job, UINT64_MAX)) {
    }
    if (job->result == CopyDone && job->destination != nullptr) {
        if (commitStream(job->destination) != 0) job->result = CopyWriteErrors;
        job->destination = nullptr;
    }
    releaseJob(job);
    return job->result;
}

CopyResult copyFile(char* source, char* destination) {
    CopyJob job;
    beginCopy(&job, source, destination, Durability::Flushed);
    return finishCopy(&job);
}
