// Start-up and exit: the start argument as a Linux user types it, the mask
// fallback, the screen checks (a terminal resized during them too), and
// where the user is left afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"

namespace {

using fixture::textAt;
using headless::pushCheck;
using headless::pushKey;

// Row 1 holds the path line from column 3 on. The blanks that fill the 42 characters are cut, so a
// case can name just the text, such as PATH   :  C:\SRC\*.*.
std::string pathLine() { return fixture::trimmed(textAt(3, 1, 42)); }

class Startup : public fixture::DriveTest {
protected:
    void SetUp() override {
        drive.folder("src/lib");
        drive.file("src/main.c");
        drive.file("src/util.c");
        drive.file("src/notes.txt");
        drive.file("top.txt");
        // A value left in the tester's own environment would make jox write a file in tests that
        // do not expect one.
        unsetenv("JOX_LASTDIR");
    }
    void TearDown() override { unsetenv("JOX_LASTDIR"); }
};

struct ArgumentCase {
    const char* name;
    const char* startIn;   // relative to the drive root
    const char* argument;  // nullptr for none; "@" stands for the drive root's host path
    const char* pathLine;
    // Index of the last entry, one less than the number listed: 0 means a single entry, not an
    // empty listing.
    int32_t lastIndex;
};

const ArgumentCase ArgumentCases[] = {
    {"NoArgumentListsTheStartDirectory", "src", nullptr, "PATH   :  C:\\SRC\\*.*", 4},
    {"AbsoluteHostPath", "", "@/src", "PATH   :  C:\\SRC\\*.*", 4},
    {"RelativeHostPath", "", "src/lib", "PATH   :  C:\\SRC\\LIB\\*.*", 0},
    {"ParentOfTheWorkingDirectory", "src/lib", "..", "PATH   :  C:\\SRC\\*.*", 4},
    {"DotDotAndAFolder", "src", "../src/lib", "PATH   :  C:\\SRC\\LIB\\*.*", 0},
    {"RelativePathWithAMask", "", "src/*.c", "PATH   :  C:\\SRC\\*.C", 1},
    {"MaskAloneInTheWorkingDirectory", "src", "*.txt", "PATH   :  C:\\SRC\\*.TXT", 0},
    {"MaskThatMatchesNothingFallsBackToAll", "", "src/*.zzz", "PATH   :  C:\\SRC\\*.*", 4},
    {"PathThatDoesNotExistKeepsTheStartDirectory", "src", "nowhere/at/all", "PATH   :  C:\\SRC\\*.*", 4},
    // What a DOS user types, where no host entry has that name.
    {"DosPath", "", "c:\\src", "PATH   :  C:\\SRC\\*.*", 4},
    {"DosDriveWithAMask", "src", "C:*.TXT", "PATH   :  C:\\SRC\\*.TXT", 0},
};

class StartupArgument : public Startup, public ::testing::WithParamInterface<ArgumentCase> {};

// The check is queued ahead of Escape, so it sees the first listing while jox runs, and Escape
// then ends the run with code 0.
TEST_P(StartupArgument, SetsPathAndMask) {
    const ArgumentCase& c = GetParam();
    // This resets the headless device, so it has to come before the check and the key are queued.
    startIn(c.startIn);
    // A std::string cannot be built from a null pointer. The empty text is a placeholder here:
    // with nullptr the run below passes no argument at all, not an empty one.
    std::string argument = c.argument == nullptr ? "" : c.argument;
    // Searching backwards from position 0 is a starts-with test, so an @ further on is left alone.
    // For @/src the host path of the drive root replaces the @ and /src follows it.
    if (argument.rfind("@", 0) == 0) argument = drive.root() + argument.substr(1);
    pushCheck([&c] {
        EXPECT_EQ(pathLine(), c.pathLine);
        EXPECT_EQ(directory.lastIndex, c.lastIndex);
        EXPECT_EQ(listing.selectedIndex, 0);
    });
    pushKey(keys::Escape);
    // argument has to outlive this call, since c_str() points into it.
    int code = c.argument == nullptr ? viewfixture::runJox() : viewfixture::runJox({argument.c_str()});
    EXPECT_EQ(code, 0);
}

INSTANTIATE_TEST_SUITE_P(, StartupArgument, ::testing::ValuesIn(ArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, DosDriveArgumentListsTheRootOfThatDrive) {
    // startIn maps drive C alone, so the platform is started directly. The working directory is
    // the root of C, which makes D: a change of drive and not just a repeat of the current one.
    fixture::startPlatform("C=" + drive.root() + ",D=" + drive.host("src"), drive.root());
    pushCheck([] {
        EXPECT_EQ(pathLine(), "PATH   :  D:\\*.*");
        // LIB is in the first row here, although src lists another entry before it when reached
        // through C: as the root of D it has no way up.
        EXPECT_EQ(textAt(1, 4, 9), "      LIB");
    });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox({"D:"}), 0);
}

// The deepest directory a path can hold (63 characters after C:\), with a mask.
TEST_F(Startup, LongestDirectoryWithAMask) {
    std::string host = "aaaaaaa1/aaaaaaa2/aaaaaaa3/aaaaaaa4/aaaaaaa5/aaaaaaa6/abcdefg.h";
    drive.folder(host);
    drive.file(host + "/x.txt");
    // The mask must leave this one out, or lastIndex would be 1.
    drive.file(host + "/y.c");
    startIn("");
    std::string argument = host + "/*.txt";
    pushCheck([] {
        EXPECT_STREQ(directory.currentPath,
                     "C:\\AAAAAAA1\\AAAAAAA2\\AAAAAAA3\\AAAAAAA4\\AAAAAAA5\\AAAAAAA6\\ABCDEFG.H");
        EXPECT_EQ(std::string(directory.currentPath).size(), 66u);
        EXPECT_STREQ(directory.fileMask, "*.TXT");
        EXPECT_EQ(directory.lastIndex, 0);
    });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox({argument.c_str()}), 0);
}

