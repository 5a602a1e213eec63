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

// Records are packed, so this is the exact step in the memory sums below.
constexpr size_t Record = sizeof(DirEntry);

class EntryTable : public fixture::DriveTest {
protected:
    // Runs after a failed ASSERT too, so no table is left held for the next test. With none held
    // it does nothing.
    void TearDown() override { releaseEntryTable(); }

    // With reserve false the table already held is filled again, which the tests that plant bytes
    // in it depend on. The result is dropped; tests that need it call scanDirectory themselves.
    void scan(const char* mask, bool reserve = true) {
        std::strcpy(directory.fileMask, mask);
        scanDirectory(reserve);
    }
    // Stops at the first zero byte. What follows the terminator needs a comparison of fixed
    // length.
    static std::string nameOf(int32_t index) { return std::string(directory.entryTable[index].name); }
    static std::string extensionOf(int32_t index) { return std::string(directory.entryTable[index].extension); }
    static std::string composed(int32_t index) { return composeName(index); }
    // The capacity a reservation gets from the memory free now.
    static uint32_t capacityFromFreeMemory() { return static_cast<uint32_t>((freeMemory() - 10000) / Record); }
};

// The extension is stored with its dot, and names come out in upper case. The total is 1234 + 10 =
// 1244, so the folder adds nothing.
TEST_F(EntryTable, RootListsEntriesInCreationOrderWithoutDotEntries) {
    drive.file("COMMAND.COM", 1234);
    drive.folder("SUB");
    drive.file("readme", 10);
    startIn();
    scan("*.*");

    ASSERT_EQ(directory.lastIndex, 2);
    EXPECT_EQ(nameOf(0), "COMMAND");
    EXPECT_EQ(extensionOf(0), ".COM");
    EXPECT_EQ(uint64_t{directory.entryTable[0].size}, 1234u);
    EXPECT_EQ(nameOf(1), "SUB");
    EXPECT_TRUE(isDirectory(1));
    EXPECT_EQ(nameOf(2), "README");
    EXPECT_EQ(directory.directorySize, 1244u);
    EXPECT_EQ(composed(0), "COMMAND.COM");
    EXPECT_EQ(composed(1), "SUB");
    EXPECT_EQ(composed(2), "README");
}

// The expected values come from a search of the same file, because its time and date depend on
// when the test runs.
TEST_F(EntryTable, RecordsCarryWhatTheDirectorySearchReports) {
    drive.file("DATA.BIN", 77);
    startIn();
    FindRecord found;
    ASSERT_EQ(findFirst("DATA.BIN", 0xFF, &found), 0);
    scan("*.*");
    ASSERT_EQ(directory.lastIndex, 0);
    const DirEntry& entry = directory.entryTable[0];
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
    ASSERT_EQ(directory.lastIndex, 0);
    // Records are reused, so the fields are cleared, not just terminated.
    std::memset(directory.entryTable[0].extension, 'x', sizeof(DirEntry::extension));
    // The scan after this must not reserve, or the planted bytes might not be in the table it
    // fills.
    std::memset(directory.entryTable[0].name, 'x', sizeof(DirEntry::name));
    scan("*.*", false);
    // The explicit length of 9 takes in the zeros after README; without it the literal would end
    // at the first one.
    EXPECT_EQ(std::string(directory.entryTable[0].name, sizeof(DirEntry::name)), std::string("README\0\0\0", 9));
    EXPECT_EQ(std::string(directory.entryTable[0].extension, 5), std::string(5, '\0'));
}

// The parent entry is stored as the name "." and the extension ".", which composeName joins into
// "..".
TEST_F(EntryTable, SubdirectoryStartsWithTheParentEntry) {
    drive.folder("SUB");
    drive.file("SUB/A.TXT", 5);
    drive.file("SUB/B.EXE", 7);
    startIn("SUB");
    scan("*.*");

    ASSERT_EQ(directory.lastIndex, 2);
    EXPECT_EQ(std::string(directory.entryTable[0].name, 9), std::string(".\0\0\0\0\0\0\0\0", 9));
    EXPECT_EQ(std::string(directory.entryTable[0].extension, 5), std::string(".\0\0\0\0", 5));
    EXPECT_TRUE(isDirectory(0));
    EXPECT_EQ(composed(0), "..");
    EXPECT_EQ(composed(1), "A.TXT");
    EXPECT_EQ(composed(2), "B.EXE");
}

