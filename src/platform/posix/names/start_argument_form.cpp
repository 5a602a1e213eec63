// A start argument in the form of a DOS path: what a DOS user types (D:,
// C:\DOS, D:*.TXT) names nothing on the host as it stands, and is taken as
// the DOS path it is, unless there is a host entry of that very name.
#include <sys/stat.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/posix/names/dos_names.h"

namespace {

bool hasDosForm(const char* argument) {
    char first = argument[0];
    bool drive = ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) && argument[1] == ':';
    return drive || std::strchr(argument, '\\') != nullptr;
}

}  // namespace

int dosPathFromArgument(const char* argument, char* dosPath, size_t size) {
    struct stat facts;
    if (!hasDosForm(argument) || lstat(argument, &facts) == 0) return -1;
    // The command line is UTF-8; a DOS path is in the console's code page.
    size_t length = std::strlen(argument), at = 0, written = 0;
    while (at < length) {
        size_t used;
        uint8_t c = cp437FromUtf8(argument + at, length - at, &used);
        if (c == 0 || written + 1 >= size) return -1;
        dosPath[written++] = static_cast<char>(c);
        at += used;
    }
    dosPath[written] = '\0';
    return 0;
}
