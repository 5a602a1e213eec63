// The help screen: its text and colours, the keys that open and close it,
// and the screen given back as it was.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"

namespace {

using fixture::cellsOf;
using headless::pushCheck;
using headless::pushKey;

class Help : public fixture::DriveTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 20; ++i) drive.file("f" + std::to_string(i));
        startIn();
    }
};

TEST_F(Help, ScreenIsExact) {
    pushKey(keys::ascii('?'));
    pushCheck([] { viewfixture::expectGoldenScreen("help"); });
    viewfixture::runJox();
}

struct OpenCase {
    const char* name;
    uint16_t key;
    uint16_t closedBy;
};

// Any key closes it, an extended one included, and runs no command.
const OpenCase OpenCases[] = {
    {"QuestionMarkClosedByEscape", keys::ascii('?'), keys::Escape},
    {"HomeClosedByDown", keys::Home, keys::Down},
    {"QuestionMarkClosedByX", keys::ascii('?'), keys::ascii('x')},
};

class HelpKeys : public Help, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(HelpKeys, ShowTheSameScreenAndGiveTheListingBack) {
    const OpenCase& c = GetParam();
    std::string listingCells;
    pushKey(keys::Down);
    pushKey(keys::Backspace);
    pushCheck([&listingCells] { listingCells = cellsOf(1, 1, 80, 25); });
    pushKey(c.key);
    pushCheck([] { viewfixture::expectGoldenScreen("help"); });
    pushKey(c.closedBy);
    pushCheck([&listingCells] {
        EXPECT_EQ(cellsOf(1, 1, 80, 25), listingCells);
        EXPECT_EQ(listing.selectedIndex, 1);
        EXPECT_EQ(shell.strayKeyCount, 0);
        EXPECT_FALSE(popups.active);
        ScreenInfo window = getScreenInfo();
        EXPECT_EQ(window.winLeft, 1);
        EXPECT_EQ(window.winRight, 40);
    });
    // Still running: the closing key ended nothing.
    EXPECT_EQ(viewfixture::runJox(), -1);
}

INSTANTIATE_TEST_SUITE_P(, HelpKeys, ::testing::ValuesIn(OpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
