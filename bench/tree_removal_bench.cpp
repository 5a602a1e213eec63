// D on the folder NAME of FOLDER with the delete guard off, as a user does
// it: the listing of FOLDER shown first, then the time from the key to the
// listing painted again without it (on the headless console), in seconds.
// tree_removal_vs_rm.sh times it beside rm -rf of the same tree.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dirmodel/entry_table.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/main_loop.h"
#include "timing.h"
#include "view/refresh.h"
#include "view/selection.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tree_removal_bench FOLDER NAME\n");
        return 2;
    }
    setenv("JOX_DRIVES", ("C=" + std::string(argv[1])).c_str(), 1);
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "tree_removal_bench: no folder %s\n", argv[1]);
        return 1;
    }
    headless::reset();
    resetBrowserState();
    platformStart(headless::device);
    std::strcpy(directory.fileMask, "*.*");
    redo({.redo = Redo::ListingFromTop});
    fileops.deleteGuard = false;
    while (std::strcmp(selectedName(), argv[2]) != 0) {
        if (listing.selectedIndex >= directory.lastIndex) {
            std::fprintf(stderr, "tree_removal_bench: no %s in %s\n", argv[2], argv[1]);
            return 1;
        }
        moveDown();
    }
    int32_t listed = directory.lastIndex;
    auto start = timing::Clock::now();
    handleKey(keys::ascii('d'));
    double seconds = timing::secondsSince(start);
    if (directory.lastIndex != listed - 1) {
        std::fprintf(stderr, "tree_removal_bench: %s was not removed\n", argv[2]);
        return 1;
    }
    std::printf("%.4f\n", seconds);
    return 0;
}
