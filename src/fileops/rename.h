// R: a new name for the selected file or directory, typed in the box under
// the old one (30 characters at most). The new name may lead into another
// directory of the same drive; it never replaces an entry that is there.
#pragma once

#include "core/outcome.h"

// A file keeps its attributes: they are cleared before and given back
// after, under the new name, or under the old one when the rename fails
// ("FAILED !", the listing not scanned again). A rename is followed by a
// scan that keeps the selection's index: the renamed entry keeps its place
// in its directory, and when it went into another one the entry after it
// is selected (the one before, when it was the last). Nothing happens on "..".
Outcome renameSelected();
