// Folders deeper than a DOS path holds, on a tree twelve folders deep of
// eleven-character names: each folder too deep for its drive is shown as the
// root of a drive of its own, and ".." there leads back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "launcher/command_table.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/posix/names/names.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/view_fixture.h"
#include "view/selection.h"

namespace {

using fixture::pushRepeated;
using fixture::textAt;
using headless::pushCheck;
using headless::pushKey;
using headless::pushText;

constexpr int Depth = 12;
// Level 7 is the deepest that fits below C:\ (seven aliases of eight
// characters); level 8 is the first that does not.
constexpr int DeepestThatFits = 7;
// A whole run keeps its configuration on Z (support/user_configuration.h),
// so the letters for deep folders begin at Y.
constexpr char FirstLetter = 'Y';
constexpr uint8_t Bar = 0x13;

std::string level(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "level%02d-abc", k);
    return name;
}

// The host path of level `to` below the drive's root.
std::string below(int to) {
    std::string path;
    for (int k = 1; k <= to; ++k) path += (k > 1 ? "/" : "") + level(k);
    return path;
}

std::string alias(const std::string& hostName) {
    Alias found;
    firstAliasOf(hostName.c_str(), hostName.size(), &found);
    char text[13];
    aliasText(found, text);
    return text;
}

// The DOS form of levels `from` to `to`, one alias each.
std::string dosLevels(int from, int to) {
    std::string path;
    for (int k = from; k <= to; ++k) path += (k > from ? "\\" : "") + alias(level(k));
    return path;
}

std::string pathLine() { return fixture::trimmed(textAt(3, 1, 42)); }

// The path shown for level k on the way down from C:\, the first level too
// deep being the root of drive Y.
std::string shownPath(int k) {
    if (k <= DeepestThatFits) return "C:\\" + dosLevels(1, k);
    return std::string(1, FirstLetter) + ":\\" + dosLevels(DeepestThatFits + 2, k);
}

// The bar stands on the entry, in the first column.
void expectSelected(int32_t index, const std::string& name) {
    EXPECT_EQ(listing.selectedIndex, index);
    EXPECT_EQ(std::string(selectedName()), name);
    EXPECT_EQ(viewfixture::uniformAttribute(1, 40, 4 + index), Bar) << headless::screenText();
}

class DeepFolders : public fixture::DriveTest {
protected:
    // Every level holds A.TXT, then the next level: the way down is entry 2
    // of a folder (after ".." and A.TXT), entry 1 of the drive's root.
    // Level 7 holds a second deep folder, OTHER-ABCD, after level 8.
    void SetUp() override {
        drive.file("a.txt");
        for (int k = 1; k <= Depth; ++k) {
            drive.folder(below(k));
            drive.file(below(k) + "/a.txt");
        }
        drive.folder(below(DeepestThatFits) + "/other-abcd");
        unsetenv("JOX_LASTDIR");
    }
    void TearDown() override { unsetenv("JOX_LASTDIR"); }

    // From level `from` (0: the drive's root) down to `to`, by Enter on the
    // next level each time.
    static void walkDown(int from, int to, const std::function<void(int)>& atLevel = nullptr) {
        for (int k = from + 1; k <= to; ++k) {
            pushRepeated(keys::Down, k == 1 ? 1 : 2);
            pushKey(keys::Enter);
            if (atLevel) pushCheck([k, atLevel] { atLevel(k); });
        }
    }
    static void copySelectedTo(const std::string& destination) {
        pushKey(keys::ascii('c'));
        pushText(destination.c_str());
        pushKey(keys::Enter);
    }
};

TEST_F(DeepFolders, EnterToTheBottomAndDotDotBackToTheTopRestoreTheSelectionAtEveryLevel) {
    startIn();
    walkDown(0, Depth, [](int k) {
        EXPECT_EQ(std::string(directory.currentPath), shownPath(k));
        expectSelected(0, "..");
    });
    for (int k = Depth - 1; k >= 0; --k) {
        pushKey(keys::Enter);  // ".." is selected after each step down or up
        pushCheck([k] {
            EXPECT_EQ(std::string(directory.currentPath), k == 0 ? "C:\\" : shownPath(k));
            expectSelected(k == 0 ? 1 : 2, alias(level(k + 1)));
        });
        pushRepeated(keys::Up, k == 0 ? 1 : 2);
    }
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
}

// The root of a deep folder's drive lists its parent entry, counted as in
// any folder, and the line under the listing tells which host folder it is.
TEST_F(DeepFolders, TheRootOfADeepFolderDriveListsDotDotAndNamesItsHostFolder) {
    startIn(below(DeepestThatFits));
    pushRepeated(keys::Down, 2);
    pushKey(keys::Enter);
    pushCheck([this] {
        EXPECT_EQ(pathLine(), std::string("PATH   :  ") + FirstLetter + ":\\*.*");
        EXPECT_EQ(fixture::trimmed(textAt(3, 2, 20)), "FILES  :  2");
        EXPECT_EQ(textAt(1, 4, 12), "        ..  ");
        // The end of the host path, which tells it from its neighbours, is
        // what the line keeps where the whole does not fit.
        std::string host = drive.host(below(DeepestThatFits + 1));
        ASSERT_GT(host.size(), 77u);
        EXPECT_EQ(headless::cellChar(3, 21), 0xAE);
        EXPECT_EQ(textAt(4, 21, 76), host.substr(host.size() - 76));
    });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
}

