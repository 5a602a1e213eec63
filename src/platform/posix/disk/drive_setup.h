// What the start of the drives (start_drives.cpp) builds the drive table
// with besides the mapping (drives.h); the table itself (drives.cpp) keeps
// them. No other part of the platform forgets the drives or sets the start.
#pragma once

// Forgets every drive, the start directory and any stand-in.
void forgetDrives();
// The first letter free for a drive from D: on, then A: to C:; -1 for none.
int firstFreeDrive();
// The current drive becomes `drive`, and the directories given (null: the
// drive's own) its current directory.
void startOnDrive(int drive, const char* dosDirectory, const char* hostDirectory);
// The folder the start could not show (see startFolderStoodInFor), for the
// current drive's directory as it is now.
void standInForStartFolder(const char* startFolder);
// The current drive's directory becomes the host working directory and the
// start directory.
void enterStartDirectory();
