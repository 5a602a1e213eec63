// The idle screen goes black 180 seconds after the last key and comes back,
// as it was, on the next key, which does nothing else.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"

namespace {

using fixture::cellsOf;
using headless::pushCheck;
using headless::pushIdle;
using headless::pushKey;

bool screenBlack() {
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            if (headless::cellChar(column, row) != ' ' || (headless::cellAttribute(column, row) & 0x70) != 0)
                return false;
    return true;
}

class Blanking : public fixture::DriveTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) drive.file("f" + std::to_string(i));
        startIn();
    }
    std::string listingCells;
};

TEST_F(Blanking, GoesBlackAtOneHundredEightySecondsAndTheWakingKeyDoesNothingElse) {
    uint32_t start = 0;
    pushCheck([this, &start] {
        listingCells = cellsOf(1, 1, 80, 25);
        start = headless::now();
    });
    pushIdle(179);
    pushCheck([this, &start] {
        EXPECT_EQ(headless::now() - start, 179u);
        EXPECT_EQ(cellsOf(1, 1, 80, 25), listingCells);
    });
    pushIdle(1);
    pushCheck([&start] {
        EXPECT_EQ(headless::now() - start, 180u);
        EXPECT_TRUE(screenBlack()) << headless::screenText();
    });
    pushKey(keys::Down);  // wakes the screen, and only that
    pushCheck([this] {
        EXPECT_EQ(cellsOf(1, 1, 80, 25), listingCells);
        EXPECT_EQ(listing.selectedIndex, 0);
        EXPECT_EQ(shell.strayKeyCount, 0);
    });
    // The next 180 seconds count from the waking key.
    pushIdle(179);
    pushCheck([this] { EXPECT_EQ(cellsOf(1, 1, 80, 25), listingCells); });
    pushIdle(1);
    pushCheck([] { EXPECT_TRUE(screenBlack()); });
    viewfixture::runJox();
}

TEST_F(Blanking, AKeyBeforeTheTimeStartsItAgain) {
    pushIdle(170);
    pushKey(keys::Down);
    pushIdle(179);
    pushCheck([] {
        EXPECT_FALSE(screenBlack());
        EXPECT_EQ(listing.selectedIndex, 1);
    });
    viewfixture::runJox();
}

TEST_F(Blanking, NeverWhileTheHelpScreenWaitsButRightAfterIt) {
    pushKey(keys::ascii('?'));
    pushIdle(500);
    pushCheck([] {
        EXPECT_FALSE(screenBlack());
        EXPECT_EQ(fixture::textAt(32, 2, 16), "JOX  version 1.5");
    });
    // The time the help screen was open counts: the first pass that finds
    // no key waiting blanks the screen.
    pushKey(keys::Escape);
    pushCheck([] { EXPECT_TRUE(screenBlack()); });
    pushKey(keys::Escape);  // wakes the screen
    pushCheck([] {
        EXPECT_FALSE(screenBlack());
        EXPECT_EQ(fixture::textAt(3, 1, 4), "PATH");
    });
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
}

TEST_F(Blanking, StrayKeyCountIsKeptAcrossIt) {
    pushKey(keys::Backspace);
    pushKey(keys::Backspace);
    pushIdle(180);
    pushCheck([] { EXPECT_TRUE(screenBlack()); });
    pushKey(keys::ascii('q'));
    pushKey(keys::Backspace);
    pushCheck([] { EXPECT_EQ(fixture::textAt(32, 2, 16), "JOX  version 1.5"); });
    viewfixture::runJox();
}

}  // namespace
