// slowfs: a host folder mounted through FUSE, as a file server on a slow
// link would serve it. Every request waits a set time before it is
// answered, on several threads at once (libfuse's loop starts one per
// request in flight), and the kernel caches nothing it could answer a
// later call from: entries, attributes and failed lookups time out at
// once and folder listings are not kept, so every lookup a program makes
// is a round trip to this daemon.
//
//   slowfs --root=FOLDER [--delay-us=1000] [--counts=FILE] MOUNTPOINT [fuse options]
//
// It counts the requests it answers by operation (a lookup of a name comes
// here as getattr) and appends one line of counts to FILE on SIGUSR1 and on
// unmount: "total N getattr N opendir N ...", the totals since the mount.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

enum Op { Getattr, Readlink, Opendir, Readdir, Releasedir, Open, Read, Flush, Release,
          Statfs, Getxattr, Listxattr, Access, OpCount };
const char* const opNames[OpCount] = {"getattr", "readlink", "opendir", "readdir", "releasedir",
                                      "open", "read", "flush", "release", "statfs", "getxattr",
                                      "listxattr", "access"};

std::atomic<unsigned long> counts[OpCount];
int rootFd = -1;
long delayMicroseconds = 1000;
const char* countsPath = nullptr;

// Called from the signal handler too: only calls that are safe there.
void appendNumber(char*& at, unsigned long n) {
    char digits[24];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (length > 0) *at++ = digits[--length];
}

void appendText(char*& at, const char* text) {
    while (*text != '\0') *at++ = *text++;
}

void writeCounts() {
    if (countsPath == nullptr) return;
    char line[64 * OpCount];
    char* at = line;
    unsigned long total = 0;
    for (const auto& count : counts) total += count.load();
    appendText(at, "total ");
    appendNumber(at, total);
    for (int op = 0; op < OpCount; ++op) {
        *at++ = ' ';
        appendText(at, opNames[op]);
        *at++ = ' ';
        appendNumber(at, counts[op].load());
    }
    *at++ = '\n';
    int fd = open(countsPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, line, static_cast<size_t>(at - line));
    (void)ignored;
    close(fd);
}

void onCountsSignal(int) {
    int saved = errno;
    writeCounts();
    errno = saved;
}

// The round trip: counted, then the wait the link would cost.
void roundTrip(Op op) {
    counts[op].fetch_add(1);
    timespec wait{delayMicroseconds / 1000000, (delayMicroseconds % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, &wait) == EINTR) {
    }
}

// FUSE paths begin with '/': below the root folder, relative to it.
const char* inRoot(const char* path) { return path[1] == '\0' ? "." : path + 1; }

int failure() { return -errno; }

void* init(fuse_conn_info* connection, fuse_config* config) {
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->kernel_cache = 0;
    config->use_ino = 1;
    // Listings with attributes would answer lookups the program never made.
    connection->want &= ~FUSE_CAP_READDIRPLUS;
    connection->want &= ~FUSE_CAP_READDIRPLUS_AUTO;
    return nullptr;
}

void destroy(void*) { writeCounts(); }

int getattrOp(const char* path, struct stat* st, fuse_file_info* file) {
    roundTrip(Getattr);
    int result = file != nullptr ? fstat(static_cast<int>(file->fh), st)
                                 : fstatat(rootFd, inRoot(path), st, AT_SYMLINK_NOFOLLOW);
    return result == 0 ? 0 : failure();
}

int readlinkOp(const char* path, char* buffer, size_t size) {
    roundTrip(Readlink);
    ssize_t length = readlinkat(rootFd, inRoot(path), buffer, size - 1);
    if (length < 0) return failure();
    buffer[length] = '\0';
    return 0;
}

int opendirOp(const char* path, fuse_file_info* file) {
    roundTrip(Opendir);
    int fd = openat(rootFd, inRoot(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failure();
    DIR* folder = fdopendir(fd);
    if (folder == nullptr) {
        int error = errno;
        close(fd);
        return -error;
    }
    file->fh = reinterpret_cast<uint64_t>(folder);
    file->cache_readdir = 0;
    file->keep_cache = 0;
    return 0;
}

int readdirOp(const char*, void* buffer, fuse_fill_dir_t fill, off_t offset, fuse_file_info* file,
              fuse_readdir_flags) {
    roundTrip(Readdir);
    DIR* folder = reinterpret_cast<DIR*>(file->fh);
    seekdir(folder, offset);
    while (dirent* entry = readdir(folder)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, telldir(folder), static_cast<fuse_fill_dir_flags>(0)) != 0)
            break;
    }
    return 0;
}

