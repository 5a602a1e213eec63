// The keys as a PC keyboard gives them: 16 bits, the BIOS scan code in the
// high byte and the ASCII code in the low byte (0 for a key without one).
// One vocabulary for the terminal's key decoder, the program and the tests.
#pragma once

#include <cstdint>

// Control characters as the keyboard types them.
enum : uint8_t {
    CharBackspace = 8,
    CharTab = 9,
    CharEnter = 13,
    CharEscape = 27,
};

// Scan codes of the keys whose ASCII code is 0, and of the keys the program
// names.
enum ScanCode : uint8_t {
    ScanEscape = 1,
    ScanBackspace = 14,
    ScanTab = 15,
    ScanEnter = 28,
    ScanF1 = 59,
    ScanF10 = 68,
    ScanHome = 71,
    ScanUp = 72,
    ScanPgUp = 73,
    ScanLeft = 75,
    ScanRight = 77,
    ScanEnd = 79,
    ScanDown = 80,
    ScanPgDn = 81,
    ScanInsert = 82,
    ScanDelete = 83,
    ScanF11 = 133,
    ScanF12 = 134,
};

constexpr uint8_t asciiOf(uint16_t key) { return static_cast<uint8_t>(key & 0xFF); }
constexpr uint8_t scanOf(uint16_t key) { return static_cast<uint8_t>(key >> 8); }

// The marks a device reports around pasted text. The keyboard takes them,
// and with them decides what the paste may type: no reader of keys gets them.
constexpr uint16_t KeyPasteStart = 0xFE00;
constexpr uint16_t KeyPasteEnd = 0xFD00;

// Whole keys, as readKey gives them.
namespace keys {
constexpr uint16_t Enter = ScanEnter << 8 | CharEnter, Escape = ScanEscape << 8 | CharEscape;
constexpr uint16_t Tab = ScanTab << 8 | CharTab, Backspace = ScanBackspace << 8 | CharBackspace;
constexpr uint16_t Up = ScanUp << 8, Down = ScanDown << 8, Left = ScanLeft << 8, Right = ScanRight << 8;
constexpr uint16_t Home = ScanHome << 8, End = ScanEnd << 8, PgUp = ScanPgUp << 8, PgDn = ScanPgDn << 8;
constexpr uint16_t Insert = ScanInsert << 8, Delete = ScanDelete << 8;
constexpr uint16_t F1 = ScanF1 << 8, F10 = ScanF10 << 8, F11 = ScanF11 << 8, F12 = ScanF12 << 8;
// A key that types one character and carries no scan code.
constexpr uint16_t ascii(char c) { return static_cast<uint8_t>(c); }
}  // namespace keys
