// The real program in a real terminal: the first screen in a folder, moving
// into a folder and back, where the shell is sent after Escape and X, the
// terminal given back, and a terminal too small to use.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux_session.h"
#include "support/user_configuration.h"

namespace fs = std::filesystem;

namespace {

// The CGA colours in the 256-colour palette: blue and cyan.
constexpr int Blue256 = 19;
constexpr int Cyan256 = 37;

class Jox : public ::testing::Test {
protected:
    TmuxSession session;
    std::string folder;
    fixture::UserConfiguration configuration;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jox-terminal-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = fs::canonical(pattern).string();
        // Entries list in the order they were made, told apart by birth
        // times of a few milliseconds' grain: a pause between them keeps it.
        auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(12)); };
        fs::create_directories(folder + "/tools/bin");
        pause();
        for (const char* name : {"alpha.txt", "beta.txt"}) {
            std::ofstream(folder + "/" + name) << "x";
            pause();
        }
        std::ofstream(folder + "/tools/readme") << "hello";
    }

    void TearDown() override {
        stopTmux(&session);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void start(int width = 80, int height = 25) {
        const char* binary = std::getenv("JOX_BINARY");
        ASSERT_NE(binary, nullptr) << "JOX_BINARY names the program";
        TmuxStart how;
        how.command = {binary};
        how.environment = {{"LC_ALL", "C.UTF-8"}, {"JOX_DRIVES", "C=" + folder + configuration.driveEntry()},
                           {"XDG_CONFIG_HOME", configuration.home()}, {"JOX_LASTDIR", folder + "/lastdir"}};
        how.width = width;
        how.height = height;
        how.workingDirectory = folder;
        std::string error;
        ASSERT_TRUE(startTmux(&session, how, &error)) << error;
    }

    std::string lastDirectory() {
        std::ifstream in(folder + "/lastdir", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Row `row` of the listing's first column shows the bar.
    bool barOn(int row) {
        std::vector<std::vector<TerminalCell>> cells = captureCells(session);
        if (cells.size() < static_cast<size_t>(row)) return false;
        const std::vector<TerminalCell>& line = cells[row - 1];
        if (line.size() < 40) return false;
        return line[0].background == Blue256 && line[39].background == Blue256 && line[12].foreground == Cyan256;
    }

    // The screen is sent a moment after the key: polls for the bar.
    bool waitForBar(int row) {
        for (int i = 0; i < 250; ++i) {
            if (barOn(row)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void expectTerminalGivenBack(int status) {
        EXPECT_EQ(waitForExit(session), status);
        EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "0");
        EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "1");
        EXPECT_TRUE(terminalModesRestored(session)) << terminalModes(session);
    }
};

TEST_F(Jox, FirstScreenShowsTheHeaderAndTheListing) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0].substr(0, 18), "  PATH   :  C:\\*.*");
    EXPECT_EQ(lines[0].substr(44), "DIRECTORY SIZE  :  2");
    EXPECT_EQ(lines[1].substr(44, 19), "SPACE LEFT      :  ");
    EXPECT_EQ(lines[3].substr(0, 23), "    TOOLS        <DIR> ");
    EXPECT_EQ(lines[4].substr(0, 22), "    ALPHA.TXT        1");
    EXPECT_EQ(lines[5].substr(0, 22), "     BETA.TXT        1");
    EXPECT_TRUE(waitForBar(4));
    EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "1");
    EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "0");
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

TEST_F(Jox, IntoAFolderAndBackFindsTheSelectionWhereItWas) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    sendKeys(session, {"Enter"});
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\TOOLS\\*.*")) << captureText(session);
    sendKeys(session, {"Down", "Enter"});
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\TOOLS\\BIN\\*.*")) << captureText(session);
    sendKeys(session, {"Enter"});
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\TOOLS\\*.*")) << captureText(session);
    EXPECT_TRUE(waitForBar(5)) << captureText(session);  // BIN, the folder it came from
    sendKeys(session, {"Up", "Enter"});
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\*.*")) << captureText(session);
    EXPECT_TRUE(waitForBar(4));
    sendKeys(session, {"Down"});
    EXPECT_TRUE(waitForBar(5));
    EXPECT_FALSE(barOn(4));
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

TEST_F(Jox, EscapeSendsTheShellBackToTheStartDirectory) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    sendKeys(session, {"Enter"});
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\TOOLS\\*.*"));
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
    EXPECT_EQ(lastDirectory(), folder);
}

TEST_F(Jox, XSendsTheShellToTheDirectoryShown) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    sendKeys(session, {"Enter"});
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\TOOLS\\*.*"));
    sendKeys(session, {"Down", "Enter"});
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\TOOLS\\BIN\\*.*"));
    sendKeys(session, {"x"});
    expectTerminalGivenBack(0);
    EXPECT_EQ(lastDirectory(), folder + "/tools/bin");
}

TEST_F(Jox, ResizedTerminalKeepsWorkingAndIsWholeAgainAtFullSize) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    std::vector<std::string> before = captureLines(session);
    before.resize(20);

    resizeTmux(session, 50, 15);
    sendKeys(session, {"Down"});  // moves the bar while the screen is cut off
    resizeTmux(session, 100, 30);
    EXPECT_TRUE(waitForBar(5)) << captureText(session);
    std::vector<std::string> after = captureLines(session);
    ASSERT_GE(after.size(), 20u);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(after[row], before[row]) << "row " << row + 1;
    EXPECT_EQ(after[4].substr(0, 22), "    ALPHA.TXT        1");
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

TEST_F(Jox, TerminalOfSeventyNineColumnsGetsTheSizeMessage) {
    ASSERT_NO_FATAL_FAILURE(start(79, 25));
    ASSERT_TRUE(waitForText(session, "Sorry, this program requires a screen of 80 columns wide and 25 rows tall !"))
        << captureText(session);
    ASSERT_TRUE(waitForText(session, "Wait till next version !!")) << captureText(session);
    sendKeys(session, {"q"});
    expectTerminalGivenBack(1);
    std::string screen = captureText(session);
    EXPECT_NE(screen.find("Sorry, this program requires a screen of 80 columns wide"), std::string::npos) << screen;
    EXPECT_EQ(lastDirectory(), "");
}

}  // namespace
