// Keys and the clock. The screen is shown before every wait, so that the
// user always sees what the program has drawn when it asks for a key.
#include "platform/console_state.h"
#include "platform/device.h"
#include "platform/platform.h"

namespace {

// The scan code of an extended key whose 0 readChar has already given.
uint8_t pendingScan;
bool scanPending;

}  // namespace

bool keyReady() {
    if (scanPending) return true;
    presentScreen();
    return deviceKeyReady();
}

uint16_t readKey() {
    if (scanPending) {
        scanPending = false;
        return static_cast<uint16_t>(pendingScan << 8);
    }
    presentScreen();
    return deviceReadKey();
}

uint8_t readChar() {
    if (scanPending) {
        scanPending = false;
        return pendingScan;
    }
    uint16_t key = readKey();
    uint8_t ascii = key & 0xFF;
    if (ascii == 0) {
        pendingScan = static_cast<uint8_t>(key >> 8);
        scanPending = true;
    }
    return ascii;
}

void waitForKeyUntil(uint32_t deadline) {
    if (scanPending) return;
    presentScreen();
    deviceWaitForKeyUntil(deadline);
}

uint32_t clockSeconds() { return deviceClock(); }

void waitSeconds(unsigned seconds) {
    presentScreen();
    deviceSleep(seconds);
}

void forgetPendingKey() { scanPending = false; }
