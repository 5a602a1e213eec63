// Directory searches (findFirst, findNext). A search lists its folder in
// creation order, as a FAT directory lists it, so a renamed entry keeps its
// place: "." and ".." first (but at a drive root other than that of a deep
// folder's own drive), then the entries by birth time and inode. Several searches may be open at once, each in its own
// slot, which the search field of its FindRecord names; findFirst again with
// the same record starts that search afresh, and when every slot is busy
// the search used longest ago makes room.
#pragma once

// Ends every open search and gives its memory back.
void forgetSearches();
