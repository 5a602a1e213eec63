// The entry table and the scan that fills it, on real folders.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "dirmodel/entry_table.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "shell/browser_state.h"
#include "support/fixture.h"

namespace {

constexpr size_t Record = sizeof(DirEntry);

class EntryTable : public fixture::DriveTest {
protected:
    void TearDown() override { releaseEntryTable(); }

    void scan(const char* mask, bool reserve = true) {
        std::strcpy(browser.fileMask, mask);
        scanDirectory(reserve);
    }
    static std::string nameOf(int32_t index) { return std::string(browser.entryTable[index].name); }
    static std::string extensionOf(int32_t index) { return std::string(browser.entryTable[index].extension); }
    static std::string composed(int32_t index) {
        browser.selectedIndex = index;
        return composeName();
    }
    // The capacity a reservation gets from the memory free now.
    static uint32_t capacityFromFreeMemory() { return static_cast<uint32_t>((freeMemory() - 10000) / Record); }
};

TEST_F(EntryTable, RootListsEntriesInCreationOrderWithoutDotEntries) {
    drive.file("COMMAND.COM", 1234);
    drive.folder("SUB");
    drive.file("readme", 10);
    startIn();
    scan("*.*");

    ASSERT_EQ(browser.lastIndex, 2);
    EXPECT_EQ(nameOf(0), "COMMAND");
    EXPECT_EQ(extensionOf(0), ".COM");
    EXPECT_EQ(uint64_t{browser.entryTable[0].size}, 1234u);
    EXPECT_EQ(nameOf(1), "SUB");
    EXPECT_TRUE(isDirectory(1));
    EXPECT_EQ(nameOf(2), "README");
    EXPECT_EQ(browser.directorySize, 1244u);
    EXPECT_EQ(composed(0), "COMMAND.COM");
    EXPECT_EQ(composed(1), "SUB");
    EXPECT_EQ(composed(2), "README");
}

TEST_F(EntryTable, RecordsCarryWhatTheDirectorySearchReports) {
    drive.file("DATA.BIN", 77);
    startIn();
    FindRecord found;
    ASSERT_EQ(findFirst("DATA.BIN", 0xFF, &found), 0);
    scan("*.*");
    ASSERT_EQ(browser.lastIndex, 0);
    const DirEntry& entry = browser.entryTable[0];
    EXPECT_EQ(entry.attribute, found.attribute);
    // Copied out: the record is packed, its fields unaligned.
    EXPECT_EQ(uint64_t{entry.size}, found.size);
    EXPECT_EQ(uint16_t{entry.time}, found.time);
    EXPECT_EQ(uint16_t{entry.date}, found.date);
    EXPECT_NE(uint16_t{entry.date}, 0);
}

TEST_F(EntryTable, NameWithoutDotLeavesTheExtensionFieldAllZero) {
    drive.file("README");
    startIn();
    scan("*.*");
    ASSERT_EQ(browser.lastIndex, 0);
    // Records are reused, so the fields are cleared, not just terminated.
    std::memset(browser.entryTable[0].extension, 'x', sizeof(DirEntry::extension));
    std::memset(browser.entryTable[0].name, 'x', sizeof(DirEntry::name));
    scan("*.*", false);
    EXPECT_EQ(std::string(browser.entryTable[0].name, sizeof(DirEntry::name)), std::string("README\0\0\0", 9));
    EXPECT_EQ(std::string(browser.entryTable[0].extension, 5), std::string(5, '\0'));
}

TEST_F(EntryTable, SubdirectoryStartsWithTheParentEntry) {
    drive.folder("SUB");
    drive.file("SUB/A.TXT", 5);
    drive.file("SUB/B.EXE", 7);
    startIn("SUB");
    scan("*.*");

    ASSERT_EQ(browser.lastIndex, 2);
    EXPECT_EQ(std::string(browser.entryTable[0].name, 9), std::string(".\0\0\0\0\0\0\0\0", 9));
    EXPECT_EQ(std::string(browser.entryTable[0].extension, 5), std::string(".\0\0\0\0", 5));
    EXPECT_TRUE(isDirectory(0));
    EXPECT_EQ(composed(0), "..");
    EXPECT_EQ(composed(1), "A.TXT");
    EXPECT_EQ(composed(2), "B.EXE");
}

TEST_F(EntryTable, MaskThatTheDotEntriesDoNotMatch) {
    drive.folder("SUB");
    drive.file("SUB/A.TXT");
    drive.file("SUB/B.EXE", 3);
    drive.file("SUB/C.EXE", 4);
    startIn("SUB");
    scan("*.EXE");
    ASSERT_EQ(browser.lastIndex, 1);
    EXPECT_EQ(composed(0), "B.EXE");
    EXPECT_EQ(composed(1), "C.EXE");
    EXPECT_EQ(browser.directorySize, 7u);
}

TEST_F(EntryTable, EmptyResultLeavesTheRecordsAsTheyWere) {
    drive.file("ONE.TXT", 9);
    startIn();
    scan("*.*");
    DirEntry before = browser.entryTable[0];
    scan("*.XYZ", false);
    EXPECT_EQ(browser.lastIndex, -1);
    EXPECT_EQ(browser.directorySize, 0u);
    EXPECT_EQ(std::memcmp(&browser.entryTable[0], &before, Record), 0);
}

TEST_F(EntryTable, AttributeTestsGiveTheBitOfTheEntry) {
    drive.file("PLAIN.TXT");
    drive.file(".secret");
    drive.file("LOCKED.TXT");
    drive.folder("DIR");
    std::filesystem::permissions(drive.host("LOCKED.TXT"), std::filesystem::perms::owner_read);
    startIn();
    scan("*.*");
    ASSERT_EQ(browser.lastIndex, 3);

    struct Expected {
        uint16_t readOnly, hidden, system, directory;
    } expected[] = {{0, 0, 0, 0}, {0, 0x02, 0, 0}, {0x01, 0, 0, 0}, {0, 0, 0, 0x10}};
    for (int32_t i = 0; i <= 3; ++i) {
        SCOPED_TRACE(composed(i));
        EXPECT_EQ(isReadOnly(i), expected[i].readOnly);
        EXPECT_EQ(isHidden(i), expected[i].hidden);
        EXPECT_EQ(isSystem(i), expected[i].system);
        EXPECT_EQ(isDirectory(i), expected[i].directory);
    }
    if (setAttributes("PLAIN.TXT", AttrSystem | AttrHidden) >= 0) {
        scan("*.*", false);
        EXPECT_EQ(isSystem(0), 0x04);
        EXPECT_EQ(isHidden(0), 0x02);
    }
}

TEST_F(EntryTable, ReservationTakesAllButTenThousandBytes) {
    startIn("", 10000 + 50 * Record + Record - 1);
    uint32_t expected = capacityFromFreeMemory();
    size_t freeBefore = freeMemory();
    reserveEntryTable();
    EXPECT_EQ(browser.entryCapacity, expected);
    EXPECT_TRUE(browser.entryTableHeld);
    EXPECT_EQ(freeMemory(), freeBefore - expected * Record);  // 10000 and a remainder below a record
    releaseEntryTable();
    EXPECT_FALSE(browser.entryTableHeld);
    EXPECT_EQ(browser.entryTable, nullptr);
    EXPECT_EQ(browser.entryCapacity, expected);  // release keeps the measure
    EXPECT_EQ(freeMemory(), freeBefore);
    releaseEntryTable();  // nothing held: nothing happens
    EXPECT_EQ(freeMemory(), freeBefore);
}

// One record more than 10000 bytes is enough for a table of one record.
TEST_F(EntryTable, ReservationOfOneRecordAtTheEdge) {
    startIn("", 10000 + Record);
    ASSERT_EQ(freeMemory(), 10000 + Record) << "the heap keeps nothing for itself at start";
    reserveEntryTable();
    EXPECT_EQ(browser.entryCapacity, 1u);
    EXPECT_TRUE(browser.entryTableHeld);
}

TEST_F(EntryTable, ReservationFailsBelowTenThousandBytesAndOneRecord) {
    startIn("", 10000 + Record - 1);
    uint32_t start = headless::now();
    reserveEntryTable();
    EXPECT_EQ(browser.entryCapacity, 0u);
    EXPECT_FALSE(browser.entryTableHeld);
    EXPECT_EQ(headless::now() - start, 5u);
    EXPECT_NE((headless::standardOutput() + headless::screenText()).find("Cannot allocate sufficient memory from heap !"),
              std::string::npos);
}

TEST_F(EntryTable, ScanThatCannotReserveEndsTheProgramWithOne) {
    startIn("", 9000);
    fixture::paintPattern();
    setWindow(1, 4, 40, 19);
    setCursorShape(0x2000);
    std::strcpy(browser.fileMask, "*.*");
    try {
        scanDirectory(true);
        FAIL() << "the scan went on without a table";
    } catch (const headless::ProgramExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    std::string shown = headless::standardOutput() + headless::screenText();
    // The memory message went under the clearing; these lines stay.
    for (const char* line : {"Something really weird happened !!!!",
                             "Sorry.........", "If you wanted to be real nice, then you could send me a card",
                             "telling me what exactly just happened."})
        EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_EQ(currentScreen().cursorShape, 0x0607);
    // The whole screen was cleared in black before the lines were written.
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(headless::cellAttribute(column, row) & 0x70, 0) << column << "," << row;
}

class FullTable : public EntryTable {
protected:
    // A table of `capacity` records and a folder of `files` files.
    void prepare(uint32_t capacity, int files) {
        for (int i = 0; i < files; ++i) drive.file("F" + std::to_string(i) + ".DAT", 10 + i);
        startIn("", 10000 + capacity * Record);
        ASSERT_EQ(capacityFromFreeMemory(), capacity);
        std::strcpy(browser.fileMask, "*.*");
    }
};

TEST_F(FullTable, ExactlyOneLessThanCapacityIsStoredWithTheMessage) {
    prepare(6, 5);
    headless::pushCheck([] { EXPECT_EQ(fixture::textAt(25, 12, 31), "   Too many files in directory "); });
    headless::pushKey(keys::Enter);
    scanDirectory(true);
    EXPECT_EQ(browser.entryCapacity, 6u);
    EXPECT_EQ(browser.lastIndex, 4);
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(composed(4), "F4.DAT");
}

TEST_F(FullTable, MoreEntriesThanFitKeepTheFirstOnesAndTheirSize) {
    prepare(6, 9);
    std::string before = fixture::cellsOf(25, 12, 55, 12);
    headless::pushKey(keys::ascii('x'));
    scanDirectory(true);
    EXPECT_EQ(browser.lastIndex, 4);
    EXPECT_EQ(browser.directorySize, 10u + 11 + 12 + 13 + 14);
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(fixture::cellsOf(25, 12, 55, 12), before);
}

TEST_F(FullTable, OneLessThanThatNeedsNoMessage) {
    prepare(6, 4);
    scanDirectory(true);  // no key scripted: a message would end the run
    EXPECT_EQ(browser.lastIndex, 3);
}

// Sizes and counts are not cut to 16 or 32 bits.
TEST_F(EntryTable, LargeFolderListsWhole) {
    constexpr int Files = 100000;
    drive.keepCreationOrder = false;
    for (int i = 0; i < Files; ++i) drive.file("F" + std::to_string(i));
    startIn();
    scan("*.*");
    ASSERT_EQ(browser.lastIndex, Files - 1);
    std::set<std::string> names;
    for (int32_t i = 0; i < Files; ++i) names.insert(composed(i));
    EXPECT_EQ(names.size(), static_cast<size_t>(Files));
    EXPECT_EQ(*names.rbegin(), "F99999");
}

TEST_F(EntryTable, DirectorySizeIsNotCutAt32Bits) {
    drive.file("SMALL.DAT", 5);
    drive.file("BIG.DAT");
    std::filesystem::resize_file(drive.host("BIG.DAT"), 5'000'000'000ull);
    startIn();
    scan("*.*");
    ASSERT_EQ(browser.lastIndex, 1);
    EXPECT_EQ(uint64_t{browser.entryTable[1].size}, 5'000'000'000ull);
    EXPECT_EQ(browser.directorySize, 5'000'000'005ull);
}

}  // namespace
