#include "platform/posix/disk/listed_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/posix/disk/drives.h"
#include "platform/posix/disk/folder_names.h"
#include "platform/posix/disk/host_paths.h"
#include "platform/posix/disk/keyed_digests.h"
#include "platform/posix/memory/memory.h"

namespace {

// One listed alias in 10 bytes: a 48-bit key, the alias's digest over the
// locator of its host name (what the record is ordered and searched by),
// and the identity of its entry. The locator takes what the folder's reads
// need (19 bits for 100,000 entries) and the digest the rest, so that a
// name that was not listed meets the digest of one that was about once in
// 5,000 looks into a listing of 100,000; that name is then told apart by
// the host name read again, whose own aliases the digest must be one of
// (see judge). An entry put in the place of a listed one passes for it once
// in 4 * 10^9.
struct ListedName {
    uint16_t key[3];  // the high part first
    uint16_t identity[2];
};
static_assert(sizeof(ListedName) == 10);

constexpr unsigned KeyBits = 48;
constexpr size_t NameSpace = size_t{1} << 35;  // address space only
constexpr size_t FirstRoom = 64 * 1024;
// Listed entries of one digest that a lookup follows (a folder of
// millions has a few); a name with more reaches nothing.
constexpr int MostOfADigest = 16;

struct Listing {
    char folder[HostPathMax];  // empty while nothing is listed
    ListedName* names;
    uint32_t count;
    size_t committed, reserved;
    uint64_t locatorMask;  // of a key; all of it set: no locator
    // Put in order by a lookup, but not by the first: the first screen asks
    // for one name (the selected one's host name) and pays no sorting.
    bool sorted;
    bool lookedUp;  // since the listing began
    // The folder as the listing opened it (-1: none), and where its reads
    // began, to read a name again.
    int descriptor = -1;
    int64_t* readStarts;
    uint32_t readCount;
    size_t readStartBytes;
    struct stat facts;  // the folder's, as its listing began
    bool settled;       // its times tell whether it has changed since
    bool everyEntry;    // the listing was to show the whole folder...
    bool whole;         // ... and it did: an alias it did not show is no entry's
};

Listing listed;

uint64_t keyOf(const ListedName& name) {
    return uint64_t{name.key[0]} << 32 | uint64_t{name.key[1]} << 16 | name.key[2];
}

uint32_t identityOf(const ListedName& name) { return uint32_t{name.identity[0]} << 16 | name.identity[1]; }

ListedName listedName(uint64_t key, uint32_t identity) {
    return {{static_cast<uint16_t>(key >> 32), static_cast<uint16_t>(key >> 16), static_cast<uint16_t>(key)},
            {static_cast<uint16_t>(identity >> 16), static_cast<uint16_t>(identity)}};
}

uint64_t digestOf(const Alias& alias) { return aliasDigest(alias) >> (64 - KeyBits) & ~listed.locatorMask; }
uint64_t digestOf(const ListedName& name) { return keyOf(name) & ~listed.locatorMask; }

uint32_t locatorOf(const ListedName& name) {
    uint64_t locator = keyOf(name) & listed.locatorMask;
    return locator == listed.locatorMask ? NoLocator : static_cast<uint32_t>(locator);
}

uint64_t keyFor(const Alias& alias, uint32_t locator) {
    return digestOf(alias) | (locator <= listed.locatorMask ? locator : listed.locatorMask);
}

enum class Standing { Elsewhere, Changed, Unchanged };

// Whether the folder's path still names the folder listed, whose names can
// then be read again where the listing read them; and whether it is still
// as it was when its listing began (see listed_names.h), when its entries
// hold the aliases it showed.
Standing folderStanding() {
    struct stat now;
    const struct stat& then = listed.facts;
    if (listed.descriptor < 0 || stat(listed.folder, &now) != 0 || !sameDirectory(now, then))
        return Standing::Elsewhere;
    return listed.settled && sameChangeTimes(now, then) ? Standing::Unchanged : Standing::Changed;
}

// A record of a folder whose names were read in `readCount` reads.
void startRecord(const char* hostFolder, uint32_t readCount) {
    forgetListing();
    size_t length = std::strlen(hostFolder);
    if (length >= sizeof listed.folder) return;  // such a folder is never listed
    std::memcpy(listed.folder, hostFolder, length + 1);
    listed.locatorMask = (uint64_t{1} << locatorBitsFor(readCount)) - 1;
    listed.names = static_cast<ListedName*>(reserveAddressSpace(NameSpace, &listed.reserved));
}

bool isRecordOf(const char* hostFolder) {
    return listed.folder[0] != '\0' && std::strcmp(hostFolder, listed.folder) == 0;
}

// Without memory for it a name goes unnoted, and is looked up as ever.
bool append(const ListedName& name) {
    size_t needed = (listed.count + size_t{1}) * sizeof(ListedName);
    if (listed.names == nullptr ||
        !commitAddressSpace(listed.names, listed.reserved, &listed.committed, needed, FirstRoom))
        return false;
    listed.names[listed.count++] = name;
    return true;
}

bool byKey(const ListedName& a, const ListedName& b) { return keyOf(a) < keyOf(b); }

void sortNames() {
    if (!listed.sorted) std::sort(listed.names, listed.names + listed.count, byKey);
    listed.sorted = true;
}

// The names of the alias's digest, in order.
std::pair<ListedName*, ListedName*> sortedNamesOf(const Alias& alias) {
    sortNames();
    uint64_t digest = digestOf(alias);
    ListedName* end = listed.names + listed.count;
    ListedName* first = std::lower_bound(listed.names, end, digest,
                                         [](const ListedName& n, uint64_t d) { return keyOf(n) < d; });
    ListedName* last = first;
    while (last != end && digestOf(*last) == digest) ++last;
    return {first, last};
}

// The names of the alias's digest (into `found`, MostOfADigest of them at
// most) and how many there are; the first lookup of a listing reads the
// record as it is, 0.1 ms for 100,000 names, and leaves it to the next to
// put the record in order.
int namesOf(const Alias& alias, const ListedName** found) {
    int count = 0;
    if (!listed.sorted && !listed.lookedUp) {
        listed.lookedUp = true;
        uint64_t digest = digestOf(alias);
        for (const ListedName* name = listed.names; name != listed.names + listed.count; ++name)
            if (digestOf(*name) == digest && count++ < MostOfADigest) found[count - 1] = name;
        return count;
    }
    auto [first, last] = sortedNamesOf(alias);
    for (const ListedName* name = first; name != last; ++name)
        if (count++ < MostOfADigest) found[count - 1] = name;
    return count;
}

bool identityAt(int folder, const char* path, uint32_t* identity) {
    struct statx facts;
    if (statx(folder, path, AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &facts) != 0) return false;
    *identity = identityOfFacts(facts);
    return true;
}

bool identityIn(const char* hostFolder, const char* hostName, uint32_t* identity) {
    char path[HostPathMax + 256];
    return hostPathIn(hostFolder, hostName, path, sizeof path) && identityAt(AT_FDCWD, path, identity);
}

// The host name of a listed entry where the listing read it, if the entry
// found there is still that one.
bool readWhereListed(const ListedName& name, char* hostName) {
    uint32_t locator = locatorOf(name), identity;
    return locator != NoLocator &&
           readNameAgain(listed.descriptor, listed.readStarts, listed.readCount, locator, hostName) &&
           identityAt(listed.descriptor, hostName, &identity) && identity == identityOf(name);
}

// What a listed entry's host name says of the alias looked for, where the
// entry's listed alias had the digest of that one: the name may hold the
// alias; it may hold another of the digest (so the alias looked for is
// another one, not listed); or neither, as when the entry was renamed since.
enum class Verdict { HoldsIt, HoldsAnother, Neither };

struct Judged {
    const Alias* alias;
    uint64_t digest;
    bool another;
};

bool judgeAlias(const Alias& alias, void* context) {
    Judged* judged = static_cast<Judged*>(context);
    if (sameAlias(alias, *judged->alias)) return true;
    if (digestOf(alias) == judged->digest) judged->another = true;
    return false;
}

Verdict judge(const char* hostName, const Alias& alias) {
    Judged judged{&alias, digestOf(alias), false};
    if (someAliasOf(hostName, std::strlen(hostName), judgeAlias, &judged)) return Verdict::HoldsIt;
    return judged.another ? Verdict::HoldsAnother : Verdict::Neither;
}

// The listed entry found under `hostName`: 1 with its alias now, which is
// the one it was listed under while the folder is unchanged; -1 when it
// cannot be told.
int listedEntry(const char* hostFolder, const char* hostName, const Alias& alias, bool unchanged,
                ComponentMatch* match) {
    copyHostName(match->hostName, hostName);
    if (unchanged) {
        match->alias = alias;
        return 1;
    }
    return aliasOfHostName(hostFolder, match->hostName, &match->alias) == 0 ? 1 : -1;
}

// The entry that is `identity`, wherever its name went: 1, or -1 when it is
// no longer in the folder.
int findByIdentity(const char* hostFolder, uint32_t identity, ComponentMatch* match) {
    DIR* folder = openFolder(hostFolder);
    if (folder == nullptr) return -1;
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        uint32_t its;
        if (isDotEntry(entry->d_name) || !identityAt(dirfd(folder), entry->d_name, &its) || its != identity)
            continue;
        if (std::strlen(entry->d_name) >= sizeof match->hostName) continue;
        copyHostName(match->hostName, entry->d_name);
        found = true;
        break;
    }
    closedir(folder);
    if (!found || aliasOfHostName(hostFolder, match->hostName, &match->alias) != 0) return -1;
    return 1;
}

