// Which entry is selected, where it stands on the page, and the positions
// kept on the way down into directories.
#pragma once

#include <cstdint>

#include "view/layout.h"

struct PositionLevel {
    int32_t topIndex;
    int32_t rowInColumn;
    int32_t selectedIndex;
    ListingColumn activeColumn;
};

constexpr int PositionLevels = 50;

// Always: the selection is on the page and in the active column, so
// selectedIndex = topIndex + 16 x (its column's place) + rowInColumn - 1,
// and while no popup is open the text window is the active column.
struct ListingState {
    DisplayMode displayMode = DisplayMode::Full;
    ListingColumn activeColumn = ListingColumn::Full1;  // changed by selectColumn alone
    int32_t selectedIndex = 0;
    int32_t topIndex = 0;  // first entry of the page, a multiple of 16
    int32_t rowInColumn = 1;  // 1 to 16
    uint8_t positionDepth = 0;  // the level the next descent saves into
    PositionLevel positionMemory[PositionLevels] = {};
};

extern ListingState& listing;
