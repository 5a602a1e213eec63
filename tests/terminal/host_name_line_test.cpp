// The line that names the selected entry's host file, on a real terminal: a
// character the code page lacks shows as itself, and a control byte in the
// name reaches the terminal only as its glyph.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tmux_session.h"
#include "support/user_configuration.h"

namespace fs = std::filesystem;

namespace {

TEST(HostNameLine, ShowsTheNameAsItIsWithControlsAsGlyphs) {
    std::string pattern = (fs::temp_directory_path() / "jox-terminal-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::string folder = fs::canonical(pattern).string();
    // ø is no letter of the code page; ESC and a bell would act on a
    // terminal that got them raw.
    std::ofstream(folder + "/\xc3\xb8re\x1b[2J\x07 notes.txt") << "x";

    const char* binary = std::getenv("JOX_BINARY");
    ASSERT_NE(binary, nullptr) << "JOX_BINARY names the program";
    fixture::UserConfiguration configuration;
    TmuxStart how;
    how.command = {binary};
    how.environment = {{"LC_ALL", "C.UTF-8"}, {"JOX_DRIVES", "C=" + folder + configuration.driveEntry()},
                           {"XDG_CONFIG_HOME", configuration.home()}};
    how.workingDirectory = folder;
    TmuxSession session;
    std::string error;
    ASSERT_TRUE(startTmux(&session, how, &error)) << error;

    // ESC and BEL as their glyphs, the arrow and the bell.
    std::string expected = "  \xc3\xb8re\xe2\x86\x90[2J\xe2\x80\xa2 notes.txt";
    EXPECT_TRUE(waitForLine(session, 21, expected)) << captureText(session);
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 18), "  PATH   :  C:\\*.*") << "the screen was not cleared by the name";
    sendKeys(session, {"Escape"});
    EXPECT_EQ(waitForExit(session), 0);
    stopTmux(&session);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
