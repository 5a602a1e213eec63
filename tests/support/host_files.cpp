/*
 * Each helper opens the host file or folder it is given and keeps nothing between calls. Only
 * setImmutable changes the disk; the others read, or build strings in memory. bytePattern and
 * sameBytes go together: one makes long test data, the other reports where it went wrong.
 */
#include "support/host_files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hostfiles {

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    // A quote cannot stand inside single quotes, so each one closes the word, adds an escaped
    // quote and opens the word again.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string contentsOf(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool setImmutable(const std::string& host, bool on) {
    int descriptor = open(host.c_str(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0) return false;
    int flags = 0;
    bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    // The other flags just read are kept, and a failed read leaves done false, so nothing is
    // written.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    close(descriptor);
    return done;
}

std::string bytePattern(size_t size) {
    std::string bytes(size, '\0');
    // The second term shifts the pattern every 251 bytes: byte 0 is 0, byte 256 is 1.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure()
           << actual.size() << " bytes instead of " << expected.size() << ", first difference at " << at;
}

}  // namespace hostfiles
