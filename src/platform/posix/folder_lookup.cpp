#include "platform/posix/folder_lookup.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "platform/posix/folder_scan.h"

namespace {

// Host names are at most 255 bytes; the buffers hold 256.
void copyName(char* to, const char* from) {
    size_t length = std::min<size_t>(std::strlen(from), 255);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

// What one pass over the folder found for a typed name.
struct NameSightings {
    int owners;  // host names that are this 8.3 name of their own
    char owner[256];
    bool exactOwner;  // one of them is already in upper case
    char exact[256];
    int reaching;  // host names whose first tries of a generated alias may come to it
    bool firstClaim;  // ... one of them with it as its very first alias
    char claimant[256];
    bool sameCase;  // a host name equal to it but for case
    char sameCaseName[256];
};

void lookAtEntry(const char* name, const char* target, size_t targetLength, bool aliasShaped,
                 const Alias& targetAlias, NameSightings* seen) {
    size_t length = std::strlen(name);
    if (aliasShaped) {
        Alias alias;
        uint8_t flags = firstAliasOf(name, length, &alias);
        if ((flags & ClaimsOwnName) && sameAlias(alias, targetAlias)) {
            if (seen->owners++ == 0) copyName(seen->owner, name);
            if (flags & IsExactUpperCase) {
                seen->exactOwner = true;
                copyName(seen->exact, name);
            }
        } else {
            if (flags & ClaimsOwnName) twinFallbackAlias(&alias);
            if (mayReachAlias(alias, aliasChainSeed(name, length), targetAlias)) {
                ++seen->reaching;
                if (!(flags & ClaimsOwnName) && sameAlias(alias, targetAlias)) {
                    seen->firstClaim = true;
                    copyName(seen->claimant, name);
                }
            }
        }
    }
    char upper[512];
    size_t upperLength;
    if (dosUpperOfHostName(name, length, upper, sizeof upper, &upperLength) &&
        upperLength == targetLength && std::memcmp(upper, target, targetLength) == 0) {
        if (!seen->sameCase || std::strcmp(name, seen->sameCaseName) < 0)
            copyName(seen->sameCaseName, name);
        seen->sameCase = true;
    }
}

// 1 and the host name holding the alias, 0 none, -1 unreadable folder.
int settledHolderOf(const char* hostDirectory, const Alias& alias, char* hostName) {
    FolderScan scan;
    if (scanFolder(hostDirectory, ScanPurpose::Naming, &scan) != 0) return -1;
    int found = 0;
    for (uint32_t i = 0; i < scan.count && !found; ++i) {
        if (!sameAlias(scan.entries[i].alias, alias)) continue;
        copyName(hostName, scan.names + scan.entries[i].sizeLow);
        found = 1;
    }
    releaseFolderScan(&scan);
    return found;
}

}  // namespace

int findComponent(const char* hostDirectory, const char* dosName, size_t length,
                  ComponentMatch* match) {
    char target[256];
    if (length == 0 || length >= sizeof target) return 0;
    for (size_t i = 0; i < length; ++i)
        target[i] = static_cast<char>(dosUpper(static_cast<uint8_t>(dosName[i])));
    Alias targetAlias;
    bool aliasShaped = aliasFromDosName(target, length, &targetAlias);

    DIR* folder = openFolder(hostDirectory);
    if (folder == nullptr) return -1;
    NameSightings seen{};
    while (const dirent* found = readdir(folder))
        if (!isDotEntry(found->d_name))
            lookAtEntry(found->d_name, target, length, aliasShaped, targetAlias, &seen);
    closedir(folder);

    // Who holds the alias: a host name that is it by itself (of case twins
    // the one in upper case, else the oldest); else the one name whose first
    // alias it is, when no other name's tries can come to it. Anything less
    // plain takes the settled aliases of the whole folder.
    const char* holder = nullptr;
    bool unsettled = false;
    size_t tail = aliasShaped ? generatedTailLength(targetAlias) : 0;
    if (seen.owners == 1) holder = seen.owner;
    else if (seen.owners > 1 && seen.exactOwner) holder = seen.exact;
    else if (seen.owners > 1) unsettled = true;
    else if (tail > 3) unsettled = true;
    else if (seen.reaching == 1 && seen.firstClaim) holder = seen.claimant;
    else if (seen.reaching > 0) unsettled = true;
    if (holder != nullptr) {
        copyName(match->hostName, holder);
        match->alias = targetAlias;
        return 1;
    }
    if (unsettled) {
        int settled = settledHolderOf(hostDirectory, targetAlias, match->hostName);
        if (settled < 0) return -1;
        if (settled == 1) {
            match->alias = targetAlias;
            return 1;
        }
    }
    if (!seen.sameCase) return 0;
    copyName(match->hostName, seen.sameCaseName);
    return aliasOfHostName(hostDirectory, match->hostName, &match->alias) == 0 ? 1 : 0;
}

int aliasOfHostName(const char* hostDirectory, const char* hostName, Alias* alias) {
    Alias mine;
    uint8_t myFlags = firstAliasOf(hostName, std::strlen(hostName), &mine);
    DIR* folder = openFolder(hostDirectory);
    if (folder == nullptr) return -1;
    bool present = false, contested = false;
    while (const dirent* found = readdir(folder)) {
        const char* name = found->d_name;
        if (isDotEntry(name)) continue;
        if (std::strcmp(name, hostName) == 0) {
            present = true;
            continue;
        }
        Alias theirs;
        uint8_t flags = firstAliasOf(name, std::strlen(name), &theirs);
        bool theyOwn = flags & ClaimsOwnName;
        if (myFlags & ClaimsOwnName) {
            // An upper-case name always keeps itself; otherwise a twin may win.
            contested = contested ||
                        (theyOwn && !(myFlags & IsExactUpperCase) && sameAlias(theirs, mine));
            continue;
        }
        // A name that is this alias by itself takes it first; another whose
        // tries may come to it may be older.
        if (theyOwn && sameAlias(theirs, mine)) contested = true;
        if (theyOwn) twinFallbackAlias(&theirs);
        contested = contested || mayReachAlias(theirs, aliasChainSeed(name, std::strlen(name)), mine);
    }
    closedir(folder);
    if (!present) return -1;
    if (!contested) {
        *alias = mine;
        return 0;
    }
    FolderScan scan;
    if (scanFolder(hostDirectory, ScanPurpose::Naming, &scan) != 0) return -1;
    int result = -1;
    for (uint32_t i = 0; i < scan.count && result != 0; ++i) {
        if (std::strcmp(scan.names + scan.entries[i].sizeLow, hostName) != 0) continue;
        *alias = scan.entries[i].alias;
        result = 0;
    }
    releaseFolderScan(&scan);
    return result;
}
