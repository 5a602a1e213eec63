// The line that names the selected entry's host file, on a real terminal: a
// character the code page lacks shows as itself, and a control byte in the
// name reaches the terminal only as its glyph.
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

}  // namespace
