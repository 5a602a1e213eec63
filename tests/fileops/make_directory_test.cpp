// K on a real drive: the prompt, a directory made by a plain name or a path
// with the user's umask and listed at once, and the names that fail.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_commands.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"

namespace {

using namespace filecommands;
using headless::pushCheck;
using headless::pushKey;

// The three entries take indexes 0 to 2 in the order they are made, so lastIndex is 2 before K and
// one more entry makes it 3.
class MakeDirectory : public FileCommands {
protected:
    void SetUp() override {
        drive.folder("sub");
        drive.file("file.txt");
        drive.file("last.txt");
        // The directory K makes lists after them.
        fixture::nextTick();
    }
    // Only queues the keys; they are read once press('k') runs the command. A check of the prompt
    // is therefore pushed before this call, and a check of the message after it.
    static void typeAtPrompt(const std::string& typed, uint16_t last = keys::Enter) {
        headless::pushText(typed.c_str());
        pushKey(last);
    }
};

struct MadeCase {
    const char* name;
    std::string typed;
    std::string made;  // on the host
    bool listed;       // in the current directory
};

// GoogleTest calls this to describe the parameter; without it the raw bytes of the struct would be
// printed.
void PrintTo(const MadeCase& c, std::ostream* out) { *out << c.name; }

class MadeDirectories : public MakeDirectory, public ::testing::WithParamInterface<MadeCase> {};

TEST_P(MadeDirectories, AreMadeAndTheListingScannedAgain) {
    const MadeCase& c = GetParam();
    show();
    selectEntry(1);
    // Starts away from 0, so that the 0 at the end of the test shows K has reset it.
    shell.strayKeyCount = 2;
    pushCheck([] {
        EXPECT_EQ(fixture::textAt(10, 12, 33), "   Enter directory to create  :  ");
        EXPECT_EQ(headless::cellAttribute(10, 12), 0x53);
        EXPECT_EQ(headless::cellAttribute(70, 12), 0x53);
    });
    typeAtPrompt(c.typed);
    press('k');
    EXPECT_TRUE(std::filesystem::is_directory(drive.host(c.made)));
    // A name with a path adds its directory inside sub, so the current listing still ends at index
    // 2.
    EXPECT_EQ(directory.lastIndex, c.listed ? 3 : 2);
    if (c.listed) {
        EXPECT_EQ(fixture::textAt(1, 7, 22), "   NEWDIR        <DIR>");
    }
    EXPECT_EQ(listing.selectedIndex, 1);
    EXPECT_EQ(rowColour(1), bar(Blue));
    EXPECT_EQ(shell.strayKeyCount, 0);
}

// Only a name all in capitals is turned into small letters; NewDir stays as typed. In C:\SUB\INNER
// the part SUB finds the folder sub whatever its case, and INNER is made as inner.
INSTANTIATE_TEST_SUITE_P(, MadeDirectories,
                         ::testing::Values(MadeCase{"PlainName", "newdir", "newdir", true},
                                           MadeCase{"CapitalsBecomeSmallLetters", "NEWDIR", "newdir", true},
                                           MadeCase{"MixedCaseAsTyped", "NewDir", "NewDir", true},
                                           MadeCase{"IntoAFolder", "sub\\inner", "sub/inner", false},
                                           MadeCase{"FromTheRoot", "C:\\SUB\\INNER", "sub/inner", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailedCase {
    const char* name;
    std::string typed;
    uint16_t last;
};

void PrintTo(const FailedCase& c, std::ostream* out) { *out << c.name; }

class FailedDirectories : public MakeDirectory, public ::testing::WithParamInterface<FailedCase> {};

TEST_P(FailedDirectories, SayFailedAndMakeNothing) {
    const FailedCase& c = GetParam();
    show();
    shell.strayKeyCount = 2;
    typeAtPrompt(c.typed, c.last);
    pushCheck([] { EXPECT_EQ(messageLine(), "          FAILED !             "); });
    pushKey(keys::ascii(' '));
    press('k');
    // Nothing left over means the prompt took the whole text and the message took the space.
    EXPECT_EQ(headless::keysLeft(), 0u);
    // The count goes into sub as well: sub, file.txt and last.txt make 3, so a directory made at
    // any depth would show.
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(drive.root()), {}), 3);
    EXPECT_EQ(shell.strayKeyCount, 0);
}

// The Escape case types a name that would work, so the key alone makes it fail. MissingParent
// shows that K does not make the folders on the way.
INSTANTIATE_TEST_SUITE_P(, FailedDirectories,
                         ::testing::Values(FailedCase{"ExistingFolder", "SUB", keys::Enter},
                                           FailedCase{"ExistingFile", "file.txt", keys::Enter},
                                           FailedCase{"Empty", "", keys::Enter},
                                           FailedCase{"Escape", "newdir", keys::Escape},
                                           FailedCase{"MissingParent", "nosuch\\new", keys::Enter},
                                           FailedCase{"Wildcard", "new*", keys::Enter},
                                           FailedCase{"LongerThanAPath", std::string(70, 'a'), keys::Enter}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MakeDirectory, TheUsersUmaskHolds) {
    show();
    // The mask belongs to the whole process, so it is put back before the check. With 027 a
    // directory asked for with 0777 becomes 0777 & ~027 = 0750.
    mode_t saved = umask(027);
    typeAtPrompt("private");
    press('k');
    umask(saved);
    EXPECT_EQ(modeOf("private"), 0750u);
}

}  // namespace
