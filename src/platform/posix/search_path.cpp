// Looking for a file in the current directory and then along PATH. PATH is
// the host's: a folder on it that no drive holds has no DOS form and is
// passed over.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/dos_form.h"
#include "platform/posix/resolve.h"

namespace {

bool foundFile(const char* dosPath, char* buffer) {
    ResolvedPath resolved;
    struct stat facts;
    if (resolvePath(dosPath, &resolved) != 0 || !resolved.exists) return false;
    if (stat(resolved.host, &facts) != 0 || S_ISDIR(facts.st_mode)) return false;
    if (3 + std::strlen(resolved.dos) > DosPathMax) return false;
    buffer[0] = static_cast<char>('A' + resolved.drive);
    buffer[1] = ':';
    buffer[2] = '\\';
    std::strcpy(buffer + 3, resolved.dos);
    return true;
}

// The DOS form of a PATH folder followed by the name, or false.
bool pathCandidate(const char* folder, size_t length, const char* name, char* candidate) {
    char hostFolder[HostPathMax], normal[HostPathMax], rest[HostPathMax];
    char dos[DosPathMax + 1], host[HostPathMax];
    if (length == 0 || length >= sizeof hostFolder || folder[0] != '/') return false;
    std::memcpy(hostFolder, folder, length);
    hostFolder[length] = '\0';
    if (normalizeHostPath(hostFolder, normal, sizeof normal) != 0) return false;
    int drive = driveHolding(normal, rest, sizeof rest);
    if (drive < 0 || dosFormBelowRoot(drive, rest, dos, sizeof dos, host, sizeof host) != 0)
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

}  // namespace

int searchPath(const char* name, char* buffer) {
    if (name[0] == '\0') return -1;
    if (foundFile(name, buffer)) return 0;
    if (std::strpbrk(name, "\\/:") != nullptr) return -1;
    const char* path = std::getenv("PATH");
    while (path && *path) {
        const char* end = std::strchr(path, ':');
        size_t length = end ? static_cast<size_t>(end - path) : std::strlen(path);
        char candidate[DosPathMax + 1];
        if (pathCandidate(path, length, name, candidate) && foundFile(candidate, buffer)) return 0;
        path += length;
        if (*path == ':') ++path;
    }
    return -1;
}
