// The two header rows above the listing: path and mask, the number of files,
// the directory size and the free space of the current drive.
#include "view/status.h"

#include <cstring>

#include "dirmodel/path.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "view/selection.h"

namespace {

constexpr uint8_t HeaderAttribute = 0x30;
constexpr uint32_t UnreadableDrive = 0xFFFF;

// In a subdirectory record 0 is the parent entry, which is not a file of its own.
int32_t filesCounted() {
    if (browser.lastIndex < 0) return 0;
    if (std::strlen(browser.currentPath) == 3 || browser.entryTable[0].name[0] != '.') return browser.lastIndex + 1;
    return browser.lastIndex;
}

}  // namespace

void showStatus() {
    FreeSpace space = getFreeSpace(getCurrentDrive() + 1);
    unsigned long long freeBytes = space.availableClusters * space.bytesPerSector * space.sectorsPerCluster;

    setWindow(1, 1, 80, 2);
    setAttribute(HeaderAttribute);
    clearWindow();
    rebuildCurrentPath();

    gotoXY(3, 1);
    size_t pathLength = std::strlen(browser.currentPath);
    if (pathLength > 0 && browser.currentPath[pathLength - 1] == '\\')
        writeFormatted("PATH   :  %s%s", browser.currentPath, browser.fileMask);
    else
        writeFormatted("PATH   :  %s\\%s", browser.currentPath, browser.fileMask);

    gotoXY(3, 2);
    writeFormatted("FILES  :  %d", filesCounted());

    gotoXY(45, 1);
    writeFormatted("DIRECTORY SIZE  :  %llu", static_cast<unsigned long long>(browser.directorySize));

    gotoXY(45, 2);
    if (space.sectorsPerCluster == UnreadableDrive)
        writeText("SPACE LEFT      :  UNKNOWN");
    else
        writeFormatted("SPACE LEFT      :  %llu", freeBytes);

    selectActiveColumn();
}