struct PathCase {
    const char* name;
    std::function<void()> keys;
    std::function<std::string()> shown;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

const PathCase PathCases[] = {
    {"PToAFolderTooDeepForItsDrive",
     [] {
         pushKey(keys::ascii('p'));
         pushText((alias(level(8)) + "\r").c_str());
     },
     [] { return std::string(1, FirstLetter) + ":\\"; }},
    {"PToAPathOnTheDeepFolderDriveAfterLeavingIt",
     [] {
         pushRepeated(keys::Down, 2);
         pushKey(keys::Enter);
         pushKey(keys::Enter);  // ".." back to level 7
         pushKey(keys::ascii('p'));
         pushText((std::string(1, FirstLetter) + ":\\" + dosLevels(9, 10) + "\r").c_str());
     },
     [] { return std::string(1, FirstLetter) + ":\\" + dosLevels(9, 10); }},
};

class DeepFolderPaths : public DeepFolders, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DeepFolderPaths, ShowTheFolder) {
    const PathCase& c = GetParam();
    startIn(below(DeepestThatFits));
    c.keys();
    pushCheck([&c] { EXPECT_EQ(std::string(directory.currentPath), c.shown()); });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
}

INSTANTIATE_TEST_SUITE_P(, DeepFolderPaths, ::testing::ValuesIn(PathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The start argument names the bottom itself: each ".." needs a letter of
// its own, until a folder fits below C:\ again, and a letter nothing holds
// any more is taken back for the next.
TEST_F(DeepFolders, OnTheWayUpFromTheBottomLettersAreTakenBack) {
    startIn();
    const char* expected[] = {"X:\\", "Y:\\", "X:\\", "Y:\\"};  // levels 11 to 8
    pushCheck([] { EXPECT_EQ(std::string(directory.currentPath), "Y:\\"); });
    for (const char* path : expected) {
        pushKey(keys::Enter);
        pushCheck([path] { EXPECT_EQ(std::string(directory.currentPath), path); });
    }
    pushKey(keys::Enter);
    pushCheck([] { EXPECT_EQ(std::string(directory.currentPath), shownPath(DeepestThatFits)); });
    pushKey(keys::Escape);
    std::string bottom = drive.host(below(Depth));
    EXPECT_EQ(viewfixture::runJox({bottom.c_str()}), 0);
}

TEST_F(DeepFolders, AtTheBottomACommandAndXGetTheHostPath) {
    startIn();
    setenv("JOX_LASTDIR", drive.host("lastdir").c_str(), 1);
    pushCheck([] {
        uint8_t* slot = commandSlot(0);  // Space
        std::memset(slot, 0, CommandTextSize);
        std::strcpy(reinterpret_cast<char*>(slot), "printf %s %A > got");
        slot[SlotAskForArguments] = 'n';
        slot[SlotPauseAfterReturn] = 'n';
    });
    walkDown(0, Depth);
    pushKey(keys::ascii(' '));
    pushCheck([] { EXPECT_EQ(std::string(directory.currentPath), shownPath(Depth)); });
    pushKey(keys::ascii('x'));
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_EQ(drive.contents(below(Depth) + "/got"), drive.host(below(Depth)));
    EXPECT_EQ(drive.contents("lastdir"), drive.host(below(Depth)));
}

// A copy names the bottom on the deep folder's drive; that drive, named in
// the last destination, is then kept from the next deep folder.
TEST_F(DeepFolders, ACopyIntoTheBottomKeepsItsDrive) {
    startIn(below(DeepestThatFits));
    pushRepeated(keys::Down, 2);
    pushKey(keys::Enter);
    pushKey(keys::Enter);  // back on level 7, level 8 selected
    pushKey(keys::Up);     // A.TXT
    copySelectedTo(std::string(1, FirstLetter) + ":\\" + dosLevels(9, Depth) + "\\COPY.TXT");
    pushCheck([] { EXPECT_EQ(std::string(directory.currentPath), shownPath(DeepestThatFits)); });
    pushRepeated(keys::Down, 2);  // OTHER-ABCD
    pushKey(keys::Enter);
    pushCheck([] { EXPECT_EQ(std::string(directory.currentPath), "X:\\"); });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_TRUE(drive.exists(below(Depth) + "/copy.txt"));
}

struct HeldCase {
    const char* name;
    bool copyOnTheDrive;  // the last destination names it
    bool entered;
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

const HeldCase HeldCases[] = {
    {"ALetterNothingHoldsIsTakenBack", false, true},
    {"WithEveryFreeLetterHeldTheFolderIsNotEntered", true, false},
};

class HeldLetters : public DeepFolders, public ::testing::WithParamInterface<HeldCase> {};

// C to X mapped, Z the configuration's: Y is the one letter left.
TEST_P(HeldLetters, DecideWhetherADeepFolderIsEntered) {
    const HeldCase& c = GetParam();
    fixture::TempFolder other;
    std::string drives = "C=" + drive.root();
    for (char letter = 'D'; letter <= 'X'; ++letter) drives += std::string(",") + letter + "=" + other.root();
    fixture::startPlatform(drives, drive.host(below(DeepestThatFits)));
    pushRepeated(keys::Down, 2);
    pushKey(keys::Enter);  // Y:\, level 8
    if (c.copyOnTheDrive) {
        pushKey(keys::Down);  // A.TXT
        copySelectedTo("Y:\\" + alias(level(9)) + "\\COPY.TXT");
        pushKey(keys::Up);
    }
    pushKey(keys::Enter);         // back on level 7
    pushRepeated(keys::Down, 1);  // OTHER-ABCD
    pushKey(keys::Enter);
    pushCheck([&c] {
        EXPECT_EQ(std::string(directory.currentPath), c.entered ? "Y:\\" : shownPath(DeepestThatFits));
        if (!c.entered) expectSelected(3, alias("other-abcd"));
    });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
}

INSTANTIATE_TEST_SUITE_P(, HeldLetters, ::testing::ValuesIn(HeldCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
