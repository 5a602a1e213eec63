// Turns the bytes a terminal sends for its keys into the keys of a PC
// keyboard: 16 bits, the BIOS scan code high and the ASCII code low.
// One key is one key: an escape sequence, known or not, and a UTF-8
// character each make exactly one. A string the terminal sends (OSC, DCS,
// SOS, PM, APC: a reply to a question, never a key) makes none.
#pragma once

#include <cstdint>

#include "platform/keys.h"

// A key the terminal can send that has no PC counterpart: ASCII 0 and a scan
// code no PC key gives, so that nothing in the program answers to it.
constexpr uint16_t KeyWithoutCommand = 0xFF00;
// The marks a terminal in bracketed paste mode puts around pasted text are
// KeyPasteStart and KeyPasteEnd (keys.h).

// The terminal's answer to a question about its device attributes
// ("ESC [ ? ... c"): the device asks it to find the end of the replies to
// a child's questions, and no reader of keys ever gets it.
constexpr uint16_t KeyTerminalAnswer = 0xFC00;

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
    // Inside a string the terminal sent: its bytes are dropped as they come,
    // however many, up to its BEL or ST ("ESC \\") or the escape delay.
    bool inString;
};

// Takes the first key off the front of `pending`. Bytes that may still grow
// into a longer key (a lone ESC, half an escape sequence, part of a UTF-8
// character) wait for more unless `quiet`: no byte came for the escape delay,
// so they are all there is. False when there is no key yet. A sequence longer
// than `bytes` is one key too, however long it goes on; a terminal string
// is dropped whole, and cut short by silence or by the next ESC.
bool takeKey(KeyBytes* pending, bool quiet, uint16_t* key);
// Whether the front of a key has come and its rest may still come: the
// reader waits no longer than the escape delay before it passes `quiet`.
bool keyUnderway(const KeyBytes& pending);
