// The hidden file a replacement is being written under, kept where a dying
// process finds it: a signal that ends the program must not leave behind a
// file the listing never shows, that only a host listing would find. One at
// a time: the program writes one replacement at a time.
#pragma once

// Creates `name`, new, for writing in the folder open as `folder`, and keeps
// it as the file to remove on the way out: its descriptor, or -1 (errno
// set) with nothing kept. No signal comes between the two.
int createRemovedOnDeath(int folder, const char* name);
// The file has its final name, or is gone: nothing to remove any more.
void forgetRemovedOnDeath();
// Removes the kept file. Async-signal-safe, for the handlers of the
// signals that end the program.
void removeOnDeath();