// The listed entries of the name's digest are not where the listing read
// them (the folder changed, or they were found singly): the name's holder
// now, if it is one of them, else the one entry wherever it went.
int findMoved(const char* hostFolder, const char* dosName, size_t length, const Alias& alias,
              const uint32_t* identities, int count, ComponentMatch* match) {
    int found = findComponent(hostFolder, dosName, length, match);
    if (found < 0) return -1;
    uint32_t its;
    if (found == 1 && identityIn(hostFolder, match->hostName, &its))
        for (int i = 0; i < count; ++i)
            if (identities[i] == its) return 1;
    if (count != 1) return -1;
    ComponentMatch elsewhere;
    if (findByIdentity(hostFolder, identities[0], &elsewhere) != 1) return -1;
    // Listed under another alias of the same digest: this name was not listed.
    if (judge(elsewhere.hostName, alias) == Verdict::HoldsAnother) return found;
    *match = elsewhere;
    return 1;
}

}  // namespace

void beginListing(const char* hostFolder, FolderScan* scan, bool everyEntry) {
    startRecord(hostFolder, scan->keepsFolder ? scan->readCount : 0);
    if (listed.folder[0] == '\0') return;
    listed.everyEntry = everyEntry;
    if (!scan->keepsFolder) return;
    listed.descriptor = scan->descriptor;
    listed.readStarts = scan->readStarts;
    listed.readCount = scan->readCount;
    listed.readStartBytes = scan->readStartBytes;
    listed.facts = scan->folder;
    listed.settled = scan->settled && keepsLocalTime(listed.descriptor, listed.facts.st_dev);
    scan->keepsFolder = false;
    scan->readStarts = nullptr;
    scan->readStartBytes = 0;
    scan->readCount = 0;
}