TEST_F(Startup, FirstScreenHasTheHeaderTheListingAndTheBar) {
    startIn();
    pushCheck([] {
        EXPECT_EQ(pathLine(), "PATH   :  C:\\*.*");
        EXPECT_EQ(textAt(1, 4, 9), "      SRC");
        EXPECT_EQ(viewfixture::uniformAttribute(1, 40, 4), 0x13);
        EXPECT_EQ(screenAtStart.startupVideoMode, 3);
        // The shape while jox runs. After the run the test expects 0x0607, so a missing restore
        // shows as a difference.
        EXPECT_EQ(currentScreen().cursorShape, 0x2000);
        EXPECT_TRUE(headless::terminalHeld());
    });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
    // The terminal, the cursor and the whole screen are given back.
    EXPECT_FALSE(headless::terminalHeld());
    EXPECT_EQ(currentScreen().cursorShape, 0x0607);
    EXPECT_EQ(headless::standardOutput(), "");
}

struct SmallScreenCase {
    const char* name;
    int width, height;
};

// Each size is one short in one direction and just large enough in the other, so each limit is
// tested alone.
const SmallScreenCase SmallScreens[] = {{"SeventyNineColumns", 79, 25}, {"TwentyFourRows", 80, 24}};

class StartupSmallScreen : public Startup, public ::testing::WithParamInterface<SmallScreenCase> {};

TEST_P(StartupSmallScreen, SaysSoWaitsForAKeyAndEndsWithOne) {
    startIn();
    // Has to follow startIn, which resets the device.
    headless::setScreen(GetParam().width, GetParam().height, true);
    pushKey(keys::ascii('q'));
    EXPECT_EQ(viewfixture::runJox(), 1);
    // The q was taken, so the message did wait for a key before the run ended.
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(headless::standardOutput(),
              "\n\n   Sorry, this program requires a screen of 80 columns wide and 25 rows tall !\n"
              "\n\n\t            \t     Wait till next version !!\n\n\n");
    EXPECT_FALSE(headless::terminalHeld());
    // Nothing was changed: no start path was built, no directory left.
    char directory[65];
    // Gives the directory without the drive and the first backslash, so the root where startIn
    // began is the empty string. The local array hides the global directory of the browser state
    // here.
    getCurrentDirectory(directory);
    EXPECT_STREQ(directory, "");
}

