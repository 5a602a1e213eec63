#include "shell/key_map.h"

#include "commands/path_commands.h"
#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "fileops/attributes.h"
#include "fileops/copy_command.h"
#include "fileops/delete.h"
#include "fileops/make_directory.h"
#include "fileops/rename.h"
#include "launcher/command_editor.h"
#include "launcher/command_run.h"
#include "platform/keys.h"
#include "shell/help.h"
#include "view/listing_state.h"
#include "view/selection.h"

namespace {

// Enter acts on the selected entry; with nothing listed there is none, and
// the key does nothing.
Outcome enterOnSelected() {
    if (directory.lastIndex < 0) return {};
    if (!isDirectory(listing.selectedIndex)) return launchSelected();
    if (!enterSelectedDirectory()) return launchSelected();
    return {.redo = Redo::Listing};
}

// The commands on the selected entry have none to act on when nothing is
// listed: like Enter they then do nothing, and count as no stray key.
bool nothingListed() { return directory.lastIndex < 0; }

// H, T, E and N move the selection down after their command, whatever it
// did, so that a column can be walked setting attributes one by one. The
// command has painted the row it changed.
Outcome thenMoveDown(int (*attributeCommand)()) {
    if (nothingListed()) return {};
    bool changed = attributeCommand() == 0;
    moveDown();
    return {.strays = changed ? StrayKeys::Reset : StrayKeys::Unchanged};
}

Outcome hideKey() { return thenMoveDown(hideSelected); }
Outcome systemKey() { return thenMoveDown(makeSelectedSystem); }
Outcome readOnlyKey() { return thenMoveDown(makeSelectedReadOnly); }
Outcome normalKey() { return thenMoveDown(makeSelectedNormal); }

// D deletes a file, or a directory with all it holds; the parent entry
// ".." it leaves alone.
Outcome deleteKey() {
    if (nothingListed()) return {};
    if (!isDirectory(listing.selectedIndex)) return deleteSelectedFile();
    if (isParentEntry(listing.selectedIndex)) return {};
    return deleteSelectedTree();
}

Outcome renameKey() { return nothingListed() ? Outcome{} : renameSelected(); }
Outcome copyKey() { return nothingListed() ? Outcome{} : copySelected(); }
Outcome moveKey() { return nothingListed() ? Outcome{} : moveSelected(); }

Outcome stayInShownDirectory() {
    copyText(directory.startPath, PathSize, directory.currentPath);
    return {.leave = true};
}

Outcome moveDownCommand() { moveDown(); return {}; }
Outcome moveUpCommand() { moveUp(); return {}; }
Outcome moveLeftCommand() { moveLeft(); return {}; }
Outcome moveRightCommand() { moveRight(); return {}; }
Outcome showBrief() { switchDisplayMode(DisplayMode::Brief); return {}; }
Outcome showFull() { switchDisplayMode(DisplayMode::Full); return {}; }

// A key with ASCII 0 is known by its scan code.
constexpr uint16_t scanKey(ScanCode scan) { return static_cast<uint16_t>(scan << 8); }

struct KeyBinding {
    uint16_t code;         // the ASCII code (small letters), or scanKey of the scan code
    Outcome (*command)();  // nullptr for a command key
    int slot;              // the command slot of a command key
};

constexpr int NoSlot = -1;

constexpr KeyBinding KeyMap[] = {
    {CharTab, editCommandTable, NoSlot},
    {CharEnter, enterOnSelected, NoSlot},
    {'+', showBrief, NoSlot},
    {'-', showFull, NoSlot},
    {'?', showHelp, NoSlot},
    {'a', changeMask, NoSlot},
    {'c', copyKey, NoSlot},
    {'d', deleteKey, NoSlot},
    {'e', readOnlyKey, NoSlot},
    {'g', toggleDeleteGuard, NoSlot},
    {'h', hideKey, NoSlot},
    {'k', makeNewDirectory, NoSlot},
    {'m', moveKey, NoSlot},
    {'n', normalKey, NoSlot},
    {'p', changePath, NoSlot},
    {'r', renameKey, NoSlot},
    {'t', systemKey, NoSlot},
    {'x', stayInShownDirectory, NoSlot},
    {scanKey(ScanHome), showHelp, NoSlot},
    {scanKey(ScanUp), moveUpCommand, NoSlot},
    {scanKey(ScanLeft), moveLeftCommand, NoSlot},
    {scanKey(ScanRight), moveRightCommand, NoSlot},
    {scanKey(ScanDown), moveDownCommand, NoSlot},
    // The command keys, in the order of their slots.
    {' ', nullptr, 0},
    {'b', nullptr, 1},
    {'f', nullptr, 2},
    {'i', nullptr, 3},
    {'j', nullptr, 4},
    {'l', nullptr, 5},
    {'o', nullptr, 6},
    {'q', nullptr, 7},
    {'s', nullptr, 8},
    {'u', nullptr, 9},
    {'v', nullptr, 10},
    {'w', nullptr, 11},
    {'y', nullptr, 12},
    {'z', nullptr, 13},
    {scanKey(ScanF1), nullptr, 14},
    {scanKey(ScanCode(ScanF1 + 1)), nullptr, 15},
    {scanKey(ScanCode(ScanF1 + 2)), nullptr, 16},
    {scanKey(ScanCode(ScanF1 + 3)), nullptr, 17},
    {scanKey(ScanCode(ScanF1 + 4)), nullptr, 18},
    {scanKey(ScanCode(ScanF1 + 5)), nullptr, 19},
    {scanKey(ScanCode(ScanF1 + 6)), nullptr, 20},
    {scanKey(ScanCode(ScanF1 + 7)), nullptr, 21},
    {scanKey(ScanCode(ScanF1 + 8)), nullptr, 22},
    {scanKey(ScanF10), nullptr, 23},
    {scanKey(ScanF11), nullptr, 24},
    {scanKey(ScanF12), nullptr, 25},
    {'1', nullptr, 26},
    {'2', nullptr, 27},
    {'3', nullptr, 28},
    {'4', nullptr, 29},
    {'5', nullptr, 30},
    {'6', nullptr, 31},
    {'7', nullptr, 32},
    {'8', nullptr, 33},
    {'9', nullptr, 34},
    {'0', nullptr, 35},
};

uint8_t lowerCase(uint8_t code) { return code >= 'A' && code <= 'Z' ? static_cast<uint8_t>(code + 32) : code; }

}  // namespace

Outcome runKeyCommand(uint16_t key) {
    uint16_t code = asciiOf(key) != 0 ? lowerCase(asciiOf(key)) : scanKey(ScanCode(scanOf(key)));
    for (const KeyBinding& binding : KeyMap) {
        if (binding.code != code) continue;
        if (binding.slot != NoSlot) return runCommandSlot(binding.slot);
        if (binding.command != nullptr) return binding.command();
    }
    return {.strays = StrayKeys::CountOne};
}
