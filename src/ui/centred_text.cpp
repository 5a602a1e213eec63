// Centred text for the full-width pages (help, command editor). The windows
// it is used on start at screen column 1, so the screen column it computes
// serves as the column inside the window.
#include <cstring>

#include "platform/platform.h"
#include "ui/popup.h"

void showCentered(const char* text, int row) {
    ScreenInfo info = getScreenInfo();
    int length = static_cast<int>(std::strlen(text));
    int column = (info.winLeft + info.winRight) / 2 - length / 2;
    gotoXY(column, row);
    writeText(text);
}
