// The table of the listed entries of the current directory, in the order the
// file system returns them, and the scan that fills it. The table takes all
// free memory but what the rest of the program needs while it is held.
#include "dirmodel/entry_table.h"

#include <cstddef>
#include <cstring>

#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/fixed_text.h"
#include "shell/startup.h"
#include "ui/popup.h"

namespace {

// Left free for popups, prompts and the other short-lived buffers.
constexpr size_t MemoryLeftFree = 10000;
// Entry indexes are signed 32-bit numbers.
constexpr size_t MostEntries = 0x7FFFFFFF;
constexpr size_t NameChars = sizeof(DirEntry::name) - 1;
constexpr size_t ExtensionChars = sizeof(DirEntry::extension) - 1;

[[noreturn]] void endForLackOfMemory() {
    setWindow(1, 1, 80, 25);
    setBackground(0);
    clearWindow();
    writeLine("\n         \tSomething really weird happened !!!!");
    writeLine("\n                \t    Sorry.........");
    writeLine("\n\n\tIf you wanted to be real nice, then you could send me a card");
    writeLine("\n\t \ttelling me what exactly just happened.");
    showCursor();
    exitProgram(1);
}

// The name up to its first '.' after the first character (so ".." keeps a
// name of "." and an extension of "."), the rest as the extension. Parts too
// long for their fields are cut; the file system gives 8.3 names.
void storeName(DirEntry& entry, const char* found, size_t foundSize) {
    std::memset(entry.name, 0, sizeof entry.name);
    std::memset(entry.extension, 0, sizeof entry.extension);
    size_t i = 0;
    size_t nameLength = 0;
    while (i < foundSize && found[i] != '\0' && (i == 0 || found[i] != '.')) {
        if (nameLength < NameChars) entry.name[nameLength++] = found[i];
        ++i;
    }
    size_t extensionLength = 0;
    while (i < foundSize && found[i] != '\0') {
        if (extensionLength < ExtensionChars) entry.extension[extensionLength++] = found[i];
        ++i;
    }
}

}  // namespace

void reserveEntryTable() {
    size_t available = freeMemory();
    size_t records = available < MemoryLeftFree + sizeof(DirEntry) ? 0 : (available - MemoryLeftFree) / sizeof(DirEntry);
    if (records > MostEntries) records = MostEntries;
    void* block = records == 0 ? nullptr : allocate(records * sizeof(DirEntry));
    if (block == nullptr) {
        writeLine("\n\n      Cannot allocate sufficient memory from heap !\n\n");
        waitSeconds(5);
        browser.entryCapacity = 0;
        browser.entryTable = nullptr;
        browser.entryTableHeld = false;
        return;
    }
    browser.entryTable = static_cast<DirEntry*>(block);
    browser.entryCapacity = static_cast<uint32_t>(records);
    browser.entryTableHeld = true;
}

void releaseEntryTable() {
    if (!browser.entryTableHeld) return;
    release(browser.entryTable);
    browser.entryTable = nullptr;
    browser.entryTableHeld = false;
}

void scanDirectory(bool reserve) {
    if (reserve) {
        reserveEntryTable();
        if (browser.entryCapacity == 0) endForLackOfMemory();
    }
    browser.lastIndex = 0;
    browser.directorySize = 0;

    FindRecord found;
    int result = findFirst(browser.fileMask, 0xFF, &found);
    // Only the first entry found can be ".": in a subdirectory it is dropped
    // and ".." becomes record 0.
    if (result == 0 && found.name[0] == '.') result = findNext(&found);
    while (result == 0) {
        DirEntry& entry = browser.entryTable[browser.lastIndex];
        storeName(entry, found.name, sizeof found.name);
        entry.attribute = found.attribute;
        entry.size = found.size;
        entry.time = found.time;
        entry.date = found.date;
        browser.directorySize += found.size;
        result = findNext(&found);
        ++browser.lastIndex;
        if (static_cast<uint32_t>(browser.lastIndex) >= browser.entryCapacity - 1) {
            showTooManyFiles();
            break;
        }
    }
    --browser.lastIndex;
}

const char* composeName() {
    std::memset(browser.composedName, 0, sizeof browser.composedName);
    const DirEntry& entry = browser.entryTable[browser.selectedIndex];
    copyText(browser.composedName, NameChars + 1, entry.name);
    appendText(browser.composedName, NameChars + ExtensionChars + 1, entry.extension);
    return browser.composedName;
}

uint16_t isReadOnly(int32_t index) { return browser.entryTable[index].attribute & AttrReadOnly; }
uint16_t isHidden(int32_t index) { return browser.entryTable[index].attribute & AttrHidden; }
uint16_t isSystem(int32_t index) { return browser.entryTable[index].attribute & AttrSystem; }
uint16_t isDirectory(int32_t index) { return browser.entryTable[index].attribute & AttrDirectory; }
