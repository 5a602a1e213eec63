// The colours of the colour text screen and the attribute byte made of them:
// the background in the high half, the text in the low half. A background
// of 8 or more sets bit 7, which the display shows as blinking.
#pragma once

#include <cstdint>

enum Colour : uint8_t {
    Black = 0,
    Blue = 1,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    LightGrey = 7,
    Yellow = 14,
};

constexpr uint8_t BlinkBit = 0x80;

constexpr uint8_t colours(Colour text, Colour background) {
    return static_cast<uint8_t>(background << 4 | text);
}
// The same colours the other way round, as the selection bar shows a row.
constexpr uint8_t swapped(uint8_t attribute) { return static_cast<uint8_t>(attribute << 4 | attribute >> 4); }
