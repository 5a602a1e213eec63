// Whole screens kept as goldens a reviewer can read: the text of the 25
// rows, then a legend that names each attribute byte on the screen by its
// colours ("b = blue on cyan (0x31)"), then the attributes as one letter a
// cell. A masked cell is '#' in both layers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace viewfixture {

// The cells of `row` from `column` on, left out of a comparison (a figure
// that changes from run to run, such as the free space).
struct ScreenMask {
    int row = 0;
    int column = 0;
};

// The free-space figure of the header: row 2 from column 64 on.
constexpr ScreenMask FreeSpaceField{2, 64};

constexpr int GoldenColumns = 80;
constexpr int GoldenRows = 25;
constexpr int MaskedAttribute = -1;

struct GoldenScreen {
    std::array<std::string, GoldenRows> text;  // 80 characters a row
    std::array<std::array<int, GoldenColumns>, GoldenRows> attributes;  // a byte, or MaskedAttribute
};

// The headless console's screen now, with the cells of `mask` left out.
GoldenScreen screenNow(ScreenMask mask = {});
// The golden form of a screen, and the screen back from it; reading fails
// the test (and gives an empty screen) on a form it does not know.
std::string goldenForm(const GoldenScreen& screen);
GoldenScreen readGoldenForm(const std::string& form);
// "light grey on black", "yellow on blue, blinking".
std::string colourNames(uint8_t attribute);

// Compares the screen cell by cell with tests/view/golden/<name>.txt;
// JOX_UPDATE_GOLDEN=1 in the environment writes the file instead.
void expectGoldenScreen(const std::string& name, ScreenMask mask = {});

}  // namespace viewfixture
