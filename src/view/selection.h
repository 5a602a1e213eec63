// Moving the selection: rows, columns and pages, into directories and back
// out of them with the position kept, and the switch between the layouts.
// A move inside the page repaints exactly the two rows concerned; a move
// that would leave the listing does nothing.
#pragma once

#include <cstdint>

#include "view/layout.h"

void moveDown();
void moveUp();
void moveRight();  // 16 entries on, when there are 16 more
void moveLeft();
// One entry back, with the column and page changes of moveUp, painting no
// row (only the page when the page moves): for commands whose selected
// entry went away.
void stepBack();
// Straight onto entry `index` (0 to lastIndex), where the arrow keys would
// bring the selection: the page moves by whole columns until it shows the
// entry. The old row is painted normal and the new one highlighted, the
// page again only when it moved; nothing when the entry is selected already.
void moveSelectionTo(int32_t index);
// Makes the column of the layout that holds the selection the window and
// the active column.
void selectActiveColumn();
// Every level of the position memory to its start: the first entry, in the
// first column of the current layout. The depth stays.
void resetPositionMemory();
// After a rescan that lost entries: the selection back onto the listing (the
// last entry, on a page that shows it; the first when nothing is listed).
void keepSelectionInListing();
// Enter on a directory: into it (its position in the parent saved) or, for
// "..", up (the position saved there given back). False, with nothing
// changed, when the directory cannot be entered. The listing is then due
// for a rescan.
bool enterSelectedDirectory();
// '+' and '-': the same entries in the other layout, no rescan.
void switchDisplayMode(DisplayMode target);
// The name of the selected entry (composeName of selectedIndex).
const char* selectedName();
