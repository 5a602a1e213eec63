// The one-line messages. Each waits for one key, whatever it is, and leaves
// the screen under it as it found it, with the home window current.
#pragma once

void showFailed();
void showTooManyFiles();
// Over whatever is open, the command editor's full-screen page included: it
// keeps a save area of its own and leaves the popup state alone.
void showCantDo();
