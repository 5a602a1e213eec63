/*
 * Carries out the redo step a command's outcome asks for, from the selected row alone up to a full
 * rescan. A rescan refills the directory model, the selection is made to fit it, and only then are
 * the page and the bar painted from the shared listing state. Running out of table memory ends the
 * program here.
 */
#include "view/refresh.h"

#include "core/cursor.h"
#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "platform/platform.h"
#include "ui/messages.h"
#include "view/listing.h"
#include "view/listing_state.h"
#include "view/selection.h"
#include "view/status.h"

namespace {

// A scan that must reserve a table and finds no memory for it leaves the
// program nothing to show: it ends at once, restoring only the cursor.
[[noreturn]] void endForLackOfMemory() {
    setWindow(1, 1, 80, 25);
    setBackground(0);
    clearWindow();
    writeLine("\n         \tSomething really weird happened !!!!");
    writeLine("\n                \t    Sorry.........");
    writeLine("\n\n\tIf you wanted to be real nice, then you could send me a card");
    writeLine("\n\t \ttelling me what exactly just happened.");
    showCursor();
    exitProgram(1);
}

void scan() {
    ScanResult result = scanDirectory(!directory.entryTableHeld);
    if (result == ScanResult::NoMemory) {
        // Comes first, with its pause, because the farewell clears the whole screen.
        reportNoTableMemory();
        endForLackOfMemory();
    }
    if (result == ScanResult::TableFull) showTooManyFiles();
}

// An empty `maskWhenEmpty` turns the second scan off; otherwise the fallback replaces the
// directory's mask for later scans too.
void rescan(const char* maskWhenEmpty) {
    scan();
    if (directory.lastIndex < 0 && maskWhenEmpty[0] != '\0') {
        copyText(directory.fileMask, MaskSize, maskWhenEmpty);
        scan();
    }
}

void highlightSelection() {
    // The row is painted at `rowInColumn` of the current window, so the column must be chosen
    // first.
    selectActiveColumn();
    paintSelection(RowStyle::Highlighted);
}

void refresh(const char* maskWhenEmpty) {
    rescan(maskWhenEmpty);
    // Must precede painting, which starts at `topIndex`: with `lastIndex` 20 and `topIndex` 32,
    // the page moves to 16 and entry 20 stands on row 5.
    keepSelectionInListing();
    paintPage();
    highlightSelection();
}

}  // namespace

void redo(const Outcome& outcome) {
    switch (outcome.redo) {
    case Redo::Nothing: break;
    case Redo::SelectedRow: highlightSelection(); break;
    case Redo::Header: showStatus(); break;
    case Redo::Listing: refresh(outcome.maskWhenEmpty); break;
    case Redo::ListingFromTop:
        listing.selectedIndex = 0;
        listing.topIndex = 0;
        listing.rowInColumn = 1;
        rescan(outcome.maskWhenEmpty);
        paintPage();
        resetPositionMemory();
        highlightSelection();
        break;
    }
}

void refreshListing() { refresh(""); }

void reportNoTableMemory() {
    writeLine("\n\n      Cannot allocate sufficient memory from heap !\n\n");
    waitSeconds(5);
}

Outcome rescanOrAllFiles(Redo redo, StrayKeys strays) {
    Outcome outcome{.redo = redo, .strays = strays};
    copyText(outcome.maskWhenEmpty, MaskSize, "*.*");
    return outcome;
}
