#include "platform/posix/disk/attributes.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/disk/dos_attrib.h"
#include "platform/posix/names/names.h"
#include "platform/posix/disk/host_paths.h"

namespace {

constexpr uint8_t StoredBits = AttrHidden | AttrSystem | AttrArchive;
constexpr unsigned int WantedFacts = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME;
constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

uint8_t defaultBits(const char* name, bool directory) {
    return static_cast<uint8_t>((name[0] == '.' ? AttrHidden : 0) | (directory ? 0 : AttrArchive));
}

// The bits of the entry's record that this layer reads: hidden, system,
// archive, and read-only for a directory.
uint8_t recordedBits(bool directory) {
    return static_cast<uint8_t>(StoredBits | (directory ? AttrReadOnly : 0));
}

constexpr int NoRecordsKept = -2;

// The record's bits; -1 where the entry has none, NoRecordsKept where its
// file system keeps none.
int readRecord(const char* hostPath) {
    uint8_t value[256];
    ssize_t length = lgetxattr(hostPath, DosAttribName, value, sizeof value);
    if (length < 0 && errno == ENOTSUP) return NoRecordsKept;
    return length > 0 ? decodeDosAttrib(value, static_cast<size_t>(length)) : -1;
}

// The record of an entry of a scan, which asks no more of a device that
// keeps none (RecordlessDevice).
int readScannedRecord(const char* hostPath, const struct statx& facts, RecordlessDevice* recordless) {
    uint64_t device = makedev(facts.stx_dev_major, facts.stx_dev_minor);
    if (recordless != nullptr && recordless->device.load(std::memory_order_relaxed) == device)
        return -1;
    int record = readRecord(hostPath);
    struct statfs system;
    if (record == NoRecordsKept && recordless != nullptr && statfs(hostPath, &system) == 0 &&
        system.f_type != OVERLAYFS_SUPER_MAGIC)
        recordless->device.store(device, std::memory_order_relaxed);
    return record;
}

// Files made, copied or unpacked together share their second, so local time
// is worked out once for each second of a folder; a few dozen are kept, as a
// folder is read in no order of time. Each thread of a scan keeps its own.
FatStamp stampOfHostTime(int64_t seconds) {
    constexpr int Kept = 64;
    thread_local bool known[Kept];
    thread_local int64_t keptSeconds[Kept];
    thread_local FatStamp keptStamps[Kept];
    int slot = static_cast<int>(static_cast<uint64_t>(seconds) % Kept);
    if (!known[slot] || keptSeconds[slot] != seconds) {
        keptStamps[slot] = fatStampOfHostTime(seconds);
        keptSeconds[slot] = seconds;
        known[slot] = true;
    }
    return keptStamps[slot];
}

uint64_t setSizeAndDate(const struct statx& facts, bool directory, FolderEntry* entry) {
    uint64_t size = directory ? 0 : facts.stx_size;
    entry->sizeLow = static_cast<uint32_t>(size);
    FatStamp stamp = stampOfHostTime(facts.stx_mtime.tv_sec);
    entry->date = stamp.date;
    entry->time = stamp.time;
    return size;
}

uint64_t describeLink(const EntryPlace& place, const struct statx& own, FolderEntry* entry) {
    struct statx target;
    bool resolves = statx(place.folder, place.inFolder, 0, WantedFacts, &target) == 0;
    bool directory = resolves && S_ISDIR(target.stx_mode);
    entry->attribute = static_cast<uint8_t>(defaultBits(place.name, directory) |
                                            (directory ? AttrDirectory : 0));
    return setSizeAndDate(resolves ? target : own, directory, entry);
}

}  // namespace

uint64_t describeEntry(const EntryPlace& place, const struct statx& facts, FolderEntry* entry,
                       RecordlessDevice* recordless) {
    if (S_ISLNK(facts.stx_mode)) return describeLink(place, facts, entry);
    bool directory = S_ISDIR(facts.stx_mode);
    int record = readScannedRecord(place.fromHere, facts, recordless);
    uint8_t kept = recordedBits(directory);
    uint8_t bits =
        record >= 0 ? static_cast<uint8_t>(record & kept) : defaultBits(place.name, directory);
    if (directory) bits |= AttrDirectory;
    else if ((facts.stx_mode & WriteBits) == 0) bits |= AttrReadOnly;
    entry->attribute = bits;
    return setSizeAndDate(facts, directory, entry);
}

int describeHostEntry(const char* hostPath, FolderEntry* entry, uint64_t* size) {
    struct statx facts;
    if (statx(AT_FDCWD, hostPath, AT_SYMLINK_NOFOLLOW, WantedFacts, &facts) != 0) return -1;
    std::memset(entry, 0, sizeof *entry);
    EntryPlace place{AT_FDCWD, hostPath, hostPath, lastHostPart(hostPath)};
    uint64_t described = describeEntry(place, facts, entry);
    if (size != nullptr) *size = described;
    return 0;
}

