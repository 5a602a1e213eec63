// The terminal device in a real terminal, through the probe program: the
// colours and glyphs that reach the terminal, the keys that come back, what
// becomes of pasted and typed-ahead text, and the terminal the user gets
// back on every way out.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/tmux_session.h"

namespace {

// The 256-colour palette's nearest entries to the CGA colours, brown at 6.
const int cgaIn256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
// CGA has blue in bit 0 and red in bit 2, ANSI the other way round, so those two bits change
// places: cyan is 3 in CGA and 6 in ANSI.
const int cgaInAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class Probe : public ::testing::Test {
protected:
    TmuxSession session;

    // The defaults give a 256-colour terminal with a UTF-8 locale. A null escapeDelay adds no
    // ESCDELAY to the environment, so the probe's usual delay applies.
    void start(std::vector<std::string> arguments = {}, const std::string& term = "tmux-256color",
               const std::string& locale = "C.UTF-8", const char* escapeDelay = nullptr) {
        TmuxStart how;
        how.command = {testProgram("JOX_PROBE", "term_probe")};
        how.command.insert(how.command.end(), arguments.begin(), arguments.end());
        how.environment = {{"LC_ALL", locale}};
        if (escapeDelay) how.environment.push_back({"ESCDELAY", escapeDelay});
        how.term = term;
        std::string error;
        ASSERT_TRUE(startTmux(&session, how, &error)) << error;
        // The heading is the first text of the pattern, so from here on the probe has taken the
        // screen and keys can be sent.
        ASSERT_TRUE(waitForText(session, "term_probe: keys show")) << captureText(session);
    }

    void TearDown() override { stopTmux(&session); }

    // Sends a key and waits until the probe has shown it as its `count`th.
    std::string keyCode(const std::vector<std::string>& keys, int count) {
        sendKeys(session, keys);
        return echoedKey(count);
    }
    // For sequences that have no tmux key name, or whose exact bytes matter.
    std::string bytesCode(const std::string& bytes, int count) {
        sendBytes(session, bytes);
        return echoedKey(count);
    }
    // Polls row 23, index 22, for up to 500 rounds of 20 ms. The count covers every key since the
    // probe started, including command keys such as 'g'. The colon in the prefix keeps key 1 from
    // matching key 12. On a timeout the returned text holds the screen, so the caller's comparison
    // fails with it in the message.
    std::string echoedKey(int count) {
        std::string prefix = "key " + std::to_string(count) + ": ";
        for (int i = 0; i < 500; ++i) {
            std::vector<std::string> lines = captureLines(session);
            if (lines.size() >= 23 && lines[22].rfind(prefix, 0) == 0) return lines[22].substr(prefix.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "no key " + std::to_string(count) + " on:\n" + captureText(session);
    }

    // Ends with a paste into the pane, so a test that wants to look at the screen afterwards finds
    // that text there too.
    void expectTerminalGivenBack(int expectedStatus) {
        // The exit has to come first: until then the flags and the screen are still those of the
        // running probe.
        EXPECT_EQ(waitForExit(session), expectedStatus);
        EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "0");
        EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "1");
        EXPECT_TRUE(terminalModesRestored(session)) << terminalModes(session);
        std::string screen = captureText(session);
        // rfind from position 0 tests the beginning only: the user's own line must be the first
        // thing on the screen.
        EXPECT_EQ(screen.rfind(UserScreenLine, 0), 0u) << screen;
        EXPECT_EQ(screen.find("term_probe: keys show"), std::string::npos) << screen;
        // Bracketed paste is off again: the shell gets a paste as plain text.
        pasteText(session, "pasted after");
        EXPECT_TRUE(waitForText(session, "pasted after", 3000)) << captureText(session);
        // A terminal still in bracketed paste mode would put ESC [200~ before the text.
        EXPECT_EQ(captureText(session).find("200~"), std::string::npos) << captureText(session);
    }

    // Modes another program turned on and left (mouse tracking, the
    // application keypad and cursor keys) are the terminal's own, and off
    // once the probe is gone.
    void leaveModesOn() {
        writeToPane(session, "\x1b[?1000h\x1b[?1006h\x1b=\x1b[?1h");
        for (int i = 0; i < 100 && paneFormat(session, "#{keypad_flag}") != "1"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(paneFormat(session, "#{mouse_any_flag}#{mouse_sgr_flag}#{keypad_flag}#{keypad_cursor_flag}"), "1111");
    }
    void expectModesOff() {
        EXPECT_EQ(paneFormat(session, "#{mouse_any_flag}#{mouse_sgr_flag}#{keypad_flag}#{keypad_cursor_flag}"), "0000");
    }
};

TEST_F(Probe, CgaColoursOnA256ColourTerminal) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<std::vector<TerminalCell>> cells = captureCells(session);
    ASSERT_GE(cells.size(), 11u);
    const char* hex = "0123456789ABCDEF";
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground) {
            // The probe counts rows from 1 and starts the table at row 3, hence index 2 for
            // background 0.
            const std::vector<TerminalCell>& row = cells[2 + background];
            ASSERT_GE(row.size(), 32u);
            // Each attribute takes two columns, the background digit and then the foreground
            // digit. Attribute 4E is in row index 6, columns 28 and 29, and the cell read here is
            // the E.
            const TerminalCell& cell = row[foreground * 2 + 1];
            SCOPED_TRACE(std::string("attribute ") + hex[background] + hex[foreground]);
            EXPECT_EQ(cell.text, std::string(1, hex[foreground]));
            EXPECT_EQ(cell.foreground, cgaIn256[foreground]);
            EXPECT_EQ(cell.background, cgaIn256[background]);
            // With enough colours the bright half has palette entries of its own, so bold must not
            // stand in for it.
            EXPECT_FALSE(cell.bold || cell.blink || cell.reverse);
        }
    // Bit 7 blinks, over a background of 0-7.
    const TerminalCell& blinkingYellow = cells[10][0];
    EXPECT_EQ(blinkingYellow.text, "B");
    EXPECT_TRUE(blinkingYellow.blink);
    EXPECT_EQ(blinkingYellow.foreground, cgaIn256[14]);
    EXPECT_EQ(blinkingYellow.background, cgaIn256[0]);
    // Attribute F1, right after the five letters of the first word: bit 7 set, background 7,
    // foreground 1.
    const TerminalCell& blinkingBlue = cells[10][5];
    EXPECT_EQ(blinkingBlue.text, "b");
    EXPECT_TRUE(blinkingBlue.blink);
    EXPECT_EQ(blinkingBlue.foreground, cgaIn256[1]);
    EXPECT_EQ(blinkingBlue.background, cgaIn256[7]);
}

