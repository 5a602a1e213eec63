// The launcher's tests: a listing as start-up leaves it on a drive of real
// folders, the command table made, keys handed to the main loop one at a
// time; and children that are real programs run by /bin/sh.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "dirmodel/entry_table.h"
#include "launcher/command_table.h"
#include "launcher/launcher_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/main_loop.h"
#include "support/fixture.h"
#include "support/user_configuration.h"
#include "view/refresh.h"

namespace launchertest {

// The command table as it lies in memory, to compare with a file.
inline std::string tableBytes() {
    return std::string(reinterpret_cast<const char*>(launcher.commandTable), fixture::ConfigurationBytes);
}

// Screen text without the blanks after it.
using fixture::trimmed;

class LauncherTest : public fixture::DriveTest {
protected:
    void SetUp() override { unsetenv("COMSPEC"); }
    void TearDown() override {
        releaseEntryTable();
        releaseCommandTable();
    }

    // The listing of C:\<relative> with `mask`, as the first screen shows it.
    void startListing(const std::string& relative = "", const char* mask = "*.*") {
        startIn(relative);
        ASSERT_EQ(createCommandTable(), 0);
        screenAtStart.startupVideoMode = getScreenInfo().videoMode;
        std::strcpy(directory.fileMask, mask);
        redo(rescanOrAllFiles(Redo::ListingFromTop));
    }

    static void setSlot(int slot, const char* text, char ask = 'n', char pause = 'n') {
        uint8_t* record = commandSlot(slot);
        std::memset(record, 0, CommandTextSize);
        std::strcpy(reinterpret_cast<char*>(record), text);
        record[SlotAskForArguments] = static_cast<uint8_t>(ask);
        record[SlotPauseAfterReturn] = static_cast<uint8_t>(pause);
    }

    // A file the user may run.
    void program(const std::string& relative, const std::string& contents) {
        drive.fileWith(relative, contents);
        std::filesystem::permissions(drive.host(relative), std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
    }

    fixture::EnvironmentChange comspec_{"COMSPEC"};
};

}  // namespace launchertest
