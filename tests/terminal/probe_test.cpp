// The terminal device in a real terminal, through the probe program: the
// colours and glyphs that reach the terminal, the keys that come back, and
// the terminal the user gets back on every way out.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux_session.h"

namespace {

// The 256-colour palette's nearest entries to the CGA colours, brown at 6.
const int cgaIn256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
const int cgaInAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class Probe : public ::testing::Test {
protected:
    TmuxSession session;

    void start(std::vector<std::string> arguments = {}, const std::string& term = "tmux-256color",
               const std::string& locale = "C.UTF-8") {
        TmuxStart how;
        how.command = {testProgram("JOX_PROBE", "term_probe")};
        how.command.insert(how.command.end(), arguments.begin(), arguments.end());
        how.environment = {{"LC_ALL", locale}};
        how.term = term;
        std::string error;
        ASSERT_TRUE(startTmux(&session, how, &error)) << error;
        ASSERT_TRUE(waitForText(session, "term_probe: keys show")) << captureText(session);
    }

    void TearDown() override { stopTmux(&session); }

    // Sends a key and waits until the probe has shown it as its `count`th.
    std::string keyCode(const std::vector<std::string>& keys, int count) {
        sendKeys(session, keys);
        return echoedKey(count);
    }
    std::string bytesCode(const std::string& bytes, int count) {
        sendBytes(session, bytes);
        return echoedKey(count);
    }
    std::string echoedKey(int count) {
        std::string prefix = "key " + std::to_string(count) + ": ";
        for (int i = 0; i < 500; ++i) {
            std::vector<std::string> lines = captureLines(session);
            if (lines.size() >= 23 && lines[22].rfind(prefix, 0) == 0) return lines[22].substr(prefix.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "no key " + std::to_string(count) + " on:\n" + captureText(session);
    }

    void expectTerminalGivenBack(int expectedStatus) {
        EXPECT_EQ(waitForExit(session), expectedStatus);
        EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "0");
        EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "1");
        EXPECT_TRUE(terminalModesRestored(session)) << terminalModes(session);
        std::string screen = captureText(session);
        EXPECT_NE(screen.find("term_probe starting"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("term_probe: keys show"), std::string::npos) << screen;
    }
};

TEST_F(Probe, CgaColoursOnA256ColourTerminal) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<std::vector<TerminalCell>> cells = captureCells(session);
    ASSERT_GE(cells.size(), 11u);
    const char* hex = "0123456789ABCDEF";
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground) {
            const std::vector<TerminalCell>& row = cells[2 + background];
            ASSERT_GE(row.size(), 32u);
            const TerminalCell& cell = row[foreground * 2 + 1];
            SCOPED_TRACE(std::string("attribute ") + hex[background] + hex[foreground]);
            EXPECT_EQ(cell.text, std::string(1, hex[foreground]));
            EXPECT_EQ(cell.foreground, cgaIn256[foreground]);
            EXPECT_EQ(cell.background, cgaIn256[background]);
            EXPECT_FALSE(cell.bold || cell.blink || cell.reverse);
        }
    // Bit 7 blinks, over a background of 0-7.
    const TerminalCell& blinkingYellow = cells[10][0];
    EXPECT_EQ(blinkingYellow.text, "B");
    EXPECT_TRUE(blinkingYellow.blink);
    EXPECT_EQ(blinkingYellow.foreground, cgaIn256[14]);
    EXPECT_EQ(blinkingYellow.background, cgaIn256[0]);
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
            EXPECT_EQ(cell.foreground, cgaInAnsi[foreground & 7]);
            EXPECT_EQ(cell.background, cgaInAnsi[background]);
            EXPECT_EQ(cell.bold, foreground >= 8);  // the bright half as bold
        }
}

TEST_F(Probe, MonochromeKeepsLightOnDarkApart) {
    ASSERT_NO_FATAL_FAILURE(start({}, "xterm-mono"));
    std::vector<std::vector<TerminalCell>> cells = captureCells(session);
    ASSERT_GE(cells.size(), 11u);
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
    int count = 0;
    for (const Case& c : cases) EXPECT_EQ(keyCode(c.keys, ++count), c.code) << c.keys[0];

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
    for (const ByteCase& c : byteCases) EXPECT_EQ(bytesCode(c.bytes, ++count), c.code) << c.bytes + 1;
}

TEST_F(Probe, EscapeAloneLeavesButAltKeysDoNot) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(bytesCode("\x1bx", 1), "2D00");
    EXPECT_EQ(bytesCode("\x1b\x1b", 2), "0100");  // Alt+Escape
    EXPECT_EQ(paneFormat(session, "#{pane_dead}"), "0");
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

