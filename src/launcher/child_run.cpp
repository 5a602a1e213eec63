/*
 * Brackets the run of a child program. The callers go through leaveListing, the parameters prompt
 * when wanted, handScreenToChild, the run itself, a wait and returnFromChild, with ChildRun
 * carrying the old path and video mode across.
 */
#include "launcher/child_run.h"

#include <cstring>

#include "core/cursor.h"
#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "dirmodel/path.h"
#include "launcher/launcher_state.h"
#include "ui/line_editor.h"
#include "ui/popup.h"
#include "ui/screen_at_start.h"
#include "view/refresh.h"

// Names taken from the entry table must be copied before this call releases it.
void leaveListing(ChildRun* run) {
    releaseEntryTable();
    copyText(run->pathBefore, PathSize, directory.currentPath);
}

void askForParameters(char* parameters, int maxLength) {
    promptInLine("\r  Enter parameters :  ", parameters, maxLength);
}

void handScreenToChild(ChildRun* run) {
    // Read first, since setVideoMode below replaces the mode that returnFromChild needs.
    run->programMode = getScreenInfo().videoMode;
    setWindow(1, 1, 80, 25);
    gotoXY(1, 20);
    showCursor();
    setVideoMode(screenAtStart.startupVideoMode);
}

void reportRunFailure(RunError error, ChildOf caller) {
    switch (error) {
    case RunNotFound:
    case RunInvalidArgument:
    case RunBadFormat:
        writeLine(caller == ChildOf::CommandKey ? "\nSomething weird happened !!" : "\nSomething real weird happened !!");
        break;
    case RunTooLong: writeLine("\nToo many arguments !!"); break;
    case RunNoMemory: writeLine("\nNot enough memory !!"); break;
    }
}

void waitToResume() {
    writeLine("\nHit any key to resume : ");
    readChar();
}

Outcome returnFromChild(const ChildRun& run) {
    setVideoMode(run.programMode);
    setBackground(0);
    hideCursor();
    clearWindow();
    // The path is rebuilt before the comparison: C:\A before and C:\B now gives a listing from the
    // top, C:\A both times keeps the place.
    rebuildCurrentPath();
    bool moved = std::strcmp(directory.currentPath, run.pathBefore) != 0;
    Outcome outcome = rescanOrAllFiles(moved ? Redo::ListingFromTop : Redo::Listing, StrayKeys::Reset);
    outcome.keyTimeRenewed = true;
    return outcome;
}
