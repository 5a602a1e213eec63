#pragma once

#include <cstdint>

#include "shell/browser_state.h"

enum class RowStyle : uint8_t { Normal, Highlighted };

void clearListingArea();
void selectColumn(ListingColumn column);
void paintPage();
// A negative index stands for selectedIndex, a negative row for rowInColumn.
void paintRow(int32_t index, int32_t row, RowStyle style);
void writeRowText(int32_t index, int32_t row);
