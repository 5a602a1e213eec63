// The file command keys of the real program in a real terminal: the boxes
// and prompts as the terminal shows them, and the disk afterwards; and the
// directories the shell is sent to when another folder took their names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/jox_terminal.h"

namespace fs = std::filesystem;

namespace {

// The CGA colours in the 256-colour palette.
constexpr int Cyan256 = 37, Red256 = 124, Magenta256 = 127;

class FileKeys : public fixture::JoxTerminalTest {
protected:
    // NOTES.TXT, then TREE (with a hidden folder, a read-only file and a
    // link to OUTSIDE), then OUTSIDE, each made in a tick of its own so that
    // they list in this order.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(JoxTerminalTest::SetUp());
        auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(12)); };
        std::ofstream(folder + "/notes.txt") << "notes";
        pause();
        fs::create_directories(folder + "/tree/.hidden/deeper");
        std::ofstream(folder + "/tree/.hidden/deeper/locked") << "x";
        fs::permissions(folder + "/tree/.hidden/deeper/locked", fs::perms(0444));
        pause();
        fs::create_directory(folder + "/outside");
        std::ofstream(folder + "/outside/kept") << "kept";
        fs::create_directory_symlink(folder + "/outside", folder + "/tree/.hidden/to-outside");
        pause();  // what a test makes lists after these
    }

    void start(const std::string& in = "") {
        TmuxStart how = joxIn("C=" + folder, in.empty() ? folder : folder + "/" + in);
        how.environment.push_back({"JOX_LASTDIR", lastDirectoryFile()});
        startSession(how);
    }

    // The box of the questions and prompts: cyan on magenta, rows 11 to 17
    // from column 25 to 55.
    void expectBox() {
        for (auto [column, row] : {std::pair{25, 11}, std::pair{55, 17}}) {
            TerminalCell cell = cellAt(column, row);
            EXPECT_EQ(cell.background, Magenta256) << column << "," << row;
        }
        EXPECT_EQ(cellAt(31, 12).foreground, Cyan256);
    }
};

TEST_F(FileKeys, DAsksAboutAFileAndDeletesItOnYes) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
    sendKeys(session, {"d"});
    ASSERT_TRUE(waitForText(session, "Delete this file ?")) << captureText(session);
    EXPECT_EQ(textAt(25, 12, 24), "      Delete this file ?");
    EXPECT_EQ(textAt(25, 14, 17), "        NOTES.TXT");
    EXPECT_EQ(textAt(25, 16, 18), "         ( y / n )");
    expectBox();
    sendKeys(session, {"x", "y"});
    ASSERT_TRUE(waitForText(session, "FILES  :  2")) << captureText(session);
    EXPECT_FALSE(fs::exists(folder + "/notes.txt"));
    EXPECT_EQ(textAt(1, 4, 10), "     TREE ");
    quit();
}

TEST_F(FileKeys, AStringTheTerminalSendsDeletesNothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
    // Read as Alt+], D and y, it would delete NOTES.TXT; the D that follows
    // it is a key, and asks about NOTES.TXT still.
    sendBytes(session, "\x1b]Dy\x07");
    sendKeys(session, {"d"});
    ASSERT_TRUE(waitForText(session, "Delete this file ?")) << captureText(session);
    EXPECT_EQ(textAt(25, 14, 17), "        NOTES.TXT");
    sendKeys(session, {"n"});
    ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
    EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
    quit();
}

TEST_F(FileKeys, DAsksAboutATreeAndRemovesItWholeOnYes) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    sendKeys(session, {"Down", "D"});
    ASSERT_TRUE(waitForText(session, "Delete this directory ?")) << captureText(session);
    EXPECT_EQ(textAt(25, 12, 26), "   Delete this directory ?");
    EXPECT_EQ(textAt(25, 14, 16), "            TREE");
    expectBox();
    sendKeys(session, {"Y"});
    ASSERT_TRUE(waitForText(session, "FILES  :  2")) << captureText(session);
    EXPECT_FALSE(fs::exists(folder + "/tree"));
    std::ifstream kept(folder + "/outside/kept");
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "kept");
    quit();
}

TEST_F(FileKeys, RRenamesAReadOnlyFileThatStaysReadOnly) {
    fs::permissions(folder + "/notes.txt", fs::perms(0444));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    sendKeys(session, {"r"});
    ASSERT_TRUE(waitForText(session, "Enter new name for  :")) << captureText(session);
    EXPECT_EQ(textAt(25, 12, 26), "     Enter new name for  :");
    EXPECT_EQ(textAt(25, 14, 15), "      NOTES.TXT");
    expectBox();
    sendBytes(session, "memo.txt\r");
    ASSERT_TRUE(waitForText(session, "MEMO.TXT")) << captureText(session);
    EXPECT_TRUE(fs::exists(folder + "/memo.txt"));
    EXPECT_EQ(fs::status(folder + "/memo.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    for (int i = 0; i < 100 && cellAt(1, 4).background != Red256; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(cellAt(1, 4).background, Red256) << "the bar in the colours of a read-only file";
    quit();
}

TEST_F(FileKeys, KMakesADirectoryThatIsListedAtOnce) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    sendKeys(session, {"k"});
    ASSERT_TRUE(waitForText(session, "Enter directory to create  :")) << captureText(session);
    EXPECT_EQ(textAt(10, 12, 33), "   Enter directory to create  :  ");
    EXPECT_EQ(cellAt(10, 12).background, Magenta256);
    EXPECT_EQ(cellAt(70, 12).background, Magenta256);
    sendBytes(session, "NewDir\r");
    ASSERT_TRUE(waitForText(session, "FILES  :  4")) << captureText(session);
    EXPECT_TRUE(fs::is_directory(folder + "/NewDir"));
    EXPECT_NE(captureText(session).find("   NEWDIR        <DIR>"), std::string::npos) << captureText(session);
    quit();
}

// SRC made beside src while jox runs: Escape goes back to the src it
// started in, and X to the src it shows, never into the newcomer.
TEST_F(FileKeys, EscapeReturnsToTheStartDirectoryWhenAnotherTakesItsName) {
    fs::create_directory(folder + "/src");
    ASSERT_NO_FATAL_FAILURE(start("src"));
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\SRC\\*.*")) << captureText(session);
    fs::create_directory(folder + "/SRC");
    sendKeys(session, {"Escape"});
    EXPECT_EQ(waitForExit(session), 0);
    EXPECT_EQ(lastDirectory(), folder + "/src");
}

TEST_F(FileKeys, XStaysInTheDirectoryShownWhenAnotherTakesItsName) {
    fs::create_directory(folder + "/src");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  4"));
    sendKeys(session, {"Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(waitForText(session, "PATH   :  C:\\SRC\\*.*")) << captureText(session);
    fs::create_directory(folder + "/SRC");
    sendKeys(session, {"x"});
    EXPECT_EQ(waitForExit(session), 0);
    EXPECT_EQ(lastDirectory(), folder + "/src");
}

}  // namespace
