// D and G: deleting the selected file, or the selected directory with all
// below it, with the question of the delete guard while it is on; and the
// guard itself. The move command ends with deleteSelectedFile.
#pragma once

#include "core/outcome.h"

// Asked first while the guard is on ('y' or 'Y' deletes; Escape, 'n' and
// 'N' keep it; other keys are ignored). A hidden or read-only file has its
// attributes cleared first, and given back when it cannot be deleted after
// all. Deleted, the listing is scanned again with the selection on the
// entry that followed, or the one before when it was the last; kept, only
// the selection bar is painted again.
Outcome deleteSelectedFile();
// Asked first while the guard is on. "FAILED !" when the directory could
// not be removed whole; the listing is scanned again either way (what went
// is gone from it), the selection stepping back when it was on the last
// entry.
Outcome deleteSelectedTree();
// Asks whether to stop (or start again) asking before deleting; 'y' turns
// the guard over. Nothing is repainted: the box gives back what it covered.
Outcome toggleDeleteGuard();
