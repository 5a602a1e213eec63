// The line below the listing that tells which host file the selected entry
// is, where its row does not show it (an alias, a name in another case, one
// with characters the code page lacks).
#pragma once

// Draws the line for the selection as it is now; blank when the row says it
// all or nothing is listed. The window stays where it was.
void showHostNameLine();
// Blank, as the screen below the listing is.
void clearHostNameLine();
