// The two header rows above the listing: path and mask, the number of files,
// the directory size and the free space of the current drive.
#pragma once

// Draws both rows afresh, bringing currentPath up to date with the operating
// system on the way. Leaves the text window on the selection's column and
// the header's colours current.
void showStatus();