// Record 0 is a file here although this is a subdirectory. Code must therefore ask isParentEntry
// and not rely on the position alone. The size is 3 + 4 = 7.
TEST_F(EntryTable, MaskThatTheDotEntriesDoNotMatch) {
    drive.folder("SUB");
    drive.file("SUB/A.TXT");
    drive.file("SUB/B.EXE", 3);
    drive.file("SUB/C.EXE", 4);
    startIn("SUB");
    scan("*.EXE");
    ASSERT_EQ(directory.lastIndex, 1);
    EXPECT_EQ(composed(0), "B.EXE");
    EXPECT_EQ(composed(1), "C.EXE");
    EXPECT_EQ(directory.directorySize, 7u);
}

// Only lastIndex tells which records count. Old contents stay readable beyond it, so it has to be
// tested before a record is used.
TEST_F(EntryTable, EmptyResultLeavesTheRecordsAsTheyWere) {
    drive.file("ONE.TXT", 9);
    startIn();
    scan("*.*");
    DirEntry before = directory.entryTable[0];
    scan("*.XYZ", false);
    EXPECT_EQ(directory.lastIndex, -1);
    EXPECT_EQ(directory.directorySize, 0u);
    EXPECT_EQ(std::memcmp(&directory.entryTable[0], &before, Record), 0);
}

// The tests return the masked bit, not 1: a directory gives 0x10. Compare them with zero, never
// with true. The expected rows follow the order in which the files are created.
TEST_F(EntryTable, AttributeTestsGiveTheBitOfTheEntry) {
    drive.file("PLAIN.TXT");
    drive.file(".secret");
    drive.file("LOCKED.TXT");
    drive.folder("DIR");
    std::filesystem::permissions(drive.host("LOCKED.TXT"), std::filesystem::perms::owner_read);
    startIn();
    scan("*.*");
    ASSERT_EQ(directory.lastIndex, 3);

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
    // A negative result means the attributes could not be set; the system bit is then left
    // unchecked.
    if (setAttributes("PLAIN.TXT", AttrSystem | AttrHidden) >= 0) {
        scan("*.*", false);
        EXPECT_EQ(isSystem(0), 0x04);
        EXPECT_EQ(isHidden(0), 0x02);
    }
}

TEST_F(EntryTable, ReservationTakesAllButTenThousandBytes) {
    // The extra Record - 1 bytes are the largest remainder that adds no record: (51 x Record - 1)
    // / Record is 50.
    startIn("", 10000 + 50 * Record + Record - 1);
    uint32_t expected = capacityFromFreeMemory();
    size_t freeBefore = freeMemory();
    reserveEntryTable();
    EXPECT_EQ(directory.entryCapacity, expected);
    EXPECT_TRUE(directory.entryTableHeld);
    EXPECT_EQ(freeMemory(), freeBefore - expected * Record);  // 10000 and a remainder below a record
    releaseEntryTable();
    EXPECT_FALSE(directory.entryTableHeld);
    EXPECT_EQ(directory.entryTable, nullptr);
    EXPECT_EQ(directory.entryCapacity, expected);  // release keeps the measure
    EXPECT_EQ(freeMemory(), freeBefore);
    releaseEntryTable();  // nothing held: nothing happens
    EXPECT_EQ(freeMemory(), freeBefore);
}

// One record more than 10000 bytes is enough for a table of one record.
TEST_F(EntryTable, ReservationOfOneRecordAtTheEdge) {
    startIn("", 10000 + Record);
    ASSERT_EQ(freeMemory(), 10000 + Record) << "the heap keeps nothing for itself at start";
    reserveEntryTable();
    EXPECT_EQ(directory.entryCapacity, 1u);
    EXPECT_TRUE(directory.entryTableHeld);
}

