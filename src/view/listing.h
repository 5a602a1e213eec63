// Painting the listing: the whole page, or one row in its normal colours or
// as the selection bar. A row's colour tells the entry's attributes.
#pragma once

#include <cstdint>

#include "view/layout.h"

enum class RowStyle : uint8_t { Normal, Highlighted };

// Blank cyan over the whole listing area; the active column stays.
void clearListingArea();
// Makes the column the text window, the active column and the home window.
void selectColumn(ListingColumn column);
// The page from topIndex, every row normal, then the header; the text window
// is then the column that holds the selection.
void paintPage();
// Entry `index` (0 to lastIndex) on `row` (1 to 16) of the current window,
// which the caller has made the column that shows it.
void paintRow(int32_t index, int32_t row, RowStyle style);
// The selected entry on its row of the active column; nothing when the
// listing is empty.
void paintSelection(RowStyle style);
