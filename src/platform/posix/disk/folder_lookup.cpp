#include "platform/posix/disk/folder_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/posix/disk/folder_scan.h"

namespace {

// Spellings of one name by case are asked of the folder one by one; a name
// with more letters than this has too many of them, and reads the folder.
constexpr size_t MostProbedLetters = 11;  // all of an 8.3 name's

enum class Spellings { None, One, Several, Unknown };

struct BornKey {
    uint32_t seconds, nanoseconds, inode;
    bool operator<(const BornKey& other) const {
        if (seconds != other.seconds) return seconds < other.seconds;
        if (nanoseconds != other.nanoseconds) return nanoseconds < other.nanoseconds;
        return inode < other.inode;
    }
};

// An entry's place in its folder's order, as a folder scan keeps it.
BornKey bornKey(const struct statx& facts) {
    BirthTime born = birthTimeOf(facts);
    return {born.seconds, born.nanoseconds, static_cast<uint32_t>(facts.stx_ino)};
}

struct FoundSpelling {
    char hostName[256];
    bool upperCase;  // spelt in upper case throughout
    struct statx facts;
};

// A folder may be entered without being read: a descriptor for asking it
// about names, or -1.
int folderForNames(const char* hostDirectory) {
    return open(hostDirectory, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The host names that are the code page 437 text `upper` (upper case,
// `length` characters) but for case, asked of the folder: none, the one
// there is (in `found`), several (the holder of the name among them in
// `found`: the one in upper case, else the oldest), or Unknown where the
// folder cannot say (too many spellings, it cannot be searched, or the
// spellings turn out to be one entry, as on a file system without case).
Spellings probeSpellings(int folder, const char* upper, size_t length, FoundSpelling* found) {
    size_t letters[MostProbedLetters];
    size_t letterCount = 0;
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = static_cast<uint8_t>(upper[i]);
        if (dosLower(c) == c) continue;
        if (letterCount == MostProbedLetters) return Spellings::Unknown;
        letters[letterCount++] = i;
    }
    int count = 0;
    for (unsigned lowered = 0; lowered < (1u << letterCount); ++lowered) {
        char name[256];
        size_t nameLength = 0;
        for (size_t i = 0, letter = 0; i < length; ++i) {
            uint8_t c = static_cast<uint8_t>(upper[i]);
            if (letter < letterCount && letters[letter] == i) {
                if (lowered & (1u << letter)) c = dosLower(c);
                ++letter;
            }
            nameLength += utf8FromCp437(c, name + nameLength);
        }
        name[nameLength] = '\0';
        struct statx facts;
        constexpr unsigned Wanted = STATX_INO | STATX_BTIME;
        if (statx(folder, name, AT_SYMLINK_NOFOLLOW, Wanted, &facts) != 0) {
            if (errno == ENOENT) continue;
            return Spellings::Unknown;
        }
        if (count > 0 && facts.stx_ino == found->facts.stx_ino &&
            facts.stx_dev_major == found->facts.stx_dev_major &&
            facts.stx_dev_minor == found->facts.stx_dev_minor)
            return Spellings::Unknown;  // one entry under two spellings, or two links
        bool older = count == 0 || bornKey(facts) < bornKey(found->facts);
        ++count;
        bool upperCase = lowered == 0;
        // Of case twins the one in upper case holds the name, else the oldest.
        if (!found->upperCase && (upperCase || older)) {
            std::memcpy(found->hostName, name, nameLength + 1);
            found->upperCase = upperCase;
            found->facts = facts;
        }
    }
    return count == 0 ? Spellings::None : count == 1 ? Spellings::One : Spellings::Several;
}

// Whether only a host name that is this very 8.3 name (`upper`, code page
// 437) can hold it: no generated alias is without a '~', and a device name
// is never a name of its own.
bool onlyItsOwnName(const char* upper, size_t length) {
    char text[64];
    size_t textLength = 0;
    for (size_t i = 0; i < length; ++i) {
        if (upper[i] == '~') return false;
        textLength += utf8FromCp437(static_cast<uint8_t>(upper[i]), text + textLength);
    }
    Alias alias;
    return (firstAliasOf(text, textLength, &alias) & ClaimsOwnName) != 0;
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
            if (seen->owners++ == 0) copyHostName(seen->owner, name);
            if (flags & IsExactUpperCase) {
                seen->exactOwner = true;
                copyHostName(seen->exact, name);
            }
        } else {
            if (flags & ClaimsOwnName) twinFallbackAlias(&alias);
            // Only an alias of the same first letter can come to it (the
            // seed is a second pass over the name: not for every name).
            if (alias.text[0] == targetAlias.text[0] &&
                mayReachAlias(alias, aliasChainSeed(name, length), targetAlias)) {
                ++seen->reaching;
                if (!(flags & ClaimsOwnName) && sameAlias(alias, targetAlias)) {
                    seen->firstClaim = true;
                    copyHostName(seen->claimant, name);
                }
            }
        }
    }
    char upper[512];
    size_t upperLength;
    if (dosUpperOfHostName(name, length, upper, sizeof upper, &upperLength) &&
        upperLength == targetLength && std::memcmp(upper, target, targetLength) == 0) {
        if (!seen->sameCase || std::strcmp(name, seen->sameCaseName) < 0)
            copyHostName(seen->sameCaseName, name);
        seen->sameCase = true;
    }
}

// 1 and the host name holding the alias, 0 none, -1 unreadable folder.
int settledHolderOf(const char* hostDirectory, const Alias& alias, char* hostName) {
    FolderScan scan;
    if (scanAliasKin(hostDirectory, alias, &scan) != 0) return -1;
    int found = 0;
    for (uint32_t i = 0; i < scan.count && !found; ++i) {
        if (!sameAlias(scan.entries[i].alias, alias)) continue;
        copyHostName(hostName, scan.names + scan.entries[i].sizeLow);
        found = 1;
    }
    releaseFolderScan(&scan);
    return found;
}

// A name in a folder that may be entered but not read: the name as given,
// or in lower case where it was all upper case (as a new entry would be
// named), if there is such a host entry. Its alias is the first it claims;
// what else the folder holds cannot be known.
int unlistedComponent(const char* hostDirectory, const char* dosName, size_t length,
                      ComponentMatch* match) {
    int names = folderForNames(hostDirectory);
    if (names < 0) return -1;
    char asGiven[256];
    size_t givenLength = 0;
    for (size_t i = 0; i < length && givenLength + 3 < sizeof asGiven; ++i)
        givenLength += utf8FromCp437(static_cast<uint8_t>(dosName[i]), asGiven + givenLength);
    asGiven[givenLength] = '\0';
    char newName[256];
    const char* tries[] = {asGiven, hostNameForNewEntry(dosName, length, newName, sizeof newName)
                                        ? newName : nullptr};
    int result = 0;
    for (const char* name : tries) {
        struct stat facts;
        if (name == nullptr || fstatat(names, name, &facts, AT_SYMLINK_NOFOLLOW) != 0) continue;
        copyHostName(match->hostName, name);
        firstAliasOf(name, std::strlen(name), &match->alias);
        result = 1;
        break;
    }
    close(names);
    return result;
}

}  // namespace

