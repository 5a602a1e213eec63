// C and M: the selected file copied, or moved, to a destination typed in
// the box under its name, which offers the directory the last copy or move
// went to. A destination that is a directory takes the file under its own
// name; why a copy failed is told in the box, which waits for a key.
// Directories are never copied or moved ("CAN'T DO THAT !").
#pragma once

#include "core/outcome.h"

// The copy is whole and in place when the listing comes back, in a new
// table, with the selection and the attributes of the source as they were
// (the selection following the source where the rescan lists it elsewhere).
// An empty destination copies nothing.
Outcome copySelected();
// The copy, flushed to the disk, then the delete of the source with its
// question while the guard is on, over the listing as it now is. The
// source stays after a failed copy, when no copy was tried, and whenever
// the question is answered no.
Outcome moveSelected();
