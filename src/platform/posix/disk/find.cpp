#include "platform/posix/disk/find.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/disk/attributes.h"
#include "platform/posix/disk/automatic_drives.h"
#include "platform/posix/disk/folder_lookup.h"
#include "platform/posix/disk/folder_scan.h"
#include "platform/posix/disk/listed_host_names.h"
#include "platform/posix/disk/listed_names.h"
#include "platform/posix/memory/memory.h"
#include "platform/posix/disk/resolve.h"
#include "platform/posix/names/names.h"

namespace {

// Enough for a tree walk that keeps one search open per level, deep as
// folders within a current directory's 63 characters go.
constexpr int SearchSlots = 32;
constexpr int SlotBits = 5;
constexpr int NoSearch = -1;
constexpr size_t ReleaseStep = 64 * 1024;

struct Search {
    const FindRecord* owner;  // the record it was started with; nullptr: the slot is free
    unsigned generation;
    unsigned long lastUse;
    FolderEntry dots[2];
    uint32_t dotCount;
    FolderScan scan;  // the entries that match, oldest first
    uint32_t next;    // counting the dots first
    size_t givenBack; // bytes at the start of scan.entries already handed out and released
    bool listing;     // of the current directory: what it hands out is noted (listed_names.h)
};

Search searches[SearchSlots];
unsigned long useCounter;

void endSearch(Search* search) {
    if (search->listing) endListing(false);  // what it showed still holds, but not what it did not
    releaseFolderScan(&search->scan);
    search->owner = nullptr;
    search->dotCount = 0;
    search->next = 0;
    search->givenBack = 0;
    search->listing = false;
}

Search* slotFor(const FindRecord* record) {
    Search* chosen = nullptr;
    for (Search& search : searches)
        if (search.owner == record) chosen = &search;
    for (Search& search : searches)
        if (!chosen && search.owner == nullptr) chosen = &search;
    if (!chosen) {
        chosen = &searches[0];
        for (Search& search : searches)
            if (search.lastUse < chosen->lastUse) chosen = &search;
    }
    endSearch(chosen);
    ++chosen->generation;
    return chosen;
}

int searchNumber(const Search* search) {
    int slot = static_cast<int>(search - searches);
    unsigned number = (search->generation << SlotBits) & 0x7FFFFFFFu;
    return static_cast<int>(number) | slot;
}

void fillRecord(const FolderEntry& entry, uint64_t size, FindRecord* record) {
    record->attribute = entry.attribute;
    record->time = entry.time;
    record->date = entry.date;
    record->size = size;
    aliasText(entry.alias, record->name);
}

bool allowedBy(uint8_t attribute, uint8_t mask) {
    uint8_t special = attribute & (AttrHidden | AttrSystem | AttrDirectory);
    return (special & ~mask) == 0;
}

// "." and ".." show only the date and time of their folder (what `facts`
// says of it), so no record of the folder is read for them.
void dotEntry(const struct stat& facts, bool parent, FolderEntry* entry) {
    std::memset(entry, 0, sizeof *entry);
    FatStamp stamp = fatStampOfHostTime(facts.st_mtim.tv_sec);
    entry->date = stamp.date;
    entry->time = stamp.time;
    entry->attribute = AttrDirectory;
    entry->alias = dotEntryAlias(parent);
}

bool describeParentDot(const char* hostDirectory, FolderEntry* entry) {
    struct stat facts;
    if (stat(hostDirectory, &facts) != 0) return false;
    dotEntry(facts, true, entry);
    return true;
}

// Splits the pattern into its folder part and its last part; `facts`: what
// the folder is.
bool locateFolder(const char* pattern, ResolvedPath* folder, const char** lastPart,
                  struct stat* facts) {
    const char* last = pattern;
    for (const char* c = pattern; *c; ++c)
        if (*c == '\\' || *c == '/' || (c == pattern + 1 && *c == ':')) last = c + 1;
    char folderPart[DosPathMax + 1];
    size_t length = static_cast<size_t>(last - pattern);
    if (length > DosPathMax) return false;
    std::memcpy(folderPart, pattern, length);
    folderPart[length] = '\0';
    // "C:" alone is the current directory of C; "\" is the root.
    if (length == 0 || (length == 2 && folderPart[1] == ':')) {
        folderPart[length++] = '.';
        folderPart[length] = '\0';
    }
    *lastPart = last;
    if (resolvePath(folderPart, folder) != 0 || !folder->exists) return false;
    if (std::strlen(folder->dos) > DosDirectoryMax) return false;
    return stat(folder->host, facts) == 0 && S_ISDIR(facts->st_mode);
}

bool isCurrentDirectory(const ResolvedPath& folder) {
    return folder.drive == currentDrive() &&
           std::strcmp(folder.host, driveHostDirectory(folder.drive)) == 0;
}

// A last part without wildcards names one entry, found as any DOS name is.
int findOne(const ResolvedPath& folder, const struct stat& facts, const char* name, uint8_t mask,
            FindRecord* record) {
    size_t length = std::strlen(name);
    FolderEntry entry;
    uint64_t size = 0;
    bool dot = std::strcmp(name, ".") == 0, dotDot = std::strcmp(name, "..") == 0;
    if (dot || dotDot) {
        if (folder.dos[0] == '\0') return -1;
        if (dot) dotEntry(facts, false, &entry);
        else if (!describeParentDot(folder.parentHost, &entry)) return -1;
    } else {
        ComponentMatch match;
        int found = findListedComponent(folder.host, name, length, &match);
        if (found < 0) forgetListed(folder.host, name, length);
        if (found != 1) return -1;
        char path[HostPathMax];
        if (!hostPathIn(folder.host, match.hostName, path, sizeof path)) return -1;
        if (describeHostEntry(path, &entry, &size) != 0) return -1;
        entry.alias = match.alias;
        if (isCurrentDirectory(folder)) noteFound(folder.host, match.alias, path);
    }
    if (!allowedBy(entry.attribute, mask)) return -1;
    fillRecord(entry, size, record);
    record->search = NoSearch;
    return 0;
}

struct Wanted {
    Alias pattern;
    uint8_t mask;
};

bool isWanted(const FolderEntry& entry, const void* context) {
    const Wanted& wanted = *static_cast<const Wanted*>(context);
    return patternMatches(wanted.pattern, entry.alias) && allowedBy(entry.attribute, wanted.mask);
}

int nextOf(Search* search, FindRecord* record) {
    uint32_t total = search->dotCount + search->scan.count;
    if (search->next >= total) {
        if (search->listing) endListing(true);
        search->listing = false;
        endSearch(search);
        return -1;
    }
    uint32_t at = search->next++;
    if (at < search->dotCount) {
        fillRecord(search->dots[at], 0, record);
    } else {
        uint32_t index = at - search->dotCount;
        const FolderEntry& entry = search->scan.entries[index];
        fillRecord(entry, scannedSize(search->scan, index), record);
        if (search->listing) {
            noteListed(entry);
            noteListedHostName(entry);
        }
        // A listing copies each entry as it comes: what it has is not kept
        // twice, which halves the memory of a big folder's listing.
        size_t handedOut = (index + size_t{1}) * sizeof(FolderEntry);
        if (handedOut - search->givenBack >= ReleaseStep) {
            releaseLeadingPages(search->scan.entries, handedOut);
            search->givenBack = handedOut;
        }
    }
    search->lastUse = ++useCounter;
    record->search = searchNumber(search);
    return 0;
}

}  // namespace

