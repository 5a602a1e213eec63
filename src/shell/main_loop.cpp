// The one loop between start-up and exit: each key runs one command, keys
// without a command are counted, and an idle screen goes black.
#include "shell/main_loop.h"

#include <cstring>

#include "dirmodel/entry_table.h"
#include "dirmodel/path.h"
#include "launcher/command_run.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/help.h"
#include "ui/popup.h"
#include "view/selection.h"

namespace {

constexpr uint32_t BlankingSeconds = 180;
constexpr uint8_t EscapeCode = 27;
constexpr uint8_t StraysBeforeHelp = 3;

enum ScanCode : uint8_t {
    ScanF1 = 59,
    ScanF10 = 68,
    ScanHome = 71,
    ScanUp = 72,
    ScanLeft = 75,
    ScanRight = 77,
    ScanDown = 80,
    ScanF11 = 133,
    ScanF12 = 134,
};

// Enter acts on the selected entry; with nothing listed there is none, and
// the key does nothing.
void enterOnSelected() {
    if (browser.lastIndex < 0) return;
    if (isDirectory(browser.selectedIndex))
        enterSelectedDirectory();
    else
        launchSelected();
}

void stayInShownDirectory() {
    std::memcpy(browser.startPath, browser.currentPath, PathSize);
    browser.lastKeyCode = EscapeCode;
}

// The command slot of a letter key, from 1 in this order; -1 for the others.
int letterSlot(uint8_t code) {
    static const char letters[] = "bfijloqsuvwyz";
    if (code == 0) return -1;
    const char* found = std::strchr(letters, code);
    return found != nullptr ? static_cast<int>(found - letters) + 1 : -1;
}

// False when the key has no command.
bool runAsciiCommand(uint8_t code) {
    switch (code) {
    case 13: enterOnSelected(); return true;
    case ' ': runCommandSlot(0); return true;
    case '+': switchDisplayMode(DisplayMode::Brief); return true;
    case '-': switchDisplayMode(DisplayMode::Full); return true;
    case '0': runCommandSlot(35); return true;
    case '?': showHelp(); return true;
    case 'a': changeMask(); return true;
    case 'p': changePath(); return true;
    case 'x': stayInShownDirectory(); return true;
    default: break;
    }
    if (code >= '1' && code <= '9') {
        runCommandSlot(26 + code - '1');
        return true;
    }
    int slot = letterSlot(code);
    if (slot > 0) {
        runCommandSlot(slot);
        return true;
    }
    return false;
}

bool runScanCommand(uint8_t scan) {
    if (scan >= ScanF1 && scan <= ScanF10) {
        runCommandSlot(14 + scan - ScanF1);
        return true;
    }
    switch (scan) {
    case ScanHome: showHelp(); return true;
    case ScanUp: moveUp(); return true;
    case ScanLeft: moveLeft(); return true;
    case ScanRight: moveRight(); return true;
    case ScanDown: moveDown(); return true;
    case ScanF11: runCommandSlot(24); return true;
    case ScanF12: runCommandSlot(25); return true;
    default: return false;
    }
}

uint8_t lowerCase(uint8_t code) { return code >= 'A' && code <= 'Z' ? static_cast<uint8_t>(code + 32) : code; }

}  // namespace

void runMainLoop() {
    browser.lastKeyCode = 0;
    for (;;) {
        // Sleeps until a key comes or the screen is due to go black.
        waitForKeyUntil(browser.lastKeyTime + BlankingSeconds);
        uint32_t passTime = clockSeconds();
        if (keyReady()) {
            browser.lastKeyTime = passTime;
            uint16_t key = readKey();
            browser.lastKeyCode = key & 0xFF;
            uint8_t scan = key >> 8;
            bool known = browser.lastKeyCode != 0 ? runAsciiCommand(lowerCase(browser.lastKeyCode))
                                                  : runScanCommand(scan);
            if (!known) ++browser.strayKeyCount;
            if (browser.strayKeyCount >= StraysBeforeHelp) showHelp();
        }
        if (passTime >= browser.lastKeyTime + BlankingSeconds) blankScreen();
        if (browser.lastKeyCode == EscapeCode) return;
    }
}

void blankScreen() {
    openPopup(PopupKind::FullScreen);
    setBackground(0);
    clearWindow();
    readChar();
    browser.lastKeyTime = clockSeconds();
    closePopup(PopupKind::FullScreen);
}
