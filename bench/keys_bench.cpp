// The time from a key to the screen in a big folder, on the headless
// console, as a user meets it: the listing of FOLDER painted first (what a
// rescan costs), then Down keys (each also finds the selected entry's host
// name for the line under the listing) and H keys (the attribute byte
// replaced, the row repainted, the selection moved down), each round beside
// the floor of one stat of a host entry of the folder; then Down keys again
// after another program made an entry in the folder, so that the listing's
// record no longer says who holds which alias. Medians, and each key as a
// share of the first paint.
//     keys_bench FOLDER
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dirmodel/directory_model.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/main_loop.h"
#include "timing.h"
#include "view/refresh.h"

namespace {

using timing::Clock;
using timing::median;
using timing::millisecondsSince;

double timeKey(uint16_t key) {
    auto start = Clock::now();
    handleKey(key);
    return millisecondsSince(start);
}

double timeStat(const std::string& path) {
    auto start = Clock::now();
    struct stat facts;
    if (stat(path.c_str(), &facts) != 0) std::exit(1);
    return millisecondsSince(start);
}

void report(const char* what, const std::vector<double>& times, double paint) {
    double middle = median(times);
    std::printf("  %-44s %8.3f ms  %6.4f of the first paint\n", what, middle, middle / paint);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keys_bench FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    setenv("JOX_DRIVES", ("C=" + folder).c_str(), 1);
    if (chdir(folder.c_str()) != 0) return 1;
    headless::reset();
    resetBrowserState();
    platformStart(headless::device);
    std::strcpy(directory.fileMask, "*.*");
    auto start = Clock::now();
    redo({.redo = Redo::ListingFromTop});
    double paint = millisecondsSince(start);
    if (directory.lastIndex < 1000) {
        std::fprintf(stderr, "keys_bench: %s holds too few entries\n", argv[1]);
        return 1;
    }
    std::string some = folder + "/" + "file000000.txt";
    if (access(some.c_str(), F_OK) != 0) {
        std::fprintf(stderr, "keys_bench: no file000000.txt in %s\n", argv[1]);
        return 1;
    }

    double firstDown = timeKey(keys::Down);
    std::vector<double> downs, hs, floors;
    constexpr int Downs = 100, Hs = 20, DownsAfterAChange = 10;
    for (int i = 0; i < Downs; ++i) {
        downs.push_back(timeKey(keys::Down));
        floors.push_back(timeStat(some));
    }
    for (int i = 0; i < Hs; ++i) {
        hs.push_back(timeKey(keys::ascii('h')));
        floors.push_back(timeStat(some));
    }
    std::ofstream(folder + "/made by another program");
    std::vector<double> changed;
    for (int i = 0; i < DownsAfterAChange; ++i) changed.push_back(timeKey(keys::Down));

    std::printf("keys in a folder of %d entries (headless), medians:\n", directory.lastIndex + 1);
    std::printf("  %-44s %8.1f ms\n", "first paint of the listing", paint);
    std::printf("  %-44s %8.3f ms  %6.4f of the first paint\n", "the first Down (puts the record in order)",
                firstDown, firstDown / paint);
    report("Down, of 100", downs, paint);
    report("H, of 20", hs, paint);
    report("Down after another made an entry, of 10", changed, paint);
    report("floor: one stat", floors, paint);
    return 0;
}
