// What a stream is inside the platform, shared by the files that make and
// move streams (streams.cpp, replacement.cpp, transfer.cpp), and the little
// of a replacement that an ordinary stream's closing needs too
// (stream_state.cpp), so that replacements build on streams alone.
#pragma once

#include <limits.h>

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

constexpr size_t StreamBufferSize = 64 * 1024;

struct Stream {
    StreamWindow window;  // first: getByte and putByte find it at the stream's address
    int fd;
    bool writing;
    bool end;
    // Reading: where the file continues after the window. Writing: where
    // the buffer's first byte goes.
    int64_t offset;
    // A replacement (see openReplacement): the folder it is written in, -1
    // for an ordinary stream; the hidden name it is written under and the
    // name it takes at the commit; whether the commit waits for stable
    // storage, and how far the disk has been asked to write it out so far.
    int folder;
    char temporaryName[16];
    char targetName[NAME_MAX + 1];
    bool flushed;
    int64_t writebackStarted;
    // One byte more than a window, for the byte of a write that failed on a
    // full buffer.
    uint8_t buffer[StreamBufferSize + 1];
};
static_assert(offsetof(Stream, window) == 0, "getByte and putByte take the stream for its window");

// A stream on an open host file, ready to read or write at its start;
// nullptr (the file left open) when there is no memory for it.
Stream* newStream(int fd, bool writing);
// Writes the buffer out at the stream's offset. What cannot be written stays
// at the front of the buffer, to be tried again; -1 then.
int writeOut(Stream* stream);
// Nothing left in the window to read: the next byte comes from the file.
void emptyWindow(Stream* stream);
// Where the next byte is read from.
int64_t readPosition(const Stream* stream);
// After bytes went out to the host up to the stream's offset: a Flushed
// replacement asks the disk to start writing them, so that its commit,
// which waits for all of them, waits for little.
void noteWritten(Stream* stream);
// The end of a replacement, committed or not: its temporary removed where
// `removeTemporary` (its file already closed), its folder closed, the
// stream freed.
void endReplacement(Stream* stream, bool removeTemporary);