TEST_F(Probe, CursorShownInsideTheWindow) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "0");
    ASSERT_EQ(keyCode({"v"}, 1), "0076");
    // Window 41,3 - 80,10, cursor at 5,2 in it: screen column 45, row 4.
    for (int i = 0; i < 100 && paneFormat(session, "#{cursor_flag}") != "1"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(paneFormat(session, "#{cursor_flag} #{cursor_x},#{cursor_y}"), "1 44,3");
    ASSERT_EQ(keyCode({"x"}, 2), "0078");
    EXPECT_EQ(paneFormat(session, "#{cursor_flag}"), "0");
}

TEST_F(Probe, ResizeRepaintsTheWholeScreen) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<std::string> before = captureLines(session);
    before.resize(25);

    resizeTmux(session, 100, 30);
    ASSERT_EQ(keyCode({"x"}, 1), "0078");
    std::vector<std::string> larger = captureLines(session);
    ASSERT_GE(larger.size(), 25u);
    for (int row = 0; row < 22; ++row) EXPECT_EQ(larger[row], before[row]) << "row " << row + 1;

    // Smaller than the screen: the key's row is cut off until it grows.
    resizeTmux(session, 60, 20);
    sendKeys(session, {"y"});
    resizeTmux(session, 80, 25);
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
    EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "1");
    EXPECT_TRUE(waitForText(session, "term_probe: keys show"));
    sendKeys(session, {"Escape"});
    expectTerminalGivenBack(0);
}

TEST_F(Probe, LinesOfAFailingExitStayOnTheUsersScreen) {
    ASSERT_NO_FATAL_FAILURE(start());
    sendKeys(session, {"e"});
    expectTerminalGivenBack(1);
    EXPECT_NE(captureText(session).find("left on screen"), std::string::npos) << captureText(session);
}

struct WayOut {
    const char* name;
    const char* crash;  // the probe's crash kind, or null for a signal from outside
    int signal;
    int status;
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class ProbeWayOut : public Probe, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ProbeWayOut, TerminalGivenBack) {
    const WayOut& way = GetParam();
    if (way.crash) {
        ASSERT_NO_FATAL_FAILURE(start({"crash", way.crash}));
        sendKeys(session, {"c"});
    } else {
        ASSERT_NO_FATAL_FAILURE(start());
        int pid = programPid(session);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, way.signal), 0);
    }
    expectTerminalGivenBack(way.status);
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeWayOut,
                         ::testing::Values(WayOut{"exit1", "exit", 0, 1}, WayOut{"segv", "segv", 0, 128 + SIGSEGV},
                                           WayOut{"abrt", "abrt", 0, 128 + SIGABRT},
                                           WayOut{"term", nullptr, SIGTERM, 128 + SIGTERM},
                                           WayOut{"hup", nullptr, SIGHUP, 128 + SIGHUP},
                                           WayOut{"int", nullptr, SIGINT, 128 + SIGINT},
                                           WayOut{"quit", nullptr, SIGQUIT, 128 + SIGQUIT}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST_F(Probe, SignalWhileTheTerminalIsHandedBack) {
    ASSERT_NO_FATAL_FAILURE(start());
    sendKeys(session, {"g"});
    ASSERT_TRUE(waitForText(session, "given back: press a key"));
    // The probe waits for a key in raw mode now; the user's modes come back.
    ASSERT_EQ(kill(programPid(session), SIGTERM), 0);
    EXPECT_EQ(waitForExit(session), 128 + SIGTERM);
    EXPECT_TRUE(terminalModesRestored(session)) << terminalModes(session);
}

// Voluntary context switches of a process: each one a wake-up.
long wakeUps(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    return -1;
}

TEST_F(Probe, WaitingForAKeySleepsUntilTheDeadlineOrTheKey) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(keyCode({"w"}, 1), "0077");
    ASSERT_TRUE(waitForText(session, "waited ", 5000)) << captureText(session);
    std::string waited = captureLines(session)[23];
    EXPECT_TRUE(waited == "waited 1" || waited == "waited 2") << waited;

    ASSERT_EQ(keyCode({"W"}, 2), "0057");
    int pid = programPid(session);
    long before = wakeUps(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    long after = wakeUps(pid);
    EXPECT_LE(after - before, 2) << "the idle wait woke up";
    EXPECT_EQ(keyCode({"k"}, 3), "006B");
    std::string early = captureLines(session)[23];
    EXPECT_TRUE(early == "waited 0" || early == "waited 1") << early;
}

}  // namespace
