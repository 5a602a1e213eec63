// Looking for a file in the current directory and then along PATH. PATH is
// the host's: a folder on it that no drive holds has no DOS form and is
// passed over. The configuration is looked for the same way and then in the
// user's configuration folder, and only where no one but the user (or
// root) could have written it or the links that lead to it.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/disk/disk.h"

namespace {

// What a file found must be, beyond being a file: anything, or trusted.
enum class Wanted { AnyFile, TrustedFile };

// Whether the name found is a file to take: any file but a folder, or a
// trusted one. One that is there but not trusted is passed over, and
// *passedOver says so.
bool taken(const ResolvedPath& resolved, Wanted wanted, bool* passedOver) {
    if (wanted == Wanted::AnyFile) {
        struct stat facts;
        return stat(resolved.host, &facts) == 0 && !S_ISDIR(facts.st_mode);
    }
    FollowedName followed;
    ChainEnd end = followName(resolved.host, resolved.parentHost, &followed);
    if (end == ChainEnd::Untrusted) *passedOver = true;
    return end == ChainEnd::TrustedFile;
}

bool foundFile(const char* dosPath, char* buffer, Wanted wanted, bool* passedOver) {
    ResolvedPath resolved;
    if (resolvePath(dosPath, &resolved) != 0 || !resolved.exists || !taken(resolved, wanted, passedOver))
        return false;
    if (3 + std::strlen(resolved.dos) > DosPathMax) return false;
    buffer[0] = static_cast<char>('A' + resolved.drive);
    buffer[1] = ':';
    buffer[2] = '\\';
    std::strcpy(buffer + 3, resolved.dos);
    return true;
}

// The DOS form of a PATH folder followed by the name, or false (as for a
// folder that does not hold the name).
bool pathCandidate(const char* folder, size_t length, const char* name, char* candidate) {
    char hostFolder[HostPathMax], normal[HostPathMax], rest[HostPathMax];
    char dos[DosPathMax + 1], host[HostPathMax];
    if (length == 0 || length >= sizeof hostFolder || folder[0] != '/') return false;
    std::memcpy(hostFolder, folder, length);
    hostFolder[length] = '\0';
    if (normalizeHostPath(hostFolder, normal, sizeof normal) != 0) return false;
    int drive = driveHolding(normal, rest, sizeof rest);
    if (drive < 0 || !hostFolderHolds(normal, name) ||
        dosFormBelowRoot(drive, rest, dos, sizeof dos, host, sizeof host) != 0)
        return false;
    size_t dosLength = std::strlen(dos);
    if (3 + dosLength + 1 + std::strlen(name) > DosPathMax) return false;
    candidate[0] = static_cast<char>('A' + drive);
    candidate[1] = ':';
    candidate[2] = '\\';
    std::strcpy(candidate + 3, dos);
    if (dosLength > 0) std::strcat(candidate, "\\");
    std::strcat(candidate, name);
    return true;
}

// The current directory, then each PATH folder.
bool foundAlongPath(const char* name, char* buffer, Wanted wanted, bool* passedOver) {
    if (name[0] == '\0') return false;
    if (foundFile(name, buffer, wanted, passedOver)) return true;
    if (std::strpbrk(name, "\\/:") != nullptr) return false;
    const char* path = std::getenv("PATH");
    while (path && *path) {
        const char* end = std::strchr(path, ':');
        size_t length = end ? static_cast<size_t>(end - path) : std::strlen(path);
        char candidate[DosPathMax + 1];
        if (pathCandidate(path, length, name, candidate) && foundFile(candidate, buffer, wanted, passedOver))
            return true;
        path += length;
        if (*path == ':') ++path;
    }
    return false;
}

// $XDG_CONFIG_HOME/jox/NAME, or ~/.config/jox/NAME when that is not set to
// an absolute path, where a drive holds it.
bool foundInConfigurationFolder(const char* name, char* buffer, bool* passedOver) {
    const char* base = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (base != nullptr && base[0] == '/') {
        folder = base;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return false;
        folder = std::string(home) + "/.config";
    }
    std::string host = folder + "/jox/" + name;
    char dosPath[DosPathMax + 1];
    if (dosPathFromHost(host.c_str(), dosPath, sizeof dosPath) != 0) return false;
    return foundFile(dosPath, buffer, Wanted::TrustedFile, passedOver);
}

}  // namespace

int searchPath(const char* name, char* buffer) {
    return foundAlongPath(name, buffer, Wanted::AnyFile, nullptr) ? 0 : -1;
}

int searchConfiguration(const char* name, char* buffer, bool* passedOver) {
    *passedOver = false;
    if (foundAlongPath(name, buffer, Wanted::TrustedFile, passedOver)) return 0;
    return foundInConfigurationFolder(name, buffer, passedOver) ? 0 : -1;
}

bool isTrustedFile(const char* path) {
    ResolvedPath resolved;
    FollowedName followed;
    return resolvePath(path, &resolved) == 0 && resolved.exists &&
           followName(resolved.host, resolved.parentHost, &followed) == ChainEnd::TrustedFile;
}
