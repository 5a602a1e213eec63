// The launcher with the real program in a real terminal: a command key hands
// the terminal to the child in its normal state and takes it back whole
// (also from a child that leaves it raw or on the alternate screen, or with
// modes on, or with replies to its questions on their way), the pause on
// the child's screen, Ctrl+C for the child alone, and a save of the
// commands past the file size limit.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/host_files.h"
#include "support/tmux_session.h"
#include "support/user_configuration.h"

namespace fs = std::filesystem;

namespace {

using hostfiles::contentsOf;

// The table with these commands in the slots given; every other slot empty.
struct SlotText {
    int slot;
    std::string text;
    char ask, pause;
};
// A slot is a record of 68 bytes: the command from byte 0, the ask flag at 66 and the pause flag
// at 67. Slot 1 thus starts at 68 and has its flags at 134 and 135. A command must fit the 66
// bytes before its flags.
std::string tableWith(const std::vector<SlotText>& slots) {
    std::string table = fixture::emptyConfiguration();
    for (const SlotText& s : slots) {
        // Replaces as many bytes as it writes, so the table keeps its length and later slots keep
        // their places.
        table.replace(static_cast<size_t>(s.slot) * 68, s.text.size(), s.text);
        table[static_cast<size_t>(s.slot) * 68 + 66] = s.ask;
        table[static_cast<size_t>(s.slot) * 68 + 67] = s.pause;
    }
    return table;
}

class Launcher : public ::testing::Test {
protected:
    TmuxSession session;
    std::string folder;
    fixture::UserConfiguration configuration;
    std::vector<std::string> tmuxConfiguration;  // set before start

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jox-launcher-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own writable
        // buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = fs::canonical(pattern).string();
        // The single byte is what the listing later shows as size 1.
        std::ofstream(folder + "/alpha.txt") << "x";
    }
    void TearDown() override {
        // The program goes first, so that nothing is still working in the folder when it is
        // removed.
        stopTmux(&session);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // `prefix`: a program that runs jox in its own process (prlimit).
    void start(const std::string& table, const std::vector<std::string>& prefix = {}) {
        std::ofstream(configuration.file(), std::ios::binary | std::ios::trunc) << table;
        const char* binary = std::getenv("JOX_BINARY");
        ASSERT_NE(binary, nullptr) << "JOX_BINARY names the program";
        TmuxStart how;
        how.command = prefix;
        how.command.push_back(binary);
        how.environment = {{"LC_ALL", "C.UTF-8"},
                           {"JOX_DRIVES", "C=" + folder + configuration.driveEntry()},
                           {"XDG_CONFIG_HOME", configuration.home()}};
        how.workingDirectory = folder;
        how.tmuxConfiguration = tmuxConfiguration;
        std::string error;
        ASSERT_TRUE(startTmux(&session, how, &error)) << error;
        ASSERT_TRUE(waitForText(session, "FILES  :")) << captureText(session);
    }

    std::string pane(const char* format) { return paneFormat(session, format); }

    // The listing is on the program's screen again, the cursor hidden.
    void expectListingBack() {
        EXPECT_TRUE(waitForText(session, "ALPHA.TXT")) << captureText(session);
        EXPECT_TRUE(waitForPane("#{alternate_on}", "1"));
        EXPECT_TRUE(waitForPane("#{cursor_flag}", "0"));
    }

    // The terminal takes a moment to show what was sent.
    bool waitForPane(const char* format, const char* value) {
        // 250 tries 20 ms apart give the terminal about five seconds.
        for (int i = 0; i < 250; ++i) {
            if (pane(format) == value) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void expectTerminalGivenBack() {
        sendKeys(session, {"Escape"});
        EXPECT_EQ(waitForExit(session), 0);
        EXPECT_EQ(pane("#{alternate_on}"), "0");
        EXPECT_TRUE(terminalModesRestored(session)) << terminalModes(session);
    }
};

TEST_F(Launcher, ACommandKeyGivesTheTerminalToTheChildAndTakesItBack) {
    // The child's working directory is the test folder, so modes.txt lands there and must also
    // turn up in the listing afterwards.
    ASSERT_NO_FATAL_FAILURE(start(tableWith({{0, "stty -a > modes.txt; echo CHILD-SAYS-HI", 'n', 'y'}})));
    sendKeys(session, {"Space"});
    ASSERT_TRUE(waitForText(session, "Hit any key to resume :")) << captureText(session);
    std::string screen = captureText(session);
    EXPECT_NE(screen.find("CHILD-SAYS-HI"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("FILES  :"), std::string::npos) << "the child has the user's own screen";
    EXPECT_EQ(pane("#{alternate_on}"), "0");
    EXPECT_EQ(pane("#{cursor_flag}"), "1");
    std::string modes = contentsOf(folder + "/modes.txt");
    EXPECT_NE(modes.find("icanon"), std::string::npos) << modes;
    // stty prints a switched-off mode with a minus, and "icanon" is also found inside "-icanon",
    // so the minus forms are ruled out here. The space after "-echo" keeps names such as "-echok"
    // from matching.
    for (const char* off : {"-icanon", "-echo ", "-isig", "-icrnl", "-opost"})
        EXPECT_EQ(modes.find(off), std::string::npos) << off << " in " << modes;

    sendKeys(session, {"q"});
    expectListingBack();
    EXPECT_TRUE(waitForText(session, "MODES.TXT")) << captureText(session);
    expectTerminalGivenBack();
}

TEST_F(Launcher, AChildThatLeavesTheTerminalRawOnTheAlternateScreenGetsItBackWhole) {
    ASSERT_NO_FATAL_FAILURE(
        start(tableWith({{1, "stty raw -echo; printf '\\033[?1049h\\033[2J\\033[?25l'; touch done", 'n', 'n'}})));
    sendKeys(session, {"b"});
    // There is no pause in this slot, so the file touched last, listed in capitals, is the sign
    // that the child has finished.
    EXPECT_TRUE(waitForText(session, "DONE")) << captureText(session);
    expectListingBack();
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(0, 18), "  PATH   :  C:\\*.*");
    EXPECT_EQ(lines[3].substr(0, 22), "    ALPHA.TXT        1") << captureText(session);
    // The keys are read as before: Tab opens the editor, Escape and n leave it.
    sendKeys(session, {"Tab"});
    EXPECT_TRUE(waitForText(session, "Use arrow keys to move")) << captureText(session);
    sendKeys(session, {"Escape"});
    EXPECT_TRUE(waitForText(session, "Save configuration ?")) << captureText(session);
    sendKeys(session, {"n"});
    expectListingBack();
    expectTerminalGivenBack();
}

TEST_F(Launcher, ModesAChildLeavesOnAreOffWhenItEnds) {
    // Mouse tracking of every kind, focus events, bracketed paste, the
    // application keypad and cursor keys, modifyOtherKeys and the
    // progressive keyboard, under which Escape would come as "ESC [ 27 u".
    const std::string modesOn =
        "\\033[?1000h\\033[?1002h\\033[?1003h\\033[?1006h\\033[?1015h\\033[?1004h\\033[?2004h"
        "\\033=\\033[?1h\\033[>4;2m\\033[>1u";
    std::ofstream(folder + "/modes.sh") << "printf '" << modesOn << "'\ntouch done\n";
    ASSERT_NO_FATAL_FAILURE(start(tableWith({{1, "sh modes.sh", 'n', 'n'}})));
    recordOutput(session);
    sendKeys(session, {"b"});
    EXPECT_TRUE(waitForText(session, "DONE")) << captureText(session);
    expectListingBack();
    for (const char* flag : {"#{mouse_any_flag}", "#{mouse_standard_flag}", "#{mouse_button_flag}", "#{mouse_all_flag}",
                             "#{mouse_sgr_flag}", "#{keypad_flag}", "#{keypad_cursor_flag}"})
        EXPECT_EQ(pane(flag), "0") << flag;
    // The modes tmux shows no flag of: what the program sent after the child.
    std::string output = recordedOutput(session);
    size_t childEnd = output.find("\x1b[>1u");
    ASSERT_NE(childEnd, std::string::npos);
    std::string after = output.substr(childEnd);
    EXPECT_NE(after.find("\x1b[?1004l"), std::string::npos);
    EXPECT_TRUE(std::regex_search(after, std::regex("\x1b\\[>4(;0)?m"))) << "modifyOtherKeys stays on";
    EXPECT_TRUE(std::regex_search(after, std::regex("\x1b\\[(<[0-9]*|=0(;1)?)u"))) << "the keyboard stays progressive";
    expectTerminalGivenBack();
    EXPECT_EQ(pane("#{mouse_any_flag}"), "0");
}

// A child asks the terminal questions; the replies come after it has
// ended, on their way as the program goes on.
class ChildQuestions : public Launcher {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Launcher::SetUp());
        // tmux answers a question about the background when it has one set.
        tmuxConfiguration = {"set -g window-style 'bg=#102030'"};
    }
    // The screen but for the free space, which other programs change.
    std::vector<std::string> listing() {
        std::vector<std::string> lines = captureLines(session);
        if (lines.size() > 1) lines[1] = lines[1].substr(0, 60);
        return lines;
    }
    // Nothing the replies could have been taken for (Rename, Move, a
    // question, the help screen) has opened: the listing is as it was.
    void expectListingAsBefore(const std::vector<std::string>& before) {
        expectListingBack();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_EQ(listing(), before);
    }
};

TEST_F(ChildQuestions, RepliesOpenNothingOnTheListing) {
    // The background colour (a string), the cursor's place three times
    // (three keys without a command would open the help screen) and the
    // secondary device attributes.
    ASSERT_NO_FATAL_FAILURE(
        start(tableWith({{1, "printf '\\033]11;?\\007\\033[6n\\033[6n\\033[6n\\033[>c'", 'n', 'n'}})));
    std::vector<std::string> before = listing();
    sendKeys(session, {"b"});
    expectListingAsBefore(before);
    expectTerminalGivenBack();
}

TEST_F(ChildQuestions, AStringRepliedIsNoKeyForThePause) {
    // After a program the pause takes a key typed while it ran, but the
    // terminal's reply is no key.
    // A tick after ALPHA.TXT, so that it lists second.
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    std::ofstream(folder + "/ask.bat") << "printf '\\033]11;?\\007'\n";
    ASSERT_NO_FATAL_FAILURE(start(fixture::emptyConfiguration()));
    ASSERT_TRUE(waitForText(session, "ASK.BAT")) << captureText(session);
    sendKeys(session, {"Down", "Enter"});
    ASSERT_TRUE(waitForText(session, "Enter parameters :")) << captureText(session);
    sendKeys(session, {"Enter"});
    ASSERT_TRUE(waitForText(session, "Hit any key to resume :")) << captureText(session);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(pane("#{alternate_on}"), "0") << "the pause has ended";
    EXPECT_NE(captureText(session).find("Hit any key to resume :"), std::string::npos);
    sendKeys(session, {"q"});
    expectListingBack();
    expectTerminalGivenBack();
}

TEST_F(Launcher, CtrlCEndsTheChildAndNotTheProgram) {
    ASSERT_NO_FATAL_FAILURE(start(tableWith({{2, "echo CHILD-WAITS; sleep 30", 'n', 'y'}})));
    sendKeys(session, {"f"});
    ASSERT_TRUE(waitForText(session, "CHILD-WAITS")) << captureText(session);
    auto sent = std::chrono::steady_clock::now();
    sendKeys(session, {"C-c"});
    ASSERT_TRUE(waitForText(session, "Hit any key to resume :")) << captureText(session);
    // The child would sleep for 30 seconds, so a prompt within 20 means that Ctrl+C ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(20));
    sendKeys(session, {"q"});
    expectListingBack();
    expectTerminalGivenBack();
}

TEST_F(Launcher, ASavePastTheFileSizeLimitFailsAndLeavesTheOldFile) {
    const std::string before = tableWith({{1, "dir", 'y', 'n'}});
    ASSERT_NO_FATAL_FAILURE(start(before, {"prlimit", "--fsize=1000", "--"}));
    sendKeys(session, {"Tab"});
    ASSERT_TRUE(waitForText(session, "Use arrow keys to move")) << captureText(session);
    sendKeys(session, {"Escape"});
    ASSERT_TRUE(waitForText(session, "Save configuration ?")) << captureText(session);
    sendKeys(session, {"y"});
    ASSERT_TRUE(waitForText(session, "CAN'T DO THAT !")) << captureText(session);
    EXPECT_EQ(contentsOf(configuration.file()), before);
    EXPECT_EQ(hostfiles::namesIn(configuration.home() + "/jox"), std::vector<std::string>{"jox15.cfg"});
    // A key goes back to the editor, from which the table is left unsaved.
    sendKeys(session, {"k"});
    ASSERT_TRUE(waitForText(session, "Change the command to be executed.")) << captureText(session);
    sendKeys(session, {"Escape"});
    ASSERT_TRUE(waitForText(session, "Save configuration ?")) << captureText(session);
    sendKeys(session, {"n"});
    expectListingBack();
    expectTerminalGivenBack();
}

}  // namespace