TEST_F(Probe, NearestColoursOnAnEightColourTerminal) {
    ASSERT_NO_FATAL_FAILURE(start({}, "xterm"));
    std::vector<std::vector<TerminalCell>> cells = captureCells(session);
    ASSERT_GE(cells.size(), 10u);
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground) {
            const TerminalCell& cell = cells[2 + background][foreground * 2];
            SCOPED_TRACE("foreground " + std::to_string(foreground) + " background " + std::to_string(background));
            // Masking with 7 drops the brightness bit: foreground 12 becomes 4, which is ANSI 1,
            // and bold carries the rest.
            EXPECT_EQ(cell.foreground, cgaInAnsi[foreground & 7]);
            EXPECT_EQ(cell.background, cgaInAnsi[background]);
            EXPECT_EQ(cell.bold, foreground >= 8);  // the bright half as bold
        }
}

TEST_F(Probe, MonochromeKeepsLightOnDarkApart) {
    ASSERT_NO_FATAL_FAILURE(start({}, "xterm-mono"));
    std::vector<std::vector<TerminalCell>> cells = captureCells(session);
    ASSERT_GE(cells.size(), 11u);
    // Without colours, only bold and reverse can show contrast. The cases expect bold for a bright
    // foreground on a darker background, reverse where the background is the lighter one, and
    // neither where both are the same.
    struct Expected {
        int background, foreground;
        bool bold, reverse;
    } expected[] = {
        {0, 7, false, false},  // grey on black: the normal text
        {0, 15, true, false},  // white on black: bright
        {7, 0, false, true},   // black on grey: the inverse bar
        {3, 1, false, true},   // blue on cyan
        {3, 14, true, false},  // yellow on cyan
        {1, 15, true, false},  // white on blue
        {4, 4, false, false},  // nothing lighter either way
    };
    for (const Expected& e : expected) {
        const TerminalCell& cell = cells[2 + e.background][e.foreground * 2];
        SCOPED_TRACE("foreground " + std::to_string(e.foreground) + " background " + std::to_string(e.background));
        EXPECT_EQ(cell.bold, e.bold);
        EXPECT_EQ(cell.reverse, e.reverse);
        // No colour may be set on this terminal; the cell then reports -1, for foreground and
        // background alike.
        EXPECT_EQ(cell.foreground, -1);
        EXPECT_EQ(cell.background, -1);
    }
    EXPECT_TRUE(cells[10][0].bold);  // bright yellow, blinking where the terminal can
}

