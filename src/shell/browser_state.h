// The program-wide state: one instance for the whole run, shared by every
// subsystem through plain functions.
#pragma once

#include <cstddef>
#include <cstdint>

enum class DisplayMode : uint8_t { Full, Brief };
enum class ListingColumn : uint8_t { Full1, Full2, Brief1, Brief2, Brief3 };
enum class PopupKind : uint8_t { ConfirmBox, MessageLine, InputLine, FullScreen };

// One listed entry. The size is 64 bits wide so that files of 2 GiB and more
// show their true size.
#pragma pack(push, 1)
struct DirEntry {
    uint8_t attribute;
    char name[9];
    char extension[5];
    uint64_t size;
    uint16_t time;
    uint16_t date;
};
#pragma pack(pop)
static_assert(sizeof(DirEntry) == 27);

struct PositionLevel {
    int32_t topIndex;
    int32_t rowInColumn;
    int32_t selectedIndex;
    ListingColumn activeColumn;
};

constexpr int PositionLevels = 50;
constexpr int PathSize = 67;
constexpr int MaskSize = 14;
constexpr int ComposedNameSize = 26;

struct StartupScreen {
    uint8_t winLeft, winTop, winRight, winBottom;
    uint8_t cursorX, cursorY;
    uint8_t* cells;  // nullptr when it could not be allocated
};

struct BrowserState {
    // directory model
    char currentPath[PathSize];
    char fileMask[MaskSize];
    char startPath[PathSize];
    DirEntry* entryTable;
    uint32_t entryCapacity;  // records the table holds
    bool entryTableHeld;
    int32_t lastIndex;  // -1 when nothing is listed
    uint64_t directorySize;
    char composedName[ComposedNameSize];
    // listing and selection
    DisplayMode displayMode;
    ListingColumn activeColumn;
    int32_t selectedIndex;
    int32_t topIndex;
    int32_t rowInColumn;
    uint8_t positionDepth;
    PositionLevel positionMemory[PositionLevels];
    // file operations
    char lastDestination[PathSize];
    bool deleteGuard;
    // launcher
    char configPath[PathSize];
    uint8_t* commandTable;  // 36 records of 68 bytes
    // dialog kit
    bool popupActive;
    uint8_t* popupSaveArea;
    PopupKind popupKind;  // whose cells popupSaveArea holds, while popupActive
    // shell
    uint8_t strayKeyCount;
    uint32_t lastKeyTime;
    uint8_t lastKeyCode;
    uint8_t startupVideoMode;
    StartupScreen startupScreen;
};

extern BrowserState browser;

// Puts every member to its value at program start.
void resetBrowserState();
