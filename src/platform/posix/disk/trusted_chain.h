// Whether a file may be obeyed (its commands run with the user's rights),
// decided from the host's own facts: the name is followed link by link, and
// nothing on the way may be one that someone else put there or may change.
#pragma once

#include <limits.h>
#include <sys/stat.h>

enum class ChainEnd {
    // A regular file of the user's or root's that no one else may write,
    // reached through links of the user's or root's only, each of them and
    // the file in a trusted folder (trustedFolder).
    TrustedFile,
    // Nothing that could be obeyed is there: the name or a link's target
    // names nothing, or names a folder.
    NoFile,
    // Something on the way fails: the file, a link or a folder holding one
    // is someone else's, may be written by others, the file is no regular
    // file, or the links go on too long (a loop).
    Untrusted,
};

struct FollowedName {
    // The host path of the last hop (the file, for TrustedFile; a path
    // whose last part is no link), and the file's facts for TrustedFile.
    char host[PATH_MAX];
    struct stat facts;
};

// Follows the absolute host path `host`, whose folder is `folder`, with
// lstat on each hop: a link's target, when relative, is taken from the
// link's own folder. Folders above the one holding each hop are not looked
// at.
ChainEnd followName(const char* host, const char* folder, FollowedName* followed);

// A folder that only the user or root may put names in or take them out
// of: theirs, and writable by group or others only when it is sticky (so
// that no one may move another's entries). False when it cannot be looked
// at or is no folder.
bool trustedFolder(const char* host);
