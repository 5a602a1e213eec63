// The listing's geometry: screen rows 4 to 19, in columns of 16 rows; two
// columns of 40 in the full layout, three (27, 30, 23) in the brief one.
// Painting, moving and switching the layout all read this one table.
#pragma once

#include <cstdint>

#include "ui/popup.h"

enum class DisplayMode : uint8_t { Full, Brief };
enum class ListingColumn : uint8_t { Full1, Full2, Brief1, Brief2, Brief3 };

constexpr int ListingTop = 4;
constexpr int ListingBottom = 19;
constexpr int32_t RowsPerColumn = 16;

// The column's screen rectangle.
WindowRect columnRect(ListingColumn column);
ListingColumn firstColumn(DisplayMode mode);
// The entries of a whole page: 32 in the full layout, 48 in the brief one.
int32_t entriesPerPage(DisplayMode mode);
bool isFirstColumn(ListingColumn column);
bool isLastColumn(ListingColumn column);
// The neighbours in the same layout; the first and last column have none
// and give themselves.
ListingColumn columnAfter(ListingColumn column);
ListingColumn columnBefore(ListingColumn column);
// The column of the layout that shows the entry `offset` places after the
// first entry of the page (0 to the page's size - 1).
ListingColumn columnOfOffset(DisplayMode mode, int32_t offset);
// Where a column's rows stand in the other layout: the first column in the
// first, the other columns in the second.
ListingColumn matchingColumn(ListingColumn column, DisplayMode target);
