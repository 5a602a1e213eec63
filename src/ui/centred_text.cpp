/*
 * Subtracts half the text's length from the window's middle column: columns 1 to 80 and 10
 * characters give 40 - 5 = 35.
 */
#include "ui/centred_text.h"

#include <cstring>

#include "platform/platform.h"

void showCentered(const char* text, int row) {
    ScreenInfo info = getScreenInfo();
    int length = static_cast<int>(std::strlen(text));
    int column = (info.winLeft + info.winRight) / 2 - length / 2;
    gotoXY(column, row);
    writeText(text);
}
