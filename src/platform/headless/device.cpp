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
#include "platform/platform.h"
#include "platform/posix/names/names.h"

// The program's entry, as main calls it: the program linked into a test
// provides it.
int joxMain(int argc, char** argv);

namespace {

struct ScriptItem {
    uint16_t key = 0;
    std::function<void()> check;  // a check instead of a key when set
    uint32_t delay = 0;           // seconds of waiting before it comes
    bool arrived = false;         // typed already, so a poll sees it
    std::string pasted;           // a paste instead of a key when not empty
    size_t pastedTaken = 0;       // characters of it already read as text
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

HeadlessDevice device;

void push(ScriptItem item) {
    item.delay = device.nextDelay;
    device.nextDelay = 0;
    device.script.push_back(std::move(item));
}

// Time passes for the program: the next item comes nearer.
void pass(uint32_t seconds) {
    device.clock += seconds;
    device.milliseconds += uint64_t{seconds} * 1000;
    if (!device.script.empty()) {
        ScriptItem& head = device.script.front();
        head.delay = head.delay > seconds ? head.delay - seconds : 0;
    }
}

[[noreturn]] void scriptRanOut() { throw headless::ProgramExit{-1}; }

void runCheck() {
    std::function<void()> check = std::move(device.script.front().check);
    device.script.pop_front();
    check();
}

}  // namespace

// The device stands for a terminal in a UTF-8 locale, as most are.
void deviceStart() {
    device.held = false;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}
DeviceInfo deviceInfo() { return DeviceInfo{device.width, device.height, device.colour}; }
void devicePresent(const Screen&) {
    if (device.screenWatcher) device.screenWatcher();
}
void deviceTake(const Screen&) { device.held = true; }
void deviceGiveBack() { device.held = false; }
void deviceWriteStdout(const char* text) { device.output += text; }

void deviceStop(int, const char* leftOnScreen) {
    device.held = false;
    device.output += leftOnScreen;
}

bool deviceKeyReady() {
    if (device.script.empty()) return false;
    const ScriptItem& head = device.script.front();
    // A poll passes over a paste whole, as the terminal does.
    if (head.arrived && !head.pasted.empty()) device.script.pop_front();
    if (device.script.empty()) return false;
    const ScriptItem& next = device.script.front();
    return !next.check && next.pasted.empty() && next.arrived;
}

uint16_t deviceReadKey(bool takePasted) {
    for (;;) {
        if (device.script.empty()) scriptRanOut();
        ScriptItem& head = device.script.front();
        pass(head.delay);
        if (head.check) {
            runCheck();
            continue;
        }
        if (!head.pasted.empty()) {
            // The characters of a paste, for a reader of text; line ends and
            // other control characters are no part of what it types.
            while (takePasted && head.pastedTaken < head.pasted.size()) {
                uint8_t c = static_cast<uint8_t>(head.pasted[head.pastedTaken++]);
                if (c >= 0x20 && c != 0x7F) return c;
            }
            device.script.pop_front();
            continue;
        }
        uint16_t key = head.key;
        device.script.pop_front();
        return key;
    }
}

void deviceWaitForKeyUntil(uint32_t deadline) {
    for (;;) {
        if (device.script.empty()) scriptRanOut();
        ScriptItem& head = device.script.front();
        // A paste wakes no one who waits for a key: it is passed over.
        if (head.arrived && !head.pasted.empty()) {
            device.script.pop_front();
            continue;
        }
        if (!head.check && head.arrived) return;
        if (deadline <= device.clock) return;
        uint32_t left = deadline - device.clock;
        if (head.delay >= left) {
            pass(left);
            return;
        }
        pass(head.delay);
        if (head.check) {
            runCheck();
            continue;
        }
        head.arrived = true;
        if (head.pasted.empty()) return;
    }
}

uint32_t deviceClock() { return device.clock; }

uint64_t deviceMilliseconds() {
    device.milliseconds += device.millisecondsPerReading;
    return device.milliseconds;
}

void deviceSleep(unsigned seconds) {
    pass(seconds);
    if (!device.script.empty() && device.script.front().delay == 0) device.script.front().arrived = true;
}

void deviceBeep() { ++device.beeps; }

void deviceExit(int code) { throw headless::ProgramExit{code}; }

namespace headless {

void reset(uint32_t start) {
    device = HeadlessDevice{};
    device.clock = start;
}

void setScreen(int width, int height, bool colour) {
    device.width = width;
    device.height = height;
    device.colour = colour;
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
    ScriptItem item;
    item.pasted = text;
    if (!item.pasted.empty()) push(std::move(item));
}

void pushText(const char* text) {
    for (const char* p = text; *p; ++p) pushKey(static_cast<uint8_t>(*p));
}

void pushIdle(uint32_t seconds) { device.nextDelay += seconds; }

void pushCheck(std::function<void()> check) {
    ScriptItem item;
    item.check = std::move(check);
    push(std::move(item));
}

size_t keysLeft() { return device.script.size(); }

void setMillisecondsPerReading(uint32_t milliseconds) { device.millisecondsPerReading = milliseconds; }

void watchScreen(std::function<void()> watcher) { device.screenWatcher = std::move(watcher); }

uint32_t now() { return device.clock; }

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

bool terminalHeld() { return device.held; }
int beeps() { return device.beeps; }
std::string standardOutput() { return device.output; }

int runJox(int argc, const char* const* argv) {
    try {
        platformStart();
        exitProgram(joxMain(argc, const_cast<char**>(argv)));
    } catch (const ProgramExit& exit) {
        return exit.code;
    }
}

}  // namespace headless
