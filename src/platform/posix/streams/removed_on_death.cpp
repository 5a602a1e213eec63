#include "platform/posix/streams/removed_on_death.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

// The folder's descriptor, not its path: the folder may be renamed while
// the file is written, and unlinkat may be called from a handler. -1: none.
volatile sig_atomic_t keptFolder = -1;
char keptName[NAME_MAX + 1];

}  // namespace

int createRemovedOnDeath(int folder, const char* name) {
    size_t length = std::strlen(name);
    if (length > NAME_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Kept before the file is made, a signal could remove someone else's
    // file of that name; kept after, it could leave this one.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    int fd = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int openError = errno;
    if (fd >= 0) {
        std::memcpy(keptName, name, length + 1);
        keptFolder = folder;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = openError;
    return fd;
}

void forgetRemovedOnDeath() { keptFolder = -1; }

void removeOnDeath() {
    int folder = keptFolder;
    if (folder >= 0) unlinkat(folder, keptName, 0);
}
