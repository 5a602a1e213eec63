// The copy engine on real files, for copy_vs_cp.sh to time beside cp. FOLDER
// is drive C.
//   copy_bench FOLDER copy        SOURCE.BIN to COPY.BIN
//   copy_bench FOLDER move        A\SOURCE.BIN to B\SOURCE.BIN, then the source deleted
//   copy_bench FOLDER many COUNT  SMALL\F0000.BIN ... to OUT\, one copyFile each
// Prints the seconds of the data (the engine's blocks) and of the finish (the
// copy flushed to the disk and put in place), summed over the files.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fileops/copy_engine.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double dataSeconds = 0, finishSeconds = 0;

bool copyTimed(const char* source, const char* destination) {
    char sourceText[80], destinationText[80];
    std::snprintf(sourceText, sizeof sourceText, "%s", source);
    std::snprintf(destinationText, sizeof destinationText, "%s", destination);
    Clock::time_point start = Clock::now();
    CopyJob job;
    beginCopy(&job, sourceText, destinationText, Durability::Flushed);
    while (continueCopy(&job, UINT64_MAX)) {
    }
    Clock::time_point copied = Clock::now();
    CopyResult result = finishCopy(&job);
    Clock::time_point finished = Clock::now();
    dataSeconds += std::chrono::duration<double>(copied - start).count();
    finishSeconds += std::chrono::duration<double>(finished - copied).count();
    if (result != CopyDone) std::fprintf(stderr, "copy_bench: %s to %s gave %d\n", source, destination, result);
    return result == CopyDone;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: copy_bench FOLDER copy|move|many COUNT\n");
        return 2;
    }
    setenv("JOX_DRIVES", ("C=" + std::string(argv[1])).c_str(), 1);
    platformStart();
    bool copied = true;
    if (std::strcmp(argv[2], "copy") == 0) {
        copied = copyTimed("C:\\SOURCE.BIN", "C:\\COPY.BIN");
    } else if (std::strcmp(argv[2], "move") == 0) {
        copied = copyTimed("C:\\A\\SOURCE.BIN", "C:\\B\\SOURCE.BIN") && deleteFile("C:\\A\\SOURCE.BIN") == 0;
    } else if (std::strcmp(argv[2], "many") == 0 && argc == 4) {
        int count = std::atoi(argv[3]);
        for (int i = 0; i < count && copied; ++i) {
            char source[32], destination[32];
            std::snprintf(source, sizeof source, "C:\\SMALL\\F%04d.BIN", i);
            std::snprintf(destination, sizeof destination, "C:\\OUT\\F%04d.BIN", i);
            copied = copyTimed(source, destination);
        }
    } else {
        std::fprintf(stderr, "copy_bench: unknown mode %s\n", argv[2]);
        return 2;
    }
    std::printf("%.4f %.4f\n", dataSeconds, finishSeconds);
    return copied ? 0 : 1;
}
