/*
 * Keeps the address of one table of host calls, read anew by each hostIo() call, so an installed
 * table must outlive its use.
 */
#include "platform/posix/streams/host_io.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

ssize_t copyRange(int fromFd, off_t* fromOffset, int toFd, off_t* toOffset, size_t bytes) {
    return copy_file_range(fromFd, fromOffset, toFd, toOffset, bytes, 0);
}

const HostIo* installed = &systemHostIo;

}  // namespace

const HostIo systemHostIo{pread, pwrite, copyRange};

const HostIo& hostIo() { return *installed; }

void setHostIo(const HostIo* io) { installed = io != nullptr ? io : &systemHostIo; }