TEST_F(Probe, EveryByteShowsItsCodePageGlyph) {
    ASSERT_NO_FATAL_FAILURE(start());
    const char* glyphRows[8] = {
        " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
        " !\"#$%&'()*+,-./0123456789:;<=>?",
        "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
        "`abcdefghijklmnopqrstuvwxyz{|}~⌂",
        "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ",
        "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
        "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
        "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
    };
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 20u);
    // The glyph block starts on screen row 13, index 12, with 32 bytes a row, so byte 80 hex is
    // the first glyph of row 4.
    for (int row = 0; row < 8; ++row) EXPECT_EQ(lines[12 + row], glyphRows[row]) << "glyph row " << row;
}

TEST_F(Probe, AsciiStandInsWhereTheLocaleIsNotUtf8) {
    ASSERT_NO_FATAL_FAILURE(start({}, "tmux-256color", "C"));
    const char* standInRows[8] = {
        " oo****.#o#***!*><|!PS_|^v><L-^v",
        " !\"#$%&'()*+,-./0123456789:;<=>?",
        "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
        "`abcdefghijklmnopqrstuvwxyz{|}~^",
        "CueaaaaceeeiiiAAEaAooouuyOUcLYPf",
        "aiounNao?--%%!<>###|++++++|+++++",
        "++++-++++++++=+++++++++++++#####",
        "aBGpSsutFTOd8oen=+><||/~o..vn2#",
    };
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 20u);
    for (int row = 0; row < 8; ++row) EXPECT_EQ(lines[12 + row], standInRows[row]) << "glyph row " << row;
}

TEST_F(Probe, KeysArriveAsPcKeys) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The high byte of a code is the PC scan code and the low byte the character, 00 for keys
    // without one: Enter is 1C0D, F1 is 3B00. Plain letters come with a high byte of 00.
    struct Case {
        std::vector<std::string> keys;
        const char* code;
    } cases[] = {
        {{"F1"}, "3B00"},    {{"F10"}, "4400"},   {{"F11"}, "8500"},   {{"F12"}, "8600"},
        {{"Up"}, "4800"},    {{"Down"}, "5000"},  {{"Left"}, "4B00"},  {{"Right"}, "4D00"},
        {{"Home"}, "4700"},  {{"End"}, "4F00"},   {{"PPage"}, "4900"}, {{"NPage"}, "5100"},
        {{"IC"}, "5200"},    {{"DC"}, "5300"},    {{"S-F1"}, "5400"},  {{"C-F2"}, "5F00"},
        {{"M-F3"}, "6A00"},  {{"C-Up"}, "8D00"},  {{"M-x"}, "2D00"},   {{"M-q"}, "1000"},
        {{"BSpace"}, "0E08"}, {{"Enter"}, "1C0D"}, {{"Tab"}, "0F09"},   {{"C-c"}, "2E03"},
        {{"C-i"}, "0F09"},   {{"C-m"}, "1C0D"},   {{"a"}, "0061"},     {{"Z"}, "005A"},
    };
    // Runs on through both tables, because the probe never starts its numbering again.
    int count = 0;
    for (const Case& c : cases) EXPECT_EQ(keyCode(c.keys, ++count), c.code) << c.keys[0];

    // Byte sequences that other terminals send for the same keys, and characters from outside
    // ASCII, which arrive as UTF-8 and must become one code page byte.
    struct ByteCase {
        const char* bytes;
        const char* code;
    } byteCases[] = {
        {"\x1b[[A", "3B00"},      // Linux console F1
        {"\x1b[11~", "3B00"},     // rxvt F1
        {"\x1b[7~", "4700"},      // rxvt Home
        {"\x1bOF", "4F00"},       // End in application mode
        {"\x1b[99~", "FF00"},     // unknown: one key without a command
        {"\xc3\xa9", "0082"},     // é
        {"\xe2\x82\xac", "FF00"}, // € is not in the code page
        {"\x08", "0E08"},         // the other Backspace
    };
    // The label skips the first byte, so that a failure message does not send a raw Escape to the
    // terminal that shows it.
    for (const ByteCase& c : byteCases) EXPECT_EQ(bytesCode(c.bytes, ++count), c.code) << c.bytes + 1;
}