void forgetSearches() {
    for (Search& search : searches) endSearch(&search);
}

int findFirst(const char* pattern, uint8_t attributeMask, FindRecord* record) {
    for (Search& search : searches)
        if (search.owner == record) endSearch(&search);
    record->search = NoSearch;
    ResolvedPath folder;
    struct stat facts;
    const char* last;
    if (!locateFolder(pattern, &folder, &last, &facts) || *last == '\0') return -1;
    size_t length = std::strlen(last);
    if (!hasWildcards(last, length)) {
        int found = findOne(folder, facts, last, attributeMask, record);
        if (found == 0 || namesOneEntry(last, length)) return found;
    }

    Search* search = slotFor(record);
    Alias expanded = expandPattern(last, length);
    // The root of a drive given to a deep folder has a parent as well.
    const char* parent = folder.dos[0] != '\0' ? folder.parentHost : hostParentOfRoot(folder.drive);
    if (parent != nullptr && (attributeMask & AttrDirectory)) {
        for (int which = 0; which < 2; ++which) {
            FolderEntry& dot = search->dots[search->dotCount];
            if (which == 0) dotEntry(facts, false, &dot);
            if ((which == 0 || describeParentDot(parent, &dot)) && patternMatches(expanded, dot.alias))
                ++search->dotCount;
        }
    }
    // A listing of the current directory makes a new record of it: the old
    // one goes first, so that the two are never held at once.
    bool current = isCurrentDirectory(folder);
    if (current) {
        for (Search& other : searches) other.listing = false;
        forgetListing();
        forgetListedHostNames();
    }
    // A folder that may be entered but not read lists as its dots alone,
    // so that the way up is still there.
    if (scanFolder(folder.host, ScanPurpose::Listing, &search->scan) != 0 &&
        (errno != EACCES || search->dotCount == 0)) {
        endSearch(search);
        return -1;
    }
    Wanted wanted{expanded, attributeMask};
    uint32_t found = search->scan.count;
    keepEntries(&search->scan, isWanted, &wanted);
    if (current) {
        beginListedHostNames(folder.host, &search->scan);
        beginListing(folder.host, &search->scan, search->scan.count == found);
        search->listing = true;
    } else {
        releaseKeptNames(&search->scan.kept);  // only the listing shows host names
    }
    search->owner = record;
    return nextOf(search, record);
}

// The search is the one the record's search field names, as the search
// state of DOS travels in its record: a copy of the record goes on with it.
int findNext(FindRecord* record) {
    if (record->search < 0) return -1;
    Search* search = &searches[record->search & (SearchSlots - 1)];
    if (search->owner == nullptr || searchNumber(search) != record->search) return -1;
    return nextOf(search, record);
}
