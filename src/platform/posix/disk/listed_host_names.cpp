/*
 * Keeps the block of names from one folder's scan and, for each entry shown, its alias with an
 * offset into that block. beginListedHostNames has to come first, as it drops the old record and
 * takes over the block; noteListedHostName then adds entries, and listedHostName searches them in
 * the order noted, for that one folder.
 */
#include "platform/posix/disk/listed_host_names.h"

#include <cstring>

#include "platform/posix/disk/drives.h"
#include "platform/posix/memory/memory.h"

namespace {

struct Shown {
    Alias alias;
    uint32_t name;  // its offset in the kept names
};

struct HostNames {
    char folder[HostPathMax];  // empty while nothing is kept
    KeptNames kept;
    Shown* shown;
    uint32_t count;
    size_t shownBytes;
};

HostNames listing;

}  // namespace

void forgetListedHostNames() {
    releaseKeptNames(&listing.kept);
    unmapMemory(listing.shown, listing.shownBytes);
    listing = HostNames{};
}

void beginListedHostNames(const char* hostFolder, FolderScan* scan) {
    forgetListedHostNames();
    size_t length = std::strlen(hostFolder);
    // Returning here leaves the count at 0 after the forgetting above, so lookups give nullptr.
    if (scan->kept.names == nullptr || length >= sizeof listing.folder) return;
    std::memcpy(listing.folder, hostFolder, length + 1);
    listing.kept = scan->kept;
    // The block has one owner: the scan's copy is emptied, and forgetListedHostNames releases it
    // from here on.
    scan->kept = KeptNames{};
}

void noteListedHostName(const FolderEntry& entry) {
    const char* name = keptNameAt(listing.kept, entry.locator);
    if (name == nullptr) return;
    // Without room a name goes unnoted, and is asked for.
    void* room = reserveMappedMemory(listing.shown, &listing.shownBytes,
                                     (listing.count + size_t{1}) * sizeof(Shown), 4096);
    if (room == nullptr) return;
    listing.shown = static_cast<Shown*>(room);
    // An offset is kept, not a pointer: a name 40 bytes into the block is stored as 40.
    listing.shown[listing.count++] = {entry.alias, static_cast<uint32_t>(name - listing.kept.names)};
}

const char* listedHostName(const char* hostFolder, const char* dosName) {
    Alias alias;
    if (listing.count == 0 || std::strcmp(hostFolder, listing.folder) != 0 ||
        !aliasFromDosName(dosName, std::strlen(dosName), &alias))
        return nullptr;
    for (const Shown* shown = listing.shown; shown != listing.shown + listing.count; ++shown)
        if (sameAlias(shown->alias, alias)) return listing.kept.names + shown->name;
    return nullptr;
}
