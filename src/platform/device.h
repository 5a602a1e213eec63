// The seam between the console logic, which is the same everywhere, and the
// device that shows it and feeds it keys: the real terminal, or the headless
// device of the tests. Exactly one implementation is linked into a program.
#pragma once

#include <cstdint>

#include "platform/screen.h"

// Size and colour of the device at start-up and after a resize.
struct DeviceInfo {
    int width, height;  // the real size; may be smaller than 80 x 25
    bool colour;
};

void deviceStart();
DeviceInfo deviceInfo();
// Shows what changed in the screen since the last call. Called before every
// wait for a key, so the picture is up to date whenever the user can act.
void devicePresent(const Screen& screen);
// The program takes the terminal (alternate screen, raw keys) or gives it
// back (the user's screen, cooked mode, cursor visible) for a child or exit.
void deviceTake(const Screen& screen);
void deviceGiveBack();
// Text for the user's own terminal while the program does not hold it.
void deviceWriteStdout(const char* text);
// The terminal is given back on this way out; `leftOnScreen` are the lines a
// failing exit leaves on the screen, to be shown on the user's terminal.
void deviceStop(int code, const char* leftOnScreen);

// Pasted text reaches only deviceReadKey(true), as the characters typed; a
// poll, a wait and deviceReadKey(false) pass over the whole paste.
bool deviceKeyReady();
uint16_t deviceReadKey(bool takePasted);  // waits
void deviceWaitForKeyUntil(uint32_t deadline);
uint32_t deviceClock();
uint64_t deviceMilliseconds();  // monotonic
void deviceSleep(unsigned seconds);
void deviceBeep();
[[noreturn]] void deviceExit(int code);
