#include "view/status.h"

#include <cstring>

#include "core/colours.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "dirmodel/path.h"
#include "platform/platform.h"
#include "view/selection.h"

namespace {

constexpr uint8_t HeaderAttribute = colours(Black, Cyan);

// In a subdirectory record 0 is the parent entry, which is not a file of its
// own; so at the root of a drive given to a deep folder, which has one too.
int32_t filesCounted() {
    if (directory.lastIndex < 0) return 0;
    if (!isParentEntry(0)) return directory.lastIndex + 1;
    return directory.lastIndex;
}

}  // namespace

void showStatus() {
    FreeSpace space = getFreeSpace(getCurrentDrive() + 1);
    unsigned long long freeBytes = freeBytesOf(space);

    setWindow(1, 1, 80, 2);
    setAttribute(HeaderAttribute);
    clearWindow();
    rebuildCurrentPath();

    gotoXY(3, 1);
    size_t pathLength = std::strlen(directory.currentPath);
    // A root already ends in a backslash, so none is added.
    if (pathLength > 0 && directory.currentPath[pathLength - 1] == '\\')
        writeFormatted("PATH   :  %s%s", directory.currentPath, directory.fileMask);
    else
        writeFormatted("PATH   :  %s\\%s", directory.currentPath, directory.fileMask);

    gotoXY(3, 2);
    writeFormatted("FILES  :  %d", filesCounted());

    gotoXY(45, 1);
    writeFormatted("DIRECTORY SIZE  :  %llu", static_cast<unsigned long long>(directory.directorySize));

    gotoXY(45, 2);
    if (space.sectorsPerCluster == UnreadableDrive)
        writeText("SPACE LEFT      :  UNKNOWN");
    else
        writeFormatted("SPACE LEFT      :  %llu", freeBytes);

    selectActiveColumn();
}
