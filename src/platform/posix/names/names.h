// The names room: what a host entry is called in DOS, and the character set
// those names and the screen are written in. It builds on the memory room
// alone and asks the host nothing: no drive, folder or stream is known here.
// The other rooms take all of it through this header:
#pragma once

#include "platform/posix/names/alias_assign.h"  // which entry of a folder holds which alias
#include "platform/posix/names/bit_mix.h"       // the finalizer of every hash and digest
#include "platform/posix/names/cp437.h"         // code page 437 and UTF-8
#include "platform/posix/names/dos_names.h"     // 8.3 names, aliases, DOS case
#include "platform/posix/names/fat_time.h"      // dates and times as a FAT entry packs them
#include "platform/posix/names/folder_entry.h"  // one entry of a host folder, as a scan holds it
#include "platform/posix/names/wildcard.h"      // DOS wildcards
