/*
 * Fills a FolderScan in one pass over the directory stream and settles it afterwards. scanFolder
 * opens the folder, readEntries appends an entry with its first alias and chain seed for each name
 * it can stat, and only then are the entries sorted by birth and handed to assignAliases. The
 * mapped blocks may move as they grow, so names are referred to by offset and the high halves of
 * big sizes by birth time and inode. A successful scan is the caller's to release; a failed one
 * holds nothing.
 */
#include "platform/posix/folder_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/posix/alias_assign.h"
#include "platform/posix/attributes.h"
#include "platform/posix/drives.h"
#include "platform/posix/mapped_memory.h"

namespace {

constexpr uint32_t FirstEntryRoom = 1024;
constexpr size_t FirstNameRoom = 64 * 1024;
constexpr size_t FirstBigSizeRoom = 4096;

bool makeRoomForEntry(FolderScan* scan) {
    size_t needed = (scan->count + size_t{1}) * sizeof(FolderEntry);
    void* block = reserveMappedMemory(scan->entries, &scan->entryBytes, needed,
                                      FirstEntryRoom * sizeof(FolderEntry));
    if (block == nullptr) return false;
    scan->entries = static_cast<FolderEntry*>(block);
    return true;
}

// Names follow one another in the arena; `used` is how far it is filled.
bool keepName(FolderScan* scan, size_t* used, const char* name, size_t length,
              uint32_t* offset) {
    // The extra byte is the terminating zero: "a.txt" kept first fills bytes 0 to 5, and the next
    // name starts at offset 6. Offsets are handed out in 32 bits, hence the limit below, and they
    // stay right when the block moves.
    size_t needed = *used + length + 1;
    if (needed > UINT32_MAX) return false;
    void* block = reserveMappedMemory(scan->names, &scan->nameBytes, needed, FirstNameRoom);
    if (block == nullptr) return false;
    scan->names = static_cast<char*>(block);
    std::memcpy(scan->names + *used, name, length + 1);
    *offset = static_cast<uint32_t>(*used);
    *used = needed;
    return true;
}

// An entry has only 32 bits for its size, so the upper half is kept here under birth time and
// inode, a key that still finds it after the entries are sorted.
bool keepBigSize(FolderScan* scan, const FolderEntry& entry, uint32_t sizeHigh) {
    size_t needed = (scan->bigCount + size_t{1}) * sizeof(BigSize);
    void* block = reserveMappedMemory(scan->bigSizes, &scan->bigBytes, needed, FirstBigSizeRoom);
    if (block == nullptr) return false;
    scan->bigSizes = static_cast<BigSize*>(block);
    scan->bigSizes[scan->bigCount++] = {entry.bornSeconds, entry.bornNanoseconds, entry.inode,
                                        sizeHigh};
    return true;
}

template <typename Born>
bool bornBefore(const Born& a, const Born& b) {
    if (a.bornSeconds != b.bornSeconds) return a.bornSeconds < b.bornSeconds;
    if (a.bornNanoseconds != b.bornNanoseconds) return a.bornNanoseconds < b.bornNanoseconds;
    return a.inode < b.inode;
}

bool bigSizeBefore(const BigSize& a, const BigSize& b) { return bornBefore(a, b); }

bool bornEarlier(const FolderEntry& a, const FolderEntry& b) {
    if (a.bornSeconds != b.bornSeconds) return a.bornSeconds < b.bornSeconds;
    if (a.bornNanoseconds != b.bornNanoseconds) return a.bornNanoseconds < b.bornNanoseconds;
    if (a.inode != b.inode) return a.inode < b.inode;
    // Hard links to one file tie on everything above. Their first aliases then decide where they
    // differ, so the order does not hang on what readdir gave first.
    return std::memcmp(a.alias.text, b.alias.text, sizeof a.alias.text) < 0;
}

bool sameDirectory(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path from the working directory to the open folder, ready for a name
// to follow: "" where the folder is the working directory (it is for every
// listing of the current directory), "SUB/" below it, else the whole path
// and a slash; its length. The extended attribute is read by path, and the
// shorter the path the less the system walks for each entry; a short form is
// used only when it names the open folder itself.
size_t folderPathFromHere(const char* hostDirectory, int descriptor, char* path) {
    size_t length = std::strlen(hostDirectory);
    const char* below = nullptr;
    if (int drive = currentDrive(); driveMapped(drive)) {
        const char* here = driveHostDirectory(drive);
        size_t hereLength = std::strlen(here);
        // The slash test keeps "/home/ab" from passing as a folder below "/home/a". strncmp comes
        // first, so the index never runs past the end of hostDirectory.
        bool under = std::strncmp(here, hostDirectory, hereLength) == 0 &&
                     hostDirectory[hereLength] == '/';
        if (std::strcmp(here, hostDirectory) == 0) below = "";
        else if (hereLength == 1) below = hostDirectory + 1;  // the working directory is "/"
        else if (under) below = hostDirectory + hereLength + 1;
    }
    // Matching text does not prove that the process really stands in the drive's directory, so
    // device and inode must agree too; otherwise the whole path is used.
    struct stat folder, named;
    if (below != nullptr && fstat(descriptor, &folder) == 0 &&
        stat(*below ? below : ".", &named) == 0 && sameDirectory(folder, named)) {
        length = std::strlen(below);
        std::memcpy(path, below, length);
    } else {
        std::memcpy(path, hostDirectory, length);
    }
    // An empty path gets no slash, which would turn the working directory into the root. No
    // terminating zero is written: the caller copies each name, zero included, to this length.
    if (length > 0 && path[length - 1] != '/') path[length++] = '/';
    return length;
}

int readEntries(DIR* folder, const char* hostDirectory, ScanPurpose purpose, FolderScan* scan) {
    bool listing = purpose == ScanPurpose::Listing;
    int descriptor = dirfd(folder);
    char path[HostPathMax + 256];  // the folder's path from here and any name in it
    // Leaves room in `path` for the folder and its slash within HostPathMax, with 256 bytes over
    // for a name of 255 and its zero.
    if (std::strlen(hostDirectory) + 1 >= HostPathMax) return -1;
    size_t folderLength = listing ? folderPathFromHere(hostDirectory, descriptor, path) : 0;
    size_t namesUsed = 0;
    constexpr unsigned int Wanted =
        STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    while (const dirent* found = readdir(folder)) {
        const char* name = found->d_name;
        if (isDotEntry(name)) continue;
        size_t nameLength = std::strlen(name);
        struct statx facts;
        // An entry that cannot be examined, such as one deleted since readdir returned it, is left
        // out without failing the scan. Symbolic links are described themselves, not their
        // targets.
        if (statx(descriptor, name, AT_SYMLINK_NOFOLLOW, Wanted, &facts) != 0) continue;
        if (!makeRoomForEntry(scan)) return -1;
        // Taken only after making room, since growing may have moved the array.
        FolderEntry* entry = &scan->entries[scan->count];
        std::memset(entry, 0, sizeof *entry);
        // Without a birth time, or with one before 1970, both fields stay 0: such entries sort
        // first, by inode among themselves.
        if ((facts.stx_mask & STATX_BTIME) && facts.stx_btime.tv_sec >= 0) {
            entry->bornSeconds = static_cast<uint32_t>(facts.stx_btime.tv_sec);
            entry->bornNanoseconds = facts.stx_btime.tv_nsec;
        }
        entry->inode = static_cast<uint32_t>(facts.stx_ino);
        // A naming scan stores the name's offset in sizeLow instead of a size; the lookups read it
        // back as an index into `names`.
        if (listing) {
            const char* fromHere = name;
            if (folderLength > 0) {
                std::memcpy(path + folderLength, name, nameLength + 1);
                fromHere = path;
            }
            uint64_t size = describeEntry({descriptor, name, fromHere, name}, facts, entry);
            if (size >> 32 && !keepBigSize(scan, *entry, static_cast<uint32_t>(size >> 32)))
                return -1;
        } else if (!keepName(scan, &namesUsed, name, nameLength, &entry->sizeLow)) {
            return -1;
        }
        entry->attribute |= firstAliasOf(name, nameLength, &entry->alias);
        entry->chainSeed = aliasChainSeed(name, nameLength);
        // Counted last, so an entry given up halfway is never part of the scan.
        ++scan->count;
    }
    return 0;
}

}  // namespace

DIR* openFolder(const char* hostDirectory) {
    int descriptor = open(hostDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    DIR* folder = fdopendir(descriptor);
    // fdopendir takes over the descriptor only when it succeeds; after that closedir closes it.
    if (folder == nullptr) close(descriptor);
    return folder;
}

bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

int scanFolder(const char* hostDirectory, ScanPurpose purpose, FolderScan* scan) {
    std::memset(scan, 0, sizeof *scan);
    DIR* folder = openFolder(hostDirectory);
    if (folder == nullptr) return -1;
    int result = readEntries(folder, hostDirectory, purpose, scan);
    closedir(folder);
    if (result == 0) {
        // Must come before assignAliases, which gets the entries oldest first, and while the
        // aliases are still the first ones that bornEarlier compares.
        std::sort(scan->entries, scan->entries + scan->count, bornEarlier);
        std::sort(scan->bigSizes, scan->bigSizes + scan->bigCount, bigSizeBefore);
        result = assignAliases(scan->entries, scan->count);
    }
    if (result != 0) releaseFolderScan(scan);
    return result;
}

uint64_t scannedSize(const FolderScan& scan, const FolderEntry& entry) {
    BigSize key{entry.bornSeconds, entry.bornNanoseconds, entry.inode, 0};
    const BigSize* begin = scan.bigSizes;
    const BigSize* end = begin + scan.bigCount;
    // Needs bigSizes sorted by the same order. For 5 GiB the entry holds 1073741824 and the match
    // a sizeHigh of 1, giving 4294967296 + 1073741824 = 5368709120; without a match sizeLow is the
    // whole size.
    const BigSize* big = std::lower_bound(begin, end, key, bigSizeBefore);
    bool found = big != end && !bornBefore(key, *big);
    return (found ? uint64_t{big->sizeHigh} << 32 : 0) | entry.sizeLow;
}

void trimFolderScan(FolderScan* scan, uint32_t count) {
    constexpr size_t Page = 4096;
    // Rounds up to whole pages: 5000 bytes of entries keep 8192. A count of 0 gives 0, which
    // releases the names and big sizes as well.
    size_t bytes = (count * sizeof(FolderEntry) + Page - 1) / Page * Page;
    scan->count = count;
    if (bytes == 0) {
        releaseFolderScan(scan);
        return;
    }
    if (bytes < scan->entryBytes) {
        void* kept = growMappedMemory(scan->entries, scan->entryBytes, bytes);
        // If shrinking fails, the larger block stays in use with its old size, which a later
        // release needs.
        if (kept != nullptr) {
            scan->entries = static_cast<FolderEntry*>(kept);
            scan->entryBytes = bytes;
        }
    }
}

void releaseFolderScan(FolderScan* scan) {
    unmapMemory(scan->entries, scan->entryBytes);
    unmapMemory(scan->names, scan->nameBytes);
    unmapMemory(scan->bigSizes, scan->bigBytes);
    std::memset(scan, 0, sizeof *scan);
}
