#include "platform/posix/folder_index.h"

#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/posix/mapped_memory.h"

namespace {

// One alias in 8 bytes: from the top, 25 bits of its hash (what the index
// is ordered and searched by), 12 bits of its host name's hash (to know the
// name again when it is read), and the name's locator.
struct IndexedAlias {
    uint64_t bits;
    bool operator<(const IndexedAlias& other) const { return bits >> HashShift < other.bits >> HashShift; }
    static constexpr unsigned NameCheckBits = 12;
    static constexpr unsigned HashShift = LocatorBits + NameCheckBits;
};

IndexedAlias indexed(uint32_t aliasHash, uint32_t nameSeed, uint32_t locator) {
    uint64_t hash = aliasHash >> (32 - (64 - IndexedAlias::HashShift));
    uint64_t check = nameSeed >> (32 - IndexedAlias::NameCheckBits);
    return {hash << IndexedAlias::HashShift | check << LocatorBits | locator};
}

uint32_t locatorOf(const IndexedAlias& alias) {
    return static_cast<uint32_t>(alias.bits & ((uint64_t{1} << LocatorBits) - 1));
}

uint32_t nameCheckOf(const IndexedAlias& alias) {
    return static_cast<uint32_t>(alias.bits >> LocatorBits) & ((1u << IndexedAlias::NameCheckBits) - 1);
}

enum class IndexState { None, Making, Ready };

struct FolderIndex {
    IndexState state;
    int descriptor;
    struct stat folder;
    int64_t* readStarts;
    uint32_t readCount;
    size_t readStartBytes;
    IndexedAlias* aliases;
    uint32_t count;
    size_t committed, reserved;
    bool failed;  // an entry that could not be kept: the index is incomplete
    bool sorted;  // put in order by the first lookup, not before the listing is shown
};

FolderIndex kept;  // one at a time: the folder listed last

constexpr size_t IndexSpace = size_t{1} << 35;
constexpr size_t FirstIndexRoom = 64 * 1024;
uint32_t hashOfAlias(const Alias& alias) {
    uint32_t hash = 2166136261u;
    for (char c : alias.text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash ^ (hash >> 16);
}

// File systems whose times come from this machine's clock.
bool keepsLocalTime(int descriptor) {
    struct statfs facts;
    if (fstatfs(descriptor, &facts) != 0) return false;
    switch (static_cast<unsigned long>(facts.f_type)) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // XFS
        case 0x9123683E:  // Btrfs
        case 0x01021994:  // tmpfs
        case 0xF2F52010:  // F2FS
        case 0x2FC12FC1:  // ZFS
        case 0xCA451A4E:  // bcachefs
        case 0x794C7630:  // overlay
            return true;
        default:
            return false;
    }
}

int64_t nanosecondsOf(const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool sameFolderAsIndexed(const struct stat& now) {
    const struct stat& then = kept.folder;
    return now.st_dev == then.st_dev && now.st_ino == then.st_ino &&
           nanosecondsOf(now.st_mtim) == nanosecondsOf(then.st_mtim) &&
           nanosecondsOf(now.st_ctim) == nanosecondsOf(then.st_ctim);
}

bool sameKin(const Alias& a, const Alias& b) {
    return a.text[0] == b.text[0] && std::memcmp(a.text + 8, b.text + 8, 3) == 0;
}

}  // namespace

bool beginFolderIndex(FolderScan* scan) {
    forgetFolderIndex();
    if (!scan->keepsFolder) return false;
    if (!scan->settled || !keepsLocalTime(scan->descriptor)) return false;
    kept.aliases = static_cast<IndexedAlias*>(reserveAddressSpace(IndexSpace, &kept.reserved));
    if (kept.aliases == nullptr) return false;
    kept.state = IndexState::Making;
    kept.descriptor = scan->descriptor;
    kept.folder = scan->folder;
    kept.readStarts = scan->readStarts;
    kept.readCount = scan->readCount;
    kept.readStartBytes = scan->readStartBytes;
    scan->keepsFolder = false;
    scan->readStarts = nullptr;
    scan->readStartBytes = 0;
    scan->readCount = 0;
    return true;
}

void addToFolderIndex(const FolderEntry& entry) {
    if (kept.state != IndexState::Making || kept.failed) return;
    size_t needed = (kept.count + size_t{1}) * sizeof(IndexedAlias);
    if (entry.locator == NoLocator ||
        !commitAddressSpace(kept.aliases, kept.reserved, &kept.committed, needed,
                            FirstIndexRoom)) {
        kept.failed = true;
        return;
    }
    kept.aliases[kept.count++] = indexed(hashOfAlias(entry.alias), entry.chainSeed, entry.locator);
}

void finishFolderIndex() {
    if (kept.state != IndexState::Making) return;
    if (kept.failed) {
        forgetFolderIndex();
        return;
    }
    kept.state = IndexState::Ready;
}

void forgetFolderIndex() {
    if (kept.state != IndexState::None) close(kept.descriptor);
    unmapMemory(kept.readStarts, kept.readStartBytes);
    unmapMemory(kept.aliases, kept.reserved);
    kept = FolderIndex{};
}

int indexedHolder(const char* hostDirectory, const Alias& alias, char* hostName) {
    if (kept.state != IndexState::Ready) return -1;
    struct stat now;
    if (stat(hostDirectory, &now) != 0 || !sameFolderAsIndexed(now)) return -1;
    if (!kept.sorted) std::sort(kept.aliases, kept.aliases + kept.count);
    kept.sorted = true;
    IndexedAlias key = indexed(hashOfAlias(alias), 0, 0);
    auto [first, last] = std::equal_range(kept.aliases, kept.aliases + kept.count, key);
    if (first == last) return 0;
    if (last - first > 1) return -1;  // two aliases of one hash: the folder settles it
    Alias claimed;
    if (!readNameAgain(kept.descriptor, kept.readStarts, kept.readCount, locatorOf(*first),
                       hostName) ||
        (firstAliasOf(hostName, std::strlen(hostName), &claimed), !sameKin(claimed, alias)) ||
        indexed(0, aliasChainSeed(hostName, std::strlen(hostName)), 0).bits >> LocatorBits !=
            nameCheckOf(*first)) {
        forgetFolderIndex();  // the folder is not what the index says
        return -1;
    }
    return 1;
}
