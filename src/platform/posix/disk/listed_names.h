// What the listing of the current directory showed under each name, so that
// a name the user saw goes on naming the entry it named then. When another
// entry takes its alias afterwards (SRC made beside src, LONG~43O beside
// longdirectoryname), the name still reaches the entry the listing showed,
// now under its new alias; when that entry is gone, or another stands in its
// place under its host name, the name reaches nothing rather than a
// stranger. Names the listing did not show are looked up as ever.
//
// The same record finds a listed name again without reading the folder, as
// a key that re-reads one entry, or the line that says the selected entry's
// host name, would otherwise read all of a big folder's names for it: each
// alias keeps where the listing read its host name, which is read again
// when asked for. While the folder is as it was (the same folder, modified
// and changed at the same times as when its listing began), the entries
// still hold the aliases the listing showed, and a listing of the whole
// folder also says which aliases no entry holds. Every entry made, removed
// or renamed in a folder changes those times, unless it falls into the same
// tick of the file system's clock as the change before: so the record is
// trusted so far only when its listing began a tick or more after the
// folder's last change (see FolderScan::settled), and never on a file
// system whose clock is another machine's.
//
// An entry is known by its identity (keyed_digests.h), an alias by its
// digest; 10 bytes a name, so that a listing of 100,000 entries keeps 1 MB.
#pragma once

#include <cstddef>

#include "platform/posix/names/names.h"
#include "platform/posix/disk/folder_lookup.h"
#include "platform/posix/disk/folder_scan.h"

// A listing of the folder begins, handing out the entries of `scan` (whose
// open folder, and the starts of its reads, it takes over); `everyEntry`
// when the scan kept every entry of the folder. What the last one showed is
// forgotten.
void beginListing(const char* hostFolder, FolderScan* scan, bool everyEntry);
// The listing begun last showed `entry` (its alias, locator and identity).
void noteListed(const FolderEntry& entry);
// The listing's search ended, after it showed all it had or half way.
void endListing(bool showedAll);
// A single name was found in `hostFolder` (its host entry at `hostPath`):
// it becomes part of that folder's listing, which it begins when the listing
// was of another folder.
void noteFound(const char* hostFolder, const Alias& alias, const char* hostPath);
// Forgets everything, as at start.
void forgetListing();

// A DOS name component in a host folder, as findComponent finds it, but
// through the listing where it showed that name: 1 and the entry it showed
// (its host name and its alias now); -1 when that entry is gone or replaced,
// or the folder cannot be read; 0 when nothing has the name (it names a new
// entry).
int findListedComponent(const char* hostFolder, const char* dosName, size_t length, ComponentMatch* match);
// The listing no longer shows the name: a search found it gone.
void forgetListed(const char* hostFolder, const char* dosName, size_t length);
