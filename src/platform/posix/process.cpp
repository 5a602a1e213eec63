// Child programs: a program file run directly, or a command line through the
// command interpreter; both waited for, in the listing's working directory,
// on the user's terminal, with the program's environment.
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/host_path.h"
#include "platform/posix/names.h"

extern char** environ;

namespace {

constexpr size_t ArgumentLimit = 100;
constexpr size_t CommandLineLimit = 123;

RunError lastError = RunNotFound;

// The program's text is code page 437; the host's is UTF-8.
std::string hostText(const char* dosText) {
    std::string text;
    for (const char* c = dosText; *c != '\0'; ++c) {
        char bytes[3];
        text.append(bytes, utf8FromCp437(static_cast<uint8_t>(*c), bytes));
    }
    return text;
}

RunError runErrorOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return RunNotFound;
    case ENOMEM:
    case EAGAIN:
        return RunNoMemory;
    case E2BIG:
        return RunTooLong;
    default:  // EACCES, ENOEXEC, EISDIR, ETXTBSY: there is a file, but no program to run
        return RunBadFormat;
    }
}

// Starts the file and waits for it: its exit status (128 and the signal for
// a child that was killed, as shells report it), or the negated RunError.
// The child starts with every signal at its default and none blocked,
// whatever the program set for itself; meanwhile the program ignores the
// terminal's interrupt and quit keys, which belong to the child.
int spawnAndWait(const char* hostPath, char* const argv[]) {
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return -RunNoMemory;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    struct sigaction ignore, oldInterrupt, oldQuit;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInterrupt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    // What the program wrote must reach the terminal before the child writes.
    std::fflush(stdout);
    pid_t child;
    int spawnError = posix_spawn(&child, hostPath, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    int result;
    if (spawnError != 0) {
        result = -runErrorOf(spawnError);
    } else {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        result = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return result;
}

}  // namespace

int runProgram(const char* path, const char* argument) {
    size_t length = std::strlen(argument);
    if (length > ArgumentLimit) {
        lastError = RunTooLong;
        return -RunTooLong;
    }
    std::string hostPath;
    if (!hostPathOf(path, hostPath)) {
        lastError = RunNotFound;
        return -RunNotFound;
    }

    // The command tail, split at blanks into the program's arguments.
    std::string words = hostText(argument);
    char* argv[ArgumentLimit / 2 + 3];
    size_t count = 0;
    argv[count++] = hostPath.data();
    for (char* c = words.data(); *c != '\0';) {
        if (*c == ' ') {
            *c++ = '\0';
            continue;
        }
        argv[count++] = c;
        while (*c != '\0' && *c != ' ') ++c;
    }
    argv[count] = nullptr;

    int result = spawnAndWait(hostPath.c_str(), argv);
    if (result < 0) lastError = static_cast<RunError>(-result);
    return result;
}

int runCommandLine(const char* command) {
    if (std::strlen(command) > CommandLineLimit) {
        lastError = RunTooLong;
        return -1;
    }
    const char* comspec = std::getenv("COMSPEC");
    const char* interpreter = comspec != nullptr && *comspec != '\0' ? comspec : "/bin/sh";
    std::string line = hostText(command);
    char option[] = "-c";
    char* argv[] = {const_cast<char*>(interpreter), option, line.data(), nullptr};
    int result = spawnAndWait(interpreter, argv);
    if (result < 0) {
        lastError = static_cast<RunError>(-result);
        return -1;
    }
    return 0;
}

RunError lastRunError() {
    return lastError;
}
