#include "platform/posix/disk/folder_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/platform.h"
#include "platform/posix/names/names.h"
#include "platform/posix/disk/attributes.h"
#include "platform/posix/disk/drives.h"
#include "platform/posix/disk/keyed_digests.h"
#include "platform/posix/memory/memory.h"

namespace {

constexpr size_t FirstEntryRoom = 1024 * sizeof(FolderEntry);
constexpr size_t FirstNameRoom = 64 * 1024;
constexpr size_t FirstBigSizeRoom = 4096;
// Address space only: what a folder does not fill is never touched.
constexpr size_t EntrySpace = size_t{1} << 34;
constexpr size_t NameSpace = size_t{1} << 32;  // names are found by 32-bit offsets
constexpr size_t ReadBytes = 16 * 1024;        // of names asked of the system at once
// A first read with fewer entries than this is most likely the whole
// folder: starting threads for it would cost more than they save.
constexpr uint32_t EntriesWorthThreads = 256;
constexpr unsigned LocatorPlaceBits = 11;  // a read holds fewer than 2048 names
constexpr size_t NamesPerReadMost = ReadBytes / 24;  // the shortest entry takes 24 bytes
static_assert(NamesPerReadMost < (1u << LocatorPlaceBits));
constexpr uint32_t FirstReadStartRoom = 4096;
// A tick of a file system's clock is a few milliseconds at most; times
// without a fraction of a second may come from one that keeps whole seconds
// (as ext4 with small inodes does).
constexpr int64_t SettledNanoseconds = 20'000'000;
constexpr int64_t SettledWholeSeconds = 2'000'000'000;
// A folder this big (in its own size) is worth waiting for to settle.
constexpr off_t FolderWorthWaiting = 64 * 1024;
// An entry that went away between its name and its facts, dropped at the end.
constexpr uint8_t Vanished = AttrVolume;

constexpr unsigned ScanThreadsMost = 16;
// Threads on a slow drive, each waiting on one entry's calls at a time.
constexpr unsigned SlowDriveThreads = 16;
static_assert(SlowDriveThreads <= ScanThreadsMost, "a scan has room for that many helpers");

struct LinuxDirent {
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[];
};

bool bigSizeBefore(const BigSize& a, const BigSize& b) { return bornBefore(a, b); }

bool bornEarlier(const FolderEntry& a, const FolderEntry& b) {
    if (a.bornSeconds != b.bornSeconds) return a.bornSeconds < b.bornSeconds;
    if (a.bornNanoseconds != b.bornNanoseconds) return a.bornNanoseconds < b.bornNanoseconds;
    if (a.inode != b.inode) return a.inode < b.inode;
    // Links of one file are born together: their names settle the order.
    int byAlias = std::memcmp(a.alias.text, b.alias.text, sizeof a.alias.text);
    return byAlias != 0 ? byAlias < 0 : a.chainSeed < b.chainSeed;
}

// The path from the working directory to the open folder, ready for a name
// to follow: "" where the folder is the working directory (it is for every
// listing of the current directory), "SUB/" below it, else the whole path
// and a slash; its length. The extended attribute is read by path, and the
// shorter the path the less the system walks for each entry; a short form is
// used only when it names the open folder itself (`folder`, as fstat said).
size_t folderPathFromHere(const char* hostDirectory, const struct stat& folder, char* path) {
    size_t length = std::strlen(hostDirectory);
    const char* below = nullptr;
    if (int drive = currentDrive(); driveMapped(drive)) {
        const char* here = driveHostDirectory(drive);
        size_t hereLength = std::strlen(here);
        bool under = std::strncmp(here, hostDirectory, hereLength) == 0 &&
                     hostDirectory[hereLength] == '/';
        if (std::strcmp(here, hostDirectory) == 0) below = "";
        else if (hereLength == 1) below = hostDirectory + 1;  // the working directory is "/"
        else if (under) below = hostDirectory + hereLength + 1;
    }
    struct stat named;
    if (below != nullptr && stat(*below ? below : ".", &named) == 0 && sameDirectory(folder, named)) {
        length = std::strlen(below);
        std::memcpy(path, below, length);
    } else {
        std::memcpy(path, hostDirectory, length);
    }
    if (length > 0 && path[length - 1] != '/') path[length++] = '/';
    return length;
}

// The first character and the extension, which no try of a name changes.
bool sameAliasKin(const Alias& a, const Alias& b) {
    return a.text[0] == b.text[0] && std::memcmp(a.text + 8, b.text + 8, 3) == 0;
}

// Where the read's entry of that number is: its record in the buffer, its
// place among all the read's names (dots too), and the offset of its name
// among the read's kept names.
struct NameAt {
    uint16_t record, place, keptName;
};

// One read of names from the folder and the room they were given.
struct NameBatch {
    char buffer[ReadBytes];
    size_t bytes;
    uint32_t firstEntry, entries;
    size_t firstName;
    uint32_t number;  // of this read, counting from 0
    NameAt at[NamesPerReadMost];
    char* keptNames;  // where a listing keeps this read's names; nullptr: it does not
};

// One scan, shared by the threads that read it. Reading the folder,
// handing out room for entries and names, and keeping a big size happen
// under `lock`; an entry's own record is its reader's alone.
struct SharedScan {
    int descriptor;
    // Where names are looked up: the working directory where it is the
    // folder, as threads that share one descriptor contend for it.
    int asked;
    bool listing;
    const char* folderPath;  // from the working directory, listing scans only
    size_t folderLength;
    FolderScan* scan;
    const Alias* kin;  // only the entries akin to it (see scanAliasKin), or all
    RecordlessDevice recordless;
    size_t namesUsed;
    bool ended;   // the folder has no more names
    bool failed;  // out of memory
    bool tooManyToKeep;  // a listing's names outgrew what it keeps (KeptNames)
    std::mutex lock;
    // On a slow drive every thread takes entries of one read, `together`,
    // one at a time; its reader reads the next once all are described.
    const NameBatch* together;
    uint32_t handedOut;  // of its entries, to some thread
    uint32_t described;  // of those, the ones done
    bool over;           // the folder is read: the threads go
    std::condition_variable changed;
};

int64_t monotonicNanoseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Room for the names of a listing's read where the listing still keeps
// them; past what it keeps, it keeps none (they are given back at the end
// of the scan, as other threads may still be writing theirs).
void roomForKeptNames(SharedScan* shared, uint32_t number, size_t bytes, NameBatch* batch) {
    KeptNames& kept = shared->scan->kept;
    batch->keptNames = nullptr;
    if (kept.names == nullptr || shared->tooManyToKeep) return;
    if (number >= KeptNameReads || kept.used + bytes > KeptNameBytes) {
        shared->tooManyToKeep = true;
        return;
    }
    kept.readStarts[number] = static_cast<uint32_t>(kept.used);
    kept.readCount = number + 1;
    batch->keptNames = kept.names + kept.used;
    kept.used += bytes;
}

// Reads the next names of the folder and gives them room; false at the end.
// The caller holds the scan's lock.
bool takeBatchHeld(SharedScan* shared, NameBatch* batch) {
    if (shared->ended || shared->failed) return false;
    FolderScan* scan = shared->scan;
    if (shared->listing) {
        size_t needed = (scan->readCount + size_t{1}) * sizeof(int64_t);
        void* block = reserveMappedMemory(scan->readStarts, &scan->readStartBytes, needed,
                                          FirstReadStartRoom);
        if (block == nullptr) {
            shared->failed = true;
            return false;
        }
        scan->readStarts = static_cast<int64_t*>(block);
        scan->readStarts[scan->readCount] = lseek(shared->descriptor, 0, SEEK_CUR);
    }
    ssize_t read = getdents64(shared->descriptor, batch->buffer, sizeof batch->buffer);
    if (read <= 0) {
        shared->ended = true;
        return false;
    }
    batch->bytes = static_cast<size_t>(read);
    uint32_t entries = 0, dots = 0;
    size_t nameBytes = 0;
    uint16_t place = 0;
    for (size_t at = 0; at < batch->bytes; ++place) {
        const LinuxDirent* found = reinterpret_cast<const LinuxDirent*>(batch->buffer + at);
        if (!isDotEntry(found->name)) {
            batch->at[entries++] = {static_cast<uint16_t>(at), place,
                                    static_cast<uint16_t>(nameBytes)};
            nameBytes += std::strlen(found->name) + 1;
        } else {
            ++dots;
        }
        at += found->length;
    }
    size_t entryBytes = (size_t{scan->count} + entries) * sizeof(FolderEntry);
    bool room = size_t{scan->count} + entries <= UINT32_MAX &&
                commitAddressSpace(scan->entries, scan->entryReserved, &scan->entryBytes,
                                   entryBytes, FirstEntryRoom);
    if (room && !shared->listing)
        room = commitAddressSpace(scan->names, scan->nameReserved, &scan->nameBytes,
                                  shared->namesUsed + nameBytes, FirstNameRoom);
    if (!room) {
        shared->failed = true;
        return false;
    }
    batch->firstEntry = scan->count;
    batch->entries = entries;
    batch->firstName = shared->namesUsed;
    batch->number = shared->listing ? scan->readCount++ : 0;
    if (shared->listing) {
        // The names as the folder gave them, a dot entry as an empty one, so
        // that an entry's locator finds its name.
        roomForKeptNames(shared, batch->number, nameBytes + dots, batch);
        char* kept = batch->keptNames;
        for (size_t at = 0; kept != nullptr && at < batch->bytes;) {
            const LinuxDirent* found = reinterpret_cast<const LinuxDirent*>(batch->buffer + at);
            size_t length = isDotEntry(found->name) ? 0 : std::strlen(found->name);
            std::memcpy(kept, found->name, length);
            kept[length] = '\0';
            kept += length + 1;
            at += found->length;
        }
    }
    scan->count += entries;
    shared->namesUsed += nameBytes;
    return true;
}

bool takeBatch(SharedScan* shared, NameBatch* batch) {
    std::lock_guard<std::mutex> held(shared->lock);
    return takeBatchHeld(shared, batch);
}

bool keepBigSize(SharedScan* shared, const FolderEntry& entry, uint32_t sizeHigh) {
    std::lock_guard<std::mutex> held(shared->lock);
    FolderScan* scan = shared->scan;
    size_t needed = (scan->bigCount + size_t{1}) * sizeof(BigSize);
    void* block = reserveMappedMemory(scan->bigSizes, &scan->bigBytes, needed, FirstBigSizeRoom);
    if (block == nullptr) return false;
    scan->bigSizes = static_cast<BigSize*>(block);
    scan->bigSizes[scan->bigCount++] = {entry.bornSeconds, entry.bornNanoseconds, entry.inode, 0,
                                        sizeHigh};
    return true;
}

// Describes the entry of the batch at `index`; false when there is no
// memory for it (the scan fails). Where `timed`, the nanoseconds its call to
// the system took go there (none for an entry that makes none).
bool describeOne(SharedScan* shared, const NameBatch& batch, uint32_t index, char* path,
                 int64_t* timed) {
    constexpr unsigned int Wanted =
        STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    const NameAt& at = batch.at[index];
    FolderEntry* entry = shared->scan->entries + batch.firstEntry + index;
    // The last read number of all would spell NoLocator.
    bool locatable = batch.number < (uint32_t{1} << (LocatorBits - LocatorPlaceBits)) - 1;
    entry->locator = locatable ? batch.number << LocatorPlaceBits | at.place : NoLocator;
    const char* name = reinterpret_cast<const LinuxDirent*>(batch.buffer + at.record)->name;
    size_t nameLength = std::strlen(name);
    uint8_t claim = firstAliasOf(name, nameLength, &entry->alias);
    if (shared->kin != nullptr && !sameAliasKin(entry->alias, *shared->kin)) {
        entry->attribute = Vanished;
        return true;
    }
    struct statx facts;
    int64_t asked = timed != nullptr ? monotonicNanoseconds() : 0;
    int answer = statx(shared->asked, name, AT_SYMLINK_NOFOLLOW, Wanted, &facts);
    if (timed != nullptr) *timed = monotonicNanoseconds() - asked;
    if (answer != 0) {
        entry->attribute = Vanished;
        return true;
    }
    BirthTime born = birthTimeOf(facts);
    entry->bornSeconds = born.seconds;
    entry->bornNanoseconds = born.nanoseconds;
    entry->inode = static_cast<uint32_t>(facts.stx_ino);
    if (shared->listing) {
        const char* fromHere = name;
        if (shared->folderLength > 0) {
            std::memcpy(path + shared->folderLength, name, nameLength + 1);
            fromHere = path;
        }
        uint64_t size =
            describeEntry({shared->asked, name, fromHere, name}, facts, entry, &shared->recordless);
        if (size >> 32 && !keepBigSize(shared, *entry, static_cast<uint32_t>(size >> 32))) {
            std::lock_guard<std::mutex> held(shared->lock);
            shared->failed = true;
            return false;
        }
    } else {
        char* keptName = shared->scan->names + batch.firstName + at.keptName;
        std::memcpy(keptName, name, nameLength + 1);
        entry->sizeLow = static_cast<uint32_t>(keptName - shared->scan->names);
    }
    entry->attribute |= claim;
    entry->chainSeed = aliasChainSeed(name, nameLength);
    return true;
}

// The path from here to the folder, ready for a name to follow.
void startPath(const SharedScan* shared, char* path) {
    std::memcpy(path, shared->folderPath, shared->folderLength);
}

// Describes the batch just taken from its entry `from` on, then the ones
// taken after it until the folder has no more names.
void readShare(SharedScan* shared, NameBatch* batch, uint32_t from) {
    char path[HostPathMax + 256];  // the folder's path from here and any name in it
    startPath(shared, path);
    do {
        for (uint32_t i = from; i < batch->entries; ++i)
            if (!describeOne(shared, *batch, i, path, nullptr)) return;
        from = 0;
    } while (takeBatch(shared, batch));
}

void* helpRead(void* argument) {
    SharedScan* shared = static_cast<SharedScan*>(argument);
    NameBatch batch;
    if (takeBatch(shared, &batch)) readShare(shared, &batch, 0);
    return nullptr;
}

// Describes entries of the read in hand, one at a time, while there are any
// (with the lock `held` between them).
void describeHandedOut(SharedScan* shared, std::unique_lock<std::mutex>& held, char* path) {
    while (!shared->failed && shared->handedOut < shared->together->entries) {
        uint32_t index = shared->handedOut++;
        held.unlock();
        describeOne(shared, *shared->together, index, path, nullptr);
        held.lock();
        if (++shared->described == shared->handedOut) shared->changed.notify_all();
    }
}

void* helpDescribe(void* argument) {
    SharedScan* shared = static_cast<SharedScan*>(argument);
    char path[HostPathMax + 256];
    startPath(shared, path);
    std::unique_lock<std::mutex> held(shared->lock);
    for (;;) {
        shared->changed.wait(held, [shared] {
            return shared->over ||
                   (!shared->failed && shared->handedOut < shared->together->entries);
        });
        if (shared->over) return nullptr;
        describeHandedOut(shared, held, path);
    }
}

// A thread of a scan, on a stack of its own that goes back whole when the
// thread is joined: the system keeps the stacks of ended threads for the
// threads to come, and what a scan touched of them (its reads of names are
// on them) would stay with the program when the scan is over.
struct Helper {
    pthread_t thread;
    void* stack;
};

constexpr size_t HelperStackBytes = size_t{1} << 20;
constexpr size_t StackGuardBytes = 4096;

// A thread that takes no signal: the program's handlers run on its own
// thread. False when the system has none to give (the caller does the work).
bool startHelper(Helper* helper, void* (*work)(void*), void* argument) {
    helper->stack = mapMemory(HelperStackBytes);
    if (helper->stack == nullptr) return false;
    // An overflow faults at the bottom instead of writing below the stack.
    mprotect(helper->stack, StackGuardBytes, PROT_NONE);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, helper->stack, HelperStackBytes);
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = pthread_create(&helper->thread, &attributes, work, argument) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    pthread_attr_destroy(&attributes);
    if (!started) unmapMemory(helper->stack, HelperStackBytes);
    return started;
}

