// The headless device: the console with no terminal behind it, for tests.
// Keys come from a script, the clock moves only when the program waits
// (or when a test moves it), and the screen is read cell by cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/keys.h"

struct Device;

namespace headless {

// The device to pass to platformStart.
extern const Device device;

// What exitProgram throws in a headless run, so a test can run the whole
// program in its own process and look at the screen and the disk after.
struct ProgramExit {
    int code;
};

// Back to a fresh 80 x 25 colour device: no keys, the clock at `start`,
// nothing written to standard output.
void reset(uint32_t start = 1000000);
void setScreen(int width, int height, bool colour);

// The script. A key arrives while the program waits for one, as a user types
// after seeing the screen; the next key pushed after pushIdle(n) comes only
// after the program has waited n seconds more. Key codes are those readKey
// gives: scan code high, ASCII low.
void pushKey(uint16_t key);
// Every byte of `text` as one key with that ASCII code (scan code 0).
void pushText(const char* text);
// A key typed before the program asked for it: a poll sees it at once.
void pushTypedAhead(uint16_t key);
// Text pasted into the terminal, arriving as one piece as a paste does:
// the marks of a paste around every byte of `text` as a key of that ASCII
// code. What becomes of it is the keyboard's rule, as on the terminal.
void pushPaste(const char* text);
void pushIdle(uint32_t seconds);
// The terminal is resized to `width` x `height` when the program next waits
// for a key, after everything scripted before it has been read.
void pushResize(int width, int height);
// Runs `check` when the program next waits for a key, after everything
// scripted before it has been read: a look at the screen in the middle of a
// run. A failing check fails the test as usual.
void pushCheck(std::function<void()> check);
size_t keysLeft();

// The millisecond clock moves with the waits, as the seconds do, and
// besides by `milliseconds` at each reading of it: what a piece of work
// takes between two readings, which the headless device otherwise never
// sees pass. 0 after reset.
void setMillisecondsPerReading(uint32_t milliseconds);
// Runs `watcher` each time the screen reaches the device: before every wait
// for a key, and whenever the program shows its screen while it works (the
// progress of a long copy). Until reset, or another watcher.
void watchScreen(std::function<void()> watcher);

uint32_t now();

uint8_t cellChar(int column, int row);  // 1-based screen coordinates
uint8_t cellAttribute(int column, int row);
// The row in UTF-8 as a terminal that shows Unicode shows it: the host
// glyphs where they stand (a wide one once, over its two cells), every other
// cell its code page glyph (a blank for 0).
std::string rowAsShown(int row);
std::string rowText(int row);  // the 80 characters of a screen row
// The whole screen as 25 lines of text, for messages when a test fails.
std::string screenText();
bool terminalHeld();
int beeps();

// What went to the user's own terminal: writeLine while the program did not
// hold the screen, and the lines a failing exit left on it.
std::string standardOutput();

}  // namespace headless
