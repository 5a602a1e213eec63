// The program-wide state: one instance for the whole run, made of the parts
// each subsystem owns and declares in its own header. Each subsystem reaches
// its part (and those below it) by the part's own name: directory, listing,
// popups, screenAtStart, fileops, launcher, shell.
#pragma once

#include "dirmodel/directory_model.h"
#include "fileops/fileops_state.h"
#include "launcher/launcher_state.h"
#include "shell/shell_state.h"
#include "ui/popup.h"
#include "ui/screen_at_start.h"
#include "view/listing_state.h"

struct BrowserState {
    DirectoryModel directory;
    ListingState listing;
    PopupState popups;
    ScreenAtStart screenAtStart;
    FileOperationsState fileops;
    LauncherState launcher;
    ShellState shell;
};

extern BrowserState browser;

// Every part to its value at program start.
void resetBrowserState();
