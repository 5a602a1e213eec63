// The headless device. Keys arrive from the script while the program waits
// for them, as a user types after seeing the prompt; the clock moves only
// while the program waits or sleeps, so blanking and time-outs are tested
// without real time passing.
#include <clocale>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "platform/console_state.h"
#include "platform/device.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/posix/names/names.h"

namespace {

struct ScriptItem {
    uint16_t key = 0;
    std::function<void()> check;  // a check instead of a key when set
    uint32_t delay = 0;           // seconds of waiting before it comes
    bool arrived = false;         // typed already, so a poll sees it
    // Comes in one piece with the item before it, as the rest of a paste
    // does: it has come once that one is taken.
    bool withPrevious = false;
};

struct HeadlessDevice {
    int width = 80, height = 25;
    bool colour = true;
    uint32_t clock = 1000000;
    uint64_t milliseconds = 0;
    uint32_t millisecondsPerReading = 0;
    std::function<void()> screenWatcher;
    std::deque<ScriptItem> script;
    uint32_t nextDelay = 0;
    bool held = false;
    int beeps = 0;
    std::string output;
};

HeadlessDevice state;

void push(ScriptItem item) {
    item.delay = state.nextDelay;
    state.nextDelay = 0;
    state.script.push_back(std::move(item));
}

// Time passes for the program: the next item comes nearer.
void pass(uint32_t seconds) {
    state.clock += seconds;
    state.milliseconds += uint64_t{seconds} * 1000;
    if (!state.script.empty()) {
        ScriptItem& head = state.script.front();
        head.delay = head.delay > seconds ? head.delay - seconds : 0;
    }
}

[[noreturn]] void scriptRanOut() { throw headless::ProgramExit{-1}; }

// The next item of the script comes, once its wait has passed: a check
// runs (false), or a key arrives (true) and stays for the program to take.
bool nextItemComes() {
    if (state.script.empty()) scriptRanOut();
    ScriptItem& head = state.script.front();
    pass(head.delay);
    if (!head.check) {
        head.arrived = true;
        return true;
    }
    std::function<void()> check = std::move(head.check);
    state.script.pop_front();
    check();
    return false;
}

bool keyHasArrived() {
    if (state.script.empty()) scriptRanOut();
    const ScriptItem& head = state.script.front();
    return !head.check && head.arrived;
}

// The device stands for a terminal in a UTF-8 locale, as most are.
void deviceStart() {
    state.held = false;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}
DeviceInfo deviceInfo() { return DeviceInfo{state.width, state.height, state.colour}; }
void devicePresent(const Screen&) {
    if (state.screenWatcher) state.screenWatcher();
}
void deviceTake(const Screen&) { state.held = true; }
void deviceGiveBack() { state.held = false; }
void deviceWriteStdout(const char* text) { state.output += text; }

void deviceStop(int, const char* leftOnScreen) {
    state.held = false;
    state.output += leftOnScreen;
}

bool deviceKeyArrived(uint16_t* key) {
    if (state.script.empty()) return false;
    const ScriptItem& head = state.script.front();
    *key = head.key;
    return !head.check && head.arrived;
}

uint16_t deviceReadKey() {
    while (!nextItemComes()) {
    }
    uint16_t key = state.script.front().key;
    state.script.pop_front();
    if (!state.script.empty() && state.script.front().withPrevious) state.script.front().arrived = true;
    return key;
}

void deviceWaitForKeyUntil(uint32_t deadline) {
    while (!keyHasArrived() && deadline > state.clock) {
        uint32_t left = deadline - state.clock;
        if (state.script.front().delay >= left) {
            pass(left);
            return;
        }
        if (nextItemComes()) return;
    }
}

// A check may resize the device: the caller looks again after each.
void deviceWaitForKeyOrResize() {
    if (!keyHasArrived()) nextItemComes();
}

uint32_t deviceClock() { return state.clock; }

uint64_t deviceMilliseconds() {
    state.milliseconds += state.millisecondsPerReading;
    return state.milliseconds;
}

void deviceSleep(unsigned seconds) {
    pass(seconds);
    if (!state.script.empty() && state.script.front().delay == 0) state.script.front().arrived = true;
}

void deviceBeep() { ++state.beeps; }

void deviceExit(int code) { throw headless::ProgramExit{code}; }

}  // namespace

namespace headless {

void reset(uint32_t start) {
    state = HeadlessDevice{};
    state.clock = start;
}

void setScreen(int width, int height, bool colour) {
    state.width = width;
    state.height = height;
    state.colour = colour;
}

void pushKey(uint16_t key) {
    ScriptItem item;
    item.key = key;
    push(std::move(item));
}

void pushTypedAhead(uint16_t key) {
    ScriptItem item;
    item.key = key;
    item.arrived = true;
    push(std::move(item));
}

void pushPaste(const char* text) {
    if (*text == 0) return;
    pushKey(KeyPasteStart);
    for (const char* p = text;; ++p) {
        ScriptItem item;
        item.key = *p ? static_cast<uint8_t>(*p) : KeyPasteEnd;
        item.withPrevious = true;
        push(std::move(item));
        if (*p == 0) break;
    }
}

void pushText(const char* text) {
    for (const char* p = text; *p; ++p) pushKey(static_cast<uint8_t>(*p));
}

void pushResize(int width, int height) {
    pushCheck([=] { setScreen(width, height, state.colour); });
}

void pushIdle(uint32_t seconds) { state.nextDelay += seconds; }

void pushCheck(std::function<void()> check) {
    ScriptItem item;
    item.check = std::move(check);
    push(std::move(item));
}

size_t keysLeft() { return state.script.size(); }

void setMillisecondsPerReading(uint32_t milliseconds) { state.millisecondsPerReading = milliseconds; }

void watchScreen(std::function<void()> watcher) { state.screenWatcher = std::move(watcher); }

uint32_t now() { return state.clock; }

uint8_t cellChar(int column, int row) { return currentScreen().cells[row - 1][column - 1].character; }
uint8_t cellAttribute(int column, int row) { return currentScreen().cells[row - 1][column - 1].attribute; }
std::string rowAsShown(int row) {
    const Screen& screen = currentScreen();
    std::string text;
    for (int column = 0; column < ScreenColumns; ++column) {
        char utf8[4];
        const HostGlyph* glyph = hostGlyphShown(screen, row - 1, column);
        if (glyph == nullptr) {
            text.append(utf8, static_cast<size_t>(encodeUtf8(cp437Glyph(screen.cells[row - 1][column].character), utf8)));
            continue;
        }
        if (glyph->cells == GlyphCells::RightOfTwo) continue;
        for (int at = 0; at < HostGlyphLength && glyph->characters[at] != 0; ++at)
            text.append(utf8, static_cast<size_t>(encodeUtf8(glyph->characters[at], utf8)));
    }
    return text;
}

std::string rowText(int row) {
    std::string text;
    for (int column = 1; column <= ScreenColumns; ++column) text += static_cast<char>(cellChar(column, row));
    return text;
}

std::string screenText() {
    std::string text;
    for (int row = 1; row <= ScreenRows; ++row) text += rowText(row) + "\n";
    return text;
}

bool terminalHeld() { return state.held; }
int beeps() { return state.beeps; }
std::string standardOutput() { return state.output; }

const Device device{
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

}  // namespace headless
