// The aliases of the folder listed last, kept after its listing so that a
// name in it is found again without reading the folder: a key that re-reads
// one entry, or a path through a big folder, would otherwise read all of
// its names for one of them. Each alias keeps only a hash of itself, the
// locator of its host name, which is read again when asked for, and a hash
// of that name to know it again (8 bytes an entry: 800 KB for a folder of
// 100,000).
//
// An index is trusted only while its folder is as it was: the same folder,
// modified and changed at the same times as when its listing began. Every
// entry made, removed or renamed in a folder changes those times, unless it
// falls into the same tick of the file system's clock as the change before:
// so a folder gets an index only of a listing that began a tick or more
// after its last change (see FolderScan::settled), and none on a file
// system whose clock is another machine's.
#pragma once

#include <cstdint>

#include "platform/posix/folder_scan.h"
#include "platform/posix/names.h"

// Starts an index of a complete listing, taking the scan's open folder and
// the starts of its reads; the entries then come one by one in any order
// (addToFolderIndex) until finishFolderIndex. An index still being made is
// trusted by no lookup. False when the folder cannot have an index.
bool beginFolderIndex(FolderScan* scan);
void addToFolderIndex(const FolderEntry& entry);
void finishFolderIndex();
// Gives up the index being made or kept, and its memory.
void forgetFolderIndex();

// Who holds `alias` in the host folder, if its index can say: 1 and the
// host name, 0 when no entry holds it, -1 when there is no index to trust.
int indexedHolder(const char* hostDirectory, const Alias& alias, char* hostName);
