// The copy and move keys on real files, for copy_vs_cp.sh to time beside cp:
// each command from its key to the listing repainted, on the headless
// console (the destination typed into the box as a user would). FOLDER is
// drive C.
//   copy_bench FOLDER copy        C on SOURCE.BIN, to COPY.BIN beside it
//   copy_bench FOLDER move        M on A\SOURCE.BIN, to C:\B (no question)
//   copy_bench FOLDER many COUNT  C on each file of SMALL in turn, to C:\OUT
// Prints the seconds the commands took, summed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "dirmodel/path.h"
#include "fileops/fileops_state.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/main_loop.h"
#include "timing.h"
#include "view/listing_state.h"
#include "view/refresh.h"
#include "view/selection.h"

namespace {

// C:\<folder> listed from its first entry, as start-up shows it.
bool showFolder(const char* folder) {
    if (changeDirectory(folder) != 0) return false;
    rebuildCurrentPath();
    std::strcpy(directory.fileMask, "*.*");
    releaseEntryTable();
    redo({.redo = Redo::ListingFromTop});
    return true;
}

// The files are taken in the order they are listed: the next one is
// below the selection.
bool selectByName(const char* name) {
    while (std::strcmp(selectedName(), name) != 0) {
        if (listing.selectedIndex == directory.lastIndex) return false;
        moveDown();
    }
    return true;
}

// The key, with the destination box answered by `typed` and Enter (or by
// Escape, taking what it offers, for nullptr); the seconds to the listing.
double timedKey(char key, const char* typed) {
    if (typed == nullptr) {
        headless::pushKey(keys::Escape);
    } else {
        headless::pushText(typed);
        headless::pushKey(keys::Enter);
    }
    timing::Clock::time_point start = timing::Clock::now();
    try {
        handleKey(keys::ascii(key));
    } catch (const headless::ProgramExit&) {
        return -1;  // a box waited for a key: the command failed
    }
    return timing::secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: copy_bench FOLDER copy|move|many COUNT\n");
        return 2;
    }
    setenv("JOX_DRIVES", ("C=" + std::string(argv[1])).c_str(), 1);
    if (chdir(argv[1]) != 0) return 1;
    headless::reset();
    platformStart(headless::device);
    resetBrowserState();
    fileops.deleteGuard = false;
    double seconds = 0;
    if (std::strcmp(argv[2], "copy") == 0) {
        if (!showFolder("C:\\") || !selectByName("SOURCE.BIN")) return 1;
        seconds = timedKey('c', "COPY.BIN");
    } else if (std::strcmp(argv[2], "move") == 0) {
        if (!showFolder("C:\\A") || !selectByName("SOURCE.BIN")) return 1;
        std::strcpy(fileops.lastDestination, "C:\\B");
        seconds = timedKey('m', nullptr);
    } else if (std::strcmp(argv[2], "many") == 0 && argc == 4) {
        int count = std::atoi(argv[3]);
        if (!showFolder("C:\\SMALL")) return 1;
        std::strcpy(fileops.lastDestination, "C:\\OUT");
        for (int i = 0; i < count && seconds >= 0; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%04d.BIN", i);
            if (!selectByName(name)) return 1;
            double one = timedKey('c', nullptr);
            seconds = one < 0 ? one : seconds + one;
        }
    } else {
        std::fprintf(stderr, "copy_bench: unknown mode %s\n", argv[2]);
        return 2;
    }
    if (seconds < 0 || headless::keysLeft() != 0) {
        std::fprintf(stderr, "copy_bench: the command failed\n");
        return 1;
    }
    std::printf("%.4f\n", seconds);
    releaseEntryTable();
    return 0;
}
