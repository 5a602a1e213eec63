// The host calls through which the streams move a file's bytes, as one
// table. The real program's table is the system calls themselves; a test
// installs a table that fails at chosen bytes, as a bad sector or a full
// disk fails, around the same calls (headless/host_faults.h). A call
// through the table moves a whole buffer, never a single byte.
#pragma once

#include <sys/types.h>

#include <cstddef>

struct HostIo {
    // As pread and pwrite: bytes of the file at `offset`, the count moved,
    // -1 and errno when nothing moved.
    ssize_t (*readAt)(int fd, void* to, size_t bytes, off_t offset);
    ssize_t (*writeAt)(int fd, const void* from, size_t bytes, off_t offset);
    // As copy_file_range: bytes from one file to the other inside the
    // kernel, from and to the offsets given, which move on by the count.
    ssize_t (*copyRange)(int fromFd, off_t* fromOffset, int toFd, off_t* toOffset, size_t bytes);
};

// The system calls.
extern const HostIo systemHostIo;

// The table the streams move bytes through.
const HostIo& hostIo();
// From the next move on, the streams move bytes through `io`; nullptr puts
// the system calls back.
void setHostIo(const HostIo* io);
