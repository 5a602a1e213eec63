#include "platform/posix/listed_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/posix/drives.h"
#include "platform/posix/folder_scan.h"
#include "platform/posix/keyed_digests.h"
#include "platform/posix/mapped_memory.h"

namespace {

// 12 bytes a name, so that a listing of 100,000 entries keeps 1.2 MB: the
// alias as a 64-bit digest (a name that was not listed meets one of those
// digests by chance about once in 10^14 looks into a listing that size),
// the entry as a 32-bit one (an entry put in the place of a listed one
// passes for it once in 4 * 10^9).
struct ListedName {
    uint32_t aliasLow, aliasHigh;  // both 0: forgotten
    uint32_t identity;             // a digest of the inode and the birth time
};
static_assert(sizeof(ListedName) == 12);

constexpr size_t FirstRoom = 4096;

struct Listing {
    char folder[HostPathMax];  // empty while nothing is listed
    ListedName* names;
    uint32_t count;
    size_t bytes;  // mapped for `names`
};

Listing listed;

// Never 0, which marks a forgotten name.
uint64_t listedDigest(const Alias& alias) {
    uint64_t digest = aliasDigest(alias);
    return digest == 0 ? 1 : digest;
}

// Taken as a folder scan takes the inode and birth time of an entry.
bool identityOf(int folder, const char* path, uint32_t* identity) {
    struct statx facts;
    if (statx(folder, path, AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &facts) != 0) return false;
    *identity = identityOfFacts(facts);
    return true;
}

const ListedName* shownAs(const Alias& alias) {
    uint64_t key = listedDigest(alias);
    uint32_t low = static_cast<uint32_t>(key), high = static_cast<uint32_t>(key >> 32);
    for (uint32_t i = 0; i < listed.count; ++i)
        if (listed.names[i].aliasLow == low && listed.names[i].aliasHigh == high) return &listed.names[i];
    return nullptr;
}

// A name the listing showed in this folder, or nullptr.
ListedName* listedName(const char* hostFolder, const char* dosName, size_t length) {
    Alias alias;
    if (listed.count == 0 || std::strcmp(hostFolder, listed.folder) != 0 ||
        !aliasFromDosName(dosName, length, &alias))
        return nullptr;
    return const_cast<ListedName*>(shownAs(alias));
}

// Without memory for it a name goes unnoted, and is looked up as ever.
void append(const Alias& alias, uint32_t identity) {
    size_t needed = (listed.count + size_t{1}) * sizeof(ListedName);
    void* block = reserveMappedMemory(listed.names, &listed.bytes, needed, FirstRoom);
    if (block == nullptr) return;
    listed.names = static_cast<ListedName*>(block);
    uint64_t key = listedDigest(alias);
    listed.names[listed.count++] = {static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32), identity};
}

bool isEntry(const char* hostFolder, const char* hostName, uint32_t identity) {
    char path[HostPathMax + 256];
    size_t length = std::strlen(hostFolder);
    if (length + std::strlen(hostName) + 2 > sizeof path) return false;
    std::memcpy(path, hostFolder, length);
    if (length == 0 || path[length - 1] != '/') path[length++] = '/';
    std::strcpy(path + length, hostName);
    uint32_t now;
    return identityOf(AT_FDCWD, path, &now) && now == identity;
}

// The entry that is `identity`, wherever its name and alias went: 1, or -1
// when it is no longer in the folder.
int findByIdentity(const char* hostFolder, uint32_t identity, ComponentMatch* match) {
    DIR* folder = openFolder(hostFolder);
    if (folder == nullptr) return -1;
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        uint32_t its;
        if (isDotEntry(entry->d_name) || !identityOf(dirfd(folder), entry->d_name, &its) || its != identity)
            continue;
        size_t length = std::strlen(entry->d_name);
        if (length >= sizeof match->hostName) continue;
        std::memcpy(match->hostName, entry->d_name, length + 1);
        found = true;
        break;
    }
    closedir(folder);
    if (!found || aliasOfHostName(hostFolder, match->hostName, &match->alias) != 0) return -1;
    return 1;
}

}  // namespace

void beginListing(const char* hostFolder) {
    unmapMemory(listed.names, listed.bytes);
    listed.names = nullptr;
    listed.bytes = 0;
    listed.count = 0;
    size_t length = std::strlen(hostFolder);
    if (length >= sizeof listed.folder) length = 0;  // such a folder is never listed
    std::memcpy(listed.folder, hostFolder, length);
    listed.folder[length] = '\0';
}

void noteListed(const FolderEntry& entry) {
    if (listed.folder[0] == '\0') return;
    append(entry.alias, entry.identity);
}

void noteFound(const char* hostFolder, const Alias& alias, const char* hostPath) {
    if (std::strcmp(hostFolder, listed.folder) != 0) beginListing(hostFolder);
    uint32_t identity;
    if (listed.folder[0] == '\0' || shownAs(alias) != nullptr || !identityOf(AT_FDCWD, hostPath, &identity))
        return;
    append(alias, identity);
}

void forgetListing() { beginListing(""); }

int findListedComponent(const char* hostFolder, const char* dosName, size_t length, ComponentMatch* match) {
    const ListedName* shown = listedName(hostFolder, dosName, length);
    int found = findComponent(hostFolder, dosName, length, match);
    if (shown == nullptr || found < 0) return found;
    if (found == 1 && isEntry(hostFolder, match->hostName, shown->identity)) return 1;
    // Another entry has the name now, or none has: the one the listing
    // showed is looked for by what it is.
    return findByIdentity(hostFolder, shown->identity, match);
}

void forgetListed(const char* hostFolder, const char* dosName, size_t length) {
    if (ListedName* name = listedName(hostFolder, dosName, length)) name->aliasLow = name->aliasHigh = 0;
}