TEST_F(Probe, EscapeAloneLeavesButAltKeysDoNot) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Escape and x arrive in one burst and so count as Alt+x, with the code that M-x gives.
    EXPECT_EQ(bytesCode("\x1bx", 1), "2D00");
    EXPECT_EQ(bytesCode("\x1b\x1b", 2), "0100");  // Alt+Escape
    // The probe leaves on 011B only, so it must still be running after 0100.
    EXPECT_EQ(paneFormat(session, "#{pane_dead}"), "0");
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

// Sends bytes one after the other with a pause between them, as a slow
// link delivers the bytes of one key.
void sendSlowly(const TmuxSession& session, const std::string& bytes, int pauseMs) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Pauses only between bytes; the first goes out at once.
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        sendBytes(session, bytes.substr(i, 1));
    }
}

TEST_F(Probe, ArrowsOverASlowLinkStayArrows) {
    ASSERT_NO_FATAL_FAILURE(start());
    // If 60 ms were enough to take the Escape for a key of its own, the probe would leave and no
    // arrow would be shown.
    sendSlowly(session, "\x1b[A", 60);
    EXPECT_EQ(echoedKey(1), "4800");
    sendSlowly(session, "\x1bOB", 60);
    EXPECT_EQ(echoedKey(2), "5000");
    EXPECT_EQ(paneFormat(session, "#{pane_dead}"), "0");
}

TEST_F(Probe, EscapeDelayComesFromEscDelay) {
    // The sequence takes two pauses of 400 ms, each well inside the 1500 ms set here. The lone
    // Escape afterwards must still work once that delay has run out.
    ASSERT_NO_FATAL_FAILURE(start({}, "tmux-256color", "C.UTF-8", "1500"));
    sendSlowly(session, "\x1b[C", 400);
    EXPECT_EQ(echoedKey(1), "4D00");
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

TEST_F(Probe, StringsTheTerminalSendsAreNoKeysWhateverTheirLength) {
    // Without an escape delay too: a string longer than one read of the
    // input is not cut short by a pause that is only the program's own.
    for (const char* escapeDelay : {"0", "150"}) {
        ASSERT_NO_FATAL_FAILURE(start({}, "tmux-256color", "C.UTF-8", escapeDelay));
        sendBytes(session, "\x1b]52;c;" + std::string(1000, 'D') + "\x07\x1b_G" + std::string(100, 'y') + "\x1b\\a");
        EXPECT_EQ(echoedKey(1), "0061") << "ESCDELAY " << escapeDelay;
        ASSERT_EQ(keyCode({"b"}, 2), "0062") << "ESCDELAY " << escapeDelay;
        // One that never ends ends at the escape delay: the next key is a key.
        sendBytes(session, "\x1b]0;no end");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_EQ(keyCode({"c"}, 3), "0063") << "ESCDELAY " << escapeDelay;
        stopTmux(&session);
    }
}

TEST_F(Probe, PasteIsIgnoredWholeByKeyReaders) {
    ASSERT_NO_FATAL_FAILURE(start());
    // A paste of keys that would all act: Escape, Enter, letters.
    pasteText(session, "ex\x1b\rgc" + std::string(200, 'q'));
    // 'k' has to be key number 1: a single pasted character getting through would have taken that
    // number, and the pasted Escape or 'e' would have ended the probe.
    EXPECT_EQ(keyCode({"k"}, 1), "006B");
    EXPECT_EQ(paneFormat(session, "#{pane_dead}"), "0");
    // Also while the terminal is the user's and a key is awaited.
    sendKeys(session, {"g"});
    ASSERT_TRUE(waitForText(session, "given back: press a key")) << captureText(session);
    pasteText(session, "xyz");
    sendKeys(session, {"F12"});
    // 'g' was key 2 and the pasted letters count for nothing, so F12 is key 3.
    EXPECT_EQ(echoedKey(3), "8600");
}

TEST_F(Probe, PasteIsTypedIntoALineOfText) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(keyCode({"t"}, 1), "0074");
    // Its line ends and control keys are left out, so it cannot end the line.
    pasteText(session, "C:\\DOS\nDIR\x1b\t\x7f");
    sendKeys(session, {"!", "Enter"});
    ASSERT_TRUE(waitForText(session, "text: ")) << captureText(session);
    // The newline, Escape, Tab and Delete are gone, which joins DOS and DIR. The '!' was typed,
    // and shows that the line was still open after the paste.
    EXPECT_EQ(captureLines(session)[23], "text: C:\\DOSDIR!");
}

