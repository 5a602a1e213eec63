// Which entry is selected, where on the page it stands, and how it moves:
// rows, columns and pages, into directories and back out of them.
#include "view/selection.h"

#include "dirmodel/entry_table.h"
#include "launcher/command_run.h"
#include "platform/platform.h"
#include "view/listing.h"

namespace {

constexpr int32_t RowsPerColumn = 16;

ListingColumn firstColumn() {
    return browser.displayMode == DisplayMode::Full ? ListingColumn::Full1 : ListingColumn::Brief1;
}

PositionLevel initialLevel() { return PositionLevel{0, 1, 0, firstColumn()}; }

// Past the last column the page moves on by one column's worth of entries.
void columnForward() {
    switch (browser.activeColumn) {
    case ListingColumn::Full1: selectColumn(ListingColumn::Full2); break;
    case ListingColumn::Full2:
        browser.topIndex += RowsPerColumn;
        paintPage();
        selectColumn(ListingColumn::Full2);
        break;
    case ListingColumn::Brief1: selectColumn(ListingColumn::Brief2); break;
    case ListingColumn::Brief2: selectColumn(ListingColumn::Brief3); break;
    case ListingColumn::Brief3:
        browser.topIndex += RowsPerColumn;
        paintPage();
        selectColumn(ListingColumn::Brief3);
        break;
    }
}

void columnBack() {
    switch (browser.activeColumn) {
    case ListingColumn::Full1:
        browser.topIndex -= RowsPerColumn;
        paintPage();
        selectColumn(ListingColumn::Full1);
        break;
    case ListingColumn::Full2: selectColumn(ListingColumn::Full1); break;
    case ListingColumn::Brief1:
        browser.topIndex -= RowsPerColumn;
        paintPage();
        selectColumn(ListingColumn::Brief1);
        break;
    case ListingColumn::Brief2: selectColumn(ListingColumn::Brief1); break;
    case ListingColumn::Brief3: selectColumn(ListingColumn::Brief2); break;
    }
}

// A restored position may lie past the end when the directory lost entries
// while the user was below it: the last entry is selected instead, at the
// top of a page of its own when the old page is gone too.
void keepSelectionInListing() {
    if (browser.lastIndex < 0) {
        browser.topIndex = 0;
        browser.selectedIndex = 0;
        browser.rowInColumn = 1;
        return;
    }
    if (browser.selectedIndex <= browser.lastIndex) return;
    if (browser.topIndex > browser.lastIndex) browser.topIndex = browser.lastIndex - browser.lastIndex % RowsPerColumn;
    browser.selectedIndex = browser.lastIndex;
    browser.rowInColumn = (browser.lastIndex - browser.topIndex) % RowsPerColumn + 1;
}

}  // namespace

void moveDown() {
    if (browser.selectedIndex + 1 > browser.lastIndex) return;
    paintRow(-1, -1, RowStyle::Normal);
    ++browser.selectedIndex;
    if (++browser.rowInColumn == RowsPerColumn + 1) {
        browser.rowInColumn = 1;
        columnForward();
    }
    paintRow(-1, -1, RowStyle::Highlighted);
}

void moveUp() {
    if (browser.selectedIndex - 1 < 0) return;
    paintRow(-1, -1, RowStyle::Normal);
    stepBack();
    paintRow(-1, -1, RowStyle::Highlighted);
}

void stepBack() {
    if (browser.selectedIndex == 0) return;
    --browser.selectedIndex;
    if (--browser.rowInColumn == 0) {
        browser.rowInColumn = RowsPerColumn;
        columnBack();
    }
}

void moveRight() {
    if (browser.selectedIndex + RowsPerColumn > browser.lastIndex) return;
    paintRow(-1, -1, RowStyle::Normal);
    browser.selectedIndex += RowsPerColumn;
    columnForward();
    paintRow(-1, -1, RowStyle::Highlighted);
}

void moveLeft() {
    if (browser.selectedIndex - RowsPerColumn < 0) return;
    paintRow(-1, -1, RowStyle::Normal);
    browser.selectedIndex -= RowsPerColumn;
    columnBack();
    paintRow(-1, -1, RowStyle::Highlighted);
}

void selectActiveColumn() {
    int32_t offset = browser.selectedIndex - browser.topIndex;
    if (browser.displayMode == DisplayMode::Full)
        selectColumn(offset > RowsPerColumn - 1 ? ListingColumn::Full2 : ListingColumn::Full1);
    else if (offset <= RowsPerColumn - 1)
        selectColumn(ListingColumn::Brief1);
    else if (offset <= 2 * RowsPerColumn - 1)
        selectColumn(ListingColumn::Brief2);
    else
        selectColumn(ListingColumn::Brief3);
}

void resetPositionMemory() {
    for (PositionLevel& level : browser.positionMemory) level = initialLevel();
}

void enterSelectedDirectory() {
    const char* name = composeName();
    if (changeDirectory(name) != 0) {
        launchSelected();
        return;
    }
    ListingColumn column = browser.activeColumn;
    if (name[0] == '.') {
        if (browser.positionDepth > 0) --browser.positionDepth;
        PositionLevel& level = browser.positionMemory[browser.positionDepth];
        browser.topIndex = level.topIndex;
        browser.rowInColumn = level.rowInColumn;
        browser.selectedIndex = level.selectedIndex;
        column = level.activeColumn;
        level = initialLevel();
    } else {
        // Below the deepest level there is nowhere to keep the position: the
        // descent still happens, and the way up again restores the deepest
        // position that was kept.
        if (browser.positionDepth < PositionLevels) {
            browser.positionMemory[browser.positionDepth] =
                PositionLevel{browser.topIndex, browser.rowInColumn, browser.selectedIndex, column};
            ++browser.positionDepth;
        }
        browser.topIndex = 0;
        browser.rowInColumn = 1;
        browser.selectedIndex = 0;
        column = firstColumn();
    }
    refreshListing(column);
}

void switchDisplayMode(DisplayMode target) {
    if (browser.displayMode == target) return;
    browser.positionDepth = 0;
    if (target == DisplayMode::Full && browser.activeColumn == ListingColumn::Brief3)
        browser.topIndex += RowsPerColumn;
    ListingColumn column = browser.activeColumn;
    browser.displayMode = target;
    paintPage();
    switch (column) {
    case ListingColumn::Full1: selectColumn(ListingColumn::Brief1); break;
    case ListingColumn::Full2: selectColumn(ListingColumn::Brief2); break;
    case ListingColumn::Brief1: selectColumn(ListingColumn::Full1); break;
    case ListingColumn::Brief2:
    case ListingColumn::Brief3: selectColumn(ListingColumn::Full2); break;
    }
    resetPositionMemory();
    if (browser.lastIndex >= 0) paintRow(-1, -1, RowStyle::Highlighted);
}

void refreshListing(ListingColumn column) {
    scanDirectory(false);
    keepSelectionInListing();
    paintPage();
    browser.activeColumn = column;
    selectActiveColumn();
    if (browser.lastIndex >= 0) paintRow(-1, -1, RowStyle::Highlighted);
}
