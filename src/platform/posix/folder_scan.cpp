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

bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool makeRoomForEntry(FolderScan* scan) {
    size_t needed = (scan->count + size_t{1}) * sizeof(FolderEntry);
    if (needed <= scan->entryBytes) return true;
    size_t bytes = scan->entryBytes ? scan->entryBytes * 2 : FirstEntryRoom * sizeof(FolderEntry);
    void* grown = growMappedMemory(scan->entries, scan->entryBytes, bytes);
    if (grown == nullptr) return false;
    scan->entries = static_cast<FolderEntry*>(grown);
    scan->entryBytes = bytes;
    return true;
}

// Names follow one another in the arena; `used` is how far it is filled.
bool keepName(FolderScan* scan, size_t* used, const char* name, size_t length,
              uint32_t* offset) {
    size_t needed = *used + length + 1;
    if (needed > UINT32_MAX) return false;
    if (needed > scan->nameBytes) {
        size_t bytes = scan->nameBytes ? scan->nameBytes : FirstNameRoom;
        while (bytes < needed) bytes *= 2;
        void* grown = growMappedMemory(scan->names, scan->nameBytes, bytes);
        if (grown == nullptr) return false;
        scan->names = static_cast<char*>(grown);
        scan->nameBytes = bytes;
    }
    std::memcpy(scan->names + *used, name, length + 1);
    *offset = static_cast<uint32_t>(*used);
    *used = needed;
    return true;
}

bool keepBigSize(FolderScan* scan, const FolderEntry& entry, uint32_t sizeHigh) {
    size_t needed = (scan->bigCount + size_t{1}) * sizeof(BigSize);
    if (needed > scan->bigBytes) {
        size_t bytes = scan->bigBytes ? scan->bigBytes * 2 : 4096;
        void* grown = growMappedMemory(scan->bigSizes, scan->bigBytes, bytes);
        if (grown == nullptr) return false;
        scan->bigSizes = static_cast<BigSize*>(grown);
        scan->bigBytes = bytes;
    }
    scan->bigSizes[scan->bigCount++] = {entry.bornSeconds, entry.bornNanoseconds, entry.inode, sizeHigh};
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
    if (bornBefore(a, b) || bornBefore(b, a)) return bornBefore(a, b);
    return std::memcmp(a.alias.text, b.alias.text, sizeof a.alias.text) < 0;
}

int readEntries(DIR* folder, const char* hostDirectory, ScanPurpose purpose, FolderScan* scan) {
    char path[HostPathMax + 256];  // the folder and any name in it
    size_t directoryLength = std::strlen(hostDirectory);
    if (directoryLength + 1 >= HostPathMax) return -1;
    std::memcpy(path, hostDirectory, directoryLength);
    if (directoryLength == 0 || path[directoryLength - 1] != '/') path[directoryLength++] = '/';
    size_t namesUsed = 0;
    int descriptor = dirfd(folder);
    while (const dirent* found = readdir(folder)) {
        const char* name = found->d_name;
        if (isDotEntry(name)) continue;
        size_t nameLength = std::strlen(name);
        struct statx facts;
        unsigned int wanted = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME |
                              STATX_BTIME;
        if (statx(descriptor, name, AT_SYMLINK_NOFOLLOW, wanted, &facts) != 0) continue;
        if (!makeRoomForEntry(scan)) return -1;
        FolderEntry* entry = &scan->entries[scan->count];
        std::memset(entry, 0, sizeof *entry);
        if ((facts.stx_mask & STATX_BTIME) && facts.stx_btime.tv_sec >= 0) {
            entry->bornSeconds = static_cast<uint32_t>(facts.stx_btime.tv_sec);
            entry->bornNanoseconds = facts.stx_btime.tv_nsec;
        }
        entry->inode = static_cast<uint32_t>(facts.stx_ino);
        if (purpose == ScanPurpose::Listing) {
            std::memcpy(path + directoryLength, name, nameLength + 1);
            uint64_t size = describeEntry(path, name, facts, entry);
            if (size >> 32 && !keepBigSize(scan, *entry, static_cast<uint32_t>(size >> 32)))
                return -1;
        } else if (!keepName(scan, &namesUsed, name, nameLength, &entry->sizeLow)) {
            return -1;
        }
        entry->attribute |= firstAliasOf(name, nameLength, &entry->alias);
        ++scan->count;
    }
    return 0;
}

}  // namespace

int scanFolder(const char* hostDirectory, ScanPurpose purpose, FolderScan* scan) {
    std::memset(scan, 0, sizeof *scan);
    int descriptor = open(hostDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    DIR* folder = fdopendir(descriptor);
    if (folder == nullptr) {
        close(descriptor);
        return -1;
    }
    int result = readEntries(folder, hostDirectory, purpose, scan);
    closedir(folder);
    if (result == 0) {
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
    const BigSize* big = std::lower_bound(begin, end, key, bigSizeBefore);
    bool found = big != end && !bornBefore(key, *big);
    return (found ? uint64_t{big->sizeHigh} << 32 : 0) | entry.sizeLow;
}

void trimFolderScan(FolderScan* scan, uint32_t count) {
    constexpr size_t Page = 4096;
    size_t bytes = (count * sizeof(FolderEntry) + Page - 1) / Page * Page;
    scan->count = count;
    if (bytes == 0) {
        releaseFolderScan(scan);
        return;
    }
    if (bytes < scan->entryBytes) {
        void* kept = growMappedMemory(scan->entries, scan->entryBytes, bytes);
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