// One byte less than the edge: (Record - 1) / Record is 0, so nothing is reserved and a scan that
// needs a table reports NoMemory.
TEST_F(EntryTable, ReservationFailsBelowTenThousandBytesAndOneRecord) {
    startIn("", 10000 + Record - 1);
    EXPECT_FALSE(reserveEntryTable());
    EXPECT_EQ(directory.entryCapacity, 0u);
    EXPECT_FALSE(directory.entryTableHeld);
    std::strcpy(directory.fileMask, "*.*");
    EXPECT_EQ(scanDirectory(true), ScanResult::NoMemory);
}

class FullTable : public EntryTable {
protected:
    // A table of `capacity` records and a folder of `files` files.
    void prepare(uint32_t capacity, int files) {
        // Each size differs, so the total shows which files were kept.
        for (int i = 0; i < files; ++i) drive.file("F" + std::to_string(i) + ".DAT", 10 + i);
        startIn("", 10000 + capacity * Record);
        ASSERT_EQ(capacityFromFreeMemory(), capacity);
        std::strcpy(directory.fileMask, "*.*");
    }
};

// One record stays unused: with a capacity of 6 the scan stops at five and reports a full table,
// even though no file was left out.
TEST_F(FullTable, ExactlyOneLessThanCapacityIsStoredAndReportedFull) {
    prepare(6, 5);
    EXPECT_EQ(scanDirectory(true), ScanResult::TableFull);
    EXPECT_EQ(directory.entryCapacity, 6u);
    EXPECT_EQ(directory.lastIndex, 4);
    EXPECT_EQ(composed(4), "F4.DAT");
}

// The four files that do not fit are missing from the total too: 10 + 11 + 12 + 13 + 14 = 60.
TEST_F(FullTable, MoreEntriesThanFitKeepTheFirstOnesAndTheirSize) {
    prepare(6, 9);
    EXPECT_EQ(scanDirectory(true), ScanResult::TableFull);
    EXPECT_EQ(directory.lastIndex, 4);
    EXPECT_EQ(directory.directorySize, 10u + 11 + 12 + 13 + 14);
}

// Four files in six records is the highest count that still gives Listed.
TEST_F(FullTable, OneLessThanThatIsListedWhole) {
    prepare(6, 4);
    EXPECT_EQ(scanDirectory(true), ScanResult::Listed);
    EXPECT_EQ(directory.lastIndex, 3);
}

// Sizes and counts are not cut to 16 or 32 bits.
TEST_F(EntryTable, LargeFolderListsWhole) {
    // More than the 65,535 that 16 bits can hold. The order is not checked: the set drops
    // duplicates, so its full size proves that each name was listed once.
    constexpr int Files = 100000;
    drive.keepCreationOrder = false;
    for (int i = 0; i < Files; ++i) drive.file("F" + std::to_string(i));
    startIn();
    scan("*.*");
    ASSERT_EQ(directory.lastIndex, Files - 1);
    std::set<std::string> names;
    for (int32_t i = 0; i < Files; ++i) names.insert(composed(i));
    EXPECT_EQ(names.size(), static_cast<size_t>(Files));
    EXPECT_EQ(*names.rbegin(), "F99999");
}

// In 32 bits 5,000,000,000 would wrap to 705,032,704, so the record's size and the total must both
// be wider. The small file shows that the sum is still exact to the byte.
TEST_F(EntryTable, DirectorySizeIsNotCutAt32Bits) {
    drive.file("SMALL.DAT", 5);
    drive.file("BIG.DAT");
    std::filesystem::resize_file(drive.host("BIG.DAT"), 5'000'000'000ull);
    startIn();
    scan("*.*");
    ASSERT_EQ(directory.lastIndex, 1);
    EXPECT_EQ(uint64_t{directory.entryTable[1].size}, 5'000'000'000ull);
    EXPECT_EQ(directory.directorySize, 5'000'000'005ull);
}

}  // namespace
