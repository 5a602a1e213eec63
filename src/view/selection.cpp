#include "view/selection.h"

#include <cstring>

#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "platform/platform.h"
#include "view/listing.h"
#include "view/listing_state.h"

namespace {

PositionLevel initialLevel() { return PositionLevel{0, 1, 0, firstColumn(listing.displayMode)}; }

// Past the last column the page moves on by one column's worth of entries,
// before the first one back by as many; the selection stays in that column.
void columnForward() {
    ListingColumn column = listing.activeColumn;
    if (isLastColumn(column)) {
        listing.topIndex += RowsPerColumn;
        paintPage();
        selectColumn(column);
    } else {
        selectColumn(columnAfter(column));
    }
}

void columnBack() {
    ListingColumn column = listing.activeColumn;
    if (isFirstColumn(column)) {
        listing.topIndex -= RowsPerColumn;
        paintPage();
        selectColumn(column);
    } else {
        selectColumn(columnBefore(column));
    }
}

}  // namespace

void moveDown() {
    if (listing.selectedIndex + 1 > directory.lastIndex) return;
    paintSelection(RowStyle::Normal);
    ++listing.selectedIndex;
    if (++listing.rowInColumn == RowsPerColumn + 1) {
        listing.rowInColumn = 1;
        columnForward();
    }
    paintSelection(RowStyle::Highlighted);
}

void moveUp() {
    if (listing.selectedIndex - 1 < 0) return;
    paintSelection(RowStyle::Normal);
    stepBack();
    paintSelection(RowStyle::Highlighted);
}

void stepBack() {
    if (listing.selectedIndex == 0) return;
    --listing.selectedIndex;
    if (--listing.rowInColumn == 0) {
        listing.rowInColumn = RowsPerColumn;
        columnBack();
    }
}

void moveRight() {
    if (listing.selectedIndex + RowsPerColumn > directory.lastIndex) return;
    paintSelection(RowStyle::Normal);
    listing.selectedIndex += RowsPerColumn;
    columnForward();
    paintSelection(RowStyle::Highlighted);
}

void moveLeft() {
    if (listing.selectedIndex - RowsPerColumn < 0) return;
    paintSelection(RowStyle::Normal);
    listing.selectedIndex -= RowsPerColumn;
    columnBack();
    paintSelection(RowStyle::Highlighted);
}

void moveSelectionTo(int32_t index) {
    if (index == listing.selectedIndex) return;
    paintSelection(RowStyle::Normal);
    int32_t top = listing.topIndex;
    int32_t pageEntries = entriesPerPage(listing.displayMode);
    while (index < top) top -= RowsPerColumn;
    while (index >= top + pageEntries) top += RowsPerColumn;
    listing.selectedIndex = index;
    listing.rowInColumn = (index - top) % RowsPerColumn + 1;
    if (top != listing.topIndex) {
        listing.topIndex = top;
        paintPage();  // which ends on the selection's column
    } else {
        selectActiveColumn();
    }
    paintSelection(RowStyle::Highlighted);
}

void selectActiveColumn() {
    selectColumn(columnOfOffset(listing.displayMode, listing.selectedIndex - listing.topIndex));
}

void resetPositionMemory() {
    for (PositionLevel& level : listing.positionMemory) level = initialLevel();
}

// A restored position may lie past the end when the directory lost entries
// while the user was away: the last entry is selected instead, at the top of
// a page of its own when the old page is gone too.
void keepSelectionInListing() {
    if (directory.lastIndex < 0) {
        listing.topIndex = 0;
        listing.selectedIndex = 0;
        listing.rowInColumn = 1;
        return;
    }
    if (listing.selectedIndex <= directory.lastIndex) return;
    if (listing.topIndex > directory.lastIndex) listing.topIndex = directory.lastIndex - directory.lastIndex % RowsPerColumn;
    listing.selectedIndex = directory.lastIndex;
    listing.rowInColumn = (directory.lastIndex - listing.topIndex) % RowsPerColumn + 1;
}

bool enterSelectedDirectory() {
    const char* name = selectedName();
    if (changeDirectory(name) != 0) return false;
    if (isParentEntry(listing.selectedIndex)) {
        if (listing.positionDepth > 0) --listing.positionDepth;
        PositionLevel& level = listing.positionMemory[listing.positionDepth];
        listing.topIndex = level.topIndex;
        listing.rowInColumn = level.rowInColumn;
        listing.selectedIndex = level.selectedIndex;
        level = initialLevel();
    } else {
        // Below the deepest level the oldest one makes room, so that the way
        // up is right for the newest descents.
        if (listing.positionDepth == PositionLevels) {
            std::memmove(listing.positionMemory, listing.positionMemory + 1,
                         sizeof(PositionLevel) * (PositionLevels - 1));
            --listing.positionDepth;
        }
        listing.positionMemory[listing.positionDepth] =
            PositionLevel{listing.topIndex, listing.rowInColumn, listing.selectedIndex, listing.activeColumn};
        ++listing.positionDepth;
        listing.topIndex = 0;
        listing.rowInColumn = 1;
        listing.selectedIndex = 0;
    }
    return true;
}

// The third brief column of a page is the second full column of the page
// that begins 16 entries later, hence the step of topIndex.
void switchDisplayMode(DisplayMode target) {
    if (listing.displayMode == target) return;
    listing.positionDepth = 0;
    if (target == DisplayMode::Full && listing.activeColumn == ListingColumn::Brief3) listing.topIndex += RowsPerColumn;
    ListingColumn column = listing.activeColumn;
    listing.displayMode = target;
    paintPage();
    selectColumn(matchingColumn(column, target));
    resetPositionMemory();
    paintSelection(RowStyle::Highlighted);
}

const char* selectedName() { return composeName(listing.selectedIndex); }
