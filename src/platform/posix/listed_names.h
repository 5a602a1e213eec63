// What the listing of the current directory showed under each name, so that
// a name the user saw goes on naming the entry it named then. When another
// entry takes its alias afterwards (SRC made beside src, LONG~43O beside
// longdirectoryname), the name still reaches the entry the listing showed,
// now under its new alias; when that entry is gone, or another stands in its
// place under its host name, the name reaches nothing rather than a
// stranger. Names the listing did not show are looked up as ever.
//
// An entry is known by its inode and birth time as a folder scan sees them
// (without following links): a new entry in the place of an old one has a
// birth time of its own even where it gets the old inode number.
#pragma once

#include <cstddef>

#include "platform/posix/folder_entry.h"
#include "platform/posix/folder_lookup.h"

// A listing of the folder begins: what the last one showed is forgotten.
void beginListing(const char* hostFolder);
// The listing begun last showed `entry` (its alias, inode and birth time).
void noteListed(const FolderEntry& entry);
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