void joinHelper(Helper* helper) {
    pthread_join(helper->thread, nullptr);
    unmapMemory(helper->stack, HelperStackBytes);
}

// One more than the processors: while a thread waits its turn to read the
// folder's names, another has work for its processor.
unsigned scanThreads() {
    cpu_set_t allowed;
    int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    return std::clamp<unsigned>(static_cast<unsigned>(processors) + 1, 1, ScanThreadsMost);
}

unsigned startHelpers(SharedScan* shared, void* (*work)(void*), Helper* helpers, unsigned wanted) {
    unsigned started = 0;
    while (started < wanted && startHelper(&helpers[started], work, shared)) ++started;
    return started;
}

// The rest of the folder on a slow drive, the batch in hand from its entry
// `from` on: this thread and the helpers it starts (`*started` of them, to
// be joined) describe each read's entries together, so that as many calls
// wait on the drive at once; this one reads the next once the last is
// done, into the same room.
void describeTogether(SharedScan* shared, NameBatch* batch, uint32_t from, Helper* helpers,
                      unsigned* started) {
    shared->together = batch;
    shared->handedOut = shared->described = from;
    uint32_t left = batch->entries - from;
    unsigned wanted = left > 1 ? std::min(SlowDriveThreads, left) - 1 : 0;
    *started = startHelpers(shared, helpDescribe, helpers, wanted);
    char path[HostPathMax + 256];
    startPath(shared, path);
    std::unique_lock<std::mutex> held(shared->lock);
    for (;;) {
        describeHandedOut(shared, held, path);
        shared->changed.wait(held, [shared] { return shared->described == shared->handedOut; });
        if (!takeBatchHeld(shared, batch)) break;
        shared->handedOut = shared->described = 0;
        shared->changed.notify_all();
    }
    shared->over = true;
    shared->changed.notify_all();
}

