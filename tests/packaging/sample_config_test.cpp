// The sample jox15.cfg that ships with jox, taken by the program itself: found
// in the folder jox starts in, it loads without a word and fills all 36 slots
// with its records.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/command_table.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "support/fixture.h"
#include "support/host_files.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"

namespace {

class SampleConfiguration : public fixture::DriveTest {};

TEST_F(SampleConfiguration, LoadsWithoutAMessage) {
    const std::string sample = hostfiles::contentsOf(JOX_BUILD_DIR "/jox15.cfg");
    ASSERT_EQ(sample.size(), 2448u);
    drive.fileWith("jox15.cfg", sample);
    ASSERT_EQ(chmod(drive.host("jox15.cfg").c_str(), 0644), 0);
    setenv("XDG_CONFIG_HOME", drive.root().c_str(), 1);
    startIn();

    // The first wait is the listing's: no question about the file came first.
    headless::pushCheck([&] {
        EXPECT_EQ(fixture::textAt(3, 1, 16), "PATH   :  C:\\*.*") << headless::screenText();
        for (int slot = 0; slot < CommandSlots; ++slot)
            EXPECT_EQ(
                std::memcmp(commandSlot(slot), sample.data() + slot * CommandSlotSize, CommandSlotSize),
                0)
                << "slot " << slot;
    });
    headless::pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_EQ(headless::standardOutput(), "");
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