namespace {

struct RecordState {
    bool present;
    bool tooLong;  // more than this layer would write or can put back
    uint8_t value[256];
    size_t length;
};

RecordState currentRecord(const char* hostPath) {
    RecordState state{};
    ssize_t length = lgetxattr(hostPath, DosAttribName, state.value, sizeof state.value);
    state.present = length >= 0;
    state.tooLong = length < 0 && errno == ERANGE;
    state.length = length > 0 ? static_cast<size_t>(length) : 0;
    return state;
}

// Writes (or removes) the record; 0, or -1 when the host refuses.
int writeRecord(const char* hostPath, bool present, const void* value, size_t length) {
    if (present) return lsetxattr(hostPath, DosAttribName, value, length, 0) == 0 ? 0 : -1;
    if (lremovexattr(hostPath, DosAttribName) == 0 || errno == ENODATA) return 0;
    return -1;
}

mode_t currentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Write permission back where read permission is, within the umask; the
// owner's at least, since the user asked for the file to be writable.
mode_t writableMode(mode_t mode) {
    mode_t write = static_cast<mode_t>(((mode & 0444) >> 1) & ~currentUmask());
    if (write == 0) write = S_IWUSR;
    return mode | write;
}

int changeMode(const char* hostPath, mode_t mode) {
    return fchmodat(AT_FDCWD, hostPath, mode & 07777, 0) == 0 ? 0 : -1;
}

// Applies a new mode and record in an order that works on a read-only entry:
// write permission comes before the record is written and goes after it.
// On a refusal everything done so far is undone.
int applyChange(const char* hostPath, mode_t oldMode, mode_t newMode, const RecordState& old,
                bool recordWanted, const char* text, size_t textLength) {
    bool recordChanges = recordWanted != old.present ||
                         (recordWanted && (textLength != old.length ||
                                           std::memcmp(text, old.value, textLength) != 0));
    mode_t modeNow = oldMode;
    if (recordChanges && !(oldMode & S_IWUSR)) {
        mode_t opened = (newMode & S_IWUSR) ? newMode : (oldMode | S_IWUSR);
        if (changeMode(hostPath, opened) != 0) return -1;
        modeNow = opened;
    } else if (newMode != oldMode && (newMode & WriteBits) && !(oldMode & WriteBits)) {
        if (changeMode(hostPath, newMode) != 0) return -1;
        modeNow = newMode;
    }
    if (recordChanges && writeRecord(hostPath, recordWanted, text, textLength) != 0) {
        if (modeNow != oldMode) changeMode(hostPath, oldMode);
        return -1;
    }
    if (modeNow != newMode && changeMode(hostPath, newMode) != 0) {
        if (recordChanges) writeRecord(hostPath, old.present, old.value, old.length);
        if (modeNow != oldMode) changeMode(hostPath, oldMode);
        return -1;
    }
    return 0;
}

}  // namespace

int setHostAttributes(const char* hostPath, uint8_t attribute) {
    struct statx facts;
    if (statx(AT_FDCWD, hostPath, AT_SYMLINK_NOFOLLOW, WantedFacts, &facts) != 0) return -1;
    const char* name = lastHostPart(hostPath);
    uint8_t wanted = attribute & (AttrReadOnly | StoredBits);
    FolderEntry now;
    if (describeHostEntry(hostPath, &now, nullptr) != 0) return -1;
    if (S_ISLNK(facts.stx_mode)) {
        // A link has no attributes of its own to change (see attributes.h).
        uint8_t own = now.attribute & (AttrReadOnly | StoredBits);
        return wanted == own ? now.attribute : -1;
    }
    bool directory = S_ISDIR(facts.stx_mode);
    mode_t oldMode = facts.stx_mode;
    mode_t newMode = oldMode;
    if (!directory) {
        if (wanted & AttrReadOnly) newMode = oldMode & ~WriteBits;
        else if ((oldMode & WriteBits) == 0) newMode = writableMode(oldMode);
    }
    uint8_t kept = wanted & recordedBits(directory);
    bool recordWanted = kept != defaultBits(name, directory);
    char text[8];
    size_t textLength =
        encodeDosAttrib(static_cast<uint8_t>(kept | (directory ? AttrDirectory : 0)), text);
    RecordState old = currentRecord(hostPath);
    if (old.tooLong) return -1;  // a record of some other program, kept whole
    if (applyChange(hostPath, oldMode, newMode, old, recordWanted, text, textLength) != 0)
        return -1;
    if (describeHostEntry(hostPath, &now, nullptr) != 0) return -1;
    return now.attribute;
}
