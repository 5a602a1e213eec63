// The floor of the start-up benchmark (startup_vs_peers.sh): the least any
// directory browser does before its first screen. It reads the folder, stats
// every entry, and paints one page of 32 of them with a header on the
// terminal, then waits to be ended.
//     bare_floor FOLDER
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string name;
    long long size;
    time_t modified;
    bool directory;
};

}  // namespace

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    DIR* directory = opendir(folder);
    if (directory == nullptr) {
        std::perror(folder);
        return 1;
    }
    std::vector<Entry> entries;
    while (dirent* found = readdir(directory)) {
        struct stat info;
        if (fstatat(dirfd(directory), found->d_name, &info, 0) != 0) continue;
        entries.push_back(Entry{found->d_name, static_cast<long long>(info.st_size), info.st_mtime,
                                S_ISDIR(info.st_mode)});
    }
    closedir(directory);

    std::string screen = "\x1b[?1049h\x1b[H\x1b[2J";
    char line[128];
    std::snprintf(line, sizeof line, "\x1b[1;3HENTRIES  :  %zu", entries.size());
    screen += line;
    for (size_t i = 0; i < entries.size() && i < 32; ++i) {
        const Entry& e = entries[i];
        std::tm local;
        localtime_r(&e.modified, &local);
        std::snprintf(line, sizeof line, "\x1b[%zu;%zuH%-12.12s %8lld %02d-%02d-%02d", 4 + i % 16, 1 + (i / 16) * 40,
                      e.name.c_str(), e.directory ? 0LL : e.size, local.tm_mon + 1, local.tm_mday,
                      local.tm_year % 100);
        screen += line;
    }
    if (write(STDOUT_FILENO, screen.data(), screen.size()) < 0) return 1;
    pause();
}
