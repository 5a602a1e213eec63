// Keys and the clock. The screen is shown before every wait, so that the
// user always sees what the program has drawn when it asks for a key.
#include "platform/console_state.h"
#include "platform/device.h"
#include "platform/platform.h"

namespace {

// The scan code of an extended key whose 0 readChar has already given. It
// belongs to the next readChar alone: a poll or a readKey starts afresh, so
// the second half of a key read by a one-character wait (a message, the
// help screen) never arrives later as a key of its own.
uint8_t pendingScan;
bool scanPending;

}  // namespace

bool keyReady() {
    scanPending = false;
    showScreen();
    return deviceKeyReady();
}

uint16_t readKey() {
    scanPending = false;
    showScreen();
    return deviceReadKey(false);
}

namespace {

uint8_t readCharacter(bool takePasted) {
    if (scanPending) {
        scanPending = false;
        return pendingScan;
    }
    showScreen();
    uint16_t key = deviceReadKey(takePasted);
    uint8_t ascii = key & 0xFF;
    if (ascii == 0) {
        pendingScan = static_cast<uint8_t>(key >> 8);
        scanPending = true;
    }
    return ascii;
}

}  // namespace

uint8_t readChar() { return readCharacter(false); }

uint8_t readTextChar() { return readCharacter(true); }

void waitForKeyUntil(uint32_t deadline) {
    showScreen();
    deviceWaitForKeyUntil(deadline);
}

uint32_t clockSeconds() { return deviceClock(); }

uint64_t clockMilliseconds() { return deviceMilliseconds(); }

void waitSeconds(unsigned seconds) {
    showScreen();
    deviceSleep(seconds);
}

void forgetPendingKey() { scanPending = false; }
