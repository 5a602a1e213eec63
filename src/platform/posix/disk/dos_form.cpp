/*
 * Builds DOS paths out of host paths by replacing each folder name with its alias. One function
 * walks down from a drive's root and writes the DOS form and the host path side by side. The other
 * takes any host path, makes it absolute and plain, and has dosFormOfFolder choose the drive and
 * form of its folder. The last part is handled apart, since it need not exist.
 */
#include "platform/posix/disk/dos_form.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/posix/disk/automatic_drives.h"
#include "platform/posix/disk/drives.h"
#include "platform/posix/disk/folder_lookup.h"
#include "platform/posix/disk/host_paths.h"

// `host` always names the folder reached so far, and the next alias is looked up in it, so a name
// is added only after its lookup. On -1 both buffers may hold part of a path.
int dosFormBelowRoot(int drive, const char* rest, char* dos, size_t dosSize, char* host,
                     size_t hostSize) {
    size_t dosLength = 0, hostLength = 0;
    dos[0] = '\0';
    const char* root = driveRoot(drive);
    if (!appendPart(host, hostSize, &hostLength, root, std::strlen(root))) return -1;
    for (const char* part = rest; *part;) {
        size_t partLength;
        part = nextHostPart(part, &partLength);
        if (partLength == 0) break;
        char name[256];
        if (partLength >= sizeof name) return -1;
        std::memcpy(name, part, partLength);
        name[partLength] = '\0';
        Alias alias;
        if (aliasOfHostName(host, name, &alias) != 0) return -1;
        char text[13];
        aliasText(alias, text);
        if (dosLength > 0 && !appendPart(dos, dosSize, &dosLength, "\\", 1)) return -1;
        if (!appendPart(dos, dosSize, &dosLength, text, std::strlen(text))) return -1;
        // A root of "/" already ends in a slash; a second one would give "//dir".
        if (host[hostLength - 1] != '/' && !appendPart(host, hostSize, &hostLength, "/", 1))
            return -1;
        if (!appendPart(host, hostSize, &hostLength, name, partLength)) return -1;
        part += partLength;
    }
    return 0;
}

namespace {

// "X:\" and the DOS form of a host folder, short enough to be a current
// directory (on a drive of its own where it is too deep for any other),
// into `dosPath` (`size` bytes); its length in `length`.
bool dosFolderOf(const char* hostFolder, char* dosPath, size_t size, size_t* length) {
    char dos[DosDirectoryMax + 1], host[HostPathMax];
    int drive;
    if (dosFormOfFolder(hostFolder, -1, &drive, dos, sizeof dos, host, sizeof host) != 0) return false;
    // These are three characters without a closing zero, so sizeof is the length to append. For a
    // drive's root the result stays "C:\", with its backslash.
    const char root[] = {static_cast<char>('A' + drive), ':', '\\'};
    *length = 0;
    return appendPart(dosPath, size, length, root, sizeof root) &&
           appendPart(dosPath, size, length, dos, std::strlen(dos));
}

}  // namespace

int dosPathFromHost(const char* hostPath, char* dosPath, size_t size) {
    char absolute[HostPathMax], path[HostPathMax];
    if (hostPath[0] == '/') {
        if (std::strlen(hostPath) >= sizeof absolute) return -1;
        std::strcpy(absolute, hostPath);
    } else {
        size_t length = 0;
        absolute[0] = '\0';
        char here[HostPathMax];
        // A relative path starts from the current drive's directory; the process's own working
        // directory serves only when that one cannot be given.
        if (hostPathOfCurrentDirectory(here, sizeof here) != 0 && !getcwd(here, sizeof here))
            return -1;
        if (!appendPart(absolute, sizeof absolute, &length, here, std::strlen(here)) ||
            !appendPart(absolute, sizeof absolute, &length, "/", 1) ||
            !appendPart(absolute, sizeof absolute, &length, hostPath, std::strlen(hostPath)))
            return -1;
    }
    if (normalizeHostPath(absolute, path, sizeof path) != 0) return -1;
    size_t length;
    struct stat facts;
    // An existing directory is converted whole, so that a deep one can become the root of its own
    // drive. If that fails, the path is split below, and dosFolderOf starts `dosPath` afresh.
    if (stat(path, &facts) == 0 && S_ISDIR(facts.st_mode) &&
        dosFolderOf(path, dosPath, size, &length))
        return 0;
    // The last part may be a mask, or a name that does not exist yet.
    char* slash = std::strrchr(path, '/');
    const char* last = slash + 1;
    if (*last == '\0') return -1;
    char folder[HostPathMax];
    // The slash is kept only when it is the root: "/a" gives "/", while "/home/a" gives the 5
    // characters of "/home".
    size_t folderLength = slash == path ? 1 : static_cast<size_t>(slash - path);
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    if (!dosFolderOf(folder, dosPath, size, &length)) return -1;
    char text[256];
    size_t textLength;
    Alias alias;
    // An existing name gives its alias; anything else, such as the mask "*.txt", is put in DOS
    // capitals, or the call fails where that cannot be done.
    if (aliasOfHostName(folder, last, &alias) == 0) {
        aliasText(alias, text);
        textLength = std::strlen(text);
    } else if (!dosUpperOfHostName(last, std::strlen(last), text, sizeof text, &textLength)) {
        return -1;
    }
    // "C:\" needs no further backslash, "C:\DIR" does.
    if (dosPath[length - 1] != '\\' && !appendPart(dosPath, size, &length, "\\", 1)) return -1;
    return appendPart(dosPath, size, &length, text, textLength) ? 0 : -1;
}
