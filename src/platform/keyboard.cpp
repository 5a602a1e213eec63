// Keys and the clock. The screen is shown before every wait, so that the
// user always sees what the program has drawn when it asks for a key.
//
// What a paste may do is decided here, for every device alike: its
// characters are typed for a reader of text (readTextChar), and every other
// reader passes over the whole paste, so that a paste never runs a command.
#include "platform/console_state.h"
#include "platform/device.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace {

struct Keyboard {
    // The scan code of an extended key whose 0 readChar has already given.
    // It belongs to the next readChar alone: a poll or a readKey starts
    // afresh, so the second half of a key read by a one-character wait (a
    // message, the help screen) never arrives later as a key of its own.
    uint8_t pendingScan;
    bool scanPending;
    // Between the marks of a paste; `pasteIgnored` once a reader that takes
    // no pasted text has passed over part of it, so the rest goes too.
    bool pasting;
    bool pasteIgnored;
};

Keyboard keyboard;

const Device& device() { return platformDevice(); }

// What a paste may type: characters, never a control key (a line end would
// accept the line, an Escape undo it) nor an extended key.
bool typedByPaste(uint16_t key) { return scanOf(key) == 0 && asciiOf(key) >= 0x20 && asciiOf(key) != 0x7F; }

// Whether a key that has come is one for this reader.
bool forReader(uint16_t key, bool takePasted) {
    if (key == KeyPasteStart || key == KeyPasteEnd) return false;
    if (!keyboard.pasting) return true;
    return takePasted && !keyboard.pasteIgnored && typedByPaste(key);
}

// A key taken that is not for this reader.
void passOver(uint16_t key, bool takePasted) {
    if (key == KeyPasteStart || key == KeyPasteEnd) {
        keyboard.pasting = key == KeyPasteStart;
        keyboard.pasteIgnored = false;
    } else if (!takePasted) {
        keyboard.pasteIgnored = true;
    }
}

// Whether a key for this reader has come; what came before it that is not
// for it is taken and passed over.
bool keyForReaderArrived(bool takePasted) {
    uint16_t key;
    while (device().keyArrived(&key)) {
        if (forReader(key, takePasted)) return true;
        passOver(device().readKey(), takePasted);
    }
    return false;
}

uint16_t readKeyFor(bool takePasted) {
    for (;;) {
        uint16_t key = device().readKey();
        if (forReader(key, takePasted)) return key;
        passOver(key, takePasted);
    }
}

uint8_t readCharacter(bool takePasted) {
    if (keyboard.scanPending) {
        keyboard.scanPending = false;
        return keyboard.pendingScan;
    }
    showScreen();
    uint16_t key = readKeyFor(takePasted);
    uint8_t ascii = asciiOf(key);
    if (ascii == 0) {
        keyboard.pendingScan = scanOf(key);
        keyboard.scanPending = true;
    }
    return ascii;
}

}  // namespace

bool keyReady() {
    keyboard.scanPending = false;
    showScreen();
    return keyForReaderArrived(false);
}

uint16_t readKey() {
    keyboard.scanPending = false;
    showScreen();
    return readKeyFor(false);
}

uint8_t readChar() { return readCharacter(false); }

uint8_t readTextChar() { return readCharacter(true); }

void waitForKeyUntil(uint32_t deadline) {
    showScreen();
    // A key not for this reader (a paste) is passed over, and the wait goes
    // on for the next.
    for (;;) {
        device().waitForKeyUntil(deadline);
        uint16_t key;
        if (!device().keyArrived(&key) || forReader(key, false)) return;
        passOver(device().readKey(), false);
    }
}

bool waitForScreenSize(int width, int height) {
    showScreen();
    for (;;) {
        if (growScreenTo(width, height)) return true;
        if (keyForReaderArrived(false)) return false;
        device().waitForKeyOrResize();
    }
}

uint32_t clockSeconds() { return device().clock(); }

uint64_t clockMilliseconds() { return device().milliseconds(); }

void waitSeconds(unsigned seconds) {
    showScreen();
    device().sleep(seconds);
}

void forgetPendingKey() { keyboard = Keyboard{}; }
