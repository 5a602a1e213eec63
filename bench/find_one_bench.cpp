// One findFirst of a name without wildcards in a big folder: what a key
// that re-reads one entry (its attributes after H, N, E or T) or a prompt
// that names one entry pays, beside the floor of one stat of that host
// entry. For an 8.3 name of its own (a host name such as readme.txt) and
// for a generated alias; each timed in interleaved rounds, medians.
//     find_one_bench FOLDER HOST_NAME_OF_ITS_OWN
// The folder's entry that the listing shows in the middle gives the alias;
// the folder is the current directory, as where the program lists it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "timing.h"

using timing::Clock;
using timing::median;
using timing::millisecondsSince;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: find_one_bench FOLDER HOST_NAME_OF_ITS_OWN\n");
        return 2;
    }
    // The keys that re-read one entry act in the current directory, whose
    // listing the platform keeps: the program stands in the folder it lists.
    setenv("JOX_DRIVES", ("C=" + std::string(argv[1])).c_str(), 1);
    if (chdir(argv[1]) != 0) return 1;
    platformStart(headless::device);
    std::vector<std::string> listed;
    FindRecord record;
    for (int found = findFirst("C:\\*.*", 0xFF, &record); found == 0; found = findNext(&record))
        listed.push_back(record.name);
    std::string own = std::string("C:\\") + argv[2];
    for (char& c : own) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    std::string alias = "C:\\" + listed[listed.size() / 2];
    std::string hostPath = std::string(argv[1]) + "/" + argv[2];

    std::vector<double> ownTimes, aliasTimes, floorTimes;
    constexpr int Rounds = 15;
    for (int round = 0; round < Rounds; ++round) {
        auto start = Clock::now();
        if (findFirst(own.c_str(), 0xFF, &record) != 0) return 1;
        ownTimes.push_back(millisecondsSince(start));
        start = Clock::now();
        if (findFirst(alias.c_str(), 0xFF, &record) != 0) return 1;
        aliasTimes.push_back(millisecondsSince(start));
        start = Clock::now();
        struct stat facts;
        if (stat(hostPath.c_str(), &facts) != 0) return 1;
        floorTimes.push_back(millisecondsSince(start));
    }
    std::printf("findFirst of one name among %zu entries, median of %d interleaved rounds:\n",
                listed.size(), Rounds);
    std::printf("  %-30s %8.3f ms\n", ("its own 8.3 name " + own).c_str(), median(ownTimes));
    std::printf("  %-30s %8.3f ms\n", ("a generated alias " + alias).c_str(), median(aliasTimes));
    std::printf("  %-30s %8.3f ms\n", "floor: one stat", median(floorTimes));
    return 0;
}