// Describes the batch's first entries on this thread until one makes a
// call to the system, timed: true when it took `slowCall` nanoseconds or
// more (the drive is slow). `*described`: how many it did.
bool slowDrive(SharedScan* shared, const NameBatch& batch, int64_t slowCall, uint32_t* described) {
    char path[HostPathMax + 256];
    startPath(shared, path);
    int64_t timed = -1;
    uint32_t done = 0;
    while (done < batch.entries && timed < 0)
        if (!describeOne(shared, batch, done++, path, &timed)) break;
    *described = done;
    return timed >= slowCall;
}

void sortEntries(FolderEntry* begin, FolderEntry* end, unsigned threads);

struct SortShare {
    FolderEntry* begin;
    FolderEntry* end;
    unsigned threads;
};

void* sortShare(void* share) {
    const SortShare& mine = *static_cast<const SortShare*>(share);
    sortEntries(mine.begin, mine.end, mine.threads);
    return nullptr;
}

// Puts the entries in order on up to `threads` threads, in place, as a scan
// keeps no memory to merge into: each split of the range sorts one side on
// a thread of its own.
void sortEntries(FolderEntry* begin, FolderEntry* end, unsigned threads) {
    constexpr ptrdiff_t WorthAThread = 8192;
    if (threads <= 1 || end - begin < WorthAThread) {
        std::sort(begin, end, bornEarlier);
        return;
    }
    FolderEntry first = *begin, middle = begin[(end - begin) / 2], last = end[-1];
    const FolderEntry& pivot =
        bornEarlier(first, middle)
            ? (bornEarlier(middle, last) ? middle : bornEarlier(first, last) ? last : first)
            : (bornEarlier(first, last) ? first : bornEarlier(middle, last) ? last : middle);
    FolderEntry* split = std::partition(
        begin, end, [&pivot](const FolderEntry& entry) { return bornEarlier(entry, pivot); });
    SortShare other{split, end, threads / 2};
    Helper helper;
    bool apart = startHelper(&helper, sortShare, &other);
    sortEntries(begin, split, apart ? threads - threads / 2 : threads);
    if (apart) joinHelper(&helper);
    else sortEntries(split, end, threads / 2);
}

