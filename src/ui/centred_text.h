#pragma once

// Writes `text` centred in the current window on `row` (inside the window).
// The windows it is used on start at screen column 1, so the screen column
// it works out serves as the column inside the window.
void showCentered(const char* text, int row);
