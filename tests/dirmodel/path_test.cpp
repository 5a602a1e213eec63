// The current path, the mask and the P and A commands, on real folders
// mapped as drives C and D.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dirmodel/entry_table.h"
#include "dirmodel/path.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "ui/popup.h"
#include "view/listing.h"
#include "view/selection.h"

namespace {

class Paths : public fixture::DriveTest {
protected:
    void SetUp() override {
        drive.folder("DOS/UTIL");
        drive.folder("DOS/SUB");
        drive.file("DOS/EDIT.COM", 100);
        drive.file("DOS/README.TXT", 20);
        drive.file("DOS/SUB/A.TXT");
        drive.folder("GAMES");
        drive.file("GAMES/PAC.EXE", 300);
        drive.file("GAMES/PAC.DAT", 30);
        drive.file("BATCH.BAT");
        second.folder("DATA");
    }
    void TearDown() override { releaseEntryTable(); }

    // Drive C with the working directory C:\<relative>, drive D beside it.
    void start(const std::string& relative = "DOS") {
        fixture::startPlatform("C=" + drive.root() + ",D=" + second.root(), drive.host(relative));
    }
    static std::string osDirectory() {
        char directory[65] = {};
        getCurrentDirectory(directory);
        return std::string(1, static_cast<char>('A' + getCurrentDrive())) + ":\\" + directory;
    }

    fixture::TempFolder second;
};

TEST_F(Paths, RebuildCurrentPathFollowsTheOperatingSystem) {
    start("DOS/UTIL");
    std::memset(browser.currentPath, 'x', PathSize);
    rebuildCurrentPath();
    EXPECT_STREQ(browser.currentPath, "C:\\DOS\\UTIL");
    EXPECT_EQ(std::string(browser.currentPath + 11, PathSize - 11), std::string(PathSize - 11, '\0'));
    ASSERT_EQ(changeDirectory("\\"), 0);
    rebuildCurrentPath();
    EXPECT_STREQ(browser.currentPath, "C:\\");
    ASSERT_EQ(selectDrive(3), 0);
    rebuildCurrentPath();
    EXPECT_STREQ(browser.currentPath, "D:\\");
}

struct PathCase {
    const char* name;
    const char* path;
    int result;
    const char* currentPath;  // also the operating system's current directory
    const char* mask;
};

class PathForms : public Paths, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathForms, SetDriveDirectoryAndMask) {
    const PathCase& c = GetParam();
    start();
    char path[90] = {};
    std::strcpy(path, c.path);
    std::strcpy(browser.fileMask, "*.OLD");
    EXPECT_EQ(setPathFromSpec(path), c.result);
    EXPECT_STREQ(browser.currentPath, c.currentPath);
    EXPECT_STREQ(browser.fileMask, c.mask);
    // A result of 1 means that no change of directory took place.
    EXPECT_EQ(osDirectory(), c.result == 0 ? c.currentPath : "C:\\DOS");
}

constexpr const char* Start = "C:\\DOS";