// Drops the entries that went away while the folder was read.
void dropVanished(FolderScan* scan) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < scan->count; ++i)
        if (scan->entries[i].attribute != Vanished) scan->entries[kept++] = scan->entries[i];
    scan->count = kept;
}

int readEntries(int descriptor, const char* hostDirectory, ScanPurpose purpose, const Alias* kin,
                int64_t slowCall, FolderScan* scan) {
    if (std::strlen(hostDirectory) + 1 >= HostPathMax) return -1;
    SharedScan shared{};
    shared.descriptor = descriptor;
    shared.listing = purpose == ScanPurpose::Listing;
    shared.scan = scan;
    shared.kin = kin;
    char folderPath[HostPathMax];
    shared.folderPath = folderPath;
    shared.folderLength =
        shared.listing ? folderPathFromHere(hostDirectory, scan->folder, folderPath) : 0;
    shared.asked = shared.listing && shared.folderLength == 0 ? AT_FDCWD : descriptor;
    scan->entries = static_cast<FolderEntry*>(reserveAddressSpace(EntrySpace, &scan->entryReserved));
    if (scan->entries == nullptr) return -1;
    if (!shared.listing) {
        scan->names = static_cast<char*>(reserveAddressSpace(NameSpace, &scan->nameReserved));
        if (scan->names == nullptr) return -1;
    } else {
        // Without room for them the names are not kept, and are asked for.
        scan->kept.names = static_cast<char*>(mapMemory(KeptNameBytes));
    }

    // The first read says whether the folder is big enough for threads, and
    // its first call whether the drive is slow enough.
    auto batch = std::make_unique<NameBatch>();
    Helper helpers[ScanThreadsMost];
    unsigned started = 0;
    uint32_t described = 0;
    if (takeBatch(&shared, batch.get())) {
        if (slowDrive(&shared, *batch, slowCall, &described)) {
            if (!shared.failed) describeTogether(&shared, batch.get(), described, helpers, &started);
        } else {
            if (batch->entries >= EntriesWorthThreads)
                started = startHelpers(&shared, helpRead, helpers, scanThreads() - 1);
            readShare(&shared, batch.get(), described);
        }
    }
    for (unsigned i = 0; i < started; ++i) joinHelper(&helpers[i]);
    if (shared.tooManyToKeep) releaseKeptNames(&scan->kept);
    if (shared.failed) return -1;
    dropVanished(scan);
    return 0;
}

}  // namespace

