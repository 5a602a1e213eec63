// Replacement streams: a file written whole under a hidden temporary name
// in the folder of the file it replaces and renamed over it only then, so
// that a failure at any point (a full disk, a read error in the copy) leaves
// the old file whole. A Flushed one is on the disk before the rename and
// its folder after it, so that a crash too leaves the old file or the whole
// new one; a Placed one leaves the writing to the disk's own time, which
// waiting for would cost a copy several times its data's time. The
// temporary's name begins with '.', which the listing never shows, so a
// signal that ends the program takes it away on the way out; a crash the
// program cannot see (a power cut, SIGKILL) can leave one behind, to be
// seen with a host listing only.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform.h"
#include "platform/posix/disk/disk.h"
#include "platform/posix/names/names.h"
#include "platform/posix/streams/removed_on_death.h"
#include "platform/posix/streams/stream_state.h"

namespace {

constexpr int NameAttempts = 100;

void makeTemporaryName(char (&name)[16]) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned counter;
    unsigned char random[8];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        unsigned long mix = static_cast<unsigned long>(std::time(nullptr)) ^
                            (static_cast<unsigned long>(getpid()) << 16) ^ (++counter * 2654435761u);
        for (unsigned char& byte : random) {
            byte = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ul + 1442695040888963407ul;
        }
    }
    std::memcpy(name, ".jox-", 5);
    for (size_t i = 0; i < sizeof random; ++i) name[5 + i] = letters[random[i] % (sizeof letters - 1)];
    name[5 + sizeof random] = '\0';
}

// Splits an absolute host path into its folder and its last part.
bool splitHostPath(const char* path, char* folder, size_t folderSize, char* name, size_t nameSize) {
    const char* last = lastHostPart(path);
    if (last == path) return false;
    size_t folderLength = last - 1 == path ? 1 : static_cast<size_t>(last - 1 - path);
    size_t nameLength = std::strlen(last);
    if (folderLength + 1 > folderSize || nameLength == 0 || nameLength + 1 > nameSize) return false;
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    std::memcpy(name, last, nameLength + 1);
    return true;
}

// The last part of a DOS path as written.
const char* lastDosPart(const char* path) {
    const char* part = path;
    for (const char* at = path; *at != '\0'; ++at)
        if (*at == '\\' || *at == '/' || *at == ':') part = at + 1;
    return part;
}

bool sameDosName(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (dosUpper(static_cast<uint8_t>(*a)) != dosUpper(static_cast<uint8_t>(*b))) return false;
    return *a == *b;
}

// Whether a host name is, in DOS upper case, the `length` bytes of `upper`.
bool upperCaseIs(const char* hostName, const char* upper, size_t length) {
    char hostUpper[512];
    size_t hostLength;
    return dosUpperOfHostName(hostName, std::strlen(hostName), hostUpper, sizeof hostUpper, &hostLength) &&
           hostLength == length && std::memcmp(hostUpper, upper, length) == 0;
}

// Whether the folder holds `hostName` in any case, as a typed name finds
// it: the name is upper-cased once, not again for every entry read.
bool folderHoldsName(const char* hostFolder, const char* hostName) {
    DIR* folder = openFolder(hostFolder);
    if (folder == nullptr) return true;  // cannot tell: the name would not be safe
    char upper[512];
    size_t upperLength;
    bool comparable = dosUpperOfHostName(hostName, std::strlen(hostName), upper, sizeof upper, &upperLength);
    bool held = false;
    while (const dirent* found = readdir(folder)) {
        if (isDotEntry(found->d_name)) continue;
        if (std::strcmp(found->d_name, hostName) == 0 ||
            (comparable && upperCaseIs(found->d_name, upper, upperLength))) {
            held = true;
            break;
        }
    }
    closedir(folder);
    return held;
}

// The host name a new entry `destination` takes as the copy of `source`:
// the source's own, where the destination names it by the source's DOS name
// and no entry of that name in any case is in the folder (a case twin, or
// a file the DOS name does not reach, under a clash of aliases).
void takeSourceName(const char* destination, const char* source, const char* hostFolder, char* name) {
    // Only a destination that ends as the source does can name it so: the
    // source is looked up for no other.
    if (!sameDosName(lastDosPart(destination), lastDosPart(source))) return;
    ResolvedPath from;
    if (resolvePath(source, &from) != 0 || !from.exists) return;
    const char* dosName = from.dos + (from.dosParentLength > 0 ? from.dosParentLength + 1 : 0);
    if (!sameDosName(lastDosPart(destination), dosName)) return;
    const char* hostName = lastHostPart(from.host);
    if (std::strcmp(hostName, name) == 0 || std::strlen(hostName) > NAME_MAX) return;
    if (!folderHoldsName(hostFolder, hostName)) std::strcpy(name, hostName);
}

