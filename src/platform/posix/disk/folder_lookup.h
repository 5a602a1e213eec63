// Finding one name in a host folder without listing it. A name that can
// only be a host name's own 8.3 name (no '~', no device name) is asked of
// the folder in each of its spellings by case, which reads none of its
// other names; so is any name in a folder that may be entered but not read.
// Other names read the folder's names once, each host name's first alias
// worked out on the fly; only where that first claim is contested (case
// twins, a shared tail) are the names that may take that alias asked about,
// to settle their aliases as a listing would.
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
// The alias of a host entry; 0, or -1 when it is not there.
int aliasOfHostName(const char* hostDirectory, const char* hostName, Alias* alias);
