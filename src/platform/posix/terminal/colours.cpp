// Attribute bits 0-3 are the foreground, 4-6 the background and 7 blink
// (the display's default setting, so a background of 0-7).
#include "platform/posix/terminal/colours.h"

namespace {

enum class Palette { Monochrome, Ansi8, Ansi16, Indexed256 };

Palette palette;
CellLook looks[256];
bool lookKnown[256];

// The nearest entries of the 256-colour palette to the CGA's sixteen, brown
// (#AA5500) included.
constexpr short cgaIn256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
// The CGA's order is blue, green, red; ANSI's is red, green, blue.
constexpr short cgaInAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// How light each CGA colour looks (0.299 R + 0.587 G + 0.114 B, scaled).
constexpr int cgaLightness[16] = {0,      19380,  99790,  119170, 50830,  70210,  100725, 170000,
                                  85000,  104380, 184790, 204170, 135830, 155210, 235620, 255000};

CellLook computeLook(uint8_t attribute) {
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    CellLook look{A_NORMAL, 0};
    if (attribute & 0x80) look.attributes |= A_BLINK;
    switch (palette) {
    case Palette::Monochrome:
        if (foreground & 8) look.attributes |= A_BOLD;
        if (cgaLightness[background] > cgaLightness[foreground]) look.attributes |= A_REVERSE;
        return look;
    case Palette::Ansi8:
        if (foreground & 8) look.attributes |= A_BOLD;
        look.pair = static_cast<short>(alloc_pair(cgaInAnsi[foreground & 7], cgaInAnsi[background]));
        break;
    case Palette::Ansi16:
        look.pair = static_cast<short>(alloc_pair(cgaInAnsi[foreground], cgaInAnsi[background]));
        break;
    case Palette::Indexed256:
        look.pair = static_cast<short>(alloc_pair(cgaIn256[foreground], cgaIn256[background]));
        break;
    }
    if (look.pair < 0) look.pair = 0;
    return look;
}

}  // namespace

void startColours(bool colour) {
    palette = Palette::Monochrome;
    if (colour && has_colors() && start_color() == OK) {
        // Every cell has colours of its own; with the terminal's default
        // colours as the blank, curses clears the screen with one sequence
        // before the first paint instead of writing a blank into each cell.
        use_default_colors();
        if (COLORS >= 256)
            palette = Palette::Indexed256;
        else if (COLORS >= 16)
            palette = Palette::Ansi16;
        else
            palette = Palette::Ansi8;
    }
    for (bool& known : lookKnown) known = false;
}

bool blanksLookAlike(uint8_t a, uint8_t b) {
    if (palette != Palette::Monochrome) return ((a ^ b) & 0x70) == 0;
    return lookOf(a).attributes == lookOf(b).attributes;
}

CellLook lookOf(uint8_t attribute) {
    if (!lookKnown[attribute]) {
        looks[attribute] = computeLook(attribute);
        lookKnown[attribute] = true;
    }
    return looks[attribute];
}
