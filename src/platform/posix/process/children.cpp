// Child programs: a program file run directly, or a command line through the
// command interpreter; both waited for, in the listing's working directory,
// on the user's terminal, with the program's environment.
//
// On the design's system the current directory belonged to the machine, so
// a child that changed it left the user there. A child's directory here dies
// with it, so a POSIX shell is asked to tell the directory it ends in: it
// writes it at its exit into a file in memory that the program reads back.
// The shell reaches that file through the program's /proc entry, so no
// descriptor of the program's passes to the commands the user runs.
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/disk/disk.h"
#include "platform/posix/names/names.h"

extern char** environ;

namespace {

constexpr size_t ArgumentLimit = 100;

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

// The interpreters that understand the report of the directory: the POSIX
// shells, known by the name of their program.
bool isPosixShell(const char* interpreter) {
    const char* name = lastHostPart(interpreter);
    static const char* const shells[] = {"sh",  "ash",   "dash", "bash", "ksh",  "ksh93", "mksh",
                                         "lksh", "oksh", "pdksh", "posh", "yash", "zsh"};
    for (const char* shell : shells)
        if (std::strcmp(name, shell) == 0) return true;
    return false;
}

const char* interpreterPath() {
    const char* comspec = std::getenv("COMSPEC");
    return comspec != nullptr && *comspec != '\0' ? comspec : "/bin/sh";
}

// Where the shell leaves the directory it ends in; -1 when no such file can
// be had, and the child's directory is then not followed.
int openDirectoryReport() { return memfd_create("jox-directory", MFD_CLOEXEC); }

// The first command of the shell's line: at its exit, however the line
// ends (exit included), the physical directory goes into the report. Its
// own errors are silenced and its exit status is the line's.
std::string reportingTrap(int report) {
    char trap[96];
    std::snprintf(trap, sizeof trap, "trap 'command pwd -P 2>/dev/null >/proc/%ld/fd/%d' EXIT; ",
                  static_cast<long>(getpid()), report);
    return trap;
}

// The directory the shell reported, when it lies on a mapped drive and can
// be a current directory: its drive and it become current.
void followReportedDirectory(int report) {
    char host[HostPathMax + 1];
    ssize_t length = pread(report, host, sizeof host - 1, 0);
    if (length <= 1) return;
    if (host[length - 1] == '\n') --length;
    host[length] = '\0';
    struct stat facts;
    if (host[0] != '/' || std::strlen(host) != static_cast<size_t>(length) || stat(host, &facts) != 0 ||
        !S_ISDIR(facts.st_mode))
        return;
    char dosPath[DosPathMax + 1];
    if (dosPathFromHost(host, dosPath, sizeof dosPath) != 0) return;
    // A path with a drive changes that drive's directory, not the current drive.
    if (changeDirectory(dosPath) != 0) return;
    selectDrive(dosPath[0] - 'A');
}

// `line` (host text) through the interpreter, waited for, its directory
// followed where the interpreter can tell it.
int runThroughInterpreter(const std::string& line) {
    const char* interpreter = interpreterPath();
    int report = isPosixShell(interpreter) ? openDirectoryReport() : -1;
    std::string script = report >= 0 ? reportingTrap(report) + line : line;
    char option[] = "-c";
    char* argv[] = {const_cast<char*>(interpreter), option, script.data(), nullptr};
    int result = spawnAndWait(interpreter, argv);
    if (result >= 0 && report >= 0) followReportedDirectory(report);
    if (report >= 0) close(report);
    if (result < 0) {
        lastError = static_cast<RunError>(-result);
        return -1;
    }
    return 0;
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

bool isUserProgram(const char* path) {
    ResolvedPath resolved;
    struct stat facts;
    return resolvePath(path, &resolved) == 0 && resolved.exists && stat(resolved.host, &facts) == 0 &&
           S_ISREG(facts.st_mode) && access(resolved.host, X_OK) == 0;
}

int runCommandLine(const char* command) { return runThroughInterpreter(hostText(command)); }

// The batch file is read by the interpreter itself, as the design's
// interpreter read one, so that a change of directory in it comes back.
int runBatchFile(const char* path, const char* parameters) {
    if (std::strlen(path) + 1 + std::strlen(parameters) > CommandLineMost) {  // the name, a blank and the parameters
        lastError = RunTooLong;
        return -1;
    }
    ResolvedPath resolved;
    char word[4 * HostPathMax];
    if (resolvePath(path, &resolved) != 0 || !resolved.exists || shellWordOfPath(path, word, sizeof word) != 0) {
        lastError = RunNotFound;
        return -1;
    }
    std::string line = isPosixShell(interpreterPath())
                           ? "set -- " + std::string(parameters) + "\n. " + word
                           : std::string(word) + " " + parameters;
    return runThroughInterpreter(hostText(line.c_str()));
}

RunError lastRunError() {
    return lastError;
}
