// Lists FOLDER as a directory listing does: findFirst and findNext over
// every entry, with the attribute, size, date, time and name of each, and
// says how long that took. find_vs_ls.sh times it beside ls -lU.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: find_bench FOLDER\n");
        return 2;
    }
    setenv("JOX_DRIVES", ("C=" + std::string(argv[1])).c_str(), 1);
    platformStart(headless::device);
    auto start = std::chrono::steady_clock::now();
    FindRecord record;
    unsigned long entries = 0;
    uint64_t bytes = 0;
    uint32_t digest = 0;  // so that nothing the listing shows goes unread
    for (int found = findFirst("C:\\*.*", 0xFF, &record); found == 0; found = findNext(&record)) {
        ++entries;
        bytes += record.size;
        digest = digest * 31 + record.attribute + record.date + record.time;
        for (const char* c = record.name; *c; ++c) digest = digest * 31 + static_cast<uint8_t>(*c);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lu entries, %llu bytes, digest %08x, in %.3f s\n", entries,
                static_cast<unsigned long long>(bytes), digest, seconds);
    return entries > 0 ? 0 : 1;
}
