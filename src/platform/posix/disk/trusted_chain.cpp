// A link has no mode of its own: what makes it trustworthy is who owns it
// and who may change the folder it is in. A folder that no one else may
// change keeps its names and links as they were looked at, so the file
// read or replaced afterwards is the one that was checked.
#include "platform/posix/disk/trusted_chain.h"

#include <unistd.h>

#include <cstring>

namespace {

// Links after the name: as many as every POSIX host follows at least.
constexpr int MostLinks = 8;
constexpr mode_t OthersWrite = S_IWGRP | S_IWOTH;

bool usersOrRoots(const struct stat& facts, uid_t user) { return facts.st_uid == user || facts.st_uid == 0; }

bool folderTrusted(const char* host, uid_t user) {
    struct stat facts;
    return stat(host, &facts) == 0 && S_ISDIR(facts.st_mode) && usersOrRoots(facts, user) &&
           ((facts.st_mode & OthersWrite) == 0 || (facts.st_mode & S_ISVTX) != 0);
}

// The folder part of an absolute host path: "/" for a name in the root.
void folderOf(const char* host, char* folder) {
    size_t length = static_cast<size_t>(std::strrchr(host, '/') - host);
    if (length == 0) length = 1;
    std::memcpy(folder, host, length);
    folder[length] = '\0';
}

// Where the link `host` in `folder` leads, as an absolute path in `next`;
// false when it cannot be read or does not fit.
bool linkTarget(const char* host, const char* folder, char* next) {
    char target[PATH_MAX];
    ssize_t length = readlink(host, target, sizeof target);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof target)) return false;
    target[length] = '\0';
    size_t folderLength = 0;
    if (target[0] != '/') {
        folderLength = std::strlen(folder);
        if (folderLength + 1 + static_cast<size_t>(length) + 1 > PATH_MAX) return false;
        std::memcpy(next, folder, folderLength);
        if (folder[folderLength - 1] != '/') next[folderLength++] = '/';
    }
    std::memcpy(next + folderLength, target, static_cast<size_t>(length) + 1);
    return true;
}

}  // namespace

bool trustedFolder(const char* host) { return folderTrusted(host, getuid()); }

ChainEnd followName(const char* host, const char* folder, FollowedName* followed) {
    char hopFolder[PATH_MAX];
    char checkedFolder[PATH_MAX] = "";  // links within one folder need it looked at once
    if (std::strlen(host) >= sizeof followed->host || std::strlen(folder) >= sizeof hopFolder)
        return ChainEnd::NoFile;
    std::strcpy(followed->host, host);
    std::strcpy(hopFolder, folder);
    uid_t user = getuid();
    struct stat& facts = followed->facts;
    for (int links = 0;; ++links) {
        // What cannot be looked at holds nothing to obey.
        if (lstat(followed->host, &facts) != 0 || S_ISDIR(facts.st_mode)) return ChainEnd::NoFile;
        bool link = S_ISLNK(facts.st_mode);
        if (!usersOrRoots(facts, user) || (!link && (!S_ISREG(facts.st_mode) || (facts.st_mode & OthersWrite) != 0)))
            return ChainEnd::Untrusted;
        if (std::strcmp(hopFolder, checkedFolder) != 0) {
            if (!folderTrusted(hopFolder, user)) return ChainEnd::Untrusted;
            std::strcpy(checkedFolder, hopFolder);
        }
        if (!link) return ChainEnd::TrustedFile;
        char next[PATH_MAX];
        if (links == MostLinks || !linkTarget(followed->host, hopFolder, next))
            return ChainEnd::Untrusted;
        std::strcpy(followed->host, next);
        folderOf(next, hopFolder);
    }
}
