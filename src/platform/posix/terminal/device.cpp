// The real terminal as the console's device. The terminal is taken only
// when the program first draws, so that what it writes before (start-up
// messages) stays on the user's own screen until a normal exit takes it
// away; it is given back for children and on every way out, signals
// included, with bracketed paste off and the keys typed ahead dropped.
#include "platform/device.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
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
#include "platform/posix/terminal/raw_modes.h"
#include "platform/posix/terminal/signals.h"
#include "platform/posix/terminal/terminfo.h"

namespace {

bool unicodeLocale;
int colourCount;
termios userModes;
bool haveUserModes;
int escapeDelay;

bool presenterOpened;
bool alternateScreen;
char pasteOnBytes[16], pasteOffBytes[16];
int pasteOnLength, pasteOffLength;
bool held;
// Raw for reading a key while the screen is given back.
bool keyboardRaw;
// Once the program has read keys, what the user typed beyond them is not
// the shell's: it is discarded on the way out.
bool keyboardUsed;
// Lines the program wrote on the user's own screen before it first took
// the terminal (the monochrome warnings); a normal exit takes them away, as
// it gives back the screen the program found.
int linesBeforeTaking;

KeyBytes pending;
int64_t lastByteAt;  // milliseconds, monotonic
bool keyWaiting;
uint16_t waitingKey;
// Between the marks of a bracketed paste; `pasteIgnored` once a reader that
// takes no pasted text has passed over part of it, so the rest goes too.
bool pasting;
bool pasteIgnored;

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

// Control bytes for the terminal, after whatever stdio still holds.
void writeBytes(const char* bytes, int length) {
    if (length <= 0) return;
    std::fflush(stdout);
    std::fwrite(bytes, 1, static_cast<size_t>(length), stdout);
    std::fflush(stdout);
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

// Keys typed ahead and not read: in the terminal, and in the decoder.
void discardTypedAhead() {
    if (haveUserModes) tcflush(STDIN_FILENO, TCIFLUSH);
    pending = KeyBytes{};
    keyWaiting = false;
    pasting = false;
    pasteIgnored = false;
}

void setKeyboardRaw(bool raw) {
    if (held || !haveUserModes || raw == keyboardRaw) return;
    termios modes = userModes;
    if (raw) makeRaw(&modes);
    if (tcsetattr(STDIN_FILENO, raw ? TCSANOW : TCSADRAIN, &modes) != 0) return;
    keyboardRaw = raw;
    keyboardUsed = true;
    // A paste while the screen is the user's must not type keys either.
    if (raw)
        writeBytes(pasteOnBytes, pasteOnLength);
    else
        writeBytes(pasteOffBytes, pasteOffLength);
    noteState();
}

void restoreTerminal() {
    deviceGiveBack();
    setKeyboardRaw(false);
    if (keyboardUsed) discardTypedAhead();
}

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

// What a paste may type: characters, never a control key (a line end would
// accept the line, an Escape undo it) nor an extended key.
bool typedByPaste(uint16_t key) { return (key >> 8) == 0 && (key & 0xFF) >= 0x20; }

// Whether a whole key has arrived; it stays waiting until it is read. Keys
// of a paste are for a reader of text alone (`takePasted`): any other
// reader passes over the whole paste, so a paste never runs a command.
bool keyArrived(bool takePasted) {
    for (;;) {
        if (!keyWaiting) {
            bool quiet = monotonicMs() - lastByteAt >= escapeDelay;
            if (!takeKey(&pending, quiet, &waitingKey)) return false;
            keyWaiting = true;
        }
        if (waitingKey == KeyPasteStart || waitingKey == KeyPasteEnd) {
            pasting = waitingKey == KeyPasteStart;
            pasteIgnored = false;
        } else if (!pasting) {
            return true;
        } else if (!takePasted) {
            pasteIgnored = true;
        } else if (!pasteIgnored && typedByPaste(waitingKey)) {
            return true;
        }
        keyWaiting = false;
    }
}

// While the start of a key waits for its rest, how long it may still wait.
int64_t escapeWaitMs() {
    int64_t left = escapeDelay - (monotonicMs() - lastByteAt);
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

// Reads until a whole key for this reader has arrived, or the calendar
// clock reaches the deadline where there is one; the start of a key waits
// for its rest no longer than the escape delay.
void awaitKey(bool takePasted, const uint32_t* deadline) {
    setKeyboardRaw(true);
    for (;;) {
        readAvailable();
        if (keyArrived(takePasted)) break;
        int64_t timeout = deadline ? msUntil(*deadline) : -1;
        if (timeout == 0) break;
        if (pending.length > 0 && (timeout < 0 || escapeWaitMs() < timeout)) timeout = escapeWaitMs();
        waitForInput(timeout, true);
    }
    setKeyboardRaw(false);
}

// The first take of the terminal: curses starts on it, and what it takes to
// give it back is prepared for a dying process.
void openTerminal() {
    if (!openPresenter(colourCount >= 8, unicodeLocale)) {
        std::fputs("jox: this terminal cannot be driven (TERM is unknown)\n", stderr);
        std::exit(1);
    }
    presenterOpened = true;
    alternateScreen = hasAlternateScreen();
    pasteOnLength = pasteModeBytes(true, pasteOnBytes, sizeof pasteOnBytes);
    pasteOffLength = pasteModeBytes(false, pasteOffBytes, sizeof pasteOffBytes);
    char bytes[256];
    setScreenRestoreBytes(bytes, screenRestoreBytes(bytes, sizeof bytes));
    setKeyboardRestoreBytes(pasteOffBytes, pasteOffLength);
}

}  // namespace

void deviceStart() {
    // Only the character type: numbers and sorting stay as the program expects.
    std::setlocale(LC_CTYPE, "");
    unicodeLocale = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    DescribedTerminal described = describeTerminal();
    // A terminal that cannot place the cursor would get one long line.
    if (described.known && !described.addressable) {
        std::fputs("jox: this terminal cannot move its cursor about; jox needs one that can (TERM)\n", stderr);
        std::exit(1);
    }
    colourCount = described.colours;
    escapeDelay = escapeDelayMs(std::getenv("ESCDELAY"));
    haveUserModes = tcgetattr(STDIN_FILENO, &userModes) == 0;
    startSignals(haveUserModes ? &userModes : nullptr);
    std::atexit(restoreTerminal);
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

// The screen is painted at the next present, where the program waits for a
// key: the user never sees a blank screen before the program's first.
void deviceTake(const Screen&) {
    bool taking = !held;
    if (taking) {
        setKeyboardRaw(false);
        std::fflush(stdout);
        if (presenterOpened)
            resumePresenter();
        else
            openTerminal();
        held = true;
        keyboardUsed = true;
        noteState();
        takeResizeNotice();
        syncSize();
    }
    if (taking) writeBytes(pasteOnBytes, pasteOnLength);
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
    writeBytes(pasteOffBytes, pasteOffLength);
    // Without a screen of the user's to go back to, a clean one (as a mode
    // set leaves it) rather than the program's.
    if (!alternateScreen) {
        char bytes[64];
        writeBytes(bytes, clearScreenBytes(bytes, sizeof bytes));
    }
    if (haveUserModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &userModes);
    // Whoever gets the terminal now (a child, the shell) gets none of the
    // keys typed for the program.
    discardTypedAhead();
    held = false;
    noteState();
}

void deviceWriteStdout(const char* text) {
    writeUserText(text);
    if (presenterOpened) return;
    for (const char* c = text; *c; ++c)
        if (*c == '\n') ++linesBeforeTaking;
}

void deviceStop(int code, const char* leftOnScreen) {
    restoreTerminal();
    if (code == 0 && presenterOpened && alternateScreen && linesBeforeTaking > 0) {
        char bytes[512];
        writeBytes(bytes, eraseLinesAboveBytes(linesBeforeTaking, bytes, sizeof bytes));
    }
    if (leftOnScreen && *leftOnScreen) writeUserText(leftOnScreen);
}

bool deviceKeyReady() {
    setKeyboardRaw(true);
    readAvailable();
    bool arrived = keyArrived(false);
    setKeyboardRaw(false);
    return arrived;
}

uint16_t deviceReadKey(bool takePasted) {
    awaitKey(takePasted, nullptr);
    keyWaiting = false;
    return waitingKey;
}

void deviceWaitForKeyUntil(uint32_t deadline) { awaitKey(false, &deadline); }

uint32_t deviceClock() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint32_t>(now.tv_sec);
}

uint64_t deviceMilliseconds() { return static_cast<uint64_t>(monotonicMs()); }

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
