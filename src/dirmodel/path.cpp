// Where the program is looking: the current path (always re-read from the
// operating system, which is the authority), the file mask, and the P and A
// commands that change them.
#include "dirmodel/path.h"

#include <cstring>

#include "dirmodel/entry_table.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/fixed_text.h"
#include "ui/line_editor.h"
#include "ui/popup.h"
#include "view/listing.h"
#include "view/selection.h"
#include "view/status.h"

namespace {

constexpr int PromptSize = 81;  // 80 characters typed
constexpr int PromptLength = PromptSize - 1;
constexpr int CurrentDirectorySize = 65;

void upperCase(char* text) {
    for (; *text != '\0'; ++text)
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

int fallBackToStartPath() {
    copyText(browser.currentPath, PathSize, browser.startPath);
    copyText(browser.fileMask, MaskSize, "*.*");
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
    copyText(browser.fileMask, MaskSize, mask);
    if (directoryLength == 0) return 0;

    char directory[PathSize] = {};
    // The backslash at the end goes, except where it is the root itself.
    std::memcpy(directory, rest, directoryLength > 1 ? directoryLength - 1 : directoryLength);
    return changeDirectory(directory) == 0 ? 0 : 1;
}

void firstColumnOfMode() {
    selectColumn(browser.displayMode == DisplayMode::Full ? ListingColumn::Full1 : ListingColumn::Brief1);
}

void highlightSelection() {
    if (browser.lastIndex >= 0) paintRow(-1, -1, RowStyle::Highlighted);
}

void startMaskListingAfresh() {
    browser.rowInColumn = 1;
    browser.topIndex = 0;
    browser.selectedIndex = 0;
    scanDirectory(false);
    paintPage();
    firstColumnOfMode();
    resetPositionMemory();
    highlightSelection();
}

void endPathCommand() {
    showStatus();
    selectActiveColumn();
    browser.strayKeyCount = 0;
}

}  // namespace

void rebuildCurrentPath() {
    std::memset(browser.currentPath, 0, PathSize);
    browser.currentPath[0] = static_cast<char>('A' + getCurrentDrive());
    browser.currentPath[1] = ':';
    browser.currentPath[2] = '\\';
    char directory[CurrentDirectorySize] = {};
    getCurrentDirectory(directory);
    directory[CurrentDirectorySize - 1] = '\0';
    appendText(browser.currentPath, PathSize, directory);
}

int setPathFromSpec(char* path) {
    std::memset(browser.currentPath, 0, PathSize);
    std::memset(browser.fileMask, 0, MaskSize);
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
    if (browser.fileMask[0] == '\0') copyText(browser.fileMask, MaskSize, "*.*");
    return 0;
}

void changePath() {
    char savedMask[MaskSize];
    char savedPath[PathSize];
    copyText(savedMask, MaskSize, browser.fileMask);
    copyText(savedPath, PathSize, browser.currentPath);

    // setPathFromSpec may add a backslash to what was typed.
    char typed[PromptSize + 1] = {};
    openPopup(PopupKind::InputLine);
    writeText("   Enter new path :  ");
    editLine(0, typed, PromptLength);
    closePopup(PopupKind::InputLine);

    if (setPathFromSpec(typed) != 0) {
        copyText(browser.currentPath, PathSize, savedPath);
        copyText(browser.fileMask, MaskSize, savedMask);
        selectDrive(savedPath[0] - 'A');
        showFailed();
    } else {
        browser.rowInColumn = 1;
        browser.topIndex = 0;
        browser.selectedIndex = 0;
        // A mask typed as the last part only served to find the directory.
        copyText(browser.fileMask, MaskSize, savedMask);
        scanDirectory(false);
        paintPage();
        resetPositionMemory();
        firstColumnOfMode();
        highlightSelection();
    }
    endPathCommand();
}

void changeMask() {
    char oldMask[MaskSize];
    copyText(oldMask, MaskSize, browser.fileMask);

    char typed[PromptSize] = {};
    openPopup(PopupKind::InputLine);
    writeText("   Enter new mask :  ");
    editLine(0, typed, PromptLength);
    upperCase(typed);
    upperCase(oldMask);
    closePopup(PopupKind::InputLine);

    if (std::strcmp(typed, oldMask) != 0) {
        // A mask too long for its field is refused: the old one is listed
        // afresh, as after a mask that matches nothing.
        copyText(browser.fileMask, MaskSize, std::strlen(typed) < MaskSize ? typed : oldMask);
        startMaskListingAfresh();
    } else {
        copyText(browser.fileMask, MaskSize, oldMask);
    }
    if (browser.lastIndex < 0) {
        copyText(browser.fileMask, MaskSize, oldMask);
        startMaskListingAfresh();
    }
    endPathCommand();
}