INSTANTIATE_TEST_SUITE_P(, StartupSmallScreen, ::testing::ValuesIn(SmallScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// Most terminal windows open at 80 x 24: made large enough while the size
// message waits for its key, start-up goes on; otherwise the key still ends it.
struct ResizedScreenCase {
    const char* name;
    int width, height;                // at start
    int resizedWidth, resizedHeight;  // while the message waits
    bool runs;
};

// The last case grows in width alone: 120 columns do not make up for the 25th row.
const ResizedScreenCase ResizedScreens[] = {
    {"TwentyFourRowsMadeTwentyFive", 80, 24, 80, 25, true},
    {"SeventyNineColumnsMadeLarger", 79, 25, 120, 40, true},
    {"MadeWiderButNoTaller", 80, 24, 120, 24, false},
};

class StartupResizedScreen : public Startup, public ::testing::WithParamInterface<ResizedScreenCase> {};

TEST_P(StartupResizedScreen, GoesOnOnceTheScreenIsLargeEnough) {
    const ResizedScreenCase& resized = GetParam();
    startIn();
    headless::setScreen(resized.width, resized.height, true);
    // Queued before the key, so the new size arrives while the message is still waiting. In the
    // cases that run, no q is pushed: the resize itself has to let start-up go on, and Escape is
    // left for the listing.
    headless::pushResize(resized.resizedWidth, resized.resizedHeight);
    if (resized.runs) {
        pushCheck([] {
            EXPECT_EQ(pathLine(), "PATH   :  C:\\*.*");
            EXPECT_EQ(textAt(1, 4, 9), "      SRC");
            ScreenInfo info = getScreenInfo();
            // These values hold for the 120 by 40 case as well: jox keeps to 80 by 25 cells on a
            // larger terminal.
            EXPECT_EQ(info.screenWidth, 80);
            EXPECT_EQ(info.screenHeight, 25);
            EXPECT_TRUE(headless::terminalHeld());
        });
        pushKey(keys::Escape);
    } else {
        pushKey(keys::ascii('q'));
    }
    EXPECT_EQ(viewfixture::runJox(), resized.runs ? 0 : 1);
    EXPECT_EQ(headless::keysLeft(), 0u);
    // The message is printed before the resize arrives, so it is expected whether or not jox goes
    // on.
    EXPECT_EQ(headless::standardOutput(),
              "\n\n   Sorry, this program requires a screen of 80 columns wide and 25 rows tall !\n"
              "\n\n\t            \t     Wait till next version !!\n\n\n");
    EXPECT_FALSE(headless::terminalHeld());
}

INSTANTIATE_TEST_SUITE_P(, StartupResizedScreen, ::testing::ValuesIn(ResizedScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, TooLittleMemoryForTheTablesEndsWithOneAfterAKey) {
    // A heap budget of 12000 is too little for the tables. It stays in JOX_HEAP until the next
    // startPlatform, which clears it unless given a budget of its own.
    startIn("", 12000);
    // Read after startIn, so the difference covers the run alone and not the reset of the device.
    uint32_t start = headless::now();
    pushKey(keys::ascii('q'));
    EXPECT_EQ(viewfixture::runJox(), 1);
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(headless::now() - start, 5u);
    EXPECT_EQ(headless::standardOutput(), "\n\n      Cannot allocate sufficient memory from heap !\n\n\n");
    EXPECT_FALSE(headless::terminalHeld());
}

// Unlike a small screen, this is no reason to stop: the warning takes no key of its own, so the
// single Escape reaches the listing and the run ends with 0.
TEST_F(Startup, MonochromeTerminalIsWarnedAboutAndRuns) {
    startIn();
    headless::setScreen(80, 25, false);
    pushCheck([] {
        EXPECT_EQ(screenAtStart.startupVideoMode, 7);
        EXPECT_EQ(pathLine(), "PATH   :  C:\\*.*");
        EXPECT_EQ(textAt(1, 4, 9), "      SRC");
    });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_EQ(headless::standardOutput(),
              "\n\n      Sorry, this program was designed for a color monitor !\n"
              "\n\n               Be very careful on file attributes !\n");
}

// JOX_LASTDIR names a file that receives the host path of a directory when jox ends. These tests
// put it in the drive root and compare its whole content, so even a newline at the end would fail
// them.
class LastDirectory : public Startup {
protected:
    // Gives an empty string when the file is missing as well as when it is empty, so a test that
    // nothing was written has to ask drive.exists instead.
    std::string written() {
        std::ifstream in(drive.host("lastdir"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(LastDirectory, EscapeWritesTheStartDirectory) {
    startIn("src");
    setenv("JOX_LASTDIR", drive.host("lastdir").c_str(), 1);
    // Moves off the first entry of src, which is not LIB.
    pushKey(keys::Down);
    pushKey(keys::Enter);  // into LIB
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_EQ(written(), drive.host("src"));
}

// The same keys as in the Escape test, but the last one: X leaves the user in the folder shown,
// src/lib, not in the one jox started from.
TEST_F(LastDirectory, XWritesTheDirectoryShown) {
    startIn("src");
    setenv("JOX_LASTDIR", drive.host("lastdir").c_str(), 1);
    pushKey(keys::Down);
    pushKey(keys::Enter);  // into LIB
    pushKey(keys::ascii('X'));
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_EQ(written(), drive.host("src/lib"));
}

// Every letter taken, none of them holding the folder the user started in:
// the start folder is still where Escape sends the shell.
TEST_F(LastDirectory, EscapeWritesTheStartFolderThatHadNoDosPath) {
    // The letters map to src/lib, which lies below src, so no mapped folder contains src itself
    // and it cannot be written as a DOS path.
    std::string map;
    for (char letter = 'A'; letter < 'Z'; ++letter)
        map += std::string(map.empty() ? "" : ",") + letter + "=" + drive.host("src/lib");
    fixture::startPlatform(map, drive.host("src"));
    setenv("JOX_LASTDIR", drive.host("lastdir").c_str(), 1);
    // With no DOS path for the working directory, the listing begins at the root of C. The file
    // must still name src, not that root.
    pushCheck([] { EXPECT_EQ(pathLine(), "PATH   :  C:\\*.*"); });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_EQ(written(), drive.host("src"));
}

// SRC made beside src while jox runs: Escape goes back to the src it
// started in, and X to the src it shows, never into the newcomer.
TEST_F(LastDirectory, NamesTheDirectoryEnteredWhenAnotherTakesItsName) {
    for (uint16_t key : {keys::Escape, keys::ascii('x')}) {
        SCOPED_TRACE(key);
        // The second round would otherwise begin with the SRC that the first one made, and the
        // newcomer has to appear while jox is already inside src.
        std::filesystem::remove_all(drive.host("SRC"));
        // Escape is tested on the start folder, so that round begins in src. The x round begins at
        // the root and enters src by key, so it tests the directory shown.
        startIn(key == keys::Escape ? "src" : "");
        setenv("JOX_LASTDIR", drive.host("lastdir").c_str(), 1);
        if (key != keys::Escape) pushKey(keys::Enter);  // into SRC, listed first
        // Runs after the Enter queued above, so jox already shows src when the folder with the
        // same DOS name is made.
        pushCheck([this] {
            EXPECT_EQ(pathLine(), "PATH   :  C:\\SRC\\*.*");
            drive.folder("SRC");
        });
        pushKey(key);
        EXPECT_EQ(viewfixture::runJox(), 0);
        EXPECT_EQ(written(), drive.host("src"));
    }
}

TEST_F(LastDirectory, NothingIsWrittenWithoutTheVariable) {
    startIn("src");
    pushKey(keys::ascii('x'));
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_FALSE(drive.exists("lastdir"));
}

}  // namespace
