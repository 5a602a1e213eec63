// DOS attributes of host entries. Directory from the file type; hidden,
// system and archive (and read-only of a directory) from user.DOSATTRIB;
// read-only of a file is its lack of write permission. Without a record a
// name beginning with '.' is hidden and a file has its archive bit.
//
// A symbolic link shows the type, size and date of what it points to (a
// dangling one is a file); its attribute bits are its own, since Linux keeps
// neither an extended attribute nor a meaningful mode on a link: never
// read-only or system, hidden for a name beginning with '.'. So nothing done
// to a link's attributes ever reaches the file it points to.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstdint>

#include "platform/posix/names/names.h"

// Where an entry is, for the calls that look at it: `inFolder` relative to
// the open folder `folder` (or AT_FDCWD and a whole path), `fromHere` the
// path that reaches it from the working directory (for the calls that take
// no folder: the bare name where the folder is the working directory, which
// spares the system walking the whole path again for every entry), and
// `name` its last part.
struct EntryPlace {
    int folder;
    const char* inFolder;
    const char* fromHere;
    const char* name;
};

// What a scan learns of a file system that keeps no records at all (its
// answer to the lookup of one entry's record says so): the entries of the
// same device have none either, and are not asked. A file system stacked on
// others (overlay) answers for the one each entry comes from, and is never
// taken for such.
struct RecordlessDevice {
    static constexpr uint64_t None = UINT64_MAX;
    std::atomic<uint64_t> device{None};
};

// Attribute, date and time of the entry, from what statx said of it without
// following a link; its size is the result (and its low half in the entry).
// With `recordless`, an entry on a device known to keep no records is not
// asked for one.
uint64_t describeEntry(const EntryPlace& place, const struct statx& facts, FolderEntry* entry,
                       RecordlessDevice* recordless = nullptr);
// The same for any host path; 0, or -1 when nothing is there.
int describeHostEntry(const char* hostPath, FolderEntry* entry, uint64_t* size);
// Gives the entry at the host path these attributes, as setAttributes does
// for a DOS path: the attributes it has now, or -1 with nothing changed.
int setHostAttributes(const char* hostPath, uint8_t attribute);
