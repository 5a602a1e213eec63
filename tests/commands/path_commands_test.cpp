// The P and A commands: a new path or a new mask typed at a prompt, on real
// folders mapped as drives C and D.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/main_loop.h"
#include "support/fixture.h"
#include "support/two_drives.h"
#include "view/listing.h"
#include "view/refresh.h"

namespace {

// The listing as start-up shows it.
class PathCommands : public fixture::TwoDrives {
protected:
    // The mask is set before the redo, whose scan reads it. The count of 2 is there to be cleared:
    // a later 0 then shows that the command reset it.
    void startListing(const std::string& relative = "DOS", const char* mask = "*.*") {
        start(relative);
        std::strcpy(directory.fileMask, mask);
        redo({.redo = Redo::ListingFromTop});
        shell.strayKeyCount = 2;
    }
    // Call this before handleKey, since the prompt takes its keys from the queue while that call
    // runs.
    static void typeAtPrompt(const char* text) {
        headless::pushText(text);
        headless::pushKey(keys::Enter);
    }
    // Row 1 from column 3 up to where the directory size stands.
    static std::string header() { return fixture::textAt(3, 1, 40); }
    // Fills up to the 40 cells that header() reads, so remains of a longer path would show as a
    // difference. The text may have 40 characters at most, as the subtraction is unsigned.
    static std::string padded(const std::string& text) { return text + std::string(40 - text.size(), ' '); }
    static void expectOnFirstEntry() {
        EXPECT_EQ(listing.selectedIndex, 0);
        EXPECT_EQ(listing.topIndex, 0);
        EXPECT_EQ(listing.rowInColumn, 1);
        EXPECT_EQ(shell.strayKeyCount, 0);
        EXPECT_FALSE(popups.active);
    }
    // Screen row 4 is row 1 of the listing, and column 1 lies in the first column of both layouts.
    static void expectHighlightOnRow1() { EXPECT_EQ(headless::cellAttribute(1, 4), 0x13); }
    // Rows 4 to 19 are the 16 rows of a column. Later painting goes into the current window, so a
    // command has to leave it on the selection's column.
    static void expectWindowOnColumn(int left, int right) {
        ScreenInfo info = getScreenInfo();
        EXPECT_EQ(info.winLeft, left);
        EXPECT_EQ(info.winRight, right);
        EXPECT_EQ(info.winTop, 4);
        EXPECT_EQ(info.winBottom, 19);
    }
};

// The check is queued ahead of the typed path, so it sees the prompt while it is still open.
TEST_F(PathCommands, PromptForANewPath) {
    startListing();
    headless::pushCheck([] {
        EXPECT_EQ(fixture::textAt(10, 12, 21), "   Enter new path :  ");
        EXPECT_EQ(headless::cellAttribute(10, 12), 0x53);
        EXPECT_EQ(headless::cellAttribute(70, 12), 0x53);
    });
    typeAtPrompt("C:\\GAMES");
    handleKey(keys::ascii('p'));
    EXPECT_STREQ(directory.currentPath, "C:\\GAMES");
    EXPECT_EQ(header(), padded("PATH   :  C:\\GAMES\\*.*"));
    ASSERT_EQ(directory.lastIndex, 2);
    EXPECT_EQ(fixture::textAt(1, 4, 14), "        ..    ");
    EXPECT_EQ(fixture::textAt(1, 5, 14), "      PAC.EXE ");
    expectOnFirstEntry();
    expectHighlightOnRow1();
    expectWindowOnColumn(1, 40);
}

// Under *.EXE this directory would list one entry, lastIndex 0. The 2 expected here shows that the
// typed mask was not taken over.
TEST_F(PathCommands, TypedMaskOnlyFindsTheDirectory) {
    startListing();
    typeAtPrompt("C:\\GAMES\\*.EXE");
    handleKey(keys::ascii('p'));
    EXPECT_STREQ(directory.fileMask, "*.*");
    EXPECT_EQ(directory.lastIndex, 2);
    EXPECT_EQ(header(), padded("PATH   :  C:\\GAMES\\*.*"));
}

// Drives count from 0 for A, so D is 3. A root has no parent entry, which makes DATA record 0.
TEST_F(PathCommands, DriveAloneShowsItsRoot) {
    startListing();
    typeAtPrompt("d:");
    handleKey(keys::ascii('p'));
    EXPECT_EQ(getCurrentDrive(), 3);
    EXPECT_EQ(header(), padded("PATH   :  D:\\*.*"));
    EXPECT_EQ(directory.lastIndex, 0);
    EXPECT_EQ(fixture::textAt(1, 4, 14), "     DATA     ");
}

// A typed ".." starts at the first entry, unlike Enter on "..", which gives back the position
// saved on the way down.
TEST_F(PathCommands, ParentDirectory) {
    startListing("DOS/UTIL");
    typeAtPrompt("..");
    handleKey(keys::ascii('p'));
    EXPECT_STREQ(directory.currentPath, "C:\\DOS");
    expectOnFirstEntry();
}

// Brief3 is active while entry 0 is selected. The redo works the column out from the offset, 0 -
// 0, and so arrives at Brief1, columns 1 to 27.
TEST_F(PathCommands, InBriefTheSelectionStartsInTheFirstBriefColumn) {
    startListing();
    listing.displayMode = DisplayMode::Brief;
    selectColumn(ListingColumn::Brief3);
    typeAtPrompt("\\GAMES");
    handleKey(keys::ascii('p'));
    EXPECT_EQ(listing.activeColumn, ListingColumn::Brief1);
    expectWindowOnColumn(1, 27);
    expectOnFirstEntry();
}

// lastKey closes the prompt, so a case can also abandon a path that would have worked.
struct FailedCase {
    const char* name;
    const char* typed;
    uint16_t lastKey;
};

class FailedPaths : public PathCommands, public ::testing::WithParamInterface<FailedCase> {};

// The previous drive, directory, path and mask stay; FAILED is shown and the
// listing is not scanned again.
TEST_P(FailedPaths, ShowFailedAndKeepWhatWasShown) {
    const FailedCase& c = GetParam();
    startListing("DOS", "*.TXT");
    listing.selectedIndex = 1;  // a marker: a new listing would reset it
    // Another marker: a scan would write the file's real size over it.
    directory.entryTable[0].size = 4242;
    // The queue is used up in order: the text, the closing key, the check while the message is up,
    // then the space that ends the message. No key left over means that the message waited for the
    // space.
    headless::pushText(c.typed);
    headless::pushKey(c.lastKey);
    headless::pushCheck([] { EXPECT_EQ(fixture::textAt(25, 12, 18), "          FAILED !"); });
    headless::pushKey(keys::ascii(' '));
    handleKey(keys::ascii('p'));
    EXPECT_EQ(headless::keysLeft(), 0u);
    // The operating system's directory is compared as well as the model's copy of it, since a
    // failed change could leave the two apart.
    EXPECT_EQ(osDirectory(), "C:\\DOS");
    EXPECT_STREQ(directory.currentPath, "C:\\DOS");
    EXPECT_STREQ(directory.fileMask, "*.TXT");
    EXPECT_EQ(header(), padded("PATH   :  C:\\DOS\\*.TXT"));
    EXPECT_EQ(uint64_t{directory.entryTable[0].size}, 4242u);
    EXPECT_EQ(listing.selectedIndex, 1);
    EXPECT_EQ(shell.strayKeyCount, 0);
    EXPECT_FALSE(popups.active);
}

// The first case names a drive that exists and a directory that does not, so the drive must be put
// back too. The Escape case types a path that exists, so only the key makes it fail.
INSTANTIATE_TEST_SUITE_P(All, FailedPaths,
                         ::testing::Values(FailedCase{"OtherDriveMissingPath", "D:\\NOSUCH\\DEEPER", keys::Enter},
                                           FailedCase{"EmptyEntry", "", keys::Enter},
                                           FailedCase{"Escape", "C:\\GAMES", keys::Escape},
                                           FailedCase{"UnmappedDrive", "Q:", keys::Enter}),
                         [](const ::testing::TestParamInfo<FailedCase>& info) { return std::string(info.param.name); });

// Starts on entry 1, row 2, so that the return to the first entry is visible. The mask does not
// match the parent entry either, which leaves one record, lastIndex 0.
TEST_F(PathCommands, PromptForANewMask) {
    startListing("GAMES");
    listing.selectedIndex = 1;
    listing.rowInColumn = 2;
    headless::pushCheck([] { EXPECT_EQ(fixture::textAt(10, 12, 21), "   Enter new mask :  "); });
    typeAtPrompt("*.exe");
    handleKey(keys::ascii('a'));
    EXPECT_STREQ(directory.fileMask, "*.EXE");
    EXPECT_EQ(directory.lastIndex, 0);
    EXPECT_EQ(header(), padded("PATH   :  C:\\GAMES\\*.EXE"));
    expectOnFirstEntry();
    expectHighlightOnRow1();
    expectWindowOnColumn(1, 40);
}

// The comparison of masks ignores case. Even without a scan the stray keys must be cleared.
TEST_F(PathCommands, SameMaskInAnyCaseIsNotScannedAgain) {
    startListing("GAMES", "*.EXE");
    directory.entryTable[0].size = 4242;  // a rescan would put 300 back
    typeAtPrompt("*.exe");
    handleKey(keys::ascii('a'));
    EXPECT_STREQ(directory.fileMask, "*.EXE");
    EXPECT_EQ(uint64_t{directory.entryTable[0].size}, 4242u);
    EXPECT_EQ(shell.strayKeyCount, 0);
}

struct FallbackCase {
    const char* name;
    const char* typed;
};

class MaskFallbacks : public PathCommands, public ::testing::WithParamInterface<FallbackCase> {};

// Nothing listed with the new mask: the old one is listed again, from the
// first entry.
TEST_P(MaskFallbacks, ListTheOldMaskAgainFromTheFirstEntry) {
    // Here the planted size has to disappear, since the old mask is scanned again, while
    // FailedPaths expects it to stay. Row 3 goes with entry 2 on the page at 0.
    startListing("DOS");
    listing.selectedIndex = 2;
    listing.rowInColumn = 3;
    directory.entryTable[0].size = 4242;
    typeAtPrompt(GetParam().typed);
    handleKey(keys::ascii('a'));
    EXPECT_STREQ(directory.fileMask, "*.*");
    EXPECT_EQ(directory.lastIndex, 4);
    EXPECT_NE(uint64_t{directory.entryTable[0].size}, 4242u);
    EXPECT_EQ(header(), padded("PATH   :  C:\\DOS\\*.*"));
    expectOnFirstEntry();
    expectHighlightOnRow1();
}

// The three masks fail in different ways but must end alike. The last has 15 characters, more than
// the 12 of a full name with its dot and extension.
INSTANTIATE_TEST_SUITE_P(All, MaskFallbacks,
                         ::testing::Values(FallbackCase{"MatchesNothing", "*.XYZ"}, FallbackCase{"Empty", ""},
                                           FallbackCase{"TooLong", "ABCDEFGH.EXE???"}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) {
                             // This becomes the end of the test's name, so it must be unique in
                             // the list and made of letters and digits.
                             return std::string(info.param.name);
                         });

// Old and new mask both list nothing, so falling back to the old one gives -1 again. No "*.*"
// steps in, as it would with an outcome from rescanOrAllFiles.
TEST_F(PathCommands, MaskWithAnEmptyListingAlreadyIsListedAgain) {
    startListing("DOS", "*.XYZ");
    ASSERT_EQ(directory.lastIndex, -1);
    typeAtPrompt("*.XYZ");
    handleKey(keys::ascii('a'));
    EXPECT_STREQ(directory.fileMask, "*.XYZ");
    EXPECT_EQ(directory.lastIndex, -1);
    EXPECT_EQ(shell.strayKeyCount, 0);
}

}  // namespace
