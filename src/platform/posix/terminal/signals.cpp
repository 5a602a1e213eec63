// A dying process may do only async-signal-safe work: write bytes prepared
// in advance, drop what was typed ahead and set the saved terminal modes,
// then die of the same signal.
#include "platform/posix/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/streams/streams.h"

namespace {

int resizePipe[2] = {-1, -1};
volatile sig_atomic_t resized;
volatile sig_atomic_t screenHeld;
volatile sig_atomic_t modesChanged;
char screenRestoreBytes[256];
int screenRestoreLength;
char keyboardRestoreBytes[128];
int keyboardRestoreLength;
termios userModes;
bool haveUserModes;
// A handler run on a stack overflow needs a stack of its own.
alignas(16) char signalStack[64 * 1024];

// Signals whose default ends the process and that come from outside: one
// the user's shell ignores (nohup, a pipeline's SIGPIPE) stays ignored.
// SIGXFSZ is not among them: the program ignores it, so that a write past
// the file size limit fails instead.
const int endingSignals[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
                             SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR,  SIGIO,   SIGSTKFLT};
// Signals of a fault in the program itself (SIGTRAP and SIGSYS too: a
// breakpoint, a forbidden system call), run on the handler's own stack.
const int faultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

void onResize(int) {
    int savedErrno = errno;
    resized = 1;
    char notice = 'r';
    ssize_t ignored = write(resizePipe[1], &notice, 1);
    (void)ignored;
    errno = savedErrno;
}

void writeAll(const char* bytes, int length) {
    while (length > 0) {
        ssize_t written = write(STDOUT_FILENO, bytes, static_cast<size_t>(length));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<int>(written);
    }
}

void onDeadlySignal(int signal) {
    // The hidden file of a copy or a save under way, which no listing shows.
    removeOnDeath();
    if (screenHeld)
        writeAll(screenRestoreBytes, screenRestoreLength);
    else if (modesChanged)
        writeAll(keyboardRestoreBytes, keyboardRestoreLength);
    if ((screenHeld || modesChanged) && haveUserModes) {
        // Keys the program did not read are not meant for the shell.
        tcflush(STDIN_FILENO, TCIFLUSH);
        tcsetattr(STDIN_FILENO, TCSANOW, &userModes);
    }
    // Every signal is blocked in here, this one too: once the handler
    // returns, the default action ends the process as the signal would have.
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof fallback);
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void install(int signal, void (*handler)(int), int flags, bool blockAll) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    if (blockAll)
        sigfillset(&action.sa_mask);
    else
        sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

bool ignoredByTheShell(int signal) {
    struct sigaction current;
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void copyBytes(char* to, int capacity, int* length, const char* bytes, int count) {
    if (count > capacity) count = capacity;
    std::memcpy(to, bytes, static_cast<size_t>(count));
    *length = count;
}

}  // namespace

void startSignals(const termios* modes) {
    if (modes) {
        userModes = *modes;
        haveUserModes = true;
    }
    if (pipe2(resizePipe, O_NONBLOCK | O_CLOEXEC) == 0) install(SIGWINCH, onResize, SA_RESTART, false);

    stack_t stack;
    stack.ss_sp = signalStack;
    stack.ss_size = sizeof signalStack;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);

    for (int signal : endingSignals)
        if (!ignoredByTheShell(signal)) install(signal, onDeadlySignal, 0, true);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        if (!ignoredByTheShell(signal)) install(signal, onDeadlySignal, 0, true);
    for (int signal : faultSignals) install(signal, onDeadlySignal, SA_ONSTACK, true);
}

void setScreenRestoreBytes(const char* bytes, int length) {
    copyBytes(screenRestoreBytes, sizeof screenRestoreBytes, &screenRestoreLength, bytes, length);
}

void setKeyboardRestoreBytes(const char* bytes, int length) {
    copyBytes(keyboardRestoreBytes, sizeof keyboardRestoreBytes, &keyboardRestoreLength, bytes, length);
}

void noteTerminalState(bool held, bool changed) {
    screenHeld = held;
    modesChanged = changed;
}

int resizeNoticeDescriptor() { return resizePipe[0]; }

bool takeResizeNotice() {
    if (!resized) return false;
    resized = 0;
    char drain[64];
    while (read(resizePipe[0], drain, sizeof drain) > 0) {
    }
    return true;
}
