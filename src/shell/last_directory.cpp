#include "shell/last_directory.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

void writeLastDirectory() {
    const char* file = std::getenv("JOX_LASTDIR");
    if (file == nullptr || file[0] == 0) return;
    char path[4096];
    if (hostPathOfCurrentDirectory(path, sizeof path) != 0) return;
    std::FILE* out = std::fopen(file, "w");
    if (out == nullptr) return;
    std::fputs(path, out);
    std::fclose(out);
}