TEST_F(Probe, KeysTypedAheadNeverReachTheShell) {
    ASSERT_NO_FATAL_FAILURE(start());
    // 'e' ends the probe; what follows it in the same burst is typed ahead,
    // more of it than the probe reads at once.
    sendBytes(session, "e" + std::string(300, 'r') + "\r");
    // Status 1 is the exit of the 'e' command, so the probe left at the first byte of the burst.
    EXPECT_EQ(waitForExit(session), 1);
    // The closing carriage return would hand the letters to a waiting reader as a finished line,
    // so an empty result means that they were thrown away.
    EXPECT_EQ(typedAfterExit(session), "");
}

TEST_F(Probe, KeysTypedAheadNeverReachAChild) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The key that gives the terminal back, and more keys in the same burst.
    sendBytes(session, "g" + std::string(100, 'z'));
    ASSERT_TRUE(waitForText(session, "given back: press a key")) << captureText(session);
    sendKeys(session, {"F12"});
    // A leftover z would have answered the wait and been shown as key 2 in place of F12.
    EXPECT_EQ(echoedKey(2), "8600");
}

TEST_F(Probe, CursorShownInsideTheWindow) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "0");
    ASSERT_EQ(keyCode({"v"}, 1), "0076");
    // Window 41,3 - 80,10, cursor at 5,2 in it: screen column 45, row 4.
    for (int i = 0; i < 100 && paneFormat(session, "#{cursor_flag}") != "1"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // tmux counts columns and rows from 0, so column 45, row 4 is reported as 44,3.
    EXPECT_EQ(paneFormat(session, "#{cursor_flag} #{cursor_x},#{cursor_y}"), "1 44,3");
    // Showing any key sets the hidden cursor shape again, which is why an ordinary key is enough
    // to take the cursor away.
    ASSERT_EQ(keyCode({"x"}, 2), "0078");
    EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "0");
}

TEST_F(Probe, ResizeRepaintsTheWholeScreen) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<std::string> before = captureLines(session);
    // Pads a shorter capture, so that the rows compared below can be indexed.
    before.resize(25);

    resizeTmux(session, 100, 30);
    // The answer to a key shows that the probe has run since the resize, so the capture that
    // follows is not an old screen.
    ASSERT_EQ(keyCode({"x"}, 1), "0078");
    std::vector<std::string> larger = captureLines(session);
    ASSERT_GE(larger.size(), 25u);
    // Stops after row 22, because row 23 holds the key display and differs from the first capture.
    for (int row = 0; row < 22; ++row) EXPECT_EQ(larger[row], before[row]) << "row " << row + 1;

    // Smaller than the screen: the key's row is cut off until it grows.
    resizeTmux(session, 60, 20);
    sendKeys(session, {"y"});
    resizeTmux(session, 80, 25);
    // The key may be read while row 23 does not exist on the small terminal; its text has to
    // appear once the rows are back.
    ASSERT_EQ(echoedKey(2), "0079");
    std::vector<std::string> again = captureLines(session);
    ASSERT_GE(again.size(), 25u);
    for (int row = 0; row < 22; ++row) EXPECT_EQ(again[row], before[row]) << "row " << row + 1;
}

