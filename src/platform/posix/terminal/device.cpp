// The real terminal as the console's device. The terminal is taken only
// when the program first draws, so that what it writes before (start-up
// messages) stays on the user's own screen; it is given back for children
// and on every way out, signals included.
#include "platform/device.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/posix/cp437.h"
#include "platform/posix/key_decoder.h"
#include "platform/posix/terminal/presenter.h"
#include "platform/posix/terminal/signals.h"
#include "platform/posix/terminal/terminfo.h"

namespace {

// How long ESC waits for the rest of a sequence before it is Escape alone.
// Terminals send a sequence in one write; a person is far slower.
constexpr int EscapeDelayMs = 40;

bool unicodeLocale;
int colourCount;
termios userModes;
bool haveUserModes;

bool presenterOpened;
bool held;
// Raw for reading a key while the screen is given back.
bool keyboardRaw;

KeyBytes pending;
int64_t lastByteAt;  // milliseconds, monotonic
bool keyWaiting;
uint16_t waitingKey;

int64_t monotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Milliseconds until the calendar clock reaches `deadline`, 0 once it has.
int64_t msUntil(uint32_t deadline) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    int32_t seconds = static_cast<int32_t>(deadline - static_cast<uint32_t>(now.tv_sec));
    if (seconds <= 0) return 0;
    return static_cast<int64_t>(seconds) * 1000 - now.tv_nsec / 1000000;
}

void noteState() { noteTerminalState(held, held || keyboardRaw); }

void syncSize() {
    winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
        resizePresenter(size.ws_col, size.ws_row);
}

// Code page 437 text for the user's terminal: the TTY's control characters
// act, every other byte shows its glyph.
void writeUserText(const char* text) {
    char out[512];
    size_t length = 0;
    for (const char* p = text;; ++p) {
        if (*p == 0 || length + 4 > sizeof out) {
            std::fwrite(out, 1, length, stdout);
            length = 0;
            if (*p == 0) break;
        }
        uint8_t c = static_cast<uint8_t>(*p);
        if (c == '\a' || c == '\b' || c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F))
            out[length++] = static_cast<char>(c);
        else if (unicodeLocale)
            length += static_cast<size_t>(encodeUtf8(cp437Glyph(c), out + length));
        else
            out[length++] = cp437AsciiStandIn(c);
    }
    std::fflush(stdout);
}

void setKeyboardRaw(bool raw) {
    if (held || !haveUserModes || raw == keyboardRaw) return;
    termios modes = userModes;
    if (raw) {
        modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
        modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        modes.c_cc[VMIN] = 1;
        modes.c_cc[VTIME] = 0;
    }
    if (tcsetattr(STDIN_FILENO, raw ? TCSANOW : TCSADRAIN, &modes) != 0) return;
    keyboardRaw = raw;
    noteState();
}

void restoreTerminal() {
    deviceGiveBack();
    setKeyboardRaw(false);
}

void restoreAtExit() { restoreTerminal(); }

// No key can ever come: the terminal hung up, or input is not a terminal
// and has ended.
[[noreturn]] void keyboardLost() { deviceExit(1); }

// Reads what the terminal has sent, without waiting.
void readAvailable() {
    while (pending.length < static_cast<int>(sizeof pending.bytes)) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) return;
        ssize_t count = read(STDIN_FILENO, pending.bytes + pending.length, sizeof pending.bytes - pending.length);
        if (count > 0) {
            pending.length += static_cast<int>(count);
            lastByteAt = monotonicMs();
        } else if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        } else {
            keyboardLost();
        }
    }
}

// Whether a whole key has arrived; it stays waiting until it is read.
bool keyArrived() {
    if (keyWaiting) return true;
    bool quiet = monotonicMs() - lastByteAt >= EscapeDelayMs;
    keyWaiting = takeKey(&pending, quiet, &waitingKey);
    return keyWaiting;
}

// While the start of a key waits for its rest, how long it may still wait.
int64_t escapeWaitMs() {
    int64_t left = EscapeDelayMs - (monotonicMs() - lastByteAt);
    return left < 1 ? 1 : left;
}

