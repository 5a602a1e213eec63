// The header: path and mask, the count rule, the directory size and the
// free space, and fields that overrun one another.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"
#include "view/status.h"

namespace {

using fixture::textAt;
using headless::pushCheck;
using viewfixture::uniformAttribute;

using fixture::trimmed;
std::string headerRow(int row) { return trimmed(headless::rowText(row)); }

class Header : public fixture::DriveTest {};

TEST_F(Header, RootCountsEveryEntryAndHasOneBackslash) {
    drive.file("a.txt", 100);
    drive.file("b.txt", 23);
    drive.folder("sub");
    startIn();

    pushCheck([] {
        EXPECT_EQ(headerRow(1), "  PATH   :  C:\\*.*" + std::string(26, ' ') + "DIRECTORY SIZE  :  123");
        EXPECT_EQ(textAt(1, 2, 63), "  FILES  :  3" + std::string(31, ' ') + "SPACE LEFT      :  ");
        EXPECT_EQ(uniformAttribute(1, 80, 1), 0x30);
        EXPECT_EQ(uniformAttribute(1, 80, 2), 0x30);
        // Row 3 belongs to no one: start-up left it blank and black.
        EXPECT_EQ(headless::rowText(3), std::string(80, ' '));
        EXPECT_EQ(uniformAttribute(1, 80, 3) & 0xF0, 0);
    });
    viewfixture::runJox();
}

struct CountCase {
    const char* name;
    const char* argument;  // relative to the fixture root
    const char* path;
    int files;
};

// The parent entry is record 0 of a subdirectory listed with *.* and is not
// counted; a mask it does not match lists only files, all counted.
constexpr CountCase CountCases[] = {
    {"SubdirectoryLeavesOutTheParentEntry", "sub", "  PATH   :  C:\\SUB\\*.*", 2},
    {"SubdirectoryWithNothingInItCountsNothing", "sub/empty", "  PATH   :  C:\\SUB\\EMPTY\\*.*", 0},
    {"MaskThatMissesTheParentCountsEveryEntry", "sub/*.TXT", "  PATH   :  C:\\SUB\\*.TXT", 1},
};

class HeaderCount : public Header, public ::testing::WithParamInterface<CountCase> {};

TEST_P(HeaderCount, FollowsTheRule) {
    const CountCase& c = GetParam();
    drive.folder("sub/empty");
    drive.file("sub/one.txt", 5);
    startIn();

    pushCheck([&c] {
        EXPECT_EQ(textAt(1, 1, 44), c.path + std::string(44 - std::string(c.path).size(), ' '));
        EXPECT_EQ(trimmed(textAt(1, 2, 44)), "  FILES  :  " + std::to_string(c.files));
        EXPECT_EQ(trimmed(textAt(45, 1, 36)), "DIRECTORY SIZE  :  " + std::string(c.files == 0 ? "0" : "5"));
    });
    viewfixture::runJox({c.argument});
}

INSTANTIATE_TEST_SUITE_P(, HeaderCount, ::testing::ValuesIn(CountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Header, SizesOfTwoGigabytesAndMoreShowTheirTrueFigures) {
    viewfixture::sparseFile(drive, "three.img", 3ull << 30);
    viewfixture::sparseFile(drive, "five.img", 5ull << 30);
    startIn();

    pushCheck([] {
        EXPECT_EQ(trimmed(textAt(45, 1, 36)), "DIRECTORY SIZE  :  8589934592");
        EXPECT_EQ(textAt(1, 4, 25), "    THREE.IMG  3221225472");
        EXPECT_EQ(textAt(1, 5, 25), "     FIVE.IMG  5368709120");
    });
    viewfixture::runJox();
}

TEST_F(Header, FreeSpaceIsTheDrivesOwn) {
    startIn();

    pushCheck([this] {
        std::string figure = trimmed(textAt(64, 2, 17));
        ASSERT_FALSE(figure.empty());
        EXPECT_EQ(figure.find_first_not_of("0123456789"), std::string::npos) << figure;
        struct statvfs disk;
        ASSERT_EQ(statvfs(drive.root().c_str(), &disk), 0);
        double expected = static_cast<double>(disk.f_bavail) * disk.f_frsize;
        // Other tests write to the same disk meanwhile.
        EXPECT_NEAR(std::strtod(figure.c_str(), nullptr), expected, expected * 0.02 + 1e8);
    });
    viewfixture::runJox();
}

TEST_F(Header, DriveThatCannotBeReadShowsUnknown) {
    drive.folder("gone");
    fixture::startPlatform("C=" + drive.root() + ",D=" + drive.host("gone"), drive.root());
    ASSERT_EQ(selectDrive(3), 0);
    std::filesystem::remove(drive.host("gone"));

    showStatus();
    EXPECT_EQ(trimmed(textAt(45, 2, 36)), "SPACE LEFT      :  UNKNOWN");
    EXPECT_EQ(trimmed(textAt(1, 1, 44)), "  PATH   :  D:\\");
}

TEST_F(Header, LongPathsRunOnAndAreOverwrittenByTheLaterFields) {
    // C:\ and five folders of 8 letters: 47 characters, so the path field
    // passes column 45 and the size field is written over it.
    std::string folders = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee";
    drive.folder(folders);
    drive.file(folders + "/x.txt", 9);
    startIn(folders);

    pushCheck([] {
        EXPECT_EQ(textAt(1, 1, 44), "  PATH   :  C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DD");
        EXPECT_EQ(trimmed(textAt(45, 1, 36)), "DIRECTORY SIZE  :  9");
    });
    viewfixture::runJox();
}

TEST_F(Header, PathLongerThanTheRowGoesOnAtTheStartOfTheNextRow) {
    // A path of 64 characters and the mask *.TXT make a field of 80
    // characters from column 3: its last two reach row 2.
    std::string folders = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/ggggggg";
    drive.folder(folders);
    drive.file(folders + "/x.txt");
    startIn(folders);

    headless::pushKey(keys::ascii('a'));
    headless::pushText("*.txt\r");
    pushCheck([] {
        EXPECT_EQ(std::string(directory.currentPath), "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGG");
        EXPECT_EQ(textAt(69, 1, 12), "\\GGGGGGG\\*.T");
        // The count is written over the rest from column 3.
        EXPECT_EQ(textAt(1, 2, 13), "XTFILES  :  1");
    });
    viewfixture::runJox();
}

TEST_F(Header, CountsBeyondSixteenBitsAreTrue) {
    drive.keepCreationOrder = false;
    for (int i = 0; i < 33000; ++i) drive.file("f" + std::to_string(i));
    startIn();

    pushCheck([] { EXPECT_EQ(trimmed(textAt(1, 2, 44)), "  FILES  :  33000"); });
    viewfixture::runJox();
}

}  // namespace