namespace {

int64_t nanosecondsOf(const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

int64_t nanosecondsNow() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return nanosecondsOf(now);
}

bool wholeSecondTimes(const struct stat& folder) {
    return folder.st_mtim.tv_nsec == 0 && folder.st_ctim.tv_nsec == 0;
}

// How long after its last change a folder is settled: a tick of its file
// system's clock, with room to spare.
int64_t settleMargin(const struct stat& folder) {
    return wholeSecondTimes(folder) ? SettledWholeSeconds : SettledNanoseconds;
}

int64_t lastChangeOf(const struct stat& folder) {
    return std::max(nanosecondsOf(folder.st_mtim), nanosecondsOf(folder.st_ctim));
}

// Whether the folder is settled (see FolderScan) as its reading begins. A
// big folder changed a moment ago (by a rename just before this listing)
// is waited for, the rest of the tick, so that its listing's record is
// trusted (listed_names.h).
bool settleBeforeReading(int descriptor, struct stat* folder) {
    bool wholeSeconds = wholeSecondTimes(*folder);
    int64_t margin = settleMargin(*folder);
    int64_t changed = lastChangeOf(*folder);
    int64_t age = nanosecondsNow() - changed;
    if (age >= margin) return true;
    if (wholeSeconds || age < 0 || folder->st_size < FolderWorthWaiting) return false;
    struct timespec rest = {0, static_cast<long>(margin - age)};
    nanosleep(&rest, nullptr);
    struct stat now;
    if (fstat(descriptor, &now) != 0) return false;
    return sameChangeTimes(now, *folder) && nanosecondsNow() - changed >= margin;
}

// Each big size learns the index of its entry, as the settling of aliases
// spends the birth times that tie them.
void placeBigSizes(FolderScan* scan) {
    uint32_t at = 0;
    for (uint32_t i = 0; i < scan->bigCount; ++i) {
        BigSize& big = scan->bigSizes[i];
        while (at < scan->count && bornBefore(scan->entries[at], big)) ++at;
        big.entry = at < scan->count ? at++ : UINT32_MAX;
    }
}

// What each entry is, taken while its birth time and inode are still there.
void takeIdentities(FolderScan* scan) {
    for (uint32_t i = 0; i < scan->count; ++i) {
        FolderEntry& entry = scan->entries[i];
        entry.identity = entryIdentity(entry.inode, entry.bornSeconds, entry.bornNanoseconds);
    }
}

int scanEntries(const char* hostDirectory, ScanPurpose purpose, const Alias* kin, int64_t slowCall,
                FolderScan* scan) {
    std::memset(scan, 0, sizeof *scan);
    int descriptor = open(hostDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    int result = fstat(descriptor, &scan->folder) == 0 ? 0 : -1;
    if (result == 0 && purpose == ScanPurpose::Listing)
        scan->settled = settleBeforeReading(descriptor, &scan->folder);
    if (result == 0) result = readEntries(descriptor, hostDirectory, purpose, kin, slowCall, scan);
    if (purpose == ScanPurpose::Listing) {
        scan->keepsFolder = true;
        scan->descriptor = descriptor;
    } else {
        close(descriptor);
    }
    if (result == 0) {
        sortEntries(scan->entries, scan->entries + scan->count, scanThreads());
        std::sort(scan->bigSizes, scan->bigSizes + scan->bigCount, bigSizeBefore);
        placeBigSizes(scan);
        takeIdentities(scan);
        result = assignAliases(scan->entries, scan->count);
    }
    if (result != 0) releaseFolderScan(scan);
    return result;
}

}  // namespace

bool sameDirectory(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool settledNow(const struct stat& folder) {
    return nanosecondsNow() - lastChangeOf(folder) >= settleMargin(folder);
}

bool sameChangeTimes(const struct stat& a, const struct stat& b) {
    return nanosecondsOf(a.st_mtim) == nanosecondsOf(b.st_mtim) &&
           nanosecondsOf(a.st_ctim) == nanosecondsOf(b.st_ctim);
}

int scanFolder(const char* hostDirectory, ScanPurpose purpose, FolderScan* scan, int64_t slowCall) {
    return scanEntries(hostDirectory, purpose, nullptr, slowCall, scan);
}

int scanAliasKin(const char* hostDirectory, const Alias& alias, FolderScan* scan) {
    return scanEntries(hostDirectory, ScanPurpose::Naming, &alias, SlowCallNanoseconds, scan);
}

uint64_t scannedSize(const FolderScan& scan, uint32_t index) {
    const BigSize* begin = scan.bigSizes;
    const BigSize* end = begin + scan.bigCount;
    const BigSize* big = std::lower_bound(
        begin, end, index, [](const BigSize& b, uint32_t wanted) { return b.entry < wanted; });
    bool found = big != end && big->entry == index;
    return (found ? uint64_t{big->sizeHigh} << 32 : 0) | scan.entries[index].sizeLow;
}

void keepEntries(FolderScan* scan, bool (*keep)(const FolderEntry&, const void*),
                 const void* context) {
    uint32_t kept = 0, big = 0, keptBig = 0;
    for (uint32_t i = 0; i < scan->count; ++i) {
        if (!keep(scan->entries[i], context)) continue;
        while (big < scan->bigCount && scan->bigSizes[big].entry < i) ++big;
        if (big < scan->bigCount && scan->bigSizes[big].entry == i) {
            scan->bigSizes[keptBig] = scan->bigSizes[big++];
            scan->bigSizes[keptBig++].entry = kept;
        }
        scan->entries[kept++] = scan->entries[i];
    }
    scan->bigCount = keptBig;
    constexpr size_t Page = 4096;
    size_t bytes = (kept * sizeof(FolderEntry) + Page - 1) / Page * Page;
    scan->count = kept;
    if (bytes == 0) {
        releaseFolderScan(scan);
        return;
    }
    if (bytes < scan->entryReserved) {
        unmapMemory(reinterpret_cast<char*>(scan->entries) + bytes, scan->entryReserved - bytes);
        scan->entryReserved = bytes;
        scan->entryBytes = std::min(scan->entryBytes, bytes);
    }
}

void releaseFolderScan(FolderScan* scan) {
    if (scan->keepsFolder) close(scan->descriptor);
    unmapMemory(scan->readStarts, scan->readStartBytes);
    unmapMemory(scan->entries, scan->entryReserved);
    unmapMemory(scan->names, scan->nameReserved);
    unmapMemory(scan->bigSizes, scan->bigBytes);
    releaseKeptNames(&scan->kept);
    std::memset(scan, 0, sizeof *scan);
}

unsigned locatorBitsFor(uint32_t readCount) {
    return std::min<unsigned>(LocatorBits, static_cast<unsigned>(std::bit_width(readCount)) + LocatorPlaceBits);
}

bool readNameAgain(int descriptor, const int64_t* readStarts, uint32_t readCount, uint32_t locator,
                   char* name) {
    uint32_t number = locator >> LocatorPlaceBits;
    uint32_t place = locator & ((1u << LocatorPlaceBits) - 1);
    if (locator == NoLocator || number >= readCount) return false;
    if (lseek(descriptor, readStarts[number], SEEK_SET) != readStarts[number]) return false;
    auto buffer = std::make_unique<char[]>(ReadBytes);
    ssize_t read = getdents64(descriptor, buffer.get(), ReadBytes);
    size_t at = 0;
    for (uint32_t i = 0; read > 0 && at < static_cast<size_t>(read); ++i) {
        const LinuxDirent* found = reinterpret_cast<const LinuxDirent*>(buffer.get() + at);
        if (i == place) {
            size_t length = std::strlen(found->name);
            if (length > 255) return false;
            std::memcpy(name, found->name, length + 1);
            return true;
        }
        at += found->length;
    }
    return false;
}

const char* keptNameAt(const KeptNames& kept, uint32_t locator) {
    uint32_t number = locator >> LocatorPlaceBits;
    uint32_t place = locator & ((1u << LocatorPlaceBits) - 1);
    if (kept.names == nullptr || locator == NoLocator || number >= kept.readCount) return nullptr;
    const char* name = kept.names + kept.readStarts[number];
    const char* end = kept.names + (number + 1 < kept.readCount ? kept.readStarts[number + 1] : kept.used);
    for (; place > 0 && name < end; --place) name += std::strlen(name) + 1;
    return name < end && *name != '\0' ? name : nullptr;
}

void releaseKeptNames(KeptNames* kept) {
    unmapMemory(kept->names, KeptNameBytes);
    *kept = KeptNames{};
}
