/*
 * Holds the one BrowserState; the references to its parts stay valid because a reset assigns into
 * it in place.
 */
#include "shell/browser_state.h"

#include "view/layout.h"
#include "view/selection.h"

BrowserState browser;

DirectoryModel& directory = browser.directory;
ListingState& listing = browser.listing;
PopupState& popups = browser.popups;
ScreenAtStart& screenAtStart = browser.screenAtStart;
FileOperationsState& fileops = browser.fileops;
LauncherState& launcher = browser.launcher;
ShellState& shell = browser.shell;

void resetBrowserState() {
    browser = BrowserState{};
    // Reads the display mode, so the reset must come first.
    setHomeWindow(columnRect(firstColumn(listing.displayMode)));
    resetPositionMemory();
}
