// A dying process may do only async-signal-safe work: write bytes prepared
// in advance and set the saved terminal modes, then die of the same signal.
#include "platform/posix/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int resizePipe[2] = {-1, -1};
volatile sig_atomic_t resized;
volatile sig_atomic_t screenHeld;
volatile sig_atomic_t modesChanged;
char restoreBytes[256];
int restoreLength;
termios userModes;
bool haveUserModes;
// A handler run on a stack overflow needs a stack of its own.
alignas(16) char signalStack[64 * 1024];

void onResize(int) {
    int savedErrno = errno;
    resized = 1;
    char notice = 'r';
    ssize_t ignored = write(resizePipe[1], &notice, 1);
    (void)ignored;
    errno = savedErrno;
}

void onDeadlySignal(int signal) {
    if (screenHeld) {
        ssize_t ignored = write(STDOUT_FILENO, restoreBytes, static_cast<size_t>(restoreLength));
        (void)ignored;
    }
    if ((screenHeld || modesChanged) && haveUserModes) tcsetattr(STDIN_FILENO, TCSANOW, &userModes);
    // The handler was reset to the default on entry: this ends the process
    // as the signal would have, once the handler returns.
    raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void startSignals(const termios* modes) {
    if (modes) {
        userModes = *modes;
        haveUserModes = true;
    }
    if (pipe2(resizePipe, O_NONBLOCK | O_CLOEXEC) == 0) install(SIGWINCH, onResize, SA_RESTART);

    stack_t stack;
    stack.ss_sp = signalStack;
    stack.ss_size = sizeof signalStack;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);

    // Signals the user's shell ignores (nohup) stay ignored.
    static const int endingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
    static const int faults[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    for (int signal : endingSignals) {
        struct sigaction current;
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        install(signal, onDeadlySignal, SA_RESETHAND);
    }
    for (int signal : faults)
        install(signal, onDeadlySignal, SA_RESETHAND | SA_ONSTACK);
}

void setScreenRestoreBytes(const char* bytes, int length) {
    if (length > static_cast<int>(sizeof restoreBytes)) length = sizeof restoreBytes;
    std::memcpy(restoreBytes, bytes, static_cast<size_t>(length));
    restoreLength = length;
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
