// The host names the listing of the current directory read, where its scan
// kept them (KeptNames in folder_scan.h: up to some 3,000 names of 20
// characters), so that the line naming the selected entry's host file asks
// the host nothing as the selection moves: not even on a network drive,
// where every question is a round trip. It says what the listing read: an
// entry another program renames since goes on showing the name it had
// until the folder is listed again.
#pragma once

#include "platform/posix/disk/folder_scan.h"

// A listing of the current directory `hostFolder` begins from `scan`, whose
// kept names it takes over; what the last listing read is forgotten.
void beginListedHostNames(const char* hostFolder, FolderScan* scan);
// The listing showed `entry`.
void noteListedHostName(const FolderEntry& entry);
// Forgets everything, as at start.
void forgetListedHostNames();
// The host name the listing of `hostFolder` read for the DOS name (an
// 8.3 name, upper case, as listed); nullptr where it showed no such name or
// kept no names, when it is to be asked of the host.
const char* listedHostName(const char* hostFolder, const char* dosName);
