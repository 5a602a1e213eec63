// The whole program in tmux, started as a user starts it: a UTF-8 locale,
// drives of the test's choosing with the user's configuration on a drive of
// its own after them (so that no question about jox15.cfg comes first), in
// a folder of the test's choosing.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/tmux_session.h"
#include "support/user_configuration.h"

namespace fixture {

// `program` with JOX_DRIVES `drives`, in `workingDirectory`. A test adds
// arguments, environment (a variable added later wins), a size or a TERM
// before it starts it.
TmuxStart joxStart(const std::string& program, const std::string& drives, const std::string& workingDirectory,
                   const UserConfiguration& configuration);

// The program of the build (JOX_BINARY) in a session stopped after the
// test, with a host folder of the test's own: its canonical path, removed
// with all it holds afterwards.
class JoxTerminalTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // joxStart for the program of the build.
    TmuxStart joxIn(const std::string& drives, const std::string& workingDirectory) const {
        return joxStart(binary, drives, workingDirectory, configuration);
    }
    void startSession(const TmuxStart& how);

    // For JOX_LASTDIR: a file in the folder, where jox writes the host path
    // of the directory it ends in.
    std::string lastDirectoryFile() const { return folder + "/lastdir"; }
    std::string lastDirectory() const;

    // `count` characters of screen row `row` from screen column `column`.
    std::string textAt(int column, int row, size_t count) const { return paneTextAt(session, column, row, count); }
    TerminalCell cellAt(int column, int row) const { return paneCellAt(session, column, row); }

    // Escape, and the program ends with status 0.
    void quit();

    std::string binary;
    std::string folder;
    UserConfiguration configuration;
    TmuxSession session;
};

}  // namespace fixture
