// Copies one file into a new file. The destination's drive must have room
// for the whole source before anything is opened; the bytes then move in
// blocks of one buffer (inside the kernel where the file systems allow it),
// a failed read or write is tried again a few times, and the copy takes the
// destination's name only once the whole of it is on the disk, so that a
// failure never harms an existing destination and nothing of a failed copy
// is left behind. Nothing is shown and no key is read.
//
// Whole, with copyFile; or in steps, for a caller that shows how far a long
// copy has come:
//     CopyJob job;
//     beginCopy(&job, source, destination, Durability::Placed);
//     while (continueCopy(&job, someBytes)) show job.done of job.total;
//     CopyResult result = finishCopy(&job);
// A copy that is to outlive its source (a move) is Flushed: it is on the
// disk when it is reported done. Any other copy is Placed: whole and in
// place when it is reported done, the disk writing it in its own time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

enum CopyResult : int {
    CopyDone = 0,
    CopyNoSpace = -1,        // the destination's drive has less free space than the source's size
    CopyNoSource = -2,       // the source is missing, not a regular file, or cannot be opened
    CopyNoDestination = -3,  // the destination cannot be created, or it is the source itself
    CopyReadErrors = -4,     // ten failed reads in one filling of the buffer
    CopyWriteErrors = -5,    // ten failed writes in one writing of it, or the copy could not be put in place
    CopyNoMemory = -6,       // no room for the buffer
};

// Failed reads in one filling, or failed writes in one writing, that end
// the copy.
constexpr int CopyErrorLimit = 10;
// The buffer takes all the free memory but one byte, up to this much: a
// buffer that stays in the processor's cache between its filling and its
// writing copies fastest where the kernel cannot copy (measured: 256 KiB
// between two file systems in 0.48 s a GiB, 8 MiB in 1.2 s).
constexpr size_t CopyBufferMax = size_t{256} << 10;

struct CopyJob {
    uint64_t total;  // the source's size when the copy began
    uint64_t done;   // bytes copied so far; beyond total when the source grew meanwhile
    // The rest is the engine's own.
    CopyResult result;
    bool over;  // failed, or the source has ended
    Stream* source;
    Stream* destination;
    uint8_t* buffer;
    size_t bufferSize;
};

// Upper-cases both texts in place (a-z only), whatever the outcome. Tests
// the free space of the destination's drive (a letter and ':' in front,
// else the current drive), opens the source, refuses a destination that is
// the source itself however it is reached, opens the destination's
// replacement with the durability its finish is to have (a new file named
// by the source's DOS name takes the source's host name), and takes the
// buffer. CopyDone when the copy can go on; otherwise the job is over,
// nothing is open and nothing was created.
CopyResult beginCopy(CopyJob* job, char* source, char* destination, Durability durability);
// Copies whole blocks of the buffer, one at least, until `bytes` more are
// copied or the copy ends. True while there is more to copy; false once the
// source has ended or the copy has failed.
bool continueCopy(CopyJob* job, uint64_t bytes);
// Copies what is left, then puts the copy in place (first flushed to the
// disk, and its folder after, when it is Flushed) or, after a failure,
// removes it, and releases the buffer. The result of the whole copy. After any failure nothing of the
// copy is left and an existing destination is as it was.
CopyResult finishCopy(CopyJob* job);

// The whole copy in one call: beginCopy, then finishCopy; Flushed.
CopyResult copyFile(char* source, char* destination);
