#include "view/listing.h"

#include <cstdio>
#include <cstring>

#include "core/colours.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "platform/platform.h"
#include "view/host_name_line.h"
#include "view/listing_state.h"
#include "view/status.h"

namespace {

// Hidden wins over read-only, read-only over system; directory and archive
// bits play no part.
uint8_t rowAttribute(int32_t index, RowStyle style) {
    uint8_t normal = colours(Blue, Cyan);
    if (isHidden(index))
        normal = colours(Yellow, Cyan);
    else if (isReadOnly(index))
        normal = colours(Red, Cyan);
    else if (isSystem(index))
        normal = colours(Black, Cyan);
    return style == RowStyle::Normal ? normal : swapped(normal);
}

unsigned month(uint16_t date) { return (date >> 5) & 0x0F; }
unsigned day(uint16_t date) { return date & 0x1F; }
unsigned year(uint16_t date) { return (date >> 9) + 80u; }
unsigned hour(uint16_t time) { return time >> 11; }
unsigned minute(uint16_t time) { return (time >> 5) & 0x3F; }

void formatRowText(const DirEntry& entry, bool isFolder, char* text, size_t size) {
    unsigned long long fileSize = entry.size;
    if (listing.displayMode == DisplayMode::Full) {
        if (isFolder)
            std::snprintf(text, size, "\r%9s%-5s   <DIR> %2u-%2u-%2u   %2u:%2u", entry.name, entry.extension,
                          month(entry.date), day(entry.date), year(entry.date), hour(entry.time),
                          minute(entry.time));
        else
            std::snprintf(text, size, "\r%9s%-5s %7llu %2u-%2u-%2u   %2u:%2u", entry.name, entry.extension, fileSize,
                          month(entry.date), day(entry.date), year(entry.date), hour(entry.time),
                          minute(entry.time));
    } else {
        if (isFolder)
            std::snprintf(text, size, "\r%9s%-5s   <DIR> ", entry.name, entry.extension);
        else
            std::snprintf(text, size, "\r%9s%-5s %7llu", entry.name, entry.extension, fileSize);
    }
}

// In the current attribute, the row's colour across the whole column.
void writeRowText(int32_t index, int32_t row) {
    gotoXY(1, row);
    clearToEol();

    char text[96];
    formatRowText(directory.entryTable[index], isDirectory(index) != 0, text, sizeof text);

    // The row is cut at the column's right edge. A row that fills the column
    // to its last cell carries the cursor on to the next row, which on the
    // column's last row would scroll the column: it is written in a window
    // one row taller, where the cursor can go without moving anything.
    ScreenInfo column = getScreenInfo();
    int width = column.winRight - column.winLeft + 1;
    if (std::strlen(text) > static_cast<size_t>(width) + 1) text[width + 1] = 0;  // text[0] is the "\r"
    int screenRow = column.winTop + row - 1;
    setWindow(column.winLeft, screenRow, column.winRight, screenRow + 1);
    writeText(text);
    setWindow(column.winLeft, column.winTop, column.winRight, column.winBottom);
}

}  // namespace

void clearListingArea() {
    setWindow(1, ListingTop, 80, ListingBottom);
    setBackground(Cyan);
    clearWindow();
}

void selectColumn(ListingColumn column) {
    WindowRect rect = columnRect(column);
    setWindow(rect.left, rect.top, rect.right, rect.bottom);
    setHomeWindow(rect);
    listing.activeColumn = column;
}

// The column changes after every 16th row, also when no entry follows;
// the header's end puts the window back on the selection's column.
void paintPage() {
    int32_t index = listing.topIndex;
    int32_t row = 1;
    clearListingArea();  // in the background of the colours left current
    clearHostNameLine();
    selectColumn(firstColumn(listing.displayMode));
    while (row <= RowsPerColumn && index <= directory.lastIndex) {
        paintRow(index, row, RowStyle::Normal);
        ++index;
        ++row;
        if (row == RowsPerColumn + 1 && !isLastColumn(listing.activeColumn)) {
            selectColumn(columnAfter(listing.activeColumn));
            row = 1;
        }
    }
    showStatus();
}

void paintRow(int32_t index, int32_t row, RowStyle style) {
    setAttribute(rowAttribute(index, style));
    writeRowText(index, row);
}

void paintSelection(RowStyle style) {
    if (directory.lastIndex < 0) return;
    // The line first, so that the row's colours stay the current ones.
    if (style == RowStyle::Highlighted) showHostNameLine();
    paintRow(listing.selectedIndex, listing.rowInColumn, style);
}
