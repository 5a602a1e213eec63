// The disk room: drive letters on host folders, DOS paths resolved on
// them, and the DOS services on folders and entries (platform.h). It builds
// on the names and memory rooms. The rest of the platform takes these parts
// of it through this header:
#pragma once

#include "platform/posix/disk/dos_form.h"       // host paths in their DOS form
#include "platform/posix/disk/drives.h"         // the drives and their current directories
#include "platform/posix/disk/host_folders.h"   // host folders opened to read their names
#include "platform/posix/disk/host_path.h"      // the host path of a DOS path
#include "platform/posix/disk/host_paths.h"     // host paths as text
#include "platform/posix/disk/resolve.h"        // a DOS path named on the host
#include "platform/posix/disk/start_drives.h"   // the drives as the program starts
#include "platform/posix/disk/trusted_chain.h"  // whether a host file may be obeyed

// The room's own, which no other room sees: folder scans (folder_scan.h)
// and lookups of one name (folder_lookup.h), the record of what the listing
// showed (listed_names.h) and its digests (keyed_digests.h), directory
// searches (find.h), and the attributes of host entries (attributes.h,
// dos_attrib.h).