INSTANTIATE_TEST_SUITE_P(
    All, PathForms,
    ::testing::Values(
        PathCase{"Empty", "", 1, Start, "*.*"},
        PathCase{"Directory", "C:\\GAMES", 0, "C:\\GAMES", "*.*"},
        PathCase{"DirectoryAndMask", "c:\\games\\*.exe", 0, "C:\\GAMES", "*.EXE"},
        PathCase{"DirectoryEndingInBackslash", "C:\\GAMES\\", 0, "C:\\GAMES", "*.*"},
        PathCase{"DriveAlone", "C:", 0, "C:\\", "*.*"},
        PathCase{"Parent", "..", 0, "C:\\", "*.*"},
        PathCase{"RelativeDirectory", "util", 0, "C:\\DOS\\UTIL", "*.*"},
        PathCase{"RelativeWithMask", "SUB\\*.TXT", 0, "C:\\DOS\\SUB", "*.TXT"},
        PathCase{"FromTheRootWithMask", "\\GAMES\\*.EXE", 0, "C:\\GAMES", "*.EXE"},
        PathCase{"RootWithMask", "C:\\*.BAT", 0, "C:\\", "*.BAT"},
        PathCase{"RootWithoutDriveWithMask", "\\*.BAT", 0, "C:\\", "*.BAT"},
        PathCase{"MaskAlone", "*.txt", 0, Start, "*.TXT"},
        PathCase{"DriveAndMaskAlone", "C:*.TXT", 0, Start, "*.TXT"},
        PathCase{"DriveRelativeWithMask", "C:SUB\\*.TXT", 0, "C:\\DOS\\SUB", "*.TXT"},
        PathCase{"ForwardSlashes", "c:/games/*.exe", 0, "C:\\GAMES", "*.EXE"},
        PathCase{"LastPartNamingAFile", "C:\\GAMES\\PAC.EXE", 0, "C:\\GAMES", "PAC.EXE"},
        PathCase{"MaskOfThirteen", "C:\\GAMES\\ABCDEFGH.EX??", 0, "C:\\GAMES", "ABCDEFGH.EX??"},
        PathCase{"OtherDrive", "d:", 0, "D:\\", "*.*"},
        PathCase{"OtherDriveDirectory", "D:\\DATA", 0, "D:\\DATA", "*.*"},
        PathCase{"MissingDirectory", "C:\\NOSUCH\\*.*", 1, Start, "*.*"},
        PathCase{"MissingRelativeDirectory", "NOSUCH\\X", 1, Start, "*.*"},
        // A drive that does not answer: its path is not looked up on C.
        PathCase{"UnmappedDrive", "Q:\\GAMES\\*.EXE", 1, Start, "*.*"},
        PathCase{"UnmappedDriveAlone", "Q:", 1, Start, "*.*"},
        // Too long for the mask or the path: refused, not cut.
        PathCase{"MaskOfFourteen", "C:\\GAMES\\ABCDEFGH.EXE??", 1, Start, "*.*"},
        PathCase{"LongMaskAlone", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, Start, "*.*"},
        PathCase{"DirectoryPartOver66",
                 "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHH\\*.*", 1, Start,
                 "*.*"},
        PathCase{"LongRelativeDirectoryPart",
                 "AAAAAAAAAA\\BBBBBBBBBB\\CCCCCCCCCC\\DDDDDDDDDD\\EEEEEEEEEE\\FFFFFFFFFF\\GGGGGGGGGG\\H", 1, Start,
                 "*.*"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(Paths, TextIsUpperCasedInPlaceAndADriveAloneGainsItsBackslash) {
    start();
    char path[8] = "d:";
    EXPECT_EQ(setPathFromSpec(path), 0);
    EXPECT_STREQ(path, "D:\\");
    EXPECT_EQ(getCurrentDrive(), 3);
    char other[16] = "c:\\games";
    EXPECT_EQ(setPathFromSpec(other), 0);
    EXPECT_STREQ(other, "C:\\GAMES");
}

TEST_F(Paths, FailureOnAnotherDriveLeavesThatDriveSelected) {
    start();
    char path[32] = "D:\\NOSUCH\\*.*";
    EXPECT_EQ(setPathFromSpec(path), 1);
    EXPECT_EQ(getCurrentDrive(), 3);
    EXPECT_STREQ(browser.currentPath, "C:\\DOS");
}

// The listing as start-up shows it.
class PathCommands : public Paths {
protected:
    void startListing(const std::string& relative = "DOS", const char* mask = "*.*") {
        start(relative);
        std::strcpy(browser.fileMask, mask);
        scanDirectory(true);
        paintPage();
        selectColumn(ListingColumn::Full1);
        if (browser.lastIndex >= 0) paintRow(-1, -1, RowStyle::Highlighted);
        resetPositionMemory();
        browser.strayKeyCount = 2;
    }
    static void typeAtPrompt(const char* text) {
        headless::pushText(text);
        headless::pushKey(keys::Enter);
    }
    // Row 1 from column 3 up to where the directory size stands.
    static std::string header() { return fixture::textAt(3, 1, 40); }
    static std::string padded(const std::string& text) { return text + std::string(40 - text.size(), ' '); }
    static void expectOnFirstEntry() {
        EXPECT_EQ(browser.selectedIndex, 0);
        EXPECT_EQ(browser.topIndex, 0);
        EXPECT_EQ(browser.rowInColumn, 1);
        EXPECT_EQ(browser.strayKeyCount, 0);
        EXPECT_FALSE(browser.popupActive);
    }
    static void expectHighlightOnRow1() { EXPECT_EQ(headless::cellAttribute(1, 4), 0x13); }
    static void expectWindowOnColumn(int left, int right) {
        ScreenInfo info = getScreenInfo();
        EXPECT_EQ(info.winLeft, left);
        EXPECT_EQ(info.winRight, right);
        EXPECT_EQ(info.winTop, 4);
        EXPECT_EQ(info.winBottom, 19);
    }
};

TEST_F(PathCommands, PromptForANewPath) {
    startListing();
    headless::pushCheck([] {
        EXPECT_EQ(fixture::textAt(10, 12, 21), "   Enter new path :  ");
        EXPECT_EQ(headless::cellAttribute(10, 12), 0x53);
        EXPECT_EQ(headless::cellAttribute(70, 12), 0x53);
    });
    typeAtPrompt("C:\\GAMES");
    changePath();
    EXPECT_STREQ(browser.currentPath, "C:\\GAMES");
    EXPECT_EQ(header(), padded("PATH   :  C:\\GAMES\\*.*"));
    ASSERT_EQ(browser.lastIndex, 2);
    EXPECT_EQ(fixture::textAt(1, 4, 14), "        ..    ");
    EXPECT_EQ(fixture::textAt(1, 5, 14), "      PAC.EXE ");
    expectOnFirstEntry();
    expectHighlightOnRow1();
    expectWindowOnColumn(1, 40);
}

TEST_F(PathCommands, TypedMaskOnlyFindsTheDirectory) {
    startListing();
    typeAtPrompt("C:\\GAMES\\*.EXE");
    changePath();
    EXPECT_STREQ(browser.fileMask, "*.*");
    EXPECT_EQ(browser.lastIndex, 2);
    EXPECT_EQ(header(), padded("PATH   :  C:\\GAMES\\*.*"));
}

TEST_F(PathCommands, DriveAloneShowsItsRoot) {
    startListing();
    typeAtPrompt("d:");
    changePath();
    EXPECT_EQ(getCurrentDrive(), 3);
    EXPECT_EQ(header(), padded("PATH   :  D:\\*.*"));
    EXPECT_EQ(browser.lastIndex, 0);
    EXPECT_EQ(fixture::textAt(1, 4, 14), "     DATA     ");
}

TEST_F(PathCommands, ParentDirectory) {
    startListing("DOS/UTIL");
    typeAtPrompt("..");
    changePath();
    EXPECT_STREQ(browser.currentPath, "C:\\DOS");
    expectOnFirstEntry();
}

TEST_F(PathCommands, InBriefTheSelectionStartsInTheFirstBriefColumn) {
    startListing();
    browser.displayMode = DisplayMode::Brief;
    selectColumn(ListingColumn::Brief3);
    typeAtPrompt("\\GAMES");
    changePath();
    EXPECT_EQ(browser.activeColumn, ListingColumn::Brief1);
    expectWindowOnColumn(1, 27);
    expectOnFirstEntry();
}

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
    browser.selectedIndex = 1;  // a marker: a new listing would reset it
    browser.entryTable[0].size = 4242;
    headless::pushText(c.typed);
    headless::pushKey(c.lastKey);
    headless::pushCheck([] { EXPECT_EQ(fixture::textAt(25, 12, 18), "          FAILED !"); });
    headless::pushKey(keys::ascii(' '));
    changePath();
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(osDirectory(), "C:\\DOS");
    EXPECT_STREQ(browser.currentPath, "C:\\DOS");
    EXPECT_STREQ(browser.fileMask, "*.TXT");
    EXPECT_EQ(header(), padded("PATH   :  C:\\DOS\\*.TXT"));
    EXPECT_EQ(uint64_t{browser.entryTable[0].size}, 4242u);
    EXPECT_EQ(browser.selectedIndex, 1);
    EXPECT_EQ(browser.strayKeyCount, 0);
    EXPECT_FALSE(browser.popupActive);
}

INSTANTIATE_TEST_SUITE_P(All, FailedPaths,
                         ::testing::Values(FailedCase{"OtherDriveMissingPath", "D:\\NOSUCH\\DEEPER", keys::Enter},
                                           FailedCase{"EmptyEntry", "", keys::Enter},
                                           FailedCase{"Escape", "C:\\GAMES", keys::Escape},
                                           FailedCase{"UnmappedDrive", "Q:", keys::Enter}),
                         [](const ::testing::TestParamInfo<FailedCase>& info) { return std::string(info.param.name); });

TEST_F(PathCommands, PromptForANewMask) {
    startListing("GAMES");
    browser.selectedIndex = 1;
    browser.rowInColumn = 2;
    headless::pushCheck([] { EXPECT_EQ(fixture::textAt(10, 12, 21), "   Enter new mask :  "); });
    typeAtPrompt("*.exe");
    changeMask();
    EXPECT_STREQ(browser.fileMask, "*.EXE");
    EXPECT_EQ(browser.lastIndex, 0);
    EXPECT_EQ(header(), padded("PATH   :  C:\\GAMES\\*.EXE"));
    expectOnFirstEntry();
    expectHighlightOnRow1();
    expectWindowOnColumn(1, 40);
}

TEST_F(PathCommands, SameMaskInAnyCaseIsNotScannedAgain) {
    startListing("GAMES", "*.EXE");
    browser.entryTable[0].size = 4242;  // a rescan would put 300 back
    typeAtPrompt("*.exe");
    changeMask();
    EXPECT_STREQ(browser.fileMask, "*.EXE");
    EXPECT_EQ(uint64_t{browser.entryTable[0].size}, 4242u);
    EXPECT_EQ(browser.strayKeyCount, 0);
}

struct FallbackCase {
    const char* name;
    const char* typed;
};

class MaskFallbacks : public PathCommands, public ::testing::WithParamInterface<FallbackCase> {};

// Nothing listed with the new mask: the old one is listed again, from the
// first entry.
TEST_P(MaskFallbacks, ListTheOldMaskAgainFromTheFirstEntry) {
    startListing("DOS");
    browser.selectedIndex = 2;
    browser.rowInColumn = 3;
    browser.entryTable[0].size = 4242;
    typeAtPrompt(GetParam().typed);
    changeMask();
    EXPECT_STREQ(browser.fileMask, "*.*");
    EXPECT_EQ(browser.lastIndex, 4);
    EXPECT_NE(uint64_t{browser.entryTable[0].size}, 4242u);
    EXPECT_EQ(header(), padded("PATH   :  C:\\DOS\\*.*"));
    expectOnFirstEntry();
    expectHighlightOnRow1();
}

INSTANTIATE_TEST_SUITE_P(All, MaskFallbacks,
                         ::testing::Values(FallbackCase{"MatchesNothing", "*.XYZ"}, FallbackCase{"Empty", ""},
                                           FallbackCase{"TooLong", "ABCDEFGH.EXE???"}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PathCommands, MaskWithAnEmptyListingAlreadyIsListedAgain) {
    startListing("DOS", "*.XYZ");
    ASSERT_EQ(browser.lastIndex, -1);
    typeAtPrompt("*.XYZ");
    changeMask();
    EXPECT_STREQ(browser.fileMask, "*.XYZ");
    EXPECT_EQ(browser.lastIndex, -1);
    EXPECT_EQ(browser.strayKeyCount, 0);
}

}  // namespace
