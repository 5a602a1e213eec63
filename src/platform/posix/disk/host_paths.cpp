/*
 * Builds and takes apart host paths purely as text, without asking the file system. Joining and
 * normalizing both write through appendPart, which bounds every write to the caller's buffer;
 * normalizing takes its parts from nextHostPart.
 */
#include "platform/posix/disk/host_paths.h"

#include <cstring>

bool appendPart(char* buffer, size_t size, size_t* length, const char* text, size_t textLength) {
    // The 1 is for the terminator: with size 8 and length 3, four more bytes fit and five are
    // refused, leaving the buffer as it was.
    if (*length + textLength + 1 > size) return false;
    std::memcpy(buffer + *length, text, textLength);
    *length += textLength;
    buffer[*length] = '\0';
    return true;
}

const char* lastHostPart(const char* hostPath) {
    const char* slash = std::strrchr(hostPath, '/');
    return slash != nullptr ? slash + 1 : hostPath;
}

bool hostPathIn(const char* hostFolder, const char* hostName, char* path, size_t size) {
    size_t length = 0, folderLength = std::strlen(hostFolder);
    // A folder that ends in a slash, such as "/", gets no second one.
    bool slash = folderLength > 0 && hostFolder[folderLength - 1] == '/';
    return appendPart(path, size, &length, hostFolder, folderLength) &&
           (slash || appendPart(path, size, &length, "/", 1)) &&
           appendPart(path, size, &length, hostName, std::strlen(hostName));
}

const char* nextHostPart(const char* at, size_t* length) {
    while (*at == '/') ++at;
    const char* end = at;
    while (*end && *end != '/') ++end;
    *length = static_cast<size_t>(end - at);
    return at;
}

int normalizeHostPath(const char* path, char* out, size_t size) {
    if (path[0] != '/' || size < 2) return -1;
    size_t length = 0;
    out[0] = '\0';
    for (const char* part = path; *part;) {
        size_t partLength;
        part = nextHostPart(part, &partLength);
        // Drops the last part with its slash, so "/a/b" becomes "/a"; at the root nothing is left
        // to drop.
        if (partLength == 2 && part[0] == '.' && part[1] == '.') {
            while (length > 0 && out[length - 1] != '/') --length;
            if (length > 0) --length;
            out[length] = '\0';
        } else if (partLength > 0 && !(partLength == 1 && part[0] == '.')) {
            if (!appendPart(out, size, &length, "/", 1) ||
                !appendPart(out, size, &length, part, partLength))
                return -1;
        }
        part += partLength;
    }
    // The root is an empty string until here; the size check above leaves room for it.
    if (length == 0) std::strcpy(out, "/");
    return 0;
}
