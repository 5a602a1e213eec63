// Finding one name in a host folder in a few questions. A name that can only
// be a host name's own 8.3 name (no '~', no device name) is asked of the
// folder in upper case, which holds it wherever it is an entry, and in the
// spellings that settle it alone; where it may be held by another spelling
// (in lower or mixed case, an older twin in another mixed case), the
// folder's names are read once, and the next lookups in it take them from
// folder_names.h while it has not changed. A folder that may be entered but
// not read is asked every spelling by case instead. Other names read the
// folder's names, each host name's first alias worked out on the fly; only
// where that first claim is contested (case twins, a shared tail) are the
// names that may take that alias asked about, to settle their aliases as a
// listing would.
#pragma once

#include <cstddef>

#include "platform/posix/names/names.h"

struct ComponentMatch {
    char hostName[256];
    Alias alias;
};

// A host name into a buffer of 256 bytes (as ComponentMatch::hostName):
// host names are at most 255 bytes.
void copyHostName(char* to, const char* from);

// A DOS name component (code page 437) in a host folder: by alias first,
// then by host name without regard to case. 1 found, 0 no such entry, -1 the
// folder cannot be read.
int findComponent(const char* hostDirectory, const char* dosName, size_t length,
                  ComponentMatch* match);
// The next lookups read the folder again: before a name is made, so that a
// case twin made by another program since the last lookup is seen.
void forgetLastFound();
// The alias of a host entry; 0, or -1 when it is not there.
int aliasOfHostName(const char* hostDirectory, const char* hostName, Alias* alias);
