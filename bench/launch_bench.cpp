// How long a command key takes to reach its child, and the child's end to
// reach the listing again, in a folder of 10,000 entries, beside the first
// paint of that folder (a scan into a new table and the page), in the same
// run, interleaved, medians of 15 rounds. launch_vs_paint.sh runs it.
//     launch_bench
// The child is this program under another name (jox-stamp, on PATH), which
// writes the moment it runs and ends at once, so that "running" and "ended"
// are the same moment seen from the child.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dirmodel/entry_table.h"
#include "dirmodel/path.h"
#include "launcher/command_table.h"
#include "launcher/launcher_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/main_loop.h"
#include "timing.h"
#include "view/refresh.h"

namespace {

constexpr int Entries = 10000;
constexpr int Rounds = 15;
constexpr double Allowed = 1.5;

int64_t nowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int stamp(const char* file) {
    std::ofstream(file) << nowNs();
    return 0;
}

int64_t readStamp(const std::string& file) {
    std::ifstream in(file);
    int64_t value = 0;
    in >> value;
    return value;
}

void firstPaint() {
    releaseEntryTable();
    redo(rescanOrAllFiles(Redo::ListingFromTop));
}

}  // namespace

int main(int argc, char** argv) {
    const char* called = std::strrchr(argv[0], '/');
    if (std::strcmp(called != nullptr ? called + 1 : argv[0], "jox-stamp") == 0) return stamp(argc > 1 ? argv[1] : "stamp");

    char pattern[] = "/tmp/jox-launch-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string root = pattern;
    const std::string folder = root + "/entries";
    mkdir(folder.c_str(), 0755);
    mkdir((root + "/bin").c_str(), 0755);
    for (int i = 0; i < Entries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/file%05d.txt", i);
        std::ofstream(folder + name);
    }
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    self[length] = '\0';
    if (symlink(self, (root + "/bin/jox-stamp").c_str()) != 0) return 1;
    setenv("PATH", (root + "/bin:" + std::getenv("PATH")).c_str(), 1);
    setenv("JOX_DRIVES", ("C=" + root).c_str(), 1);
    unsetenv("COMSPEC");
    if (chdir(folder.c_str()) != 0) return 1;

    platformStart(headless::device);
    resetBrowserState();
    rebuildCurrentPath();
    if (createCommandTable() != 0) return 1;
    screenAtStart.startupVideoMode = getScreenInfo().videoMode;
    std::strcpy(reinterpret_cast<char*>(commandSlot(0)), "jox-stamp ../stamp");
    commandSlot(0)[SlotPauseAfterReturn] = 'n';
    firstPaint();

    std::vector<double> paints, toChild, back;
    for (int round = 0; round < Rounds; ++round) {
        int64_t start = nowNs();
        firstPaint();
        paints.push_back(static_cast<double>(nowNs() - start));

        start = nowNs();
        handleKey(' ');
        int64_t end = nowNs();
        int64_t child = readStamp(root + "/stamp");
        toChild.push_back(static_cast<double>(child - start));
        back.push_back(static_cast<double>(end - child));
    }
    if (directory.lastIndex != Entries) {  // and ".."
        std::fprintf(stderr, "the listing holds %d entries\n", directory.lastIndex + 1);
        return 1;
    }

    double paint = timing::median(paints), key = timing::median(toChild), way = timing::median(back);
    std::printf("%d entries, medians of %d rounds:\n", Entries, Rounds);
    std::printf("  first paint (scan into a new table, page)  %8.2f ms\n", paint / 1e6);
    std::printf("  command key to the child running          %8.2f ms  %.2f x the first paint\n", key / 1e6,
                key / paint);
    std::printf("  the child's end to the listing repainted  %8.2f ms  %.2f x the first paint\n", way / 1e6,
                way / paint);
    bool within = key / paint <= Allowed && way / paint <= Allowed;
    std::printf("  within %.1f x: %s\n", Allowed, within ? "yes" : "NO");

    releaseEntryTable();
    releaseCommandTable();
    std::filesystem::remove_all(root);
    return within ? 0 : 1;
}