int releasedirOp(const char*, fuse_file_info* file) {
    roundTrip(Releasedir);
    closedir(reinterpret_cast<DIR*>(file->fh));
    return 0;
}

int openOp(const char* path, fuse_file_info* file) {
    roundTrip(Open);
    int fd = openat(rootFd, inRoot(path), file->flags | O_CLOEXEC);
    if (fd < 0) return failure();
    file->fh = static_cast<uint64_t>(fd);
    file->keep_cache = 0;
    return 0;
}

int readOp(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    roundTrip(Read);
    ssize_t length = pread(static_cast<int>(file->fh), buffer, size, offset);
    return length < 0 ? failure() : static_cast<int>(length);
}

int flushOp(const char*, fuse_file_info*) {
    roundTrip(Flush);
    return 0;
}

int releaseOp(const char*, fuse_file_info* file) {
    roundTrip(Release);
    close(static_cast<int>(file->fh));
    return 0;
}

int statfsOp(const char*, struct statvfs* space) {
    roundTrip(Statfs);
    return fstatvfs(rootFd, space) == 0 ? 0 : failure();
}

// The xattr calls have no *at form: through /proc/self/fd, below the root.
std::string hostPath(const char* path) {
    return "/proc/self/fd/" + std::to_string(rootFd) + path;
}

int getxattrOp(const char* path, const char* name, char* value, size_t size) {
    roundTrip(Getxattr);
    ssize_t length = lgetxattr(hostPath(path).c_str(), name, value, size);
    return length < 0 ? failure() : static_cast<int>(length);
}

int listxattrOp(const char* path, char* list, size_t size) {
    roundTrip(Listxattr);
    ssize_t length = llistxattr(hostPath(path).c_str(), list, size);
    return length < 0 ? failure() : static_cast<int>(length);
}

int accessOp(const char* path, int mode) {
    roundTrip(Access);
    return faccessat(rootFd, inRoot(path), mode, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : failure();
}

struct Options {
    char* root = nullptr;
    char* counts = nullptr;
    long delay = 1000;
};

const fuse_opt optionSpecs[] = {
    {"--root=%s", offsetof(Options, root), 0},
    {"--counts=%s", offsetof(Options, counts), 0},
    {"--delay-us=%ld", offsetof(Options, delay), 0},
    FUSE_OPT_END,
};

}  // namespace

int main(int argc, char* argv[]) {
    fuse_args args = FUSE_ARGS_INIT(argc, argv);
    Options options;
    if (fuse_opt_parse(&args, &options, optionSpecs, nullptr) != 0) return 1;
    if (options.root == nullptr) {
        std::fprintf(stderr, "usage: slowfs --root=FOLDER [--delay-us=N] [--counts=FILE] MOUNTPOINT\n");
        return 1;
    }
    rootFd = open(options.root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) {
        std::perror(options.root);
        return 1;
    }
    delayMicroseconds = options.delay;
    countsPath = options.counts;

    struct sigaction action {};
    action.sa_handler = onCountsSignal;
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);

    fuse_operations operations{};
    operations.init = init;
    operations.destroy = destroy;
    operations.getattr = getattrOp;
    operations.readlink = readlinkOp;
    operations.opendir = opendirOp;
    operations.readdir = readdirOp;
    operations.releasedir = releasedirOp;
    operations.open = openOp;
    operations.read = readOp;
    operations.flush = flushOp;
    operations.release = releaseOp;
    operations.statfs = statfsOp;
    operations.getxattr = getxattrOp;
    operations.listxattr = listxattrOp;
    operations.access = accessOp;
    int status = fuse_main(args.argc, args.argv, &operations, nullptr);
    fuse_opt_free_args(&args);
    return status;
}
