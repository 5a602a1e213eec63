// Reading a whole host folder: every entry but "." and "..", oldest first
// (birth time, then inode), each with its settled alias. A listing scan also
// takes what a directory listing shows (attributes, size, date and time); a
// naming scan keeps the host names instead, to map aliases back to them.
//
// A big folder is read by a few threads at once, one more than the
// processors this process may run on (taskset narrows them), at most 16:
// each reads its share of the folder's names and asks the system about
// them, which is where a scan spends its time. They are gone before
// scanFolder returns; the rest of the program never sees them, and never
// sees an entry before it is complete.
//
// A folder on a slow drive (a network drive, where every call is a round
// trip: the scan's first call to the system took SlowCallNanoseconds or
// more) is described by 16 threads at once instead, each asking about one
// entry at a time, so that their waits on the drive overlap.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include "platform/posix/disk/host_folders.h"
#include "platform/posix/names/names.h"

enum class ScanPurpose { Listing, Naming };

// Whether `a` comes before `b` in a folder's order, oldest first: anything
// with a birth time and an inode (entries, big sizes, a lookup's finds).
template <typename Born, typename Other>
bool bornBefore(const Born& a, const Other& b) {
    if (a.bornSeconds != b.bornSeconds) return a.bornSeconds < b.bornSeconds;
    if (a.bornNanoseconds != b.bornNanoseconds) return a.bornNanoseconds < b.bornNanoseconds;
    return a.inode < b.inode;
}

// The high half of a size past 4 GiB, for the entry born when this was
// (and, once the entries are in order, at that index).
struct BigSize {
    uint32_t bornSeconds, bornNanoseconds, inode;
    uint32_t entry;
    uint32_t sizeHigh;
};

// The host names a listing scan read, where they are few (at most
// KeptNameBytes in at most KeptNameReads reads of the folder, some 3,000
// names of 20 characters): the line naming the selected entry's host file
// then asks the host nothing as the selection moves. Every name a read
// gave is there in the order of the read, "." and ".." as empty names, so
// that a locator finds its name (keptNameAt).
constexpr size_t KeptNameBytes = 64 * 1024;
constexpr uint32_t KeptNameReads = 64;
struct KeptNames {
    char* names;  // KeptNameBytes of them; nullptr: none kept
    size_t used;
    uint32_t readStarts[KeptNameReads];  // where each read's names begin
    uint32_t readCount;
};

struct FolderScan {
    FolderEntry* entries;
    uint32_t count;
    size_t entryBytes;     // usable at `entries`
    size_t entryReserved;  // address space held for `entries`
    char* names;           // zero-terminated host names, naming scans only
    size_t nameBytes;      // usable at `names`
    size_t nameReserved;
    BigSize* bigSizes;  // in the entries' order
    uint32_t bigCount;
    size_t bigBytes;
    // A listing scan keeps its folder open and says where each read of
    // names began, so that an entry's name can be read again by its locator.
    bool keepsFolder;
    int descriptor;      // while it keeps the folder
    struct stat folder;  // as it was when the scan began
    // The folder's last change was a tick of the file system's clock or
    // more before its names were read, so that any change after the
    // reading shows in its times.
    bool settled;
    int64_t* readStarts;
    uint32_t readCount;
    size_t readStartBytes;
    KeptNames kept;  // listing scans only
};

// Whether two statuses are of one folder (device and inode).
bool sameDirectory(const struct stat& a, const struct stat& b);
// Whether a folder was modified and changed at the same times in both (a
// settled folder's times say whether its names changed since).
bool sameChangeTimes(const struct stat& a, const struct stat& b);
// Whether the folder, as `folder` says it is, is settled now: its last
// change was a tick of its file system's clock or more ago.
bool settledNow(const struct stat& folder);

// How long a call to the system takes on a drive worth threads whatever
// the size of the folder.
constexpr int64_t SlowCallNanoseconds = 200'000;

// 0, or -1 when the folder cannot be read (nothing is then held; errno says
// why). `slowCall`: where the first call takes that long or longer, the
// drive is taken for a slow one (0: every drive is; INT64_MAX: none is).
int scanFolder(const char* hostDirectory, ScanPurpose purpose, FolderScan* scan,
               int64_t slowCall = SlowCallNanoseconds);
// A naming scan of only the entries that may come to hold `alias`: those
// whose aliases, whatever they try, begin with its first character and end
// with its extension, as every alias a name tries does. No other entry can
// take one of their aliases, so they settle as in a scan of the whole
// folder, and only they are asked about.
int scanAliasKin(const char* hostDirectory, const Alias& alias, FolderScan* scan);
// The whole size of the entry at `index` of a listing scan.
uint64_t scannedSize(const FolderScan& scan, uint32_t index);
// Keeps the entries `keep` says yes to, in their order, and gives the
// memory of the others back.
void keepEntries(FolderScan* scan, bool (*keep)(const FolderEntry&, const void*),
                 const void* context);
void releaseFolderScan(FolderScan* scan);

// A locator takes this many bits (a folder read in more pieces than that
// counts has entries without one: NoLocator, all of those bits set).
constexpr unsigned LocatorBits = 27;
constexpr uint32_t NoLocator = (uint32_t{1} << LocatorBits) - 1;
// How many bits every locator of a listing read in `readCount` reads fits
// in, with all of them set still free to say there is none.
unsigned locatorBitsFor(uint32_t readCount);
// The host name of the entry a scan found at `locator` (into `name`, 256
// bytes), read again from the open folder at the start of that read;
// false where the folder gives no such entry there.
bool readNameAgain(int descriptor, const int64_t* readStarts, uint32_t readCount, uint32_t locator,
                   char* name);
// The host name a listing scan kept for the entry it read at `locator`;
// nullptr where it kept none.
const char* keptNameAt(const KeptNames& kept, uint32_t locator);
void releaseKeptNames(KeptNames* kept);
