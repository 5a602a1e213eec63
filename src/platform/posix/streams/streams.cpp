// Byte streams over host files, buffered so that a loop of getByte and
// putByte runs at memory speed: the window in platform.h serves the bytes,
// this file refills and drains it. Whole records of a buffer's size or more
// go straight between the caller's memory and the file.
//
// The stream keeps its own file position and reads and writes at it
// (pread, pwrite): a failed read passes over its byte and a failed write
// keeps its byte counted, so the copy's retry (step back one byte, try
// again) lands on the failed byte. Bytes that could not be written stay
// buffered for the next attempt; none is dropped while the stream is open.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/disk/disk.h"
#include "platform/posix/streams/host_io.h"
#include "platform/posix/streams/stream_state.h"

namespace {

// The host moves at most about this much in one call anyway.
constexpr size_t HostMoveMax = size_t{1} << 30;

size_t smaller(size_t a, size_t b) { return a < b ? a : b; }

// A signal that interrupts the read before any byte has moved is no read error: without the retry,
// callers would take it for a bad byte and step over it.
ssize_t hostRead(int fd, uint8_t* to, size_t bytes, int64_t offset) {
    ssize_t got;
    do got = hostIo().readAt(fd, to, bytes, offset);
    while (got < 0 && errno == EINTR);
    return got;
}

ssize_t hostWrite(int fd, const uint8_t* from, size_t bytes, int64_t offset) {
    ssize_t written;
    do written = hostIo().writeAt(fd, from, bytes, offset);
    while (written < 0 && errno == EINTR);
    return written;
}

// Buffered bytes count as written though the file lacks them: offset 65536 with 10 bytes waiting
// gives 65546.
int64_t writePosition(const Stream* stream) {
    return stream->offset + (stream->window.writeNext - stream->buffer);
}

// Opening a pipe or device must not hang the program (a FIFO with no writer
// blocks an ordinary open), and only a regular file is a DOS file to read.
int openHostFile(const char* hostPath, bool writing) {
    // An existing file is emptied by the open itself, before a byte is written.
    int flags = writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    int fd = open(hostPath, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    struct stat status;
    // The facts are taken from the open descriptor rather than the path, so they describe the very
    // file that will be read.
    if (fstat(fd, &status) != 0 || (!writing && !S_ISREG(status.st_mode))) {
        close(fd);
        return -1;
    }
    // Not blocking was wanted for the open alone; later reads and writes should wait as usual.
    int statusFlags = fcntl(fd, F_GETFL);
    if (statusFlags >= 0) fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
    return fd;
}

}  // namespace

void emptyWindow(Stream* stream) {
    stream->window.readNext = stream->window.readEnd = stream->buffer;
}

// The memory comes from malloc with nothing set, so a new field of Stream needs its starting value
// here. A folder of -1 marks an ordinary stream, which is what closeStream and commitStream go by;
// replacementAt fills in the rest afterwards.
Stream* newStream(int fd, bool writing) {
    Stream* stream = static_cast<Stream*>(std::malloc(sizeof(Stream)));
    if (stream == nullptr) return nullptr;
    stream->fd = fd;
    stream->writing = writing;
    stream->end = false;
    stream->offset = 0;
    stream->folder = -1;
    stream->temporaryName[0] = '\0';
    stream->targetName[0] = '\0';
    stream->flushed = false;
    stream->writebackStarted = 0;
    emptyWindow(stream);
    stream->window.writeNext = stream->window.writeEnd = nullptr;
    if (writing) {
        stream->window.writeNext = stream->buffer;
        // The window ends one byte short of the buffer; drainStream uses that spare byte when a
        // full buffer cannot be written.
        stream->window.writeEnd = stream->buffer + StreamBufferSize;
    }
    return stream;
}

// Progress is kept across a failure. With 100 bytes buffered, if the host takes 60 and then fails,
// offset has moved on by 60 and the other 40 move to the front, so writePosition is the same as
// before.
int writeOut(Stream* stream) {
    uint8_t* from = stream->buffer;
    uint8_t* to = stream->window.writeNext;
    while (from < to) {
        ssize_t written = hostWrite(stream->fd, from, static_cast<size_t>(to - from), stream->offset);
        // A write that moves nothing counts as a failure too, or the loop could run forever.
        if (written <= 0) {
            size_t left = static_cast<size_t>(to - from);
            std::memmove(stream->buffer, from, left);
            stream->window.writeNext = stream->buffer + left;
            return -1;
        }
        from += written;
        stream->offset += written;
        noteWritten(stream);
    }
    stream->window.writeNext = stream->buffer;
    return 0;
}

// The offset is already past the whole window, so what is unread is taken off: after a first
// refill of 65536 bytes with 10 consumed, 65536 - 65526 gives 10.
int64_t readPosition(const Stream* stream) {
    return stream->offset - (stream->window.readEnd - stream->window.readNext);
}

Stream* openStream(const char* path, const char* mode) {
    bool writing;
    if (std::strcmp(mode, "rb") == 0) {
        writing = false;
    } else if (std::strcmp(mode, "wb") == 0) {
        writing = true;
    } else {
        return nullptr;
    }
    ResolvedPath resolved;
    if ((writing ? resolvePathToMake(path, &resolved) : resolvePath(path, &resolved)) != 0) return nullptr;
    int fd = openHostFile(resolved.host, writing);
    if (fd < 0) return nullptr;
    Stream* stream = newStream(fd, writing);
    if (stream == nullptr) close(fd);
    return stream;
}

// A replacement that comes here was not committed: its buffered bytes are dropped, its temporary
// is removed and the result is -1. An ordinary stream is freed even when its last write fails, so
// the stream must not be used again whatever the result.
int closeStream(Stream* stream) {
    if (stream == nullptr) return -1;
    if (stream->folder >= 0) {
        close(stream->fd);
        endReplacement(stream, true);
        return -1;
    }
    int result = stream->writing ? writeOut(stream) : 0;
    if (close(stream->fd) != 0) result = -1;
    std::free(stream);
    return result;
}

// This hands the bytes to the host but does not wait for the disk; only the commit of a Flushed
// replacement calls fsync.
int flushStream(Stream* stream) {
    return stream->writing ? writeOut(stream) : 0;
}

// Returns the first byte of the new window itself, which is why readNext starts at the second. The
// end and a read error both give -1; streamEnd tells them apart. After an error at offset 1000 the
// offset is 1001, so seeking back by one tries byte 1000 again.
int refillStream(Stream* stream) {
    if (stream->writing || stream->end) return -1;
    ssize_t got = hostRead(stream->fd, stream->buffer, StreamBufferSize, stream->offset);
    if (got > 0) {
        stream->offset += got;
        stream->window.readNext = stream->buffer + 1;
        stream->window.readEnd = stream->buffer + got;
        return stream->buffer[0];
    }
    emptyWindow(stream);
    if (got == 0)
        stream->end = true;
    else
        stream->offset += 1;
    return -1;
}

int drainStream(int byte, Stream* stream) {
    if (!stream->writing) return -1;
    int result = writeOut(stream);
    if (stream->window.writeNext < stream->buffer + sizeof stream->buffer) {
        *stream->window.writeNext++ = static_cast<uint8_t>(byte);
    }
    // The cast keeps a byte of 0xFF apart from failure: it comes back as 255, not -1.
    return result == 0 ? static_cast<uint8_t>(byte) : -1;
}

int seekStream(Stream* stream, int64_t offset, int whence) {
    if (whence != SeekCurrent && whence != SeekEnd) return -1;
    // The offset says where the buffer's first byte goes, so the buffer must be out before the
    // offset changes. This also lets the size below include those bytes. If the write fails, the
    // seek is refused and the position stays.
    if (stream->writing && writeOut(stream) != 0) return -1;
    int64_t base;
    if (whence == SeekEnd) {
        struct stat status;
        if (fstat(stream->fd, &status) != 0) return -1;
        base = status.st_size;
    } else {
        base = stream->writing ? writePosition(stream) : readPosition(stream);
    }
    // Refuses a target before the start of the file or past the largest offset: from base 10, an
    // offset of -11 fails because 10 is less than 11.
    if ((offset < 0 && base < -offset) || (offset > 0 && base > INT64_MAX - offset)) return -1;
    int64_t target = base + offset;
    if (stream->writing) {
        stream->offset = target;
    } else if (target <= stream->offset && stream->offset - target <= stream->window.readEnd - stream->buffer) {
        stream->window.readNext = stream->window.readEnd - (stream->offset - target);
    } else {
        emptyWindow(stream);
        stream->offset = target;
    }
    stream->end = false;
    return 0;
}

size_t readRecords(void* buffer, size_t recordSize, size_t count, Stream* stream) {
    // The division keeps recordSize * count from wrapping round to a small number.
    if (recordSize == 0 || count > SIZE_MAX / recordSize) return 0;
    uint8_t* to = static_cast<uint8_t*>(buffer);
    size_t wanted = recordSize * count;
    size_t done = 0;
    while (done < wanted) {
        size_t inWindow = static_cast<size_t>(stream->window.readEnd - stream->window.readNext);
        if (inWindow > 0) {
            size_t take = smaller(inWindow, wanted - done);
            std::memcpy(to + done, stream->window.readNext, take);
            stream->window.readNext += take;
            done += take;
            continue;
        }
        // A remainder smaller than the buffer goes through a refill, so small records share one
        // host read. A writing stream comes here too, and refillStream turns it away.
        if (stream->writing || stream->end || wanted - done < StreamBufferSize) {
            int byte = refillStream(stream);
            if (byte < 0) break;
            to[done++] = static_cast<uint8_t>(byte);
            continue;
        }
        ssize_t got = hostRead(stream->fd, to + done, smaller(wanted - done, HostMoveMax), stream->offset);
        if (got > 0) {
            stream->offset += got;
            done += static_cast<size_t>(got);
        } else if (got == 0) {
            stream->end = true;
            break;
        } else {
            stream->offset += 1;
            break;
        }
    }
    // Only whole records are counted: 1000 bytes read in records of 512 give 1, though the
    // position has moved by all 1000.
    return done / recordSize;
}

size_t writeRecords(const void* buffer, size_t recordSize, size_t count, Stream* stream) {
    if (recordSize == 0 || count > SIZE_MAX / recordSize) return 0;
    if (!stream->writing) return 0;
    const uint8_t* from = static_cast<const uint8_t*>(buffer);
    size_t wanted = recordSize * count;
    size_t done = 0;
    while (done < wanted) {
        // Going straight to the file is allowed only with an empty buffer; otherwise these bytes
        // would overtake those still waiting.
        if (stream->window.writeNext == stream->buffer && wanted - done >= StreamBufferSize) {
            ssize_t written = hostWrite(stream->fd, from + done, smaller(wanted - done, HostMoveMax), stream->offset);
            if (written <= 0) break;
            stream->offset += written;
            done += static_cast<size_t>(written);
            noteWritten(stream);
            continue;
        }
        // After a failed drain writeNext can stand one past writeEnd, so the test must not be for
        // equality, and the room below would wrap round if the buffer were not written out first.
        if (stream->window.writeNext >= stream->window.writeEnd && writeOut(stream) != 0) break;
        size_t room = static_cast<size_t>(stream->window.writeEnd - stream->window.writeNext);
        size_t give = smaller(room, wanted - done);
        std::memcpy(stream->window.writeNext, from + done, give);
        stream->window.writeNext += give;
        done += give;
    }
    return done / recordSize;
}

// True only once a read has found no more bytes; having consumed the last byte is not enough.
bool streamEnd(Stream* stream) {
    return stream->end;
}

// Lets refillStream ask the file again after an end, for instance when the file has grown; the
// position and any buffered bytes stay as they are.
void clearStreamError(Stream* stream) {
    stream->end = false;
}
