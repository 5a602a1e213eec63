// H, T, E and N on real files and folders: the byte replaces the old one
// whole on disk and in the listing, the row shows its new colour, the
// selection moves down whatever happened, and a refusal changes nothing.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

#include <string>

#include "file_commands.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/main_loop.h"
#include "support/view_fixture.h"

namespace {

using namespace filecommands;

// The fixture's readers, for code outside a test body.
struct FileCommandsAccess : FileCommands {
    // refusalsNotSeen is a free function, so it reads the screen through this derived struct.
    static int colourOf(int32_t index) { return rowColour(index); }
    static std::string message() { return messageLine(); }
};

struct AttributeCase {
    const char* name;
    bool folder;
    uint8_t before;  // as the disk has it when listed
    char key;
    uint8_t after;   // on disk and in the listing
    uint8_t colour;  // of the row once the selection has moved on
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.name; }

// Each key writes one value: h 0x02, e 0x01, t 0x04, n 0x20. For a file the old bits are lost, so
// 0x21 with h gives 0x02, without read-only and archive. A folder keeps its directory bit 0x10, so
// 0x13 with n gives 0x30, and t and e leave its byte alone. The colour follows the new byte:
// yellow for hidden, red for read-only, black for system, blue otherwise.
const AttributeCase AttributeCases[] = {
    {"HideAReadOnlyFile", false, 0x21, 'h', 0x02, Yellow},
    {"ReadOnlyAfterHidden", false, 0x02, 'e', 0x01, Red},
    {"NormalLeavesOnlyArchive", false, 0x07, 'n', 0x20, Blue},
    {"SystemFile", false, 0x20, 't', 0x04, Black},
    {"CapitalLetter", false, 0x20, 'T', 0x04, Black},
    {"HideAFolder", true, 0x10, 'h', 0x12, Yellow},
    {"NormalFolderKeepsItsDirectoryBit", true, 0x13, 'n', 0x30, Blue},
    {"SystemLeavesAFolder", true, 0x12, 't', 0x12, Yellow},
    {"ReadOnlyLeavesAFolder", true, 0x10, 'e', 0x10, Blue},
};

class AttributeKeys : public FileCommands, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeKeys, ReplaceTheByteAndMoveDown) {
    const AttributeCase& c = GetParam();
    // The indexes below rest on the order in which these are made: first is 0, target 1, last 2.
    // The entry after the target gives the selection somewhere to go.
    drive.file("first");
    if (c.folder)
        drive.folder("target");
    else
        drive.file("target");
    drive.file("last");
    viewfixture::setDosAttributes(drive.host("target"), c.before);
    show();
    selectEntry(1);
    // Starts above zero so that the reset after a successful key can be seen.
    shell.strayKeyCount = 2;
    press(c.key);
    EXPECT_EQ(directory.entryTable[1].attribute, c.after);
    EXPECT_EQ(attributeOnDisk("TARGET"), c.after);
    EXPECT_EQ(listing.selectedIndex, 2);
    EXPECT_EQ(rowColour(1), c.colour);
    // The bar now stands on the next row, while the target's row above shows its plain colour.
    EXPECT_EQ(rowColour(2), bar(Blue));
    EXPECT_EQ(shell.strayKeyCount, 0);
    EXPECT_FALSE(popups.active);
}

