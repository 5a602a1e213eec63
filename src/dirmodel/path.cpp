#include "dirmodel/path.h"

#include <cstring>

#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "platform/platform.h"

namespace {

constexpr int CurrentDirectorySize = 65;

int fallBackToStartPath() {
    copyText(directory.currentPath, PathSize, directory.startPath);
    copyText(directory.fileMask, MaskSize, "*.*");
    return 1;
}

// A path that is not a directory itself: its last part is the mask
// and what stands before it the directory, taken from the root of the drive
// when it begins with a backslash, else from the drive's current directory
// (which a mask alone leaves as it is). Parts too long for their fields are
// refused rather than cut, so that no other directory or mask is used.
int enterDirectoryAndMask(const char* path, bool hasDrive) {
    const char* rest = hasDrive ? path + 2 : path;
    const char* lastSeparator = std::strrchr(rest, '\\');
    const char* mask = lastSeparator != nullptr ? lastSeparator + 1 : rest;
    size_t directoryLength = static_cast<size_t>(mask - rest);
    if (std::strlen(mask) >= MaskSize || static_cast<size_t>(mask - path) > PathSize) return 1;
    copyText(directory.fileMask, MaskSize, mask);
    if (directoryLength == 0) return 0;

    char folder[PathSize] = {};
    // The backslash at the end goes, except where it is the root itself.
    std::memcpy(folder, rest, directoryLength > 1 ? directoryLength - 1 : directoryLength);
    return changeDirectory(folder) == 0 ? 0 : 1;
}

}  // namespace

void rebuildCurrentPath() {
    std::memset(directory.currentPath, 0, PathSize);
    directory.currentPath[0] = static_cast<char>('A' + getCurrentDrive());
    directory.currentPath[1] = ':';
    directory.currentPath[2] = '\\';
    char folder[CurrentDirectorySize] = {};
    getCurrentDirectory(folder);
    folder[CurrentDirectorySize - 1] = '\0';
    appendText(directory.currentPath, PathSize, folder);
}

int setPathFromSpec(char* path) {
    std::memset(directory.currentPath, 0, PathSize);
    std::memset(directory.fileMask, 0, MaskSize);
    if (path[0] == '\0') return fallBackToStartPath();

    upperCase(path);
    for (char* c = path; *c != '\0'; ++c)
        if (*c == '/') *c = '\\';
    bool hasDrive = path[1] == ':' && path[0] >= 'A' && path[0] <= 'Z';
    if (hasDrive) {
        // A drive that is not there would leave the path to be looked up on
        // whatever drive is current.
        if (selectDrive(path[0] - 'A') != 0) return fallBackToStartPath();
        if (path[2] == '\0') {
            path[2] = '\\';
            path[3] = '\0';
        }
    }
    if (changeDirectory(path) != 0 && enterDirectoryAndMask(path, hasDrive) != 0) return fallBackToStartPath();

    rebuildCurrentPath();
    if (directory.fileMask[0] == '\0') copyText(directory.fileMask, MaskSize, "*.*");
    return 0;
}
