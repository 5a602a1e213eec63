#include "view/host_name_line.h"

#include "core/colours.h"
#include "dirmodel/directory_model.h"
#include "platform/platform.h"
#include "view/listing_state.h"
#include "view/selection.h"

namespace {

// Row 21 stays clear of row 20, where a child's output begins.
constexpr int LineRow = 21;
constexpr int NameColumn = 3;  // in line with the header's fields
// The last column stays empty: a character there would move the cursor off the line.
constexpr int NameColumns = 80 - NameColumn;

// Runs `draw` in the line's window and puts the window back.
template <typename Draw>
void onTheLine(Draw draw) {
    ScreenInfo before = getScreenInfo();
    setWindow(1, LineRow, 80, LineRow);
    draw();
    setWindow(before.winLeft, before.winTop, before.winRight, before.winBottom);
}

void blank() {
    setAttribute(colours(LightGrey, Black));
    clearWindow();
}

}  // namespace

void showHostNameLine() {
    onTheLine([] {
        if (directory.lastIndex < 0) {
            blank();
            return;
        }
        setAttribute(colours(Black, Cyan));
        clearWindow();
        gotoXY(NameColumn, 1);
        if (writeHostName(selectedName(), NameColumns) <= 0) blank();
    });
}

void clearHostNameLine() { onTheLine(blank); }
