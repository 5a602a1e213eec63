// What a command leaves for the main loop to do once it has run: what of the
// screen must be redone, and what becomes of the count of keys that had no
// command. Commands work on the disk and the state; the redoing is done in
// one place, in one order (view/refresh.h).
#pragma once

#include <cstdint>

#include "core/field_sizes.h"

enum class Redo : uint8_t {
    Nothing,         // the command painted what it changed, or changed nothing
    SelectedRow,     // the selection bar again, in the entry's colours now
    Header,          // the two header rows
    Listing,         // rescan the directory, the selection kept where it is
    ListingFromTop,  // rescan, the selection on the first entry, the position memory forgotten
};

enum class StrayKeys : uint8_t {
    Unchanged,
    Reset,     // the command did something: the count starts again
    CountOne,  // the key had no command after all
};

struct Outcome {
    Redo redo = Redo::Nothing;
    StrayKeys strays = StrayKeys::Unchanged;
    // A rescan that lists nothing is made again with this mask, when it is
    // not empty ("*.*" after a child, the old mask after a new one).
    char maskWhenEmpty[MaskSize] = {};
    // The command waited for the user or for a child: the idle time counts
    // from its end.
    bool keyTimeRenewed = false;
    bool leave = false;  // the program ends after this key
};