// Where a replacement goes: the folder and name of the file it replaces,
// and what that file is when it exists.
struct Place {
    char folder[HostPathMax];
    char name[NAME_MAX + 1];
    bool exists;
    struct stat existing;
};

bool placeAt(const char* host, bool exists, Place* place) {
    place->exists = exists;
    return splitHostPath(host, place->folder, sizeof place->folder, place->name, sizeof place->name);
}

// Read-only, or not the user's to write: as opening it for writing would.
bool mayReplace(const char* host, const struct stat& existing) {
    return (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(host, W_OK) == 0;
}

// The file `path` names, through any symbolic links; for a new file that
// is the copy of `copyOf`, the name that copy keeps.
bool replacementPlace(const char* path, const char* copyOf, Place* place) {
    ResolvedPath resolved;
    if (resolvePathToMake(path, &resolved) != 0 || resolved.dos[0] == '\0') return false;
    if (!resolved.exists) {
        if (!placeAt(resolved.host, false, place)) return false;
        if (copyOf != nullptr) takeSourceName(path, copyOf, place->folder, place->name);
        return true;
    }
    char target[PATH_MAX];
    if (realpath(resolved.host, target) == nullptr) return false;  // a dangling link
    if (stat(target, &place->existing) != 0 || !S_ISREG(place->existing.st_mode) ||
        !mayReplace(target, place->existing))
        return false;
    return placeAt(target, true, place);
}

// For a file to be obeyed later: only the file the name leads to through
// links that were checked, or a new name in a trusted folder.
bool trustedPlace(const char* path, Place* place) {
    ResolvedPath resolved;
    if (resolvePathToMake(path, &resolved) != 0 || resolved.dos[0] == '\0') return false;
    if (!resolved.exists) return trustedFolder(resolved.parentHost) && placeAt(resolved.host, false, place);
    FollowedName followed;
    if (followName(resolved.host, resolved.parentHost, &followed) != ChainEnd::TrustedFile ||
        !mayReplace(followed.host, followed.facts))
        return false;
    place->existing = followed.facts;
    return placeAt(followed.host, true, place);
}

// The new file stands where the old one stood: its permission bits, and its
// owner and group where the user may give them. Root may give both; others
// may give a group of their own; what cannot be given stays the user's.
void takeOverOwnership(int fd, const struct stat& existing) {
    bool sameOwner = existing.st_uid == geteuid() && existing.st_gid == getegid();
    if (!sameOwner && fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0) {
        // Neither could be given.
    }
    fchmod(fd, existing.st_mode & 0777);
}

// The stream itself: a new hidden file in the place's folder.
Stream* replacementAt(const Place& place, Durability durability) {
    int folder = open(place.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return nullptr;
    char temporary[16];
    int fd = -1;
    for (int attempt = 0; attempt < NameAttempts && fd < 0; ++attempt) {
        makeTemporaryName(temporary);
        fd = createRemovedOnDeath(folder, temporary);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        close(folder);
        return nullptr;
    }
    if (place.exists) takeOverOwnership(fd, place.existing);
    Stream* stream = newStream(fd, true);
    if (stream == nullptr) {
        close(fd);
        unlinkat(folder, temporary, 0);
        forgetRemovedOnDeath();
        close(folder);
        return nullptr;
    }
    stream->folder = folder;
    stream->flushed = durability == Durability::Flushed;
    std::memcpy(stream->temporaryName, temporary, sizeof temporary);
    std::memcpy(stream->targetName, place.name, std::strlen(place.name) + 1);
    return stream;
}

}  // namespace

Stream* openReplacement(const char* path, Durability durability, const char* copyOf) {
    Place place;
    return replacementPlace(path, copyOf, &place) ? replacementAt(place, durability) : nullptr;
}

Stream* openTrustedReplacement(const char* path) {
    Place place;
    return trustedPlace(path, &place) ? replacementAt(place, Durability::Flushed) : nullptr;
}

int commitStream(Stream* stream) {
    if (stream == nullptr) return -1;
    if (stream->folder < 0) return closeStream(stream);
    int result = writeOut(stream);
    if (result == 0 && stream->flushed && fsync(stream->fd) != 0) result = -1;
    if (close(stream->fd) != 0) result = -1;
    // A rename never puts a file over a directory.
    if (result == 0 && renameat(stream->folder, stream->temporaryName, stream->folder, stream->targetName) != 0)
        result = -1;
    if (result != 0) {
        endReplacement(stream, true);
        return -1;
    }
    forgetRemovedOnDeath();  // the file has its name now
    if (stream->flushed && fsync(stream->folder) != 0) result = -1;
    endReplacement(stream, false);
    return result;
}

// Closing a replacement without its commit is what abandons it.
void abandonStream(Stream* stream) {
    if (stream != nullptr) closeStream(stream);
}