TEST_F(Probe, TerminalHandedBackAndTakenAgain) {
    ASSERT_NO_FATAL_FAILURE(start());
    sendKeys(session, {"g"});
    ASSERT_TRUE(waitForText(session, "given back: press a key")) << captureText(session);
    EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "0");
    EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "1");
    EXPECT_EQ(captureText(session).find("term_probe: keys show"), std::string::npos);
    // A key read while the terminal is the user's is still one key.
    sendKeys(session, {"F12"});
    EXPECT_EQ(echoedKey(2), "8600");
    // The probe takes the alternate screen again after the key, and draws the whole pattern anew
    // before it shows the code.
    EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "1");
    EXPECT_TRUE(waitForText(session, "term_probe: keys show"));
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

TEST_F(Probe, ModesLeftOnAreOffAfterTheExit) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(leaveModesOn());
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
    expectModesOff();
}

TEST_F(Probe, LinesOfAFailingExitStayOnTheUsersScreen) {
    ASSERT_NO_FATAL_FAILURE(start());
    sendKeys(session, {"e"});
    expectTerminalGivenBack(1);
    std::string screen = captureText(session);
    // One line was written before the screen was taken and one just before the exit; with a
    // failing status both must still be there.
    EXPECT_NE(screen.find("term_probe starting"), std::string::npos) << screen;
    EXPECT_NE(screen.find("left on screen"), std::string::npos) << screen;
}

TEST_F(Probe, NormalExitTakesAwayWhatWasWrittenBeforeTheScreenWasTaken) {
    ASSERT_NO_FATAL_FAILURE(start());
    sendKeys(session, {"Escape"});
    ASSERT_EQ(waitForExit(session), 0);
    std::vector<std::string> lines = captureLines(session);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], UserScreenLine);
    // With status 0 the starting line must be gone: the user's line stays alone, with the cursor
    // at the start of the row below it.
    for (size_t row = 1; row < lines.size(); ++row) EXPECT_EQ(lines[row], "") << "row " << row + 1;
    EXPECT_EQ(paneFormat(session, "#{cursor_x},#{cursor_y}"), "0,1");
}

// One way for the probe to end and the exit status expected from it. With a crash kind set, the
// signal field is not used.
struct WayOut {
    const char* name;
    const char* crash;  // the probe's crash kind, or null for a signal from outside
    int signal;
    int status;
};

// GoogleTest finds this overload by the parameter's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

// Where the probe is when the signal comes: holding the terminal, waiting
// for a key while the terminal is the user's, or while a child has it.
enum class When { Holding, GivenBack, ChildRunning };

// The result becomes part of a test name, where only letters, digits and underscores are allowed.
std::string nameOf(When when) {
    switch (when) {
    case When::Holding: return "holding";
    case When::GivenBack: return "given_back";
    case When::ChildRunning: return "child";
    }
    return "";
}

// Combine produces tuples, hence the pair of way and moment as one parameter.
class ProbeWayOut : public Probe, public ::testing::WithParamInterface<std::tuple<WayOut, When>> {};

TEST_P(ProbeWayOut, TerminalGivenBack) {
    const auto& [way, when] = GetParam();
    if (way.crash) {
        ASSERT_NO_FATAL_FAILURE(start({"crash", way.crash}));
        ASSERT_NO_FATAL_FAILURE(leaveModesOn());
        sendKeys(session, {"c"});
    } else {
        ASSERT_NO_FATAL_FAILURE(start());
        int pid = programPid(session);
        ASSERT_GT(pid, 0);
        if (when == When::GivenBack) {
            sendKeys(session, {"g"});
            ASSERT_TRUE(waitForText(session, "given back: press a key")) << captureText(session);
        } else if (when == When::ChildRunning) {
            sendKeys(session, {"r"});
            ASSERT_TRUE(waitForText(session, "child running")) << captureText(session);
        }
        // The modes of a child that still runs are its own.
        if (when != When::ChildRunning) {
            ASSERT_NO_FATAL_FAILURE(leaveModesOn());
        }
        ASSERT_EQ(kill(pid, way.signal), 0);
    }
    expectTerminalGivenBack(way.status);
    if (when != When::ChildRunning) expectModesOff();
}

// Uses the shell's convention for a death by signal: SIGTERM is 15, so the status is 143.
WayOut bySignal(const char* name, int signal) { return WayOut{name, nullptr, signal, 128 + signal}; }

