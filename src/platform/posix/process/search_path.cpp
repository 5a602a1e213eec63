// The folders where a user keeps files for a program, in their DOS form:
// those of PATH and the user's configuration folder. PATH is the host's: a
// folder on it that no drive holds has no DOS form. And whether a file may
// be obeyed, decided from the host's facts (trusted_chain).
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/disk/disk.h"

namespace {

// The `index`th folder of PATH as it stands there, or false past its end.
bool pathEntry(int index, const char** folder, size_t* length) {
    const char* path = std::getenv("PATH");
    for (int at = 0; path && *path; ++at) {
        const char* end = std::strchr(path, ':');
        *length = end ? static_cast<size_t>(end - path) : std::strlen(path);
        *folder = path;
        if (at == index) return true;
        path += *length;
        if (*path == ':') ++path;
    }
    return false;
}

// "X:\" and the DOS form below the drive's root, which fits a DOS path.
void giveDosPath(int drive, const char* dos, char* buffer) {
    buffer[0] = static_cast<char>('A' + drive);
    buffer[1] = ':';
    buffer[2] = '\\';
    std::strcpy(buffer + 3, dos);
}

}  // namespace

int pathFolderCount() {
    int count = 0;
    const char* folder;
    size_t length;
    while (pathEntry(count, &folder, &length)) ++count;
    return count;
}

int pathFolderHolding(int index, const char* name, char* buffer) {
    const char* folder;
    size_t length;
    char hostFolder[HostPathMax], normal[HostPathMax], rest[HostPathMax];
    char dos[DosPathMax + 1], host[HostPathMax];
    if (!pathEntry(index, &folder, &length) || length == 0 || length >= sizeof hostFolder || folder[0] != '/')
        return -1;
    std::memcpy(hostFolder, folder, length);
    hostFolder[length] = '\0';
    if (normalizeHostPath(hostFolder, normal, sizeof normal) != 0) return -1;
    int drive = driveHolding(normal, rest, sizeof rest);
    // The folder's own DOS form is worked out only where the name is there.
    if (drive < 0 || !hostFolderHolds(normal, name) ||
        dosFormBelowRoot(drive, rest, dos, sizeof dos, host, sizeof host) != 0)
        return -1;
    if (3 + std::strlen(dos) > DosPathMax) return -1;
    giveDosPath(drive, dos, buffer);
    return 0;
}

int userConfigurationFolder(const char* program, char* buffer) {
    const char* base = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (base != nullptr && base[0] == '/') {
        folder = base;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return -1;
        folder = std::string(home) + "/.config";
    }
    folder += std::string("/") + program;
    return dosPathFromHost(folder.c_str(), buffer, DosPathMax + 1);
}

FileTrust trustOfFile(const char* path, char* fullPath) {
    ResolvedPath resolved;
    FollowedName followed;
    if (resolvePath(path, &resolved) != 0 || !resolved.exists) return FileTrust::NoFile;
    switch (followName(resolved.host, resolved.parentHost, &followed)) {
    case ChainEnd::NoFile: return FileTrust::NoFile;
    case ChainEnd::Untrusted: return FileTrust::Untrusted;
    case ChainEnd::TrustedFile: break;
    }
    if (fullPath == nullptr) return FileTrust::Trusted;
    if (3 + std::strlen(resolved.dos) > DosPathMax) return FileTrust::NoFile;
    giveDosPath(resolved.drive, resolved.dos, fullPath);
    return FileTrust::Trusted;
}
