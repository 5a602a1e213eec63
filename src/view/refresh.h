// The one place where the listing is redone after a command, in one order:
// rescan (with a new table when the old one was released), repaint the page
// and the header, put the window back on the selection's column, highlight
// the selection.
#pragma once

#include "core/outcome.h"

void redo(const Outcome& outcome);
// The listing as the disk has it now, in the order above, with the selection
// kept where it is: what Redo::Listing does after a command, and what a
// command calls that shows the rebuilt listing before it goes on (the copy,
// before the source has its attributes back and the move asks its question).
void refreshListing();
// An outcome that rescans, and lists every file ("*.*") where the mask
// lists nothing: the first listing, and the listing after a child.
Outcome rescanOrAllFiles(Redo redo, StrayKeys strays = StrayKeys::Unchanged);
// Tells the user that no table could be reserved, on standard output, and
// gives them time to read it.
void reportNoTableMemory();
