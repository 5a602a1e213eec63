// Host-side helpers for tests that need more of the disk than files and
// folders: a process of its own (another user, another mount), the mask of
// new files, immutable files, a host file's bytes, and byte patterns
// compared without printing megabytes.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace hostfiles {

// Runs `body` in a child process and gives its exit code, or -1 when it did
// not end by itself.
template <typename Body>
int inChild(Body body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
// The exit code of a child that could not set up what it was to test.
constexpr int Skipped = 77;

// The file mode creation mask for the object's life, then the old one again.
struct Umask {
    explicit Umask(mode_t mask) : old(umask(mask)) {}
    ~Umask() { umask(old); }
    mode_t old;
};

// Sets or clears the immutable flag of a host file; false where the file
// system or the process's rights do not allow it.
bool setImmutable(const std::string& host, bool on);

// `text` as one word for /bin/sh, whatever it holds.
std::string shellQuoted(const std::string& text);

// The bytes of a host file; empty when it cannot be read.
std::string contentsOf(const std::string& host);

// Every name in a host folder, hidden ones too (so that a temporary file
// left behind shows), in sorted order.
std::vector<std::string> namesIn(const std::string& folder);

// `size` bytes that differ from place to place and from block to block.
std::string bytePattern(size_t size);
// Equal, or the sizes and the first byte that differs.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected);

}  // namespace hostfiles
