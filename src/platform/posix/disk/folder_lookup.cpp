#include "platform/posix/disk/folder_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/posix/disk/drives.h"
#include "platform/posix/disk/folder_names.h"
#include "platform/posix/disk/folder_scan.h"
#include "platform/posix/disk/host_paths.h"

namespace {

// Spellings of one name by case are asked of the folder one by one; a name
// with more letters than this has too many of them, and reads the folder.
constexpr size_t MostProbedLetters = 11;  // all of an 8.3 name's

enum class Spellings { None, One, Several, Unknown };

struct BornKey {
    uint32_t bornSeconds, bornNanoseconds, inode;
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

bool sameEntry(const struct statx& a, const struct statx& b) {
    return a.stx_ino == b.stx_ino && a.stx_dev_major == b.stx_dev_major &&
           a.stx_dev_minor == b.stx_dev_minor;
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
        if (count > 0 && sameEntry(facts, found->facts))
            return Spellings::Unknown;  // one entry under two spellings, or two links
        bool older = count == 0 || bornBefore(bornKey(facts), bornKey(found->facts));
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

// `upper` (code page 437) as a host name, in lower case where `lower`.
void spellingByCase(const char* upper, size_t length, bool lower, char* name) {
    size_t nameLength = 0;
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = static_cast<uint8_t>(upper[i]);
        nameLength += utf8FromCp437(lower ? dosLower(c) : c, name + nameLength);
    }
    name[nameLength] = '\0';
}

// The characters of `upper` (code page 437) that have a lower case.
size_t lettersIn(const char* upper, size_t length) {
    size_t letters = 0;
    for (size_t i = 0; i < length; ++i)
        if (dosLower(static_cast<uint8_t>(upper[i])) != static_cast<uint8_t>(upper[i])) ++letters;
    return letters;
}

// Whether asking a folder every spelling by case of a name with this many
// letters costs fewer calls than reading its names, a few blocks a read: so
// a big folder is asked the spellings of a short name.
bool spellingsCostLess(const struct stat& folder, size_t letters) {
    if (letters > MostProbedLetters) return false;
    uint64_t reads = 2 + static_cast<uint64_t>(folder.st_size) / 4096;
    return (uint64_t{1} << letters) < reads;
}

// The spellings of an 8.3 name of its own (`upper`) that can settle it
// without the folder's names: in upper case, which holds the name wherever
// it is an entry (the spelling in lower case then tells a file system
// without case, where both are the one entry); and where the name has a
// single letter, in lower case, its only other spelling. Any other name
// found in lower or mixed case may have an older twin in another mixed
// case, which only the folder's names show: Unknown.
Spellings likelySpellings(int folder, const char* upper, size_t length, FoundSpelling* found) {
    size_t letters = lettersIn(upper, length);
    char upperName[256], lowerName[256];
    spellingByCase(upper, length, false, upperName);
    spellingByCase(upper, length, true, lowerName);
    constexpr unsigned Wanted = STATX_INO;
    struct statx facts, lowerFacts;
    if (statx(folder, upperName, AT_SYMLINK_NOFOLLOW, Wanted, &facts) == 0) {
        copyHostName(found->hostName, upperName);
        found->upperCase = true;
        if (letters == 0) return Spellings::One;
        if (statx(folder, lowerName, AT_SYMLINK_NOFOLLOW, Wanted, &lowerFacts) != 0)
            return errno == ENOENT ? Spellings::One : Spellings::Unknown;
        return sameEntry(facts, lowerFacts) ? Spellings::Unknown : Spellings::Several;
    }
    if (errno != ENOENT) return Spellings::Unknown;
    if (letters == 0) return Spellings::None;
    if (letters > 1) return Spellings::Unknown;
    if (statx(folder, lowerName, AT_SYMLINK_NOFOLLOW, Wanted, &lowerFacts) != 0)
        return errno == ENOENT ? Spellings::None : Spellings::Unknown;
    copyHostName(found->hostName, lowerName);
    return Spellings::One;
}

// Whether only a host name that is this very 8.3 name (`upper`, code page
// 437) can hold it: no generated alias is without a '~', and a device name
// is never a name of its own.
bool onlyItsOwnName(const char* upper, size_t length) {
    if (std::memchr(upper, '~', length) != nullptr) return false;
    char text[256];
    spellingByCase(upper, length, false, text);
    Alias alias;
    return (firstAliasOf(text, std::strlen(text), &alias) & ClaimsOwnName) != 0;
}

// Whether the tries of generated aliases of a host name (its first alias
// `first`, claimed with `flags`) may come to `target`. Only an alias of the
// same first letter can (the seed is a second pass over the name: not for
// every name).
bool triesMayReach(const char* name, size_t length, Alias first, uint8_t flags, const Alias& target) {
    if (flags & ClaimsOwnName) twinFallbackAlias(&first);
    return first.text[0] == target.text[0] && mayReachAlias(first, aliasChainSeed(name, length), target);
}

// What one pass over the folder found for a typed name.
struct NameSightings {
    int owners;  // host names that are this 8.3 name of their own
    char owner[256];
    ino_t ownerInode;  // each name's inode number where the folder was read, else 0
    bool exactOwner;  // one of them is already in upper case
    char exact[256];
    ino_t exactInode;
    int reaching;  // host names whose first tries of a generated alias may come to it
    bool firstClaim;  // ... one of them with it as its very first alias
    char claimant[256];
    ino_t claimantInode;
    bool sameCase;  // a host name equal to it but for case
    char sameCaseName[256];
};

void lookAtEntry(const char* name, ino_t inode, const char* target, size_t targetLength, bool aliasShaped,
                 const Alias& targetAlias, NameSightings* seen) {
    size_t length = std::strlen(name);
    if (aliasShaped) {
        Alias alias;
        uint8_t flags = firstAliasOf(name, length, &alias);
        if ((flags & ClaimsOwnName) && sameAlias(alias, targetAlias)) {
            if (seen->owners++ == 0) {
                copyHostName(seen->owner, name);
                seen->ownerInode = inode;
            }
            if (flags & IsExactUpperCase) {
                seen->exactOwner = true;
                copyHostName(seen->exact, name);
                seen->exactInode = inode;
            }
        } else {
            if (triesMayReach(name, length, alias, flags, targetAlias)) {
                ++seen->reaching;
                if (!(flags & ClaimsOwnName) && sameAlias(alias, targetAlias)) {
                    seen->firstClaim = true;
                    copyHostName(seen->claimant, name);
                    seen->claimantInode = inode;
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

struct Sighting {
    const char* target;
    size_t targetLength;
    bool aliasShaped;
    Alias targetAlias;
    NameSightings seen;
};

void sightName(const char* name, ino_t inode, void* context) {
    Sighting* sighting = static_cast<Sighting*>(context);
    lookAtEntry(name, inode, sighting->target, sighting->targetLength, sighting->aliasShaped,
                sighting->targetAlias, &sighting->seen);
}

// Opens a folder to read its names (*readable) or, where it may be entered
// but not read, to ask it about names: a descriptor, or -1.
int openForLookup(const char* hostDirectory, bool* readable) {
    int folder = open(hostDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    *readable = folder >= 0;
    if (folder < 0 && errno == EACCES) folder = open(hostDirectory, O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder;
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
int unlistedComponent(int names, const char* dosName, size_t length, ComponentMatch* match) {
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
    return result;
}

// Whether a host name holds the alias it claims first, as far as a few
// questions tell: Absent, Holds, Contested (another entry may take it), or
// Unknown where only the folder's names can tell.
enum class Claim { Absent, Holds, Contested, Unknown };

// The host name, its alias and what the folder's names say of them.
struct Contest {
    const char* hostName;
    Alias mine;
    uint8_t myFlags;
    bool present;
    bool contested;
};

void weighName(const char* name, ino_t, void* context) {
    Contest* contest = static_cast<Contest*>(context);
    if (std::strcmp(name, contest->hostName) == 0) {
        contest->present = true;
        return;
    }
    const Alias& mine = contest->mine;
    Alias theirs;
    uint8_t flags = firstAliasOf(name, std::strlen(name), &theirs);
    bool theyOwn = flags & ClaimsOwnName;
    if (contest->myFlags & ClaimsOwnName) {
        // An upper-case name always keeps itself; otherwise a twin may win.
        contest->contested = contest->contested ||
                             (theyOwn && !(contest->myFlags & IsExactUpperCase) && sameAlias(theirs, mine));
        return;
    }
    // A name that is this alias by itself takes it first; another whose
    // tries may come to it may be older.
    if (theyOwn && sameAlias(theirs, mine)) contest->contested = true;
    contest->contested = contest->contested || triesMayReach(name, std::strlen(name), theirs, flags, mine);
}

// Whether the host name holds its own 8.3 name `text`, every spelling of
// it by case asked.
Claim spelledClaim(int folder, const char* hostName, const char* text, size_t length) {
    FoundSpelling holder{};
    Spellings spellings = probeSpellings(folder, text, length, &holder);
    if (spellings == Spellings::Unknown || spellings == Spellings::None) return Claim::Unknown;
    return std::strcmp(holder.hostName, hostName) == 0 ? Claim::Holds : Claim::Contested;
}

// A host name that is an 8.3 name of its own holds it unless a case twin
// takes it: the one in upper case always keeps it, and the spelling in
// upper case is the only twin that a name with one letter can have. The
// other spelling asked tells twins from one entry under two spellings (a
// file system without case, or two links), which the names settle. Where
// a twin in mixed case may be older, a big folder is asked every spelling
// (`facts` then holds the folder's status, for the read that may follow).
Claim ownNameClaim(int folder, const char* hostName, const Contest& contest, struct stat* facts,
                   bool* factsKnown) {
    constexpr unsigned Wanted = STATX_INO;
    struct statx mine, other;
    if (statx(folder, hostName, AT_SYMLINK_NOFOLLOW, Wanted, &mine) != 0)
        return errno == ENOENT ? Claim::Absent : Claim::Unknown;
    if (!(contest.myFlags & ClaimsOwnName)) return Claim::Unknown;
    char text[13];
    aliasText(contest.mine, text);
    size_t length = std::strlen(text), letters = lettersIn(text, length);
    if (letters == 0) return Claim::Holds;
    bool exactUpper = contest.myFlags & IsExactUpperCase;
    char otherName[256];
    spellingByCase(text, length, exactUpper, otherName);
    if (statx(folder, otherName, AT_SYMLINK_NOFOLLOW, Wanted, &other) != 0) {
        if (errno != ENOENT) return Claim::Unknown;
        if (exactUpper || letters == 1) return Claim::Holds;
        *factsKnown = fstat(folder, facts) == 0;
        if (*factsKnown && spellingsCostLess(*facts, letters)) return spelledClaim(folder, hostName, text, length);
        return Claim::Unknown;
    }
    if (sameEntry(mine, other)) return Claim::Unknown;
    return exactUpper ? Claim::Holds : Claim::Contested;
}

// A host name in a folder that may be entered but not read: it holds the
// alias it claims first unless a case twin is seen, every spelling asked.
Claim unlistedClaim(int folder, const char* hostName, Contest* contest) {
    struct stat facts;
    if (fstatat(folder, hostName, &facts, AT_SYMLINK_NOFOLLOW) != 0) return Claim::Absent;
    if (contest->myFlags & ClaimsOwnName) {
        char text[13];
        aliasText(contest->mine, text);
        FoundSpelling holder{};
        Spellings spellings = probeSpellings(folder, text, std::strlen(text), &holder);
        bool held = (spellings == Spellings::One || spellings == Spellings::Several) &&
                    std::strcmp(holder.hostName, hostName) == 0;
        if (!held && spellings != Spellings::One) twinFallbackAlias(&contest->mine);
    }
    return Claim::Holds;
}

// The last few names that reads of their folders settled where the
// folder's names could not be kept (a drive whose clock is another
// machine's, a folder changed a moment ago), so that the next lookup of one
// of them (a file whose trust was checked, then opened; the folders along
// its path) asks the host one question: whether the entry found is still
// there under that host name, the same entry (device and inode). A case
// twin made since is not seen: a name about to be made forgets them first
// (forgetLastFound).
constexpr int KeptFinds = 4;

struct LastFound {
    char directory[HostPathMax];  // empty while nothing is kept
    char target[256];             // the name in upper case
    size_t targetLength;
    ComponentMatch match;
    dev_t device;
    ino_t inode;
};

LastFound lastFound[KeptFinds];
int nextFound;  // the one to take for the next name found

bool foundAgain(const char* hostDirectory, const char* target, size_t length, ComponentMatch* match) {
    for (LastFound& found : lastFound) {
        if (found.directory[0] == '\0' || found.targetLength != length ||
            std::memcmp(found.target, target, length) != 0 || std::strcmp(found.directory, hostDirectory) != 0)
            continue;
        char path[HostPathMax + 256];
        struct statx facts;
        if (!hostPathIn(hostDirectory, found.match.hostName, path, sizeof path) ||
            statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, STATX_INO, &facts) != 0 || facts.stx_ino != found.inode ||
            makedev(facts.stx_dev_major, facts.stx_dev_minor) != found.device) {
            found.directory[0] = '\0';
            return false;
        }
        *match = found.match;
        return true;
    }
    return false;
}

void keepLastFound(const char* hostDirectory, const char* target, size_t length, const ComponentMatch& match,
                   dev_t device, ino_t inode) {
    size_t directoryLength = std::strlen(hostDirectory);
    if (inode == 0 || directoryLength >= HostPathMax) return;
    LastFound& found = lastFound[nextFound];
    nextFound = (nextFound + 1) % KeptFinds;
    std::memcpy(found.directory, hostDirectory, directoryLength + 1);
    std::memcpy(found.target, target, length);
    found.targetLength = length;
    found.match = match;
    found.device = device;
    found.inode = inode;
}

}  // namespace

void forgetLastFound() {
    for (LastFound& found : lastFound) found.directory[0] = '\0';
}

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
    if (foundAgain(hostDirectory, target, length, match)) return 1;
    Sighting sighting{target, length, aliasShaped, targetAlias, {}};
    // The folder's device where it was read and its status known.
    dev_t readDevice = 0;
    bool deviceKnown = false;
    if (!visitKeptNames(hostDirectory, sightName, &sighting)) {
        bool readable;
        int folder = openForLookup(hostDirectory, &readable);
        if (folder < 0) return -1;
        struct stat facts;
        const struct stat* known = nullptr;
        if (aliasShaped && onlyItsOwnName(target, length)) {
            FoundSpelling found{};
            // Where the names cannot be read, or cost more, every spelling is asked.
            Spellings spellings = readable ? likelySpellings(folder, target, length, &found)
                                           : probeSpellings(folder, target, length, &found);
            if (spellings == Spellings::Unknown && readable && fstat(folder, &facts) == 0) {
                known = &facts;
                if (spellingsCostLess(facts, lettersIn(target, length))) {
                    found = FoundSpelling{};
                    spellings = probeSpellings(folder, target, length, &found);
                }
            }
            if (spellings != Spellings::Unknown) {
                close(folder);
                if (spellings == Spellings::None) return 0;
                copyHostName(match->hostName, found.hostName);
                match->alias = targetAlias;
                return 1;
            }
        }
        if (!readable) {
            int found = unlistedComponent(folder, dosName, length, match);
            close(folder);
            return found;
        }
        int kept = visitFolderNames(hostDirectory, folder, known, sightName, &sighting);
        if (kept < 0) return -1;
        // Names kept answer the next lookups themselves, changes seen.
        deviceKnown = known != nullptr && kept == 0;
        if (deviceKnown) readDevice = known->st_dev;
    }
    const NameSightings& seen = sighting.seen;

    // Who holds the alias: a host name that is it by itself (of case twins
    // the one in upper case, else the oldest); else the one name whose first
    // alias it is, when no other name's tries can come to it. Anything less
    // plain takes the settled aliases of the whole folder.
    const char* holder = nullptr;
    ino_t holderInode = 0;
    bool unsettled = false;
    size_t tail = aliasShaped ? generatedTailLength(targetAlias) : 0;
    if (seen.owners == 1) holder = seen.owner, holderInode = seen.ownerInode;
    else if (seen.owners > 1 && seen.exactOwner) holder = seen.exact, holderInode = seen.exactInode;
    else if (seen.owners > 1) unsettled = true;
    else if (tail > 3) unsettled = true;
    else if (seen.reaching == 1 && seen.firstClaim) holder = seen.claimant, holderInode = seen.claimantInode;
    else if (seen.reaching > 0) unsettled = true;
    if (holder != nullptr) {
        copyHostName(match->hostName, holder);
        match->alias = targetAlias;
        if (deviceKnown) keepLastFound(hostDirectory, target, length, *match, readDevice, holderInode);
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
    Contest contest{hostName, {}, 0, false, false};
    contest.myFlags = firstAliasOf(hostName, std::strlen(hostName), &contest.mine);
    Alias& mine = contest.mine;
    if (!visitKeptNames(hostDirectory, weighName, &contest)) {
        bool readable;
        int folder = openForLookup(hostDirectory, &readable);
        if (folder < 0) return -1;
        struct stat facts;
        bool factsKnown = false;
        Claim claim = readable ? ownNameClaim(folder, hostName, contest, &facts, &factsKnown)
                               : unlistedClaim(folder, hostName, &contest);
        if (claim != Claim::Unknown) close(folder);
        if (claim == Claim::Absent) return -1;
        if (claim == Claim::Holds) {
            *alias = mine;
            return 0;
        }
        contest.present = claim == Claim::Contested;
        contest.contested = claim == Claim::Contested;
        if (claim == Claim::Unknown &&
            visitFolderNames(hostDirectory, folder, factsKnown ? &facts : nullptr, weighName, &contest) < 0)
            return -1;
    }
    if (!contest.present) return -1;
    if (!contest.contested) {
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