// Sleeps until a byte arrives (when `keyboard`), the timeout passes (-1:
// none) or the terminal is resized, which repaints the whole screen.
void waitForInput(int64_t timeoutMs, bool keyboard) {
    if (timeoutMs > INT_MAX) timeoutMs = INT_MAX;
    pollfd watched[2] = {{resizeNoticeDescriptor(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    int ready = poll(watched, keyboard ? 2 : 1, static_cast<int>(timeoutMs));
    if (ready > 0 && (watched[0].revents & POLLIN) && takeResizeNotice() && held) {
        syncSize();
        paintScreen(currentScreen(), true);
    }
}

}  // namespace

void deviceStart() {
    // Only the character type: numbers and sorting stay as the program expects.
    std::setlocale(LC_CTYPE, "");
    unicodeLocale = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    haveUserModes = tcgetattr(STDIN_FILENO, &userModes) == 0;
    colourCount = describedColourCount();
    startSignals(haveUserModes ? &userModes : nullptr);
    std::atexit(restoreAtExit);
}

DeviceInfo deviceInfo() {
    DeviceInfo info{0, 0, colourCount >= 8};
    winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
        info.width = size.ws_col;
        info.height = size.ws_row;
    }
    return info;
}

void deviceTake(const Screen& screen) {
    if (!held) {
        setKeyboardRaw(false);
        std::fflush(stdout);
        if (presenterOpened) {
            resumePresenter();
        } else {
            if (!openPresenter(colourCount >= 8, unicodeLocale)) {
                std::fputs("jox: this terminal cannot be driven (TERM is unknown)\n", stderr);
                std::exit(1);
            }
            presenterOpened = true;
            char bytes[256];
            setScreenRestoreBytes(bytes, presenterRestoreBytes(bytes, sizeof bytes));
        }
        held = true;
        noteState();
        takeResizeNotice();
        syncSize();
    }
    paintScreen(screen, true);
}

void devicePresent(const Screen& screen) {
    if (!held) return;
    bool resized = takeResizeNotice();
    if (resized) syncSize();
    paintScreen(screen, resized);
}

void deviceGiveBack() {
    if (!held) return;
    suspendPresenter();
    if (haveUserModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &userModes);
    held = false;
    noteState();
}

void deviceWriteStdout(const char* text) { writeUserText(text); }

void deviceStop(int, const char* leftOnScreen) {
    restoreTerminal();
    if (leftOnScreen && *leftOnScreen) writeUserText(leftOnScreen);
}

bool deviceKeyReady() {
    setKeyboardRaw(true);
    readAvailable();
    bool arrived = keyArrived();
    setKeyboardRaw(false);
    return arrived;
}

uint16_t deviceReadKey() {
    setKeyboardRaw(true);
    for (;;) {
        readAvailable();
        if (keyArrived()) break;
        waitForInput(pending.length > 0 ? escapeWaitMs() : -1, true);
    }
    setKeyboardRaw(false);
    keyWaiting = false;
    return waitingKey;
}

void deviceWaitForKeyUntil(uint32_t deadline) {
    setKeyboardRaw(true);
    for (;;) {
        readAvailable();
        if (keyArrived()) break;
        int64_t timeout = msUntil(deadline);
        if (timeout <= 0) break;
        if (pending.length > 0 && escapeWaitMs() < timeout) timeout = escapeWaitMs();
        waitForInput(timeout, true);
    }
    setKeyboardRaw(false);
}

uint32_t deviceClock() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint32_t>(now.tv_sec);
}

void deviceSleep(unsigned seconds) {
    int64_t end = monotonicMs() + static_cast<int64_t>(seconds) * 1000;
    for (int64_t left = end - monotonicMs(); left > 0; left = end - monotonicMs()) waitForInput(left, false);
}

void deviceBeep() {
    if (held) {
        presenterBeep();
    } else {
        std::fputs("\a", stdout);
        std::fflush(stdout);
    }
}

void deviceExit(int code) {
    restoreTerminal();
    std::exit(code);
}