// Every signal whose default action ends a process, but SIGXFSZ, which the
// program ignores; the child's terminal keys (INT, QUIT) are the child's
// while it runs.
std::vector<WayOut> endingSignals(bool withTerminalKeys) {
    std::vector<WayOut> ways = {
        bySignal("term", SIGTERM),   bySignal("hup", SIGHUP),     bySignal("pipe", SIGPIPE),
        bySignal("alrm", SIGALRM),   bySignal("usr1", SIGUSR1),   bySignal("usr2", SIGUSR2),
        bySignal("xcpu", SIGXCPU),   bySignal("sys", SIGSYS),
        bySignal("trap", SIGTRAP),   bySignal("vtalrm", SIGVTALRM), bySignal("prof", SIGPROF),
        bySignal("pwr", SIGPWR),     bySignal("io", SIGIO),       bySignal("stkflt", SIGSTKFLT),
        bySignal("segv", SIGSEGV),   bySignal("bus", SIGBUS),     bySignal("fpe", SIGFPE),
        bySignal("ill", SIGILL),     bySignal("abrt", SIGABRT),   bySignal("rtmin", SIGRTMIN),
        bySignal("rtmin5", SIGRTMIN + 5), bySignal("rtmax", SIGRTMAX),
    };
    if (withTerminalKeys) {
        ways.push_back(bySignal("int", SIGINT));
        ways.push_back(bySignal("quit", SIGQUIT));
    }
    return ways;
}

// Gives names such as term_given_back. They must be unique within a suite, so every entry needs a
// name of its own.
std::string wayOutName(const ::testing::TestParamInfo<std::tuple<WayOut, When>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + nameOf(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Crash, ProbeWayOut,
                         ::testing::Combine(::testing::Values(WayOut{"exit1", "exit", 0, 1},
                                                              WayOut{"segv", "segv", 0, 128 + SIGSEGV},
                                                              WayOut{"abrt", "abrt", 0, 128 + SIGABRT}),
                                            ::testing::Values(When::Holding)),
                         wayOutName);
// 25 signals at two moments each make 50 tests.
INSTANTIATE_TEST_SUITE_P(Signal, ProbeWayOut,
                         ::testing::Combine(::testing::ValuesIn(endingSignals(true)),
                                            ::testing::Values(When::Holding, When::GivenBack)),
                         wayOutName);
// The 23 signals without INT and QUIT, sent while the probe waits for its child.
INSTANTIATE_TEST_SUITE_P(SignalDuringChild, ProbeWayOut,
                         ::testing::Combine(::testing::ValuesIn(endingSignals(false)),
                                            ::testing::Values(When::ChildRunning)),
                         wayOutName);

// Voluntary context switches of a process: each one a wake-up.
long wakeUps(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // Matching at the start of the line passes over the nonvoluntary_ctxt_switches entry. The
    // label is 24 characters long, and atol skips the blank space before the number.
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    return -1;
}

TEST_F(Probe, WaitingForAKeySleepsUntilTheDeadlineOrTheKey) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(keyCode({"w"}, 1), "0077");
    ASSERT_TRUE(waitForText(session, "waited ", 5000)) << captureText(session);
    std::string waited = captureLines(session)[23];
    // The clock counts whole seconds, so a wait for the next second can be seen as 1 or, if the
    // reading falls late, 2.
    EXPECT_TRUE(waited == "waited 1" || waited == "waited 2") << waited;

    ASSERT_EQ(keyCode({"W"}, 2), "0057");
    int pid = programPid(session);
    long before = wakeUps(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    long after = wakeUps(pid);
    // A loop that polled every 20 ms would wake about 25 times in this half second; a real sleep
    // hardly wakes at all.
    EXPECT_LE(after - before, 2) << "the idle wait woke up";
    // The key ends the 60-second wait but is not used up by it: the probe's main loop still reads
    // it as key 3.
    EXPECT_EQ(keyCode({"k"}, 3), "006B");
    // The waited line is written before key 3 is read, so once that key is shown this is the
    // result of the second wait.
    std::string early = captureLines(session)[23];
    EXPECT_TRUE(early == "waited 0" || early == "waited 1") << early;
}

}  // namespace
