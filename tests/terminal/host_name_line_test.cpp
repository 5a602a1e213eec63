// The line that names the selected entry's host file, on a real terminal: a
// character the code page lacks shows as itself, in the columns the terminal
// gives it, and a control byte in the name reaches the terminal only as its
// glyph.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/jox_terminal.h"

namespace {

class HostNameLine : public fixture::JoxTerminalTest {};

TEST_F(HostNameLine, ShowsTheNameAsItIsWithControlsAsGlyphs) {
    // ø is no letter of the code page; ESC and a bell would act on a
    // terminal that got them raw.
    std::ofstream(folder + "/\xc3\xb8re\x1b[2J\x07 notes.txt") << "x";
    ASSERT_NO_FATAL_FAILURE(startSession(joxIn("C=" + folder, folder)));

    // ESC and BEL as their glyphs, the arrow and the bell.
    std::string expected = "  \xc3\xb8re\xe2\x86\x90[2J\xe2\x80\xa2 notes.txt";
    EXPECT_TRUE(waitForLine(session, 21, expected)) << captureText(session);
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 18), "  PATH   :  C:\\*.*") << "the screen was not cleared by the name";
    quit();
}

TEST_F(HostNameLine, WideCharactersTakeTheirTwoColumnsUpToTheCutAndComeBack) {
    std::string sun = "\xe6\x97\xa5";  // 日
    std::string name = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e notes ";  // 日本語, 13 columns in all
    for (int i = 0; i < 40; ++i) name += sun;
    std::ofstream(folder + "/" + name) << "x";
    ASSERT_NO_FATAL_FAILURE(startSession(joxIn("C=" + folder, folder)));

    // 31 more fit in the 64 columns left before the cut mark in column 79;
    // the one that does not fit leaves a blank.
    std::string expected = "  \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e notes ";
    for (int i = 0; i < 31; ++i) expected += sun;
    expected += " \xc2\xbb";
    EXPECT_TRUE(waitForLine(session, 21, expected)) << captureText(session);
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 22u);
    EXPECT_EQ(lines[0].substr(0, 18), "  PATH   :  C:\\*.*");
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[21], "");

    // The command editor over the whole screen, and back: the same line.
    sendKeys(session, {"Tab"});
    ASSERT_TRUE(waitForText(session, "Use arrow keys to move")) << captureText(session);
    sendKeys(session, {"Escape"});
    ASSERT_TRUE(waitForText(session, "Save configuration ?")) << captureText(session);
    sendKeys(session, {"n"});
    EXPECT_TRUE(waitForLine(session, 21, expected)) << captureText(session);
    EXPECT_EQ(captureLines(session)[0].substr(0, 18), "  PATH   :  C:\\*.*");
    quit();
}

}  // namespace
