// Removing the selected directory with everything below it, as D does.
#pragma once

// An empty directory goes at once; a full one with all it holds, hidden,
// system and read-only entries included, without a question for any of
// them. The removal never goes through a symbolic link (a link inside goes
// as the link), reads each folder a bounded number of times, and stops
// where it can remove nothing more, leaving in place what cannot go and
// the folders that hold it. The current directory stays the listing's.
// True when the directory is gone.
bool removeSelectedTree();
