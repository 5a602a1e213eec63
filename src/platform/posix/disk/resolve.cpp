/*
 * Turns a DOS path into a host path and the matching path of aliases, building both texts side by
 * side, one part at a time. resolvePath settles the drive and the starting folder; then each part
 * is skipped, steps up, or is looked up by findListedComponent and appended to both. Only the last
 * part may be missing, and it then gets the host name a new entry would have. The caller's
 * ResolvedPath is the working state, so after -1 it may be half filled.
 */
#include "platform/posix/disk/resolve.h"

#include <cstring>
#include <string>

#include "platform/posix/disk/host_path.h"
#include "platform/posix/disk/listed_names.h"
#include "platform/posix/names/names.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The length of the host path without its last part, never shorter than
// the drive's root.
size_t lengthBeforeLastHostPart(const char* host, size_t rootLength) {
    const char* slash = std::strrchr(host, '/');
    size_t cut = slash ? static_cast<size_t>(slash - host) : rootLength;
    // With the root "/srv/c", "/srv/c/src" is cut to 6 characters; "/srv/c" itself would be cut to
    // 4, above the root, and is held at 6.
    return cut < rootLength ? rootLength : cut;
}

// "SRC\MAIN.C" gives 3 and "SRC" gives 0: the empty text stands for the drive's root.
size_t lengthBeforeLastDosPart(const char* dos) {
    const char* backslash = std::strrchr(dos, '\\');
    return backslash ? static_cast<size_t>(backslash - dos) : 0;
}

// Both texts are cut together, so that they go on naming the same folder.
void stepUp(ResolvedPath* at, size_t* hostLength, size_t* dosLength, size_t rootLength) {
    *hostLength = lengthBeforeLastHostPart(at->host, rootLength);
    at->host[*hostLength] = '\0';
    *dosLength = lengthBeforeLastDosPart(at->dos);
    at->dos[*dosLength] = '\0';
}

bool appendComponent(ResolvedPath* at, size_t* hostLength, size_t* dosLength,
                     const char* hostName, const Alias& alias) {
    // A host root of "/" already ends in a slash, and a second one would give "//src".
    if (*hostLength == 0 || at->host[*hostLength - 1] != '/')
        if (!appendPart(at->host, sizeof at->host, hostLength, "/", 1)) return false;
    if (!appendPart(at->host, sizeof at->host, hostLength, hostName, std::strlen(hostName)))
        return false;
    char text[13];
    aliasText(alias, text);
    // No backslash goes before the first part, so the text never begins with one that was added
    // here.
    if (*dosLength > 0 && !appendPart(at->dos, sizeof at->dos, dosLength, "\\", 1)) return false;
    return appendPart(at->dos, sizeof at->dos, dosLength, text, std::strlen(text));
}

bool nameCharactersAllowed(const char* name, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and be refused as control
        // characters without this cast.
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == ':') return false;
    }
    return !hasWildcards(name, length);
}

// For the root itself the parent is the root again, and the DOS parent's length is 0.
void splitParent(ResolvedPath* at, size_t rootLength) {
    std::strcpy(at->parentHost, at->host);
    at->parentHost[lengthBeforeLastHostPart(at->parentHost, rootLength)] = '\0';
    at->dosParentLength = lengthBeforeLastDosPart(at->dos);
}

}  // namespace

int resolvePath(const char* dosPath, ResolvedPath* resolved) {
    size_t length = std::strlen(dosPath);
    if (length == 0 || length > DosPathMax) return -1;
    const char* rest = dosPath;
    int drive = currentDrive();
    if (length >= 2 && dosPath[1] == ':') {
        char letter = static_cast<char>(dosUpper(static_cast<uint8_t>(dosPath[0])));
        if (letter < 'A' || letter > 'Z') return -1;
        drive = letter - 'A';
        rest += 2;
    }
    if (!driveMapped(drive)) return -1;
    resolved->drive = drive;
    resolved->exists = true;
    const char* root = driveRoot(drive);
    size_t rootLength = std::strlen(root);
    const char* hostStart;
    const char* dosStart;
    if (startOfPath(drive, &rest, &hostStart, &dosStart) != 0) return -1;
    std::strcpy(resolved->host, hostStart);
    std::strcpy(resolved->dos, dosStart);
    size_t hostLength = std::strlen(resolved->host), dosLength = std::strlen(resolved->dos);

    while (*rest) {
        while (isSeparator(*rest)) ++rest;
        if (!*rest) break;
        const char* end = rest;
        while (*end && !isSeparator(*end)) ++end;
        size_t partLength = static_cast<size_t>(end - rest);
        const char* after = end;
        while (isSeparator(*after)) ++after;
        // Trailing separators are skipped before this test, so in "SRC\" the part "SRC" still
        // counts as the last.
        bool last = *after == '\0';
        if (!resolved->exists) return -1;  // a folder on the way does not exist
        bool here = partLength == 1 && rest[0] == '.';
        bool up = partLength == 2 && rest[0] == '.' && rest[1] == '.';
        if (up) {
            // Stepping above the drive's root is an error; the path doesn't simply stay at the
            // root.
            if (dosLength == 0) return -1;
            stepUp(resolved, &hostLength, &dosLength, rootLength);
        } else if (!here) {
            if (!nameCharactersAllowed(rest, partLength)) return -1;
            ComponentMatch match;
            int found = findListedComponent(resolved->host, rest, partLength, &match);
            // A listed entry that is gone or replaced comes back as -1, not 0, so its name isn't
            // taken for that of a new entry.
            if (found < 0) return -1;
            if (found == 0) {
                if (!last || !hostNameForNewEntry(rest, partLength, match.hostName,
                                                  sizeof match.hostName))
                    return -1;
                // The new entry's alias is worked out from its host name alone, as there is no
                // entry yet to ask about.
                firstAliasOf(match.hostName, std::strlen(match.hostName), &match.alias);
                resolved->exists = false;
            }
            if (!appendComponent(resolved, &hostLength, &dosLength, match.hostName, match.alias))
                return -1;
        }
        rest = after;
    }
    splitParent(resolved, rootLength);
    // The limit is on the folder, not the whole path: for "A\B\C.TXT" the length tested is 3.
    return resolved->dosParentLength > DosDirectoryMax ? -1 : 0;
}

int resolvePathToMake(const char* dosPath, ResolvedPath* resolved) {
    forgetLastFound();
    return resolvePath(dosPath, resolved);
}

// False covers both a name nothing has and a lookup that failed, so it doesn't prove the name is
// free.
bool hostFolderHolds(const char* hostFolder, const char* dosName) {
    size_t length = std::strlen(dosName);
    ComponentMatch match;
    return length > 0 && nameCharactersAllowed(dosName, length) &&
           findListedComponent(hostFolder, dosName, length, &match) == 1;
}

// True doesn't mean the entry exists, as a missing last part resolves too; on false `hostPath` is
// left as it was.
bool hostPathOf(const char* dosPath, std::string& hostPath) {
    ResolvedPath resolved;
    if (resolvePath(dosPath, &resolved) != 0) return false;
    hostPath = resolved.host;
    return true;
}
