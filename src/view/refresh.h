// The one place where the listing is redone after a command, in one order:
// rescan (with a new table when the old one was released), repaint the page
// and the header, put the window back on the selection's column, highlight
// the selection.
#pragma once

#include "core/outcome.h"

void redo(const Outcome& outcome);
// An outcome that rescans, and lists every file ("*.*") where the mask
// lists nothing: the first listing, and the listing after a child.
Outcome rescanOrAllFiles(Redo redo, StrayKeys strays = StrayKeys::Unchanged);
// Tells the user that no table could be reserved, on standard output, and
// gives them time to read it.
void reportNoTableMemory();
