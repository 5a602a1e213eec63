// A tree deeper than a DOS path holds, walked on a real terminal: down to
// the bottom through a drive of its own, and back up to the top, the host
// folder of that drive named under the listing on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/jox_terminal.h"

namespace {

constexpr int Depth = 12;

class DeepFolders : public fixture::JoxTerminalTest {};

TEST_F(DeepFolders, WalkDownTheTreeAndBackUp) {
    // Twelve levels of eleven characters: level 8 is too deep for C:.
    std::string bottom = folder;
    std::string eighth;
    for (int k = 1; k <= Depth; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "/level%02d-abc", k);
        bottom += name;
        if (k == 8) eighth = bottom;
    }
    std::filesystem::create_directories(bottom);
    std::ofstream(bottom + "/bottom.txt") << "x";
    ASSERT_NO_FATAL_FAILURE(startSession(joxIn("C=" + folder, folder)));
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\*.*")) << captureText(session);

    // Into level 1, then Down from ".." and Enter at each level below.
    sendKeys(session, {"Enter"});
    for (int k = 2; k <= Depth; ++k) sendKeys(session, {"Down", "Enter"});
    // The drive is Y: the user's configuration has Z.
    ASSERT_TRUE(waitForText(session, "BOTTOM") && waitForText(session, "PATH   :  Y:\\LEVE~"))
        << captureText(session);

    // Up to level 8, the root of Y, with ".." selected: row 21 names it.
    sendKeys(session, {"Enter"});
    for (int k = Depth - 1; k > 8; --k) sendKeys(session, {"Up", "Enter"});
    sendKeys(session, {"Up"});
    std::string tail = eighth.substr(eighth.size() - 76);
    EXPECT_TRUE(waitForLine(session, 21, "  \xc2\xab" + tail)) << captureText(session);
    EXPECT_EQ(textAt(3, 1, 16), "PATH   :  Y:\\*.*");

    // And on up to the top, level 1 selected there.
    sendKeys(session, {"Enter"});
    for (int k = 7; k >= 1; --k) sendKeys(session, {"Up", "Enter"});
    EXPECT_TRUE(waitForText(session, "PATH   :  C:\\*.*")) << captureText(session);
    EXPECT_TRUE(waitForLine(session, 21, "  level01-abc")) << captureText(session);
    quit();
}

}  // namespace
