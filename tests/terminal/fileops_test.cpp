// The file command keys of the real program in a real terminal: a string
// the terminal sends is no keys, however like the keys of a delete it reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/jox_terminal.h"

namespace fs = std::filesystem;

namespace {

class FileKeys : public fixture::JoxTerminalTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(JoxTerminalTest::SetUp());
        std::ofstream(folder + "/notes.txt") << "notes";
    }
};

TEST_F(FileKeys, AStringTheTerminalSendsDeletesNothing) {
    ASSERT_NO_FATAL_FAILURE(startSession(joxIn("C=" + folder, folder)));
    ASSERT_TRUE(waitForText(session, "FILES  :  1")) << captureText(session);
    // Read as Alt+], D and y, it would delete NOTES.TXT; the D that follows
    // it is a key, and asks about NOTES.TXT still.
    sendBytes(session, "\x1b]Dy\x07");
    sendKeys(session, {"d"});
    ASSERT_TRUE(waitForText(session, "Delete this file ?")) << captureText(session);
    EXPECT_EQ(textAt(25, 14, 17), "        NOTES.TXT");
    sendKeys(session, {"n"});
    ASSERT_TRUE(waitForText(session, "FILES  :  1")) << captureText(session);
    EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
    quit();
}

}  // namespace
