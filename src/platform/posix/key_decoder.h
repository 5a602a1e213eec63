// Turns the bytes a terminal sends for its keys into the keys of a PC
// keyboard: 16 bits, the BIOS scan code high and the ASCII code low.
// One key is one key: an escape sequence, known or not, and a UTF-8
// character each make exactly one.
#pragma once

#include <cstdint>

// A key the terminal can send that has no PC counterpart: ASCII 0 and a scan
// code no PC key gives, so that nothing in the program answers to it.
constexpr uint16_t KeyWithoutCommand = 0xFF00;
// The marks a terminal in bracketed paste mode puts around pasted text.
// They are the device's own business: no reader of keys ever gets them.
constexpr uint16_t KeyPasteStart = 0xFE00;
constexpr uint16_t KeyPasteEnd = 0xFD00;

// How long ESC waits for the rest of a sequence before it is Escape alone
// when ESCDELAY does not say. A sequence comes in one write from a terminal
// at hand, but over a slow link its bytes may come tens of milliseconds
// apart; a person pressing Escape still finds this quick.
constexpr int DefaultEscapeDelayMs = 150;
// ESCDELAY, milliseconds as curses programs read it (null when unset);
// the default for anything that is not a number.
int escapeDelayMs(const char* setting);

// Bytes read from the terminal that have not yet been taken as keys.
struct KeyBytes {
    uint8_t bytes[64];
    int length;
    // The front of an escape sequence too long for `bytes` was taken as its
    // key: the rest of it is dropped as it comes.
    bool skipping;
};

// Takes the first key off the front of `pending`. Bytes that may still grow
// into a longer key (a lone ESC, half an escape sequence, part of a UTF-8
// character) wait for more unless `quiet`: no byte came for the escape delay,
// so they are all there is. False when there is no key yet. A sequence longer
// than `bytes` is one key too, however long it goes on.
bool takeKey(KeyBytes* pending, bool quiet, uint16_t* key);