void noteListed(const FolderEntry& entry) {
    if (listed.folder[0] == '\0') return;
    if (!append(listedName(keyFor(entry.alias, entry.locator), entry.identity))) listed.everyEntry = false;
    listed.sorted = false;  // a lookup in the middle of the listing may have sorted the rest
}

void endListing(bool showedAll) { listed.whole = listed.everyEntry && showedAll; }

void noteFound(const char* hostFolder, const Alias& alias, const char* hostPath) {
    if (!isRecordOf(hostFolder)) startRecord(hostFolder, 0);
    if (listed.folder[0] == '\0') return;
    const ListedName* found[MostOfADigest];
    uint32_t identity;
    if (namesOf(alias, found) > 0 || !identityAt(AT_FDCWD, hostPath, &identity)) return;
    // A name a listing of the whole folder did not have: the folder changed.
    listed.whole = false;
    ListedName name = listedName(keyFor(alias, NoLocator), identity);
    if (!append(name) || !listed.sorted) return;
    ListedName* end = listed.names + listed.count - 1;
    std::rotate(std::upper_bound(listed.names, end, name, byKey), end, end + 1);
}

void forgetListing() {
    if (listed.descriptor >= 0) close(listed.descriptor);
    unmapMemory(listed.readStarts, listed.readStartBytes);
    unmapMemory(listed.names, listed.reserved);
    listed = Listing{};
}

int findListedComponent(const char* hostFolder, const char* dosName, size_t length, ComponentMatch* match) {
    Alias alias;
    if (!isRecordOf(hostFolder) || listed.count == 0 || !aliasFromDosName(dosName, length, &alias))
        return findComponent(hostFolder, dosName, length, match);
    const ListedName* names[MostOfADigest];
    int count = namesOf(alias, names);
    if (count > MostOfADigest) return -1;
    Standing standing = count == 0 ? Standing::Elsewhere : folderStanding();
    bool unchanged = standing == Standing::Unchanged;
    uint32_t moved[MostOfADigest];
    int movedCount = 0;
    for (const ListedName* name : std::span(names, static_cast<size_t>(count))) {
        char hostName[256];
        if (standing != Standing::Elsewhere && readWhereListed(*name, hostName)) {
            Verdict verdict = judge(hostName, alias);
            if (verdict == Verdict::HoldsAnother) continue;
            // Neither, in a folder that has not changed: a name crowds
            // pushed past the tries that judge follows.
            return listedEntry(hostFolder, hostName, alias, unchanged, match);
        }
        if (unchanged && locatorOf(*name) != NoLocator) listed.settled = false;  // it changed within its tick
        moved[movedCount++] = identityOf(*name);
    }
    if (movedCount > 0) return findMoved(hostFolder, dosName, length, alias, moved, movedCount, match);
    // A generated alias that a listing of the whole unchanged folder did not
    // show is no entry's: no host name can be such a name but for case
    // without holding it.
    if (listed.whole && std::memchr(dosName, '~', length) != nullptr &&
        (count == 0 ? folderStanding() : standing) == Standing::Unchanged)
        return 0;
    return findComponent(hostFolder, dosName, length, match);
}

void forgetListed(const char* hostFolder, const char* dosName, size_t length) {
    Alias alias;
    if (!isRecordOf(hostFolder) || listed.count == 0 || !aliasFromDosName(dosName, length, &alias)) return;
    auto [first, last] = sortedNamesOf(alias);
    if (first == last) return;
    std::copy(last, listed.names + listed.count, first);
    listed.count -= static_cast<uint32_t>(last - first);
    listed.whole = false;
}
