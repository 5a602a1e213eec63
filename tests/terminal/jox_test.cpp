// The real program in a real terminal: the first screen in a folder, the
// terminal given back (with or without an alternate screen), resizes, a
// last-directory file no one reads, pastes and typed-ahead keys, and
// terminals and settings it cannot start with.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/jox_terminal.h"

namespace fs = std::filesystem;

namespace {

// The CGA colours in the 256-colour palette: black, blue and cyan.
constexpr int Black256 = 16;
// The CGA colours in the 256-colour palette: blue and cyan.
constexpr int Blue256 = 19;
constexpr int Cyan256 = 37;

class Jox : public fixture::JoxTerminalTest {
protected:
    // Set before start: TERM in the pane and more of the environment.
    std::string term = "tmux-256color";
    std::vector<std::pair<std::string, std::string>> environment;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(JoxTerminalTest::SetUp());
        // Entries list in the order they were made, told apart by birth
        // times of a few milliseconds' grain: a pause between them keeps it.
        auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(12)); };
        fs::create_directory(folder + "/tools");
        pause();
        for (const char* name : {"alpha.txt", "beta.txt"}) {
            std::ofstream(folder + "/" + name) << "x";
            pause();
        }
    }

    void start(int width = 80, int height = 25) {
        TmuxStart how = joxIn("C=" + folder, folder);
        how.environment.push_back({"JOX_LASTDIR", lastDirectoryFile()});
        how.environment.insert(how.environment.end(), environment.begin(), environment.end());
        how.term = term;
        how.width = width;
        how.height = height;
        startSession(how);
    }

    // Row `row` of the listing's first column shows the bar.
    bool barOn(int row) {
        // The bar is recognised by a blue background at both ends of the 40-column listing column
        // and a cyan foreground in column 13. Rows count from 1 and the captured cells from 0, so
        // row 4 is cells[3].
        std::vector<std::vector<TerminalCell>> cells = captureCells(session);
        // A capture with too few rows or columns, as after a resize, counts as no bar, so
        // waitForBar simply tries again.
        if (cells.size() < static_cast<size_t>(row)) return false;
        const std::vector<TerminalCell>& line = cells[row - 1];
        if (line.size() < 40) return false;
        return line[0].background == Blue256 && line[39].background == Blue256 && line[12].foreground == Cyan256;
    }

    // The screen is sent a moment after the key: polls for the bar.
    bool waitForBar(int row) {
        // 250 tries of 20 ms give the screen about five seconds.
        for (int i = 0; i < 250; ++i) {
            if (barOn(row)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Waits for the exit before it looks at the terminal, since the modes are only restored as the
    // program ends. It suits terminals with or without an alternate screen, as long as the cursor
    // is visible again.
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
    // ALPHA.TXT and BETA.TXT hold one byte each, which makes 2; the five bytes of tools/readme are
    // not part of the sum.
    EXPECT_EQ(lines[0].substr(44), "DIRECTORY SIZE  :  2");
    // Only the label is compared, as the free space changes from run to run.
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

// The first screen is sent in as few bytes as it can be: blanks in the
// colours of the cell before them where only their background shows, and
// the screen cleared once in the terminal's own colours. Every cell must
// still show its background: the header, the black row under it, the bar,
// the listing to the right edge, the host name line and the black rows at
// the bottom; and the text its colour.
TEST_F(Jox, FirstScreenShowsTheBackgroundOfEveryCell) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
    ASSERT_TRUE(waitForBar(4));
    std::vector<std::vector<TerminalCell>> cells = captureCells(session);
    ASSERT_GE(cells.size(), 25u);
    auto backgroundAt = [](int column, int row) {
        if (row == 3 || row == 20 || row >= 22) return Black256;
        if (row == 4 && column <= 40) return Blue256;
        return Cyan256;
    };
    for (int row = 1; row <= 25; ++row) {
        ASSERT_GE(cells[row - 1].size(), 80u) << "row " << row;
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(cells[row - 1][column - 1].background, backgroundAt(column, row))
                << "column " << column << ", row " << row << "\n" << captureText(session);
    }
    struct {
        int column, row, foreground;
    } texts[] = {{3, 1, Black256}, {45, 2, Black256}, {5, 4, Cyan256}, {5, 5, Blue256}, {3, 21, Black256}};
    for (const auto& text : texts) {
        const TerminalCell& cell = cells[text.row - 1][text.column - 1];
        EXPECT_NE(cell.text, " ") << "column " << text.column << ", row " << text.row;
        EXPECT_EQ(cell.foreground, text.foreground) << "column " << text.column << ", row " << text.row;
    }
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

// The terminal shows nothing of the program before its first screen: no
// blank screen first, however many times start-up clears the screen.
TEST_F(Jox, FirstScreenIsTheFirstThingTheTerminalShows) {
    TmuxStart how = joxIn("C=" + folder, folder);
    // A moment before the program starts, for the recording to begin.
    how.command.insert(how.command.begin(), {"/bin/sh", "-c", "sleep 0.3; exec \"$0\""});
    startSession(how);
    recordOutput(session);
    ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
    ASSERT_TRUE(waitForBar(4));
    std::string output = recordedOutput(session);
    size_t header = output.find("PATH   :  C:\\*.*");
    ASSERT_NE(header, std::string::npos) << output;
    EXPECT_EQ(output.substr(0, header).find(std::string(80, ' ')), std::string::npos)
        << "a row of blanks before the first screen";
    EXPECT_EQ(output.find("PATH   :", header + 1), std::string::npos) << "the header painted twice";
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

TEST_F(Jox, LastDirectoryThatIsAFifoDoesNotHoldUpTheExit) {
    // Opening a FIFO for writing normally blocks until someone reads it, and nobody does here, so
    // a plain open would hang the exit.
    ASSERT_EQ(mkfifo((folder + "/lastdir").c_str(), 0600), 0);
    ASSERT_NO_FATAL_FAILURE(start());
    // The FIFO lies in the listed folder and is the fourth entry.
    ASSERT_TRUE(waitForText(session, "FILES  :  4")) << captureText(session);
    sendKeys(session, {"x"});
    expectTerminalGivenBack(0);
    // The FIFO must also still be one, not replaced by a regular file.
    EXPECT_EQ(fs::status(folder + "/lastdir").type(), fs::file_type::fifo);
}

TEST_F(Jox, ResizedTerminalKeepsWorkingAndIsWholeAgainAtFullSize) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    std::vector<std::string> before = captureLines(session);
    before.resize(20);

    resizeTmux(session, 50, 15);
    // What fits, at once and nothing else.
    std::vector<std::string> fitting;
    for (const std::string& line : std::vector<std::string>(before.begin(), before.begin() + 15))
        fitting.push_back(line.substr(0, line.find_last_not_of(' ', 49) + 1));
    for (int i = 0; i < 250 && captureLines(session) != fitting; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(captureLines(session), fitting) << captureText(session);
    sendKeys(session, {"Down"});  // moves the bar while the screen is cut off
    resizeTmux(session, 100, 30);
    // The bar painted while cut off shows at once; the whole screen follows.
    EXPECT_TRUE(waitForLine(session, 1, before[0])) << captureText(session);
    EXPECT_TRUE(waitForBar(5)) << captureText(session);
    std::vector<std::string> after = captureLines(session);
    ASSERT_GE(after.size(), 20u);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(after[row], before[row]) << "row " << row + 1;
    EXPECT_EQ(after[4].substr(0, 22), "    ALPHA.TXT        1");
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

// Most terminal windows open at 80 x 24: made a row taller while the size
// message waits for its key, jox goes on to its listing.
TEST_F(Jox, TerminalMadeLargeEnoughWhileTheSizeMessageWaitsShowsTheListing) {
    ASSERT_NO_FATAL_FAILURE(start(80, 24));
    ASSERT_TRUE(waitForText(session, "Wait till next version !!")) << captureText(session);
    resizeTmux(session, 80, 25);
    ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
    EXPECT_TRUE(waitForBar(4)) << captureText(session);
    EXPECT_EQ(textAt(1, 5, 22), "    ALPHA.TXT        1");
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
    EXPECT_EQ(captureText(session).find("Sorry"), std::string::npos) << captureText(session);
}

TEST_F(Jox, TerminalOfSeventyNineColumnsGetsTheSizeMessage) {
    // One column too few, with enough rows, so the width alone is what triggers the message.
    ASSERT_NO_FATAL_FAILURE(start(79, 25));
    ASSERT_TRUE(waitForText(session, "Sorry, this program requires a screen of 80 columns wide and 25 rows tall !"))
        << captureText(session);
    ASSERT_TRUE(waitForText(session, "Wait till next version !!")) << captureText(session);
    sendKeys(session, {"q"});
    expectTerminalGivenBack(1);
    // Captured after the exit: the message has to remain readable on the user's own screen.
    std::string screen = captureText(session);
    EXPECT_NE(screen.find("Sorry, this program requires a screen of 80 columns wide"), std::string::npos) << screen;
    EXPECT_EQ(lastDirectory(), "");
}

// A screen with nothing on it but the user's line, the cursor below it.
void expectUserScreenOnly(const TmuxSession& session) {
    std::vector<std::string> lines = captureLines(session);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], UserScreenLine) << captureText(session);
    for (size_t row = 1; row < lines.size(); ++row) EXPECT_EQ(lines[row], "") << "row " << row + 1;
    // The position counts from 0, so "0,1" is the start of the second row, right under the user's
    // line.
    EXPECT_EQ(paneFormat(session, "#{cursor_x},#{cursor_y}"), "0,1");
}

TEST_F(Jox, MonochromeWarningsGoAtANormalExit) {
    term = "xterm-mono";
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
    expectUserScreenOnly(session);
}

TEST_F(Jox, MonochromeWarningsStayWithTheSizeMessages) {
    term = "xterm-mono";
    // One row too few, so the colour warnings and the size message both come up and all of them
    // must outlast the exit.
    ASSERT_NO_FATAL_FAILURE(start(80, 24));
    ASSERT_TRUE(waitForText(session, "Wait till next version !!")) << captureText(session);
    sendKeys(session, {"q"});
    expectTerminalGivenBack(1);
    std::string screen = captureText(session);
    EXPECT_NE(screen.find("Sorry, this program was designed for a color monitor !"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Be very careful on file attributes !"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Sorry, this program requires a screen of 80 columns wide"), std::string::npos) << screen;
}

TEST_F(Jox, WithoutAnAlternateScreenTheExitLeavesAClearScreen) {
    for (const char* withoutOne : {"vt100", "linux", ""}) {
        SCOPED_TRACE(std::string("TERM=") + withoutOne);
        term = withoutOne;
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
        sendKeys(session, {"Escape"});
        // The checks of expectTerminalGivenBack apart from the alternate screen flag; what the
        // exit leaves on the screen is checked below instead.
        EXPECT_EQ(waitForExit(session), 0);
        EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "1");
        EXPECT_TRUE(terminalModesRestored(session)) << terminalModes(session);
        // A capture made of nothing but line ends is a blank screen.
        EXPECT_EQ(captureText(session).find_first_not_of('\n'), std::string::npos) << captureText(session);
        EXPECT_EQ(paneFormat(session, "#{cursor_x},#{cursor_y}"), "0,0");
        stopTmux(&session);
        // The file lies in the listed folder: left there, it would make the next round show four
        // files and the wait for "FILES  :  3" would fail.
        fs::remove(folder + "/lastdir");
    }
}

TEST_F(Jox, TerminalThatCannotPlaceTheCursorIsRefused) {
    term = "dumb";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(waitForExit(session), 1);
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 2u);
    // rfind from position 0 tests how the line begins, so the rest of the message may vary. The
    // line above it is not looked at.
    EXPECT_EQ(lines[1].rfind("jox: this terminal cannot move its cursor", 0), 0u) << captureText(session);
    // The message takes a single line: a third one is either missing or blank.
    EXPECT_EQ(lines.size() > 2 ? lines[2] : "", "");
    EXPECT_TRUE(terminalModesRestored(session)) << terminalModes(session);
}

TEST_F(Jox, HeapBudgetThatIsNoNumberIsRefused) {
    // Digits followed by a suffix must be refused as a whole, not read as 64.
    environment = {{"JOX_HEAP", "64M"}};
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(waitForExit(session), 1);
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "jox: JOX_HEAP must be a number of bytes") << captureText(session);
}

