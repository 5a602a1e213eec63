/*
 * Prepares how the program is launched and gives each test a temporary folder and a tmux session
 * around it. SetUp fills the binary and the folder, a test passes a TmuxStart to startSession, and
 * TearDown ends both. The session must be started before keys are sent or the pane is read.
 */
#include "support/jox_terminal.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "support/host_files.h"

namespace fs = std::filesystem;

namespace fixture {

TmuxStart joxStart(const std::string& program, const std::string& drives, const std::string& workingDirectory,
                   const UserConfiguration& configuration) {
    TmuxStart how;
    how.command = {program};
    // The configuration's entry brings its own leading comma, so "C=/a" becomes "C=/a,Z=" and the
    // folder.
    how.environment = {{"LC_ALL", "C.UTF-8"},
                       {"JOX_DRIVES", drives + configuration.driveEntry()},
                       {"XDG_CONFIG_HOME", configuration.home()}};
    how.workingDirectory = workingDirectory;
    return how;
}

void JoxTerminalTest::SetUp() {
    const char* program = std::getenv("JOX_BINARY");
    ASSERT_NE(program, nullptr) << "JOX_BINARY names the program";
    binary = program;
    std::string pattern = (fs::temp_directory_path() / "jox-terminal-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Symbolic links are resolved here, so paths built from the folder match canonical ones.
    folder = fs::canonical(pattern).string();
}

void JoxTerminalTest::TearDown() {
    // The session ends before its folder goes. This also works after a failed SetUp, since
    // stopTmux returns at once when no session was started.
    stopTmux(&session);
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
}

void JoxTerminalTest::startSession(const TmuxStart& how) {
    std::string error;
    ASSERT_TRUE(startTmux(&session, how, &error)) << error;
}

std::string JoxTerminalTest::lastDirectory() const { return hostfiles::contentsOf(lastDirectoryFile()); }

void JoxTerminalTest::quit() {
    sendKeys(session, {"Escape"});
    EXPECT_EQ(waitForExit(session), 0);
}

}  // namespace fixture
