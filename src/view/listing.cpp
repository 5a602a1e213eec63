// The listing: rows 4 to 19 of the screen, in two columns of 16 entries in
// the full layout and three in the brief one.
#include "view/listing.h"

#include <cstdio>
#include <cstring>

#include "dirmodel/entry_table.h"
#include "platform/platform.h"
#include "view/selection.h"
#include "view/status.h"

namespace {

constexpr int ListingTop = 4;
constexpr int ListingBottom = 19;
constexpr int RowsPerColumn = 16;
constexpr uint8_t Cyan = 3;

struct ColumnRect {
    int left, right;
};

ColumnRect columnRect(ListingColumn column) {
    switch (column) {
    case ListingColumn::Full1: return {1, 40};
    case ListingColumn::Full2: return {41, 80};
    case ListingColumn::Brief1: return {1, 27};
    case ListingColumn::Brief2: return {28, 57};
    case ListingColumn::Brief3: return {58, 80};
    }
    return {1, 40};
}

uint8_t rowAttribute(int32_t index, RowStyle style) {
    uint8_t normal = 0x31;
    if (isHidden(index))
        normal = 0x3E;
    else if (isReadOnly(index))
        normal = 0x34;
    else if (isSystem(index))
        normal = 0x30;
    if (style == RowStyle::Normal) return normal;
    return static_cast<uint8_t>((normal << 4) | (normal >> 4));
}

unsigned month(uint16_t date) { return (date >> 5) & 0x0F; }
unsigned day(uint16_t date) { return date & 0x1F; }
unsigned year(uint16_t date) { return (date >> 9) + 80u; }
unsigned hour(uint16_t time) { return time >> 11; }
unsigned minute(uint16_t time) { return (time >> 5) & 0x3F; }

void formatRowText(const DirEntry& entry, bool directory, char* text, size_t size) {
    unsigned long long fileSize = entry.size;
    if (browser.displayMode == DisplayMode::Full) {
        if (directory)
            std::snprintf(text, size, "\r%9s%-5s   <DIR> %2u-%2u-%2u   %2u:%2u", entry.name, entry.extension,
                          month(entry.date), day(entry.date), year(entry.date), hour(entry.time),
                          minute(entry.time));
        else
            std::snprintf(text, size, "\r%9s%-5s %7llu %2u-%2u-%2u   %2u:%2u", entry.name, entry.extension, fileSize,
                          month(entry.date), day(entry.date), year(entry.date), hour(entry.time),
                          minute(entry.time));
    } else {
        if (directory)
            std::snprintf(text, size, "\r%9s%-5s   <DIR> ", entry.name, entry.extension);
        else
            std::snprintf(text, size, "\r%9s%-5s %7llu", entry.name, entry.extension, fileSize);
    }
}

}  // namespace

void clearListingArea() {
    setWindow(1, ListingTop, 80, ListingBottom);
    setBackground(Cyan);
    clearWindow();
}

void selectColumn(ListingColumn column) {
    ColumnRect rect = columnRect(column);
    setWindow(rect.left, ListingTop, rect.right, ListingBottom);
    browser.activeColumn = column;
}

void paintPage() {
    int32_t index = browser.topIndex;
    int32_t row = 1;
    clearListingArea();
    selectColumn(browser.displayMode == DisplayMode::Full ? ListingColumn::Full1 : ListingColumn::Brief1);
    while (row <= RowsPerColumn && index <= browser.lastIndex) {
        paintRow(index, row, RowStyle::Normal);
        ++index;
        ++row;
        if (row == RowsPerColumn + 1) {
            switch (browser.activeColumn) {
            case ListingColumn::Full1: selectColumn(ListingColumn::Full2); row = 1; break;
            case ListingColumn::Brief1: selectColumn(ListingColumn::Brief2); row = 1; break;
            case ListingColumn::Brief2: selectColumn(ListingColumn::Brief3); row = 1; break;
            case ListingColumn::Full2:
            case ListingColumn::Brief3: break;
            }
        }
    }
    showStatus();
}

void paintRow(int32_t index, int32_t row, RowStyle style) {
    if (index < 0) index = browser.selectedIndex;
    if (row < 0) row = browser.rowInColumn;
    setAttribute(rowAttribute(index, style));
    writeRowText(index, row);
}

void writeRowText(int32_t index, int32_t row) {
    gotoXY(1, row);
    clearToEol();

    char text[96];
    formatRowText(browser.entryTable[index], isDirectory(index) != 0, text, sizeof text);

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
