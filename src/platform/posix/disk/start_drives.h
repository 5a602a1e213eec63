// The drives as the program starts: mapped from JOX_DRIVES (C: on / where
// it is not set), on the drive whose folder holds the host working
// directory, in that directory's DOS form.
#pragma once

// Reads JOX_DRIVES and the host working directory and starts on the drive
// whose folder holds it (see start_drives.cpp). May be called again: it
// forgets everything from before, open searches and the listing too.
void startDrives();
