// Console output on the cell screen, through the headless device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/console_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

// The tests drive the console calls against the headless device, which keeps the cells,
// attributes, beeps, standard output and clock where they can be read back. Output tests write
// through a window and then look at absolute screen cells, while cursor positions stay relative to
// the window. Input tests queue keys, pastes and idle time first and then read, so the order of
// the queue is the order of events. The console starts afresh on a reset device before each test;
// a test that changes the screen's size has to start it again.
class Console : public ::testing::Test {
protected:
    void SetUp() override {
        // The device is reset before the console starts on it. A scan code still owed to readChar
        // is dropped as well, or one test's unread half could become the first character of the
        // next.
        headless::reset();
        startConsole(headless::device);
        forgetPendingKey();
    }
    static std::string text(int left, int row, int count) {
        // Columns count from 1 as in gotoXY, string positions from 0.
        return headless::rowText(row).substr(left - 1, count);
    }
};

struct OutputCase {
    const char* name;
    const char* output;  // written at 1,1 of a window at columns 11-15, rows 3-5
    int cursorX, cursorY;
    const char* rows[3];  // the window's three rows afterwards
};

class ConsoleOutput : public Console, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(ConsoleOutput, WritesThroughTheWindow) {
    const OutputCase& c = GetParam();
    setWindow(11, 3, 15, 5);
    // Clearing with 0x1E colours the window's cells, so the 0x07 found just left and right of it
    // below shows that neither the clearing nor the text went past its edges.
    setAttribute(0x1E);
    clearWindow();
    writeText(c.output);
    EXPECT_EQ(whereX(), c.cursorX);
    EXPECT_EQ(whereY(), c.cursorY);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(text(11, 3 + row, 5), c.rows[row]) << "row " << row;
    // Nothing outside the window is touched.
    EXPECT_EQ(text(10, 3, 1), " ");
    EXPECT_EQ(headless::cellAttribute(10, 3), 0x07);
    EXPECT_EQ(headless::cellAttribute(16, 5), 0x07);
}

