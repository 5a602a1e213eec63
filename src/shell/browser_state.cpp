#include "shell/browser_state.h"

#include <cstring>

#include "view/selection.h"

BrowserState browser;

void resetBrowserState() {
    std::memset(&browser, 0, sizeof browser);
    browser.displayMode = DisplayMode::Full;
    browser.activeColumn = ListingColumn::Full1;
    browser.rowInColumn = 1;
    browser.deleteGuard = true;
    browser.lastIndex = -1;
    resetPositionMemory();
}
