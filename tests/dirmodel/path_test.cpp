// The current path, and a typed path (a drive, folders and a mask) made the
// current one, on real folders mapped as drives C and D.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dirmodel/path.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/two_drives.h"

namespace {

using Paths = fixture::TwoDrives;


TEST_F(Paths, RebuildCurrentPathFollowsTheOperatingSystem) {
    start("DOS/UTIL");
    // Filling the whole field with x makes anything the rebuild leaves behind visible.
    std::memset(directory.currentPath, 'x', PathSize);
    rebuildCurrentPath();
    EXPECT_STREQ(directory.currentPath, "C:\\DOS\\UTIL");
    // C:\DOS\UTIL has 11 characters, so all bytes from index 11 to the end must be zero. A rebuild
    // that wrote only the text and one terminator would leave x's here and fail.
    EXPECT_EQ(std::string(directory.currentPath + 11, PathSize - 11), std::string(PathSize - 11, '\0'));
    ASSERT_EQ(changeDirectory("\\"), 0);
    rebuildCurrentPath();
    EXPECT_STREQ(directory.currentPath, "C:\\");
    // Drives count from 0 for A, so 3 is D.
    ASSERT_EQ(selectDrive(3), 0);
    rebuildCurrentPath();
    EXPECT_STREQ(directory.currentPath, "D:\\");
}

struct PathCase {
    const char* name;
    const char* path;
    // What setPathFromSpec returns: 0 when the path was accepted, 1 when it was refused.
    int result;
    const char* currentPath;  // also the operating system's current directory
    // The mask expected afterwards. It is *.* when the text names none, and also when the path is
    // refused.
    const char* mask;
};

class PathForms : public Paths, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathForms, SetDriveDirectoryAndMask) {
    const PathCase& c = GetParam();
    start();
    // setPathFromSpec writes into its argument, so the literal is copied to a buffer first. The
    // longest row has 78 characters, which leaves room for an added backslash.
    char path[90] = {};
    std::strcpy(path, c.path);
    // No row expects *.OLD, so a call that left the old mask alone would fail in each of them, the
    // refused ones included.
    std::strcpy(directory.fileMask, "*.OLD");
    EXPECT_EQ(setPathFromSpec(path), c.result);
    EXPECT_STREQ(directory.currentPath, c.currentPath);
    EXPECT_STREQ(directory.fileMask, c.mask);
    // A result of 1 means that no change of directory took place.
    EXPECT_EQ(osDirectory(), c.result == 0 ? c.currentPath : "C:\\DOS");
}

// Where start() without an argument leaves the program. Relative rows are resolved from here: util
// becomes C:\DOS\UTIL.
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
    // The call above left D selected, so this one also has to bring drive C back.
    EXPECT_EQ(setPathFromSpec(other), 0);
    EXPECT_STREQ(other, "C:\\GAMES");
}

TEST_F(Paths, FailureOnAnotherDriveLeavesThatDriveSelected) {
    start();
    char path[32] = "D:\\NOSUCH\\*.*";
    EXPECT_EQ(setPathFromSpec(path), 1);
    // The drive is selected before the directory is tried, and the failure does not undo that.
    // Afterwards drive D is current while currentPath still says C:\DOS, so a caller that gets 1
    // cannot take the two to agree.
    EXPECT_EQ(getCurrentDrive(), 3);
    EXPECT_STREQ(directory.currentPath, "C:\\DOS");
}

}  // namespace