INSTANTIATE_TEST_SUITE_P(, AttributeKeys, ::testing::ValuesIn(AttributeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommands, OnTheLastEntryTheBarShowsTheNewColour) {
    drive.file("first");
    drive.file("last");
    show();
    selectEntry(1);
    press('e');
    // There is no row below, so the selection stays, and the new red appears in its bar form.
    EXPECT_EQ(listing.selectedIndex, 1);
    EXPECT_EQ(rowColour(1), bar(Red));
    // Read-only is kept in the host's permissions: no write bit is left for owner, group or
    // others.
    EXPECT_EQ(modeOf("last") & 0222, 0u);
}

struct ParentCase {
    const char* name;
    char key;
};

void PrintTo(const ParentCase& c, std::ostream* out) { *out << c.name; }

class ParentEntry : public FileCommands, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(ParentEntry, FailsAndTheSelectionMovesOn) {
    drive.folder("sub");
    drive.file("sub/a.txt");
    // Inside a folder the parent entry comes first, so it is entry 0 and a.txt is entry 1.
    show("sub");
    shell.strayKeyCount = 1;
    // The check waits in the key queue and runs when the program asks for a key, while the message
    // is still on the screen. The space behind it then closes the message.
    headless::pushCheck([] { EXPECT_EQ(messageLine(), "          FAILED !             "); });
    headless::pushKey(keys::ascii(' '));
    press(GetParam().key);
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(recordOf("sub"), "<none>");
    EXPECT_EQ(directory.entryTable[0].attribute, 0x10);
    EXPECT_EQ(rowColour(0), Blue);
    EXPECT_EQ(listing.selectedIndex, 1);
    // A failure leaves the count alone, whereas a key that succeeds sets it to 0.
    EXPECT_EQ(shell.strayKeyCount, 1);
}

INSTANTIATE_TEST_SUITE_P(, ParentEntry, ::testing::Values(ParentCase{"Hide", 'h'}, ParentCase{"Normal", 'n'}),
                         [](const auto& info) { return std::string(info.param.name); });

// A change the host refuses gives "FAILED !" and leaves the disk, the
// record and the row as they were; the selection moves on all the same and
// the count of stray keys stays. Counted rather than asserted, so that it
// can run in a child process as another user.
int refusalsNotSeen(const char* keys) {
    // Each expectation that does not hold adds one, so 0 means that every refusal looked as it
    // should. The caller must set strayKeyCount to 1 first and have a row below the selected one,
    // since the selection is expected to move down.
    int unseen = 0;
    for (const char* key = keys; *key; ++key) {
        int32_t selected = listing.selectedIndex;
        uint8_t attribute = directory.entryTable[selected].attribute;
        // Read while the row is selected, so this is the colour in its bar form.
        int barColour = FileCommandsAccess::colourOf(selected);
        headless::pushCheck(
            [&unseen] { unseen += FileCommandsAccess::message() != "          FAILED !             "; });
        headless::pushKey(keys::ascii(' '));
        handleKey(keys::ascii(*key));
        // A key left over means that no message came up to take it.
        unseen += headless::keysLeft() != 0;
        unseen += listing.selectedIndex != selected + 1;
        unseen += directory.entryTable[selected].attribute != attribute;
        // The bar has left the row, so its plain colour is expected. Applying bar to a bar colour
        // gives the plain one back, which turns the value read above into that colour.
        unseen += FileCommandsAccess::colourOf(selected) != bar(static_cast<uint8_t>(barColour));
        unseen += shell.strayKeyCount != 1;
        // Goes back up to the same entry, so that the next key is tried on it too.
        handleKey(keys::Up);
    }
    return unseen;
}

TEST_F(FileCommands, AnImmutableFileRefusesAndStaysAsItWas) {
    drive.file("fixed");
    drive.file("after");
    show();
    // Setting the flag needs both the privilege and a file system that knows it.
    if (!setImmutable(drive.host("fixed"), true)) GTEST_SKIP() << "no immutable files here";
    mode_t mode = modeOf("fixed");
    shell.strayKeyCount = 1;
    int unseen = refusalsNotSeen("hte");
    // The flag comes off before the checks, because an immutable file cannot be deleted, not even
    // by root.
    setImmutable(drive.host("fixed"), false);
    EXPECT_EQ(unseen, 0);
    EXPECT_EQ(recordOf("fixed"), "<none>");
    EXPECT_EQ(modeOf("fixed"), mode);
}

TEST_F(FileCommands, AFileOfAnotherUserRefusesAndStaysAsItWas) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    drive.file("theirs");
    drive.file("after");
    // The other user may enter the folder and read the file, so it can be listed. Only the change
    // is refused, as a file's mode may be changed only by its owner or root.
    chmod(drive.root().c_str(), 0755);
    chmod(drive.host("theirs").c_str(), 0644);
    show();
    shell.strayKeyCount = 1;
    // Giving up root cannot be undone, so it happens in a child. The parent sees only the exit
    // code, which is why refusals are counted there and judged here.
    int code = inChild([] {
        // The group goes first: once the user is no longer root, setgid would be refused.
        if (setgid(65534) != 0 || setuid(65534) != 0) return Skipped;
        return refusalsNotSeen("hte") == 0 ? 0 : 1;
    });
    if (code == Skipped) GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(recordOf("theirs"), "<none>");
    EXPECT_EQ(modeOf("theirs"), 0644u);
}

TEST_F(FileCommands, AFileSystemWithoutRecordsRefusesWhatNeedsOne) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    drive.folder("ramfs");
    std::string folder = drive.host("ramfs");
    int code = inChild([this, &folder] {
        // The child gets its own mount namespace, and its mounts are made private before the new
        // one is added. Otherwise the ramfs could spread to the rest of the system; this way it
        // goes when the child ends.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", folder.c_str(), "ramfs", 0, nullptr) != 0)
            return Skipped;
        // Made after the mount, which would hide anything put in the folder earlier.
        drive.file("ramfs/file");
        drive.file("ramfs/after");
        show("ramfs");
        // Entry 0 is the parent entry, so this is the file.
        selectEntry(1);
        shell.strayKeyCount = 1;
        // The e key is left out because read-only fits in the host's permissions and needs no
        // record. The record is read here in the child, since the parent does not see this mount.
        return refusalsNotSeen("ht") == 0 && recordOf("ramfs/file") == "<none>" ? 0 : 1;
    });
    if (code == Skipped) GTEST_SKIP() << "cannot mount here";
    EXPECT_EQ(code, 0);
}

}  // namespace