void copyHostName(char* to, const char* from) {
    size_t length = std::min<size_t>(std::strlen(from), 255);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

int findComponent(const char* hostDirectory, const char* dosName, size_t length,
                  ComponentMatch* match) {
    char target[256];
    if (length == 0 || length >= sizeof target) return 0;
    for (size_t i = 0; i < length; ++i)
        target[i] = static_cast<char>(dosUpper(static_cast<uint8_t>(dosName[i])));
    Alias targetAlias;
    bool aliasShaped = aliasFromDosName(target, length, &targetAlias);
    if (aliasShaped && onlyItsOwnName(target, length)) {
        int names = folderForNames(hostDirectory);
        if (names < 0) return -1;
        FoundSpelling found{};
        Spellings spellings = probeSpellings(names, target, length, &found);
        close(names);
        if (spellings == Spellings::None) return 0;
        if (spellings != Spellings::Unknown) {
            copyHostName(match->hostName, found.hostName);
            match->alias = targetAlias;
            return 1;
        }
    }

    DIR* folder = openFolder(hostDirectory);
    if (folder == nullptr)
        return errno == EACCES ? unlistedComponent(hostDirectory, dosName, length, match) : -1;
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
        copyHostName(match->hostName, holder);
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
    copyHostName(match->hostName, seen.sameCaseName);
    return aliasOfHostName(hostDirectory, match->hostName, &match->alias) == 0 ? 1 : 0;
}

int aliasOfHostName(const char* hostDirectory, const char* hostName, Alias* alias) {
    Alias mine;
    uint8_t myFlags = firstAliasOf(hostName, std::strlen(hostName), &mine);
    int names = folderForNames(hostDirectory);
    if (names < 0) return -1;
    struct stat facts;
    bool present = fstatat(names, hostName, &facts, AT_SYMLINK_NOFOLLOW) == 0;
    Spellings spellings = Spellings::Unknown;
    FoundSpelling holder{};
    if (present && (myFlags & ClaimsOwnName)) {
        // A name of its own is held by itself, unless a case twin takes it.
        char text[13];
        aliasText(mine, text);
        spellings = probeSpellings(names, text, std::strlen(text), &holder);
    }
    close(names);
    if (!present) return -1;
    if ((spellings == Spellings::One || spellings == Spellings::Several) &&
        std::strcmp(holder.hostName, hostName) == 0) {
        *alias = mine;
        return 0;
    }
    DIR* folder = openFolder(hostDirectory);
    if (folder == nullptr && errno == EACCES) {
        // A folder that cannot be read: the alias the name claims first.
        if (myFlags & ClaimsOwnName && spellings != Spellings::One) twinFallbackAlias(&mine);
        *alias = mine;
        return 0;
    }
    if (folder == nullptr) return -1;
    present = false;
    bool contested = false;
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
        contested = contested ||
                    (theirs.text[0] == mine.text[0] &&
                     mayReachAlias(theirs, aliasChainSeed(name, std::strlen(name)), mine));
    }
    closedir(folder);
    if (!present) return -1;
    if (!contested) {
        *alias = mine;
        return 0;
    }
    FolderScan scan;
    if (scanAliasKin(hostDirectory, mine, &scan) != 0) return -1;
    int result = -1;
    for (uint32_t i = 0; i < scan.count && result != 0; ++i) {
        if (std::strcmp(scan.names + scan.entries[i].sizeLow, hostName) != 0) continue;
        *alias = scan.entries[i].alias;
        result = 0;
    }
    releaseFolderScan(&scan);
    return result;
}