TEST_F(Jox, HeapBudgetBeyondTheMachineStillStarts) {
    // This is 128 GiB, or 2 to the power of 37 bytes.
    environment = {{"JOX_HEAP", "137438953472"}};
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3")) << captureText(session);
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

TEST_F(Jox, PasteOverTheListingRunsNoCommand) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    // The bar has to be seen on row 4 first, so that its later arrival on row 5 shows a move.
    ASSERT_TRUE(waitForBar(4));
    // Down, help, the mask prompt, Enter on TOOLS, and X to leave.
    pasteText(session, "\x1b[B?a\rx" + std::string(100, 'h'));
    // This typed key also marks the end of the paste. Had the pasted arrow counted as well, the
    // two moves would have taken the bar from row 4 to row 6.
    sendKeys(session, {"Down"});
    EXPECT_TRUE(waitForBar(5)) << captureText(session);
    EXPECT_EQ(captureLines(session)[0].substr(0, 18), "  PATH   :  C:\\*.*");
    // The pane is still alive, so the pasted x did not end the program.
    EXPECT_EQ(paneFormat(session, "#{pane_dead}"), "0");
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
    EXPECT_EQ(lastDirectory(), folder);
}

TEST_F(Jox, KeysTypedAfterTheLastOneReadStayOutOfTheShell) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForText(session, "FILES  :  3"));
    // Everything goes out in one piece: x ends the program while the blanks and the echo command
    // are still waiting in the terminal's input, where a shell would read and run them.
    sendBytes(session, "x" + std::string(200, ' ') + "echo leaked\r");
    expectTerminalGivenBack(0);
    EXPECT_EQ(typedAfterExit(session), "");
}

}  // namespace