// The cursor moves on as soon as a row's last cell is written, without waiting for another
// character: abcde already leaves it at 1,2. In the last row the same step scrolls, so 15
// characters fill the window's 15 cells and yet push abcde out at the top.
INSTANTIATE_TEST_SUITE_P(
    Semantics, ConsoleOutput,
    ::testing::Values(
        OutputCase{"plain", "abc", 4, 1, {"abc  ", "     ", "     "}},
        OutputCase{"carriage_return", "abc\rX", 2, 1, {"Xbc  ", "     ", "     "}},
        OutputCase{"line_feed_keeps_column", "ab\ncd", 5, 2, {"ab   ", "  cd ", "     "}},
        OutputCase{"backspace_moves_without_erasing", "abc\b\bX", 3, 1, {"aXc  ", "     ", "     "}},
        OutputCase{"backspace_stops_at_left_edge", "\b\ba", 2, 1, {"a    ", "     ", "     "}},
        OutputCase{"wrap_past_right_edge", "abcdefg", 3, 2, {"abcde", "fg   ", "     "}},
        OutputCase{"last_cell_moves_to_next_row", "abcde", 1, 2, {"abcde", "     ", "     "}},
        OutputCase{"scroll_below_bottom", "1\r\n2\r\n3\r\n4", 2, 3, {"2    ", "3    ", "4    "}},
        OutputCase{"last_cell_of_window_scrolls", "abcdefghijklmno", 1, 3,
                   {"fghij", "klmno", "     "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Console, BellBeepsAndLeavesTheCursor) {
    writeText("a\ab");
    EXPECT_EQ(headless::beeps(), 1);
    EXPECT_EQ(text(1, 1, 3), "ab ");
}

TEST_F(Console, ImpossibleWindowsAndPositionsAreIgnored) {
    setWindow(5, 5, 20, 10);
    gotoXY(3, 2);
    // In turn: left below 1, right past column 80, bottom past row 25, left beyond right, top
    // beyond bottom. Each is refused whole, not clipped, and the cursor stays too.
    const int bad[][4] = {{0, 1, 10, 10}, {1, 1, 81, 25}, {1, 1, 80, 26}, {10, 5, 9, 10}, {5, 10, 20, 9}};
    for (const auto& r : bad) setWindow(r[0], r[1], r[2], r[3]);
    ScreenInfo info = getScreenInfo();
    EXPECT_EQ(info.winLeft, 5);
    EXPECT_EQ(info.winTop, 5);
    EXPECT_EQ(info.winRight, 20);
    EXPECT_EQ(info.winBottom, 10);
    EXPECT_EQ(info.cursorX, 3);
    // The window is 16 columns by 6 rows, so 17,1 and 1,7 are one step outside; 16,6 below is the
    // last cell and is accepted.
    for (const auto& p : {std::pair{0, 1}, {17, 1}, {1, 7}, {1, 0}}) gotoXY(p.first, p.second);
    EXPECT_EQ(whereX(), 3);
    EXPECT_EQ(whereY(), 2);
    gotoXY(16, 6);
    EXPECT_EQ(whereX(), 16);
    EXPECT_EQ(whereY(), 6);
}

TEST_F(Console, ClearToEndOfLineStopsAtTheWindowEdge) {
    setWindow(1, 1, 80, 25);
    setAttribute(0x07);
    writeText("xxxxxxxxxx");
    setWindow(3, 1, 6, 2);
    // Column 2 of a window starting at 3 is screen column 4, so columns 4 to 6 are cleared and the
    // x at column 7 stays.
    gotoXY(2, 1);
    setAttribute(0x4F);
    clearToEol();
    EXPECT_EQ(text(1, 1, 10), "xxx   xxxx");
    EXPECT_EQ(headless::cellAttribute(4, 1), 0x4F);
    EXPECT_EQ(headless::cellAttribute(3, 1), 0x07);
    EXPECT_EQ(headless::cellAttribute(7, 1), 0x07);
    EXPECT_EQ(whereX(), 2);
}

TEST_F(Console, BackgroundChangesOnlyBitsFourToSix) {
    setAttribute(0x9E);
    // 0x9E is 1001 1110; putting 011 into bits 4 to 6 gives 1011 1110, or 0xBE. Bit 7 and the
    // foreground stay.
    setBackground(3);
    EXPECT_EQ(currentScreen().attribute, 0xBE);
    setBackground(0);
    EXPECT_EQ(currentScreen().attribute, 0x8E);
}

TEST_F(Console, FormattedOutputTakesPrintfConversions) {
    writeFormatted("\r%9s%-5s %7ld|%2u", "COMMAND", ".COM", 54619L, 7u);
    EXPECT_EQ(text(1, 1, 26), "  COMMAND.COM    54619| 7 ");
}

TEST_F(Console, SaveAndRestoreTwoBytesACellRowByRow) {
    setAttribute(0x12);
    gotoXY(2, 2);
    writeText("ab");
    gotoXY(2, 3);
    setAttribute(0x34);
    writeText("cd");
    uint8_t saved[8];
    // Two by two cells take 8 bytes, each character before its attribute, so the second row starts
    // at byte 4.
    saveRect(2, 2, 3, 3, saved);
    const uint8_t expected[8] = {'a', 0x12, 'b', 0x12, 'c', 0x34, 'd', 0x34};
    EXPECT_EQ(std::memcmp(saved, expected, 8), 0);
    setAttribute(0x07);
    clearWindow();
    restoreRect(2, 2, 3, 3, saved);
    EXPECT_EQ(text(2, 2, 2), "ab");
    EXPECT_EQ(headless::cellAttribute(3, 3), 0x34);
}

TEST_F(Console, ScreenInfoReportsModeSizeWindowAndCursor) {
    // A larger screen is used only up to 80 by 25, while a width of 79 is kept. The new size
    // counts only once startConsole has run again.
    headless::setScreen(100, 40, false);
    startConsole(headless::device);
    setWindow(2, 3, 70, 20);
    gotoXY(4, 5);
    ScreenInfo info = getScreenInfo();
    EXPECT_EQ(info.videoMode, 7);
    EXPECT_EQ(info.screenWidth, 80);
    EXPECT_EQ(info.screenHeight, 25);
    EXPECT_EQ(info.cursorX, 4);
    EXPECT_EQ(info.cursorY, 5);
    headless::setScreen(79, 25, true);
    startConsole(headless::device);
    info = getScreenInfo();
    EXPECT_EQ(info.videoMode, 3);
    EXPECT_EQ(info.screenWidth, 79);
}

TEST_F(Console, TheTerminalIsTakenAtTheFirstDrawing) {
    writeLine("before");
    EXPECT_FALSE(headless::terminalHeld());
    EXPECT_EQ(headless::standardOutput(), "before\n");
    clearWindow();
    EXPECT_TRUE(headless::terminalHeld());
    writeLine("on the screen");
    EXPECT_EQ(headless::standardOutput(), "before\n");
    EXPECT_EQ(text(1, 1, 13), "on the screen");
    EXPECT_EQ(whereY(), 2);
    // Tab stops lie 8 columns apart: b lands in column 9, and the two tabs after it pass 17 and
    // put c in column 25.
    writeLine("a\tb\t\tc");
    EXPECT_EQ(text(1, 2, 25), "a       b               c");
}

TEST_F(Console, AModeSetHandsTheTerminalOverAndTakesItBack) {
    clearWindow();
    // The same call works both ways: the first gives the terminal up, so the next line goes to
    // standard output, and the second takes it back.
    setVideoMode(3);
    EXPECT_FALSE(headless::terminalHeld());
    writeLine("child");
    EXPECT_EQ(headless::standardOutput(), "child\n");
    setVideoMode(3);
    EXPECT_TRUE(headless::terminalHeld());
}

TEST_F(Console, AFailingExitLeavesItsLinesOnTheTerminal) {
    clearWindow();
    writeLine("cleared away");
    clearWindow();
    writeLine("\n  Sorry.");
    try {
        // On the headless device the exit arrives as an exception, so the test can look at what
        // was left: the lines still on the screen, without the one cleared before.
        exitProgram(1);
    } catch (const headless::ProgramExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(headless::standardOutput(), "\n  Sorry.\n");
    EXPECT_FALSE(headless::terminalHeld());
}

TEST_F(Console, ReadCharGivesZeroThenTheScanCode) {
    headless::pushKey(keys::F11);
    headless::pushKey(keys::ascii('a'));
    EXPECT_EQ(readChar(), 0);
    EXPECT_EQ(readChar(), 133);
    EXPECT_EQ(readChar(), 'a');
}

TEST_F(Console, ThePendingScanCodeBelongsToTheNextReadCharAlone) {
    headless::pushKey(keys::Down);
    headless::pushKey(keys::ascii('a'));
    // Down is read in two halves, 0 and then its scan code. The keyReady call in between gives up
    // the second half, so the next readChar starts on a new key.
    EXPECT_EQ(readChar(), 0);
    EXPECT_FALSE(keyReady());
    EXPECT_EQ(readChar(), 'a');
}

TEST_F(Console, KeysArriveWhileTheProgramWaits) {
    headless::pushKey(keys::Down);
    headless::pushIdle(100);
    headless::pushKey(keys::Up);
    EXPECT_FALSE(keyReady());
    // Down arrives at once. The 100 idle seconds outlast the wait to start + 50, which ends on
    // time without a key; the wait to start + 180 ends early, at start + 100, when Up arrives.
    uint32_t start = clockSeconds();
    waitForKeyUntil(start + 180);
    EXPECT_TRUE(keyReady());
    EXPECT_EQ(readKey(), keys::Down);
    waitForKeyUntil(start + 50);
    EXPECT_EQ(clockSeconds(), start + 50);
    EXPECT_FALSE(keyReady());
    waitForKeyUntil(start + 180);
    EXPECT_EQ(clockSeconds(), start + 100);
    EXPECT_EQ(readKey(), keys::Up);
}

TEST_F(Console, APasteIsTextForAReaderOfTextAlone) {
    // Typed into a line: its characters, without its line ends.
    headless::pushPaste("C:\\DOS\r\nX");
    headless::pushKey(keys::Enter);
    std::string typed;
    // Only the Enter key ends this loop. Had the pasted carriage return come through, it would
    // have stopped before the X.
    for (uint8_t c = readTextChar(); c != '\r'; c = readTextChar()) typed += static_cast<char>(c);
    EXPECT_EQ(typed, "C:\\DOSX");

    // Passed over whole by every other reader: a paste answers nothing.
    headless::pushPaste("y");
    headless::pushKey(keys::ascii('n'));
    EXPECT_EQ(readChar(), 'n');
    headless::pushPaste("x?h");
    headless::pushKey(keys::Down);
    EXPECT_EQ(readKey(), keys::Down);
    headless::pushPaste("d");
    headless::pushIdle(10);
    headless::pushKey(keys::Up);
    uint32_t start = clockSeconds();
    waitForKeyUntil(start + 180);
    // The pasted d does not end the wait; the clock moves the 10 seconds to Up.
    EXPECT_EQ(clockSeconds(), start + 10);
    EXPECT_TRUE(keyReady());
    EXPECT_EQ(readKey(), keys::Up);
}

}  // namespace
