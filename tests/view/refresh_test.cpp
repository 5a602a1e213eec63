// The redoing after a command: the messages of a scan that fills its table
// or finds no memory, and the fallback mask of a listing that comes out
// empty.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dirmodel/entry_table.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "view/refresh.h"

namespace {

constexpr size_t Record = sizeof(DirEntry);

class Refresh : public fixture::DriveTest {
protected:
    void TearDown() override { releaseEntryTable(); }
    // A heap that leaves a table of `capacity` records, and `files` files.
    void prepare(uint32_t capacity, int files) {
        for (int i = 0; i < files; ++i) drive.file("F" + std::to_string(i) + ".DAT", 10 + i);
        startIn("", 10000 + capacity * Record);
        std::strcpy(directory.fileMask, "*.*");
    }
};

TEST_F(Refresh, AFullTableIsToldBeforeTheListingIsPainted) {
    prepare(6, 9);
    fixture::paintPattern();
    headless::pushCheck([] {
        EXPECT_EQ(fixture::textAt(25, 12, 31), "   Too many files in directory ");
        EXPECT_EQ(headless::cellAttribute(25, 12), 0xD3);
        EXPECT_EQ(fixture::textAt(1, 4, 3), "TUV") << "the old screen stays under the message";
    });
    headless::pushKey(keys::ascii('x'));
    redo({.redo = Redo::Listing});
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(directory.lastIndex, 4);
    EXPECT_EQ(fixture::textAt(1, 8, 14), "       F4.DAT ");
    EXPECT_EQ(fixture::textAt(1, 9, 14), std::string(14, ' '));
}

TEST_F(Refresh, NoMemoryForTheTableEndsTheProgramWithOne) {
    prepare(0, 1);
    startIn("", 9000);
    fixture::paintPattern();
    setWindow(1, 4, 40, 19);
    setCursorShape(0x2000);
    std::strcpy(directory.fileMask, "*.*");
    uint32_t start = headless::now();
    try {
        redo({.redo = Redo::Listing});
        FAIL() << "the listing went on without a table";
    } catch (const headless::ProgramExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(headless::now() - start, 5u);
    std::string shown = headless::standardOutput() + headless::screenText();
    // The memory message went under the clearing; these lines stay.
    for (const char* line : {"Something really weird happened !!!!", "Sorry.........",
                             "If you wanted to be real nice, then you could send me a card",
                             "telling me what exactly just happened."})
        EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_EQ(currentScreen().cursorShape, 0x0607);
    // The whole screen was cleared in black before the lines were written.
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(headless::cellAttribute(column, row) & 0x70, 0) << column << "," << row;
}

TEST_F(Refresh, AnEmptyListingIsScannedAgainWithTheFallbackMask) {
    drive.file("A.TXT");
    drive.file("B.DOC");
    startIn();
    std::strcpy(directory.fileMask, "*.EXE");
    Outcome outcome{.redo = Redo::ListingFromTop};
    std::strcpy(outcome.maskWhenEmpty, "*.DOC");
    redo(outcome);
    EXPECT_STREQ(directory.fileMask, "*.DOC");
    EXPECT_EQ(directory.lastIndex, 0);
    EXPECT_EQ(fixture::textAt(1, 4, 14), "        B.DOC ");
}

}  // namespace
