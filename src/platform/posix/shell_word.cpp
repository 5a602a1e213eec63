// A path as one word of a command line: a host name may hold any character
// (blanks, quotes, $, ;), so the host path goes to the interpreter in single
// quotes. It is given in code page 437, like the rest of the line, which
// runCommandLine hands to the host in UTF-8.
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/host_path.h"
#include "platform/posix/names.h"

int shellWordOfPath(const char* dosPath, char* buffer, size_t size) {
    std::string hostPath;
    if (!hostPathOf(dosPath, hostPath)) return -1;
    std::string word = "'";
    for (size_t at = 0; at < hostPath.size();) {
        size_t used;
        uint8_t c = cp437FromUtf8(hostPath.data() + at, hostPath.size() - at, &used);
        if (c == 0) return -1;
        if (c == '\'')
            word += "'\\''";
        else
            word += static_cast<char>(c);
        at += used;
    }
    word += '\'';
    if (word.size() >= size) return -1;
    std::memcpy(buffer, word.c_str(), word.size() + 1);
    return 0;
}
