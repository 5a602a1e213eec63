// The real terminal as the console's device. The terminal is taken only
// when the program first draws, so that what it writes before (start-up
// messages) stays on the user's own screen until a normal exit takes it
// away; it is given back for children and on every way out, signals
// included, with bracketed paste off and the keys typed ahead dropped.
// What a child leaves behind is cleared away when the terminal is taken
// back: the modes it turned on (already when the program reads a key on the
// child's screen), and the replies to its questions to the terminal.
#include "platform/device.h"
#include "platform/terminal.h"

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

#include "platform/posix/names/names.h"
#include "platform/posix/terminal/key_decoder.h"
#include "platform/posix/terminal/presenter.h"
#include "platform/posix/terminal/raw_modes.h"
#include "platform/posix/terminal/signals.h"
#include "platform/posix/terminal/terminfo.h"

namespace {

// The modes a child may turn on and leave on, all off: mouse tracking in
// each of its forms, focus events, bracketed paste, the application modes
// of the cursor keys and the keypad, modifyOtherKeys, and the progressive
// keyboard popped to the bottom of its stack however much the child pushed.
// Of these the program itself sets only bracketed paste, which it sets
// again where it wants it; curses keeps the keypad in its normal mode, as
// this leaves it.
constexpr char ForeignModesOff[] =
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?1015l\x1b[?1004l\x1b[?2004l"
    "\x1b[?1l\x1b>\x1b[>4m\x1b[<99u";
constexpr int ForeignModesOffLength = sizeof ForeignModesOff - 1;
// The question about the terminal's device attributes, which every
// terminal answers. Terminals answer in order, so once its answer is in
// the replies to a child's questions are in too.
constexpr char DeviceAttributesQuestion[] = "\x1b[c";
constexpr int DeviceAttributesQuestionLength = sizeof DeviceAttributesQuestion - 1;
// How long the answer may take before the program gives up on it: a
// terminal that never answers costs this after each child.
constexpr int64_t AnswerWaitMs = 200;

struct TerminalDevice {
    bool unicodeLocale;
    int colourCount;
    termios userModes;
    bool haveUserModes;
    int escapeDelay;

    bool presenterOpened;
    bool alternateScreen;
    // Prepared at the first take, each for one write: the foreign modes off
    // and then bracketed paste on, as the program takes the keyboard; and
    // bracketed paste off and then the foreign modes off, as it hands the
    // terminal on. Bracketed paste alone is the part of each without them.
    char modesForProgram[ForeignModesOffLength + 16], modesForUser[16 + ForeignModesOffLength];
    int modesForProgramLength, modesForUserLength, pasteOffLength;
    bool held;
    // Given back since the program last held the terminal or read a key: a
    // child may have left modes on.
    bool foreignModesMayBeOn;
    // Raw for reading a key while the screen is given back.
    bool keyboardRaw;
    // Once the program has read keys, what the user typed beyond them is not
    // the shell's: it is discarded on the way out.
    bool keyboardUsed;
    // Lines the program wrote on the user's own screen before it first took
    // the terminal (the monochrome warnings); a normal exit takes them away,
    // as it gives back the screen the program found.
    int linesBeforeTaking;

    KeyBytes pending;
    int64_t lastByteAt;  // milliseconds, monotonic
    // The last read stopped at a full buffer: the terminal has sent more, so
    // the input is not quiet, however long ago the bytes came.
    bool inputLeft;
    bool keyWaiting;
    uint16_t waitingKey;
    // The start of a paste has come and its end not yet: the keyboard stays
    // raw between reads, so that none of it is echoed while the screen is
    // the user's.
    bool pasteUnderway;
};

TerminalDevice device;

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

void noteState() { noteTerminalState(device.held, device.held || device.keyboardRaw); }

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
        else if (device.unicodeLocale)
            length += static_cast<size_t>(encodeUtf8(cp437Glyph(c), out + length));
        else
            out[length++] = cp437AsciiStandIn(c);
    }
    std::fflush(stdout);
}

// Keys typed ahead and not read: in the terminal, and in the decoder.
void discardTypedAhead() {
    if (device.haveUserModes) tcflush(STDIN_FILENO, TCIFLUSH);
    device.pending = KeyBytes{};
    // The end of a paste whose rest is dropped, so that the keyboard knows
    // it is over.
    device.keyWaiting = device.pasteUnderway;
    device.waitingKey = KeyPasteEnd;
    device.pasteUnderway = false;
}

// Bracketed paste on, after the foreign modes off where a child may have
// left them on.
void writeModesForProgram(bool foreignModesToo) {
    int skipped = foreignModesToo ? 0 : ForeignModesOffLength;
    writeBytes(device.modesForProgram + skipped, device.modesForProgramLength - skipped);
}

// Bracketed paste off, and the foreign modes too for a child or the shell.
void writeModesForUser(bool foreignModesToo) {
    writeBytes(device.modesForUser, foreignModesToo ? device.modesForUserLength : device.pasteOffLength);
}

void setKeyboardRaw(bool raw) {
    if (device.held || !device.haveUserModes || raw == device.keyboardRaw) return;
    termios modes = device.userModes;
    if (raw) makeRaw(&modes);
    if (tcsetattr(STDIN_FILENO, raw ? TCSANOW : TCSADRAIN, &modes) != 0) return;
    device.keyboardRaw = raw;
    device.keyboardUsed = true;
    // A paste while the screen is the user's must not type keys either.
    if (raw) {
        writeModesForProgram(device.foreignModesMayBeOn);
        device.foreignModesMayBeOn = false;
    } else
        writeModesForUser(false);
    noteState();
}

void deviceGiveBack();
[[noreturn]] void deviceExit(int code);

void restoreTerminal() {
    deviceGiveBack();
    setKeyboardRaw(false);
    if (device.keyboardUsed) discardTypedAhead();
}

// No key can ever come: the terminal hung up, or input is not a terminal
// and has ended.
[[noreturn]] void keyboardLost() { deviceExit(1); }

// Reads what the terminal has sent, without waiting.
void readAvailable() {
    KeyBytes& pending = device.pending;
    device.inputLeft = true;
    while (pending.length < static_cast<int>(sizeof pending.bytes)) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) {
            device.inputLeft = false;
            return;
        }
        ssize_t count = read(STDIN_FILENO, pending.bytes + pending.length, sizeof pending.bytes - pending.length);
        if (count > 0) {
            pending.length += static_cast<int>(count);
            device.lastByteAt = monotonicMs();
        } else if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        } else {
            keyboardLost();
        }
    }
}

