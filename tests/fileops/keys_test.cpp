// The file command keys in the main loop: capital letters as small ones,
// and with nothing listed, the keys on the selected entry do nothing and
// count for nothing while G and K work as ever.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "file_commands.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "view/refresh.h"

namespace {

using namespace filecommands;
using headless::pushCheck;
using headless::pushKey;

class EmptyListing : public FileCommands {
protected:
    void SetUp() override {
        drive.file("a.txt");
        show();
        std::strcpy(directory.fileMask, "*.EXE");
        redo({.redo = Redo::ListingFromTop});
        ASSERT_EQ(directory.lastIndex, -1);
        shell.strayKeyCount = 1;
    }
};

TEST_F(EmptyListing, KeysOnTheSelectedEntryDoNothing) {
    std::string before = fixture::cellsOf(1, 1, 80, 25);
    for (char key : std::string("cCdeEhHmMnNrRtTD")) {
        press(key);
        EXPECT_EQ(fixture::cellsOf(1, 1, 80, 25), before) << key;
        EXPECT_EQ(shell.strayKeyCount, 1) << key;
    }
    EXPECT_TRUE(drive.exists("a.txt"));
}

TEST_F(EmptyListing, GuardAndMakeDirectoryWorkAsEver) {
    pushKey(keys::ascii('y'));
    press('G');
    EXPECT_FALSE(fileops.deleteGuard);
    EXPECT_EQ(shell.strayKeyCount, 0);
    headless::pushText("NEW.EXE");
    pushKey(keys::Enter);
    press('K');
    EXPECT_TRUE(drive.exists("new.exe"));
    EXPECT_EQ(directory.lastIndex, 0);
    EXPECT_EQ(rowColour(0), bar(Blue));
}

}  // namespace
