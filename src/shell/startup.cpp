// Start-up and the orderly exit: the screen the user had is kept and given
// back, the display is checked, and the first listing is painted before the
// main loop takes over.
#include "shell/startup.h"

#include <iterator>

#include "core/cursor.h"
#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "dirmodel/path.h"
#include "fileops/fileops_state.h"
#include "launcher/command_table.h"
#include "launcher/config_load.h"
#include "launcher/launcher_state.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/last_directory.h"
#include "shell/main_loop.h"
#include "shell/start_argument.h"
#include "view/refresh.h"

namespace {

constexpr uint8_t ColourText80x25 = 3;
constexpr uint8_t ColourText80x43or50 = 64;
constexpr uint8_t ColourText40x25 = 1;

// Must run before anything is written or the mode is changed. The buffer is sized for the whole
// screen at two bytes a cell (80 x 25 takes 4000), so the window's cells fit whatever its size.
// When the allocation fails, `cells` stays null and joxMain ends the start-up.
void saveStartupScreen() {
    ScreenInfo info = getScreenInfo();
    StartupScreen& saved = screenAtStart.startupScreen;
    saved.window = {info.winLeft, info.winTop, info.winRight, info.winBottom};
    saved.cursorX = info.cursorX;
    saved.cursorY = info.cursorY;
    saved.cells = static_cast<uint8_t*>(allocate(static_cast<size_t>(info.screenWidth) * info.screenHeight * 2));
    if (saved.cells != nullptr) saveRect(saved.window.left, saved.window.top, saved.window.right, saved.window.bottom, saved.cells);
}

// Clearing the pointer after the release makes a second call do nothing.
void restoreStartupScreen() {
    StartupScreen& saved = screenAtStart.startupScreen;
    if (saved.cells == nullptr) return;
    restoreRect(saved.window.left, saved.window.top, saved.window.right, saved.window.bottom, saved.cells);
    release(saved.cells);
    saved.cells = nullptr;
}

// Whatever the failed step wrote stays on the screen until the user has read it.
int failStartup(bool screenChecked) {
    readChar();
    releaseCommandTable();
    // startupVideoMode is filled in by checkScreen, so a failure before that has no mode to
    // compare with or go back to.
    if (screenChecked && getScreenInfo().videoMode != screenAtStart.startupVideoMode) setVideoMode(screenAtStart.startupVideoMode);
    restoreStartupScreen();
    return 1;
}

// The start-up directory has the form of the current path, built the same way.
void buildStartPath() {
    rebuildCurrentPath();
    copyText(directory.startPath, PathSize, directory.currentPath);
}

// Only measures what the table can hold; the first scan reserves it for real.
void measureEntryTable() {
    if (!reserveEntryTable()) reportNoTableMemory();
    releaseEntryTable();
}

// rescanOrAllFiles gives an outcome and redo acts on it, the same way the main loop treats a key's
// command.
void paintFirstListing() { redo(rescanOrAllFiles(Redo::ListingFromTop)); }

int exitToShell() {
    releaseEntryTable();
    releaseCommandTable();
    // Drives are numbered from 0, so a start path on C: gives 'C' - 'A' = 2.
    selectDrive(directory.startPath[0] - 'A');
    changeDirectory(directory.startPath);
    setWindow(1, 1, 80, 25);
    // The mode comes before the cells, because they were saved in that mode and its dimensions.
    setVideoMode(screenAtStart.startupVideoMode);
    restoreStartupScreen();
    gotoXY(screenAtStart.startupScreen.cursorX, screenAtStart.startupScreen.cursorY);
    showCursor();
    writeLastDirectory();
    return 0;
}

}  // namespace

int joxMain(int argc, char** argv) {
    resetBrowserState();
    const char* const pathsWithDrives[] = {directory.startPath, fileops.lastDestination, launcher.configPath};
    keepDrivesNamedIn(pathsWithDrives, static_cast<int>(std::size(pathsWithDrives)));
    saveStartupScreen();
    measureEntryTable();
    bool tableMissing = createCommandTable() != 0;

    if (tableMissing || directory.entryCapacity == 0) return failStartup(false);
    if (checkScreen() != 0 || screenAtStart.startupScreen.cells == nullptr) return failStartup(true);

    setBackground(0);
    clearWindow();
    buildStartPath();

    char start[StartArgumentSize + 2];
    translateStartArgument(argc > 1 ? argv[1] : nullptr, start);
    setPathFromSpec(start);
    loadConfiguration();

    hideCursor();
    clearWindow();
    paintFirstListing();
    shell.lastKeyTime = clockSeconds();
    runMainLoop();
    return exitToShell();
}

int checkScreen() {
    ScreenInfo info = getScreenInfo();
    screenAtStart.startupVideoMode = info.videoMode;
    if (info.videoMode == ColourText80x43or50 || info.videoMode == ColourText40x25) {
        setVideoMode(ColourText80x25);
        info = getScreenInfo();
    }
    if (info.videoMode != ColourText80x25) {
        writeLine("\n\n      Sorry, this program was designed for a color monitor !");
        writeLine("\n\n               Be very careful on file attributes !");
    }
    if (info.screenWidth < 80 || info.screenHeight < 25) {
        writeLine("\n\n   Sorry, this program requires a screen of 80 columns wide and 25 rows tall !");
        writeLine("\n\n\t            \t     Wait till next version !!\n\n");
        // Most terminal windows open smaller than this: one made large
        // enough while the message waits for its key lets start-up go on.
        if (!waitForScreenSize(80, 25)) return 1;
    }
    return 0;
}