// Whether a whole key has come; it stays waiting until it is taken.
bool keyCame() {
    for (;;) {
        if (!device.keyWaiting) {
            bool quiet = !device.inputLeft && monotonicMs() - device.lastByteAt >= device.escapeDelay;
            if (!takeKey(&device.pending, quiet, &device.waitingKey)) return false;
            device.keyWaiting = true;
            if (device.waitingKey == KeyPasteStart || device.waitingKey == KeyPasteEnd)
                device.pasteUnderway = device.waitingKey == KeyPasteStart;
        }
        // An answer that came too late for the question is no key.
        if (device.waitingKey != KeyTerminalAnswer) return true;
        device.keyWaiting = false;
    }
}

// After a read, the user's modes again, unless a paste goes on.
void endKeyRead() {
    if (!device.pasteUnderway) setKeyboardRaw(false);
}

// While the start of a key waits for its rest, how long it may still wait.
int64_t escapeWaitMs() {
    int64_t left = device.escapeDelay - (monotonicMs() - device.lastByteAt);
    return left < 1 ? 1 : left;
}

// Sleeps until a byte arrives (when `keyboard`), the timeout passes (-1:
// none) or the terminal is resized, which repaints the whole screen; whether
// it was resized.
bool waitForInput(int64_t timeoutMs, bool keyboard) {
    if (timeoutMs > INT_MAX) timeoutMs = INT_MAX;
    pollfd watched[2] = {{resizeNoticeDescriptor(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    int ready = poll(watched, keyboard ? 2 : 1, static_cast<int>(timeoutMs));
    bool resized = ready > 0 && (watched[0].revents & POLLIN) && takeResizeNotice();
    if (resized && device.held) {
        syncSize();
        paintScreen(currentScreen(), true);
    }
    return resized;
}

// Reads until a whole key has come, the calendar clock reaches the deadline
// where there is one, or (when `resizeEnds`) the terminal is resized; the
// start of a key waits for its rest no longer than the escape delay. A key
// that waits already has come: the terminal is not read for it again.
void awaitKey(const uint32_t* deadline, bool resizeEnds) {
    if (device.keyWaiting) return;
    setKeyboardRaw(true);
    for (;;) {
        readAvailable();
        if (keyCame()) break;
        int64_t timeout = deadline ? msUntil(*deadline) : -1;
        if (timeout == 0) break;
        if (keyUnderway(device.pending) && (timeout < 0 || escapeWaitMs() < timeout)) timeout = escapeWaitMs();
        if (waitForInput(timeout, true) && resizeEnds) break;
    }
    endKeyRead();
}

// The first take of the terminal: curses starts on it, and what it takes to
// give it back is prepared for a dying process.
void openTerminal() {
    if (!openPresenter(device.colourCount >= 8, device.unicodeLocale)) {
        std::fputs("jox: this terminal cannot be driven (TERM is unknown)\n", stderr);
        std::exit(1);
    }
    device.presenterOpened = true;
    device.alternateScreen = hasAlternateScreen();
    std::memcpy(device.modesForProgram, ForeignModesOff, ForeignModesOffLength);
    device.modesForProgramLength =
        ForeignModesOffLength + pasteModeBytes(true, device.modesForProgram + ForeignModesOffLength,
                                               sizeof device.modesForProgram - ForeignModesOffLength);
    device.pasteOffLength = pasteModeBytes(false, device.modesForUser, sizeof device.modesForUser - ForeignModesOffLength);
    std::memcpy(device.modesForUser + device.pasteOffLength, ForeignModesOff, ForeignModesOffLength);
    device.modesForUserLength = device.pasteOffLength + ForeignModesOffLength;
    char bytes[256];
    int length = screenRestoreBytes(bytes, sizeof bytes - ForeignModesOffLength);
    std::memcpy(bytes + length, ForeignModesOff, ForeignModesOffLength);
    setScreenRestoreBytes(bytes, length + ForeignModesOffLength);
    setKeyboardRestoreBytes(device.modesForUser, device.modesForUserLength);
}

// Turns the foreign modes off and asks about the device attributes, in one
// write, then drops what the terminal sends up to the answer, or all of it
// when no answer comes in time. The keyboard must be raw, so that nothing
// of it is echoed.
void dropRepliesUpToAnswer() {
    char bytes[ForeignModesOffLength + DeviceAttributesQuestionLength];
    std::memcpy(bytes, ForeignModesOff, ForeignModesOffLength);
    std::memcpy(bytes + ForeignModesOffLength, DeviceAttributesQuestion, DeviceAttributesQuestionLength);
    writeBytes(bytes, sizeof bytes);
    int64_t end = monotonicMs() + AnswerWaitMs;
    for (int64_t left = AnswerWaitMs; left > 0; left = end - monotonicMs()) {
        readAvailable();
        uint16_t key;
        while (takeKey(&device.pending, false, &key))
            if (key == KeyTerminalAnswer) return;
        waitForInput(left, true);
    }
    device.pending = KeyBytes{};
}

void deviceStart() {
    // Only the character type: numbers and sorting stay as the program expects.
    std::setlocale(LC_CTYPE, "");
    device.unicodeLocale = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    DescribedTerminal described = describeTerminal();
    // A terminal that cannot place the cursor would get one long line.
    if (described.known && !described.addressable) {
        std::fputs("jox: this terminal cannot move its cursor about; jox needs one that can (TERM)\n", stderr);
        std::exit(1);
    }
    device.colourCount = described.colours;
    device.escapeDelay = escapeDelayMs(std::getenv("ESCDELAY"));
    device.haveUserModes = tcgetattr(STDIN_FILENO, &device.userModes) == 0;
    startSignals(device.haveUserModes ? &device.userModes : nullptr);
    std::atexit(restoreTerminal);
}

DeviceInfo deviceInfo() {
    DeviceInfo info{0, 0, device.colourCount >= 8};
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
    if (device.held) return;
    setKeyboardRaw(false);
    std::fflush(stdout);
    bool takenBefore = device.presenterOpened;
    if (takenBefore)
        resumePresenter();
    else
        openTerminal();
    device.held = true;
    device.keyboardUsed = true;
    noteState();
    // Before the first paint, so that the screen shows only once the keys
    // that come are the user's; the foreign modes go off before the
    // question, bracketed paste comes on after the replies.
    bool dropReplies = takenBefore && device.haveUserModes;
    if (dropReplies) dropRepliesUpToAnswer();
    writeModesForProgram(!dropReplies);
    device.foreignModesMayBeOn = false;
    takeResizeNotice();
    syncSize();
}

void devicePresent(const Screen& screen) {
    if (!device.held) return;
    bool resized = takeResizeNotice();
    if (resized) syncSize();
    paintScreen(screen, resized);
}

void deviceGiveBack() {
    if (!device.held) return;
    suspendPresenter();
    writeModesForUser(true);
    device.foreignModesMayBeOn = true;
    // Without a screen of the user's to go back to, a clean one (as a mode
    // set leaves it) rather than the program's.
    if (!device.alternateScreen) {
        char bytes[64];
        writeBytes(bytes, clearScreenBytes(bytes, sizeof bytes));
    }
    if (device.haveUserModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &device.userModes);
    // Whoever gets the terminal now (a child, the shell) gets none of the
    // keys typed for the program.
    discardTypedAhead();
    device.held = false;
    noteState();
}

void deviceWriteStdout(const char* text) {
    writeUserText(text);
    if (device.presenterOpened) return;
    for (const char* c = text; *c; ++c)
        if (*c == '\n') ++device.linesBeforeTaking;
}

void deviceStop(int code, const char* leftOnScreen) {
    restoreTerminal();
    if (code == 0 && device.presenterOpened && device.alternateScreen && device.linesBeforeTaking > 0) {
        char bytes[512];
        writeBytes(bytes, eraseLinesAboveBytes(device.linesBeforeTaking, bytes, sizeof bytes));
    }
    if (leftOnScreen && *leftOnScreen) writeUserText(leftOnScreen);
}

bool deviceKeyArrived(uint16_t* key) {
    if (!device.keyWaiting) {
        setKeyboardRaw(true);
        readAvailable();
        keyCame();
        endKeyRead();
    }
    *key = device.waitingKey;
    return device.keyWaiting;
}

uint16_t deviceReadKey() {
    awaitKey(nullptr, false);
    device.keyWaiting = false;
    return device.waitingKey;
}

void deviceWaitForKeyUntil(uint32_t deadline) { awaitKey(&deadline, false); }

void deviceWaitForKeyOrResize() { awaitKey(nullptr, true); }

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
    if (device.held) {
        presenterBeep();
    } else {
        std::fputs("\a", stdout);
        std::fflush(stdout);
    }
}

[[noreturn]] void deviceExit(int code) {
    restoreTerminal();
    std::exit(code);
}

}  // namespace

const Device terminalDevice{
    .start = deviceStart,
    .info = deviceInfo,
    .present = devicePresent,
    .take = deviceTake,
    .giveBack = deviceGiveBack,
    .writeStdout = deviceWriteStdout,
    .stop = deviceStop,
    .keyArrived = deviceKeyArrived,
    .readKey = deviceReadKey,
    .waitForKeyUntil = deviceWaitForKeyUntil,
    .waitForKeyOrResize = deviceWaitForKeyOrResize,
    .clock = deviceClock,
    .milliseconds = deviceMilliseconds,
    .sleep = deviceSleep,
    .beep = deviceBeep,
    .exit = deviceExit,
};
