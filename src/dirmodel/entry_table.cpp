/*
 * Fills one block of memory with a record for each directory entry found, and answers questions
 * about a record by its index. The block, its capacity and the last index live in the shared
 * `directory` object, so a table must be held before a scan without `reserve` or a lookup. A scan
 * cuts each found name into two fields, which composeName joins again. Lookups don't check the
 * index: the caller keeps it from 0 to lastIndex.
 */
#include "dirmodel/entry_table.h"

#include <cstddef>
#include <cstring>

#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "platform/platform.h"

namespace {

// Left free for popups, prompts and the other short-lived buffers.
constexpr size_t MemoryLeftFree = 10000;
// Entry indexes are signed 32-bit numbers.
constexpr size_t MostEntries = 0x7FFFFFFF;
// One character of each field is kept back for the terminating zero.
constexpr size_t NameChars = sizeof(DirEntry::name) - 1;
constexpr size_t ExtensionChars = sizeof(DirEntry::extension) - 1;

// The name up to its first '.' after the first character (so ".." keeps a
// name of "." and an extension of "."), the rest as the extension. Parts too
// long for their fields are cut; the file system gives 8.3 names.
void storeName(DirEntry& entry, const char* found, size_t foundSize) {
    // Clearing the whole field first is what terminates the text, since the loops below store
    // characters only.
    std::memset(entry.name, 0, sizeof entry.name);
    std::memset(entry.extension, 0, sizeof entry.extension);
    size_t i = 0;
    size_t nameLength = 0;
    while (i < foundSize && found[i] != '\0' && (i == 0 || found[i] != '.')) {
        if (nameLength < NameChars) entry.name[nameLength++] = found[i];
        ++i;
    }
    size_t extensionLength = 0;
    // Starts on the point itself, so "COMMAND.COM" is stored as "COMMAND" and ".COM".
    while (i < foundSize && found[i] != '\0') {
        if (extensionLength < ExtensionChars) entry.extension[extensionLength++] = found[i];
        ++i;
    }
}

}  // namespace

bool reserveEntryTable() {
    size_t available = freeMemory();
    // The test comes before the subtraction because size_t would wrap: 9000 free bytes less 10000
    // would give a huge count. It also ensures that a non-zero result means at least one record.
    size_t records = available < MemoryLeftFree + sizeof(DirEntry) ? 0 : (available - MemoryLeftFree) / sizeof(DirEntry);
    if (records > MostEntries) records = MostEntries;
    void* block = records == 0 ? nullptr : allocate(records * sizeof(DirEntry));
    if (block == nullptr) {
        directory.entryCapacity = 0;
        directory.entryTable = nullptr;
        directory.entryTableHeld = false;
        return false;
    }
    directory.entryTable = static_cast<DirEntry*>(block);
    directory.entryCapacity = static_cast<uint32_t>(records);
    directory.entryTableHeld = true;
    return true;
}

// The held flag makes a second call harmless. Pointers into the table are dead afterwards.
void releaseEntryTable() {
    if (!directory.entryTableHeld) return;
    release(directory.entryTable);
    directory.entryTable = nullptr;
    directory.entryTableHeld = false;
}

ScanResult scanDirectory(bool reserve) {
    if (reserve && !reserveEntryTable()) return ScanResult::NoMemory;
    directory.lastIndex = 0;
    directory.directorySize = 0;

    ScanResult result = ScanResult::Listed;
    FindRecord found;
    int searched = findFirst(directory.fileMask, EveryAttribute, &found);
    // Only the first entry found can be ".": in a subdirectory it is dropped
    // and ".." becomes record 0.
    if (searched == 0 && found.name[0] == '.') searched = findNext(&found);
    while (searched == 0) {
        DirEntry& entry = directory.entryTable[directory.lastIndex];
        storeName(entry, found.name, sizeof found.name);
        entry.attribute = found.attribute;
        entry.size = found.size;
        entry.time = found.time;
        entry.date = found.date;
        directory.directorySize += found.size;
        searched = findNext(&found);
        ++directory.lastIndex;
        // lastIndex is here the number of records stored. With a capacity of 100 the scan stops
        // after 99, the last of them at index 98.
        if (static_cast<uint32_t>(directory.lastIndex) >= directory.entryCapacity - 1) {
            result = ScanResult::TableFull;
            break;
        }
    }
    // From count to index of the last record. An empty scan ends at -1, so a loop from 0 to
    // lastIndex does nothing.
    --directory.lastIndex;
    return result;
}

// The extension brings its own point, so no separator is added. The result lies in one shared
// buffer that the next call overwrites: copy it to keep it.
const char* composeName(int32_t index) {
    std::memset(directory.composedName, 0, sizeof directory.composedName);
    const DirEntry& entry = directory.entryTable[index];
    copyText(directory.composedName, NameChars + 1, entry.name);
    appendText(directory.composedName, NameChars + ExtensionChars + 1, entry.extension);
    return directory.composedName;
}

bool isParentEntry(int32_t index) { return directory.entryTable[index].name[0] == '.'; }

uint16_t isReadOnly(int32_t index) { return directory.entryTable[index].attribute & AttrReadOnly; }
uint16_t isHidden(int32_t index) { return directory.entryTable[index].attribute & AttrHidden; }
uint16_t isSystem(int32_t index) { return directory.entryTable[index].attribute & AttrSystem; }
uint16_t isDirectory(int32_t index) { return directory.entryTable[index].attribute & AttrDirectory; }
