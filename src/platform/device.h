// The seam between the console logic, which is the same everywhere, and the
// device that shows it and feeds it keys: the real terminal, or the headless
// device of the tests. The program or the test passes one to platformStart.
#pragma once

#include <cstdint>

#include "platform/screen.h"

// Size and colour of the device at start-up and after a resize.
struct DeviceInfo {
    int width, height;  // the real size; may be smaller than 80 x 25
    bool colour;
};

struct Device {
    void (*start)();
    DeviceInfo (*info)();
    // Shows what changed in the screen since the last call. Called before
    // every wait for a key, so the picture is up to date whenever the user
    // can act.
    void (*present)(const Screen& screen);
    // The program takes the terminal (alternate screen, raw keys) or gives it
    // back (the user's screen, cooked mode, cursor visible) for a child or exit.
    void (*take)(const Screen& screen);
    void (*giveBack)();
    // Text for the user's own terminal while the program does not hold it.
    void (*writeStdout)(const char* text);
    // The terminal is given back on this way out; `leftOnScreen` are the
    // lines a failing exit leaves on the screen, to be shown on the user's
    // terminal.
    void (*stop)(int code, const char* leftOnScreen);

    // The keys as they come, pasted text among them between KeyPasteStart
    // and KeyPasteEnd (keys.h); every start is followed by an end, even when
    // the rest of the paste is dropped. What a paste may do is the
    // keyboard's business, not the device's.
    // Whether a key has come, and which: it stays for readKey.
    bool (*keyArrived)(uint16_t* key);
    uint16_t (*readKey)();  // waits for the next key and takes it
    // Returns once a key has come or the calendar clock reaches `deadline`.
    void (*waitForKeyUntil)(uint32_t deadline);
    // Returns once a key has come or the device may have been resized
    // (info tells).
    void (*waitForKeyOrResize)();

    uint32_t (*clock)();
    uint64_t (*milliseconds)();  // monotonic
    void (*sleep)(unsigned seconds);
    void (*beep)();
    // Ends the process (or the headless run); never returns.
    void (*exit)(int code);
};

// The device the console was started on (platformStart).
const Device& platformDevice();
