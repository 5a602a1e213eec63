// R on real files and folders: the box, the new name as typed, attributes
// kept through the rename or given back when it fails, names that are
// refused with nothing changed, a rename into another directory, and a
// name taken over after the listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_commands.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "support/view_fixture.h"

namespace {

using namespace filecommands;
using fixture::textAt;
using headless::pushCheck;
using headless::pushKey;

const std::string Failed = "          FAILED !             ";

// Fills a text up to the 31 columns of the box, 25 to 55: "      SECRET" has 12 characters and
// gets 19 spaces. The text may not be longer than 31, since the subtraction is unsigned.
std::string padded(const std::string& text) { return text + std::string(31 - text.size(), ' '); }

// Each test queues what the user will do and then calls press('r'), which works through the queue.
// Checks pushed before renameTo see the empty prompt; those pushed after it see what follows the
// typed name.
class Rename : public FileCommands {
protected:
    // R on entry `index`, `typed` and then `last` at the prompt.
    static void renameTo(int32_t index, const std::string& typed, uint16_t last = keys::Enter) {
        selectEntry(index);
        shell.strayKeyCount = 2;
        headless::pushText(typed.c_str());
        pushKey(last);
    }
};

TEST_F(Rename, AReadOnlyHiddenFileKeepsItsAttributesUnderItsNewName) {
    drive.file("first");
    drive.fileWith("secret", "data");
    drive.file("last");
    // In DOS attribute bits 0x23 is read-only (0x01), hidden (0x02) and archive (0x20). On the
    // host they are split: the read-only bit shows as absent write permissions, the others stand
    // in a record beside the file.
    viewfixture::setDosAttributes(drive.host("secret"), 0x23);
    show();
    pushCheck([this] {
        EXPECT_EQ(textAt(25, 12, 31), padded("     Enter new name for  :"));
        EXPECT_EQ(textAt(25, 14, 31), padded("      SECRET"));
        EXPECT_EQ(headless::cellAttribute(25, 11), 0x53);
        EXPECT_EQ(headless::cellAttribute(55, 17), 0x53);
        // While the prompt waits, the file has neither record nor write protection, and its bar is
        // blue instead of yellow. Every way out of the prompt must therefore give the attributes
        // back, which the refused names below check for failures.
        EXPECT_EQ(recordOf("secret"), "<none>") << "cleared before the prompt";
        EXPECT_NE(modeOf("secret") & 0200, 0u);
        EXPECT_EQ(rowColour(1), bar(Blue));
    });
    renameTo(1, "renamed");
    press('r');
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(drive.contents("renamed"), "data");
    EXPECT_FALSE(hostExists("secret"));
    // 0x22 is 0x23 without the read-only bit; the next check finds that bit in the mode, where no
    // write permission is left.
    EXPECT_EQ(recordOf("renamed"), "0x22");
    EXPECT_EQ(modeOf("renamed") & 0222, 0u);
    // The listing follows the order of creation, not the alphabet, and a rename keeps the entry's
    // place: RENAMED still stands before LAST.
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"FIRST", "RENAMED", "LAST"}));
    EXPECT_EQ(directory.entryTable[1].attribute, 0x23);
    EXPECT_EQ(listing.selectedIndex, 1);
    EXPECT_EQ(rowColour(1), bar(Yellow));
    EXPECT_EQ(shell.strayKeyCount, 0);
}

struct TypedCase {
    const char* name;
    std::string typed;
    std::string hostName;
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

class TypedNames : public Rename, public ::testing::WithParamInterface<TypedCase> {};

// The editor ends at the 30th character; a name is stored as typed, but
// for all capitals, which become small letters.
TEST_P(TypedNames, AreStoredAsTyped) {
    drive.file("first");
    drive.file("last");
    show();
    // Index 1 is "last", the second file made.
    renameTo(1, GetParam().typed);
    // A name of thirty characters ends the editor before the Enter of renameTo is read, so both
    // that Enter and this x come too late for the name. Keys may remain in the queue here, and the
    // test does not count them.
    pushKey(keys::ascii('x'));  // past the 30th character: not part of the name
    press('r');
    EXPECT_TRUE(hostExists(GetParam().hostName));
    EXPECT_FALSE(hostExists("last"));
    EXPECT_EQ(listing.selectedIndex, 1);
    EXPECT_EQ(listedNames().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(, TypedNames,
                         ::testing::Values(TypedCase{"Capitals", "NEWNAME.TXT", "newname.txt"},
                                           TypedCase{"MixedCase", "NewName.Txt", "NewName.Txt"},
                                           TypedCase{"ThirtyCharacters", "Mixed Case Long Name Typed.txt",
                                                     "Mixed Case Long Name Typed.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::string typed;  // "~" stands for the alias of "a long file name.txt"
    uint16_t last;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// The first three collide with another entry by its exact name, by its name in other case and by
// its short alias. Escape follows a name that would be accepted, so only the key refuses it. In
// the last text the hex escape ends at the n, which is no hex digit, and gives the single byte 1.
const RefusedCase RefusedCases[] = {
    {"ExistingName", "first", keys::Enter},
    {"CaseTwinOfAnother", "FIRST", keys::Enter},
    {"AliasOfAnother", "~", keys::Enter},
    {"Star", "new*.txt", keys::Enter},
    {"QuestionMark", "ne?", keys::Enter},
    {"Empty", "", keys::Enter},
    {"Escape", "renamed", keys::Escape},
    {"AnotherDrive", "D:\\MOVED", keys::Enter},
    {"AFolderThatIsNot", "NOSUCH\\MOVED", keys::Enter},
    {"ControlCharacter", "bad\x01name", keys::Enter},
};

class RefusedNames : public Rename, public ::testing::WithParamInterface<RefusedCase> {};

// "FAILED !", both entries as they were, the attributes back, the listing
// not scanned again.
TEST_P(RefusedNames, FailAndChangeNothing) {
    const RefusedCase& c = GetParam();
    drive.folder("other");
    drive.fileWith("first", "first");
    drive.fileWith("secret", "secret");
    drive.fileWith("a long file name.txt", "long");
    viewfixture::setDosAttributes(drive.host("secret"), 0x23);
    // Drive D is set up on the folder "other", so D:\MOVED names a drive that exists and is
    // refused for being another one.
    show("", "D=" + drive.host("other"));
    std::vector<std::string> names = listedNames();
    // The alias is taken from the listing, where the long name is the fourth entry, so the test
    // does not depend on how aliases are formed.
    std::string typed = c.typed == "~" ? names[3] : c.typed;
    renameTo(2, typed, c.last);
    pushCheck([] { EXPECT_EQ(messageLine(), Failed); });
    pushKey(keys::ascii(' '));
    directory.entryTable[0].size = 4242;  // a marker: a new scan would put it right
    press('r');
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(drive.contents("secret"), "secret");
    EXPECT_EQ(drive.contents("first"), "first");
    EXPECT_EQ(drive.contents("a long file name.txt"), "long");
    // The record and the write permissions were cleared for the prompt, so both have to be
    // restored after the refusal.
    EXPECT_EQ(recordOf("secret"), "0x22");
    EXPECT_EQ(modeOf("secret") & 0222, 0u);
    EXPECT_EQ(uint64_t{directory.entryTable[0].size}, 4242u);
    EXPECT_EQ(directory.entryTable[2].attribute, 0x23);
    EXPECT_EQ(rowColour(2), bar(Yellow));
    EXPECT_EQ(shell.strayKeyCount, 0);
    // other, first, secret and the long name: no entry was added beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.root()), {}), 4);
}

INSTANTIATE_TEST_SUITE_P(, RefusedNames, ::testing::ValuesIn(RefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The entries are sub (0), a.txt (1) and b.txt (2). Moving 1 leaves b.txt at index 1, where the
// selection stays; moving 2 leaves index 1 as the last, so the selection steps back to a.txt.
struct MoveCase {
    const char* name;
    int32_t moved;
    int32_t selectedAfter;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class IntoAnotherDirectory : public Rename, public ::testing::WithParamInterface<MoveCase> {};

// The entry leaves the listing with its attributes; the selection keeps its
// index, or steps back when the entry was the last.
TEST_P(IntoAnotherDirectory, TheEntryLeavesWithItsAttributes) {
    drive.folder("sub");
    drive.file("a.txt");
    drive.file("b.txt");
    // Both files are read-only, so whichever remains under the selection gives the same red bar.
    viewfixture::setDosAttributes(drive.host("a.txt"), 0x21);
    viewfixture::setDosAttributes(drive.host("b.txt"), 0x21);
    show();
    renameTo(GetParam().moved, "sub\\moved.txt");
    press('r');
    EXPECT_TRUE(hostExists("sub/moved.txt"));
    EXPECT_EQ(modeOf("sub/moved.txt") & 0222, 0u);
    EXPECT_EQ(directory.lastIndex, 1);
    EXPECT_EQ(listing.selectedIndex, GetParam().selectedAfter);
    EXPECT_EQ(rowColour(GetParam().selectedAfter), bar(GetParam().selectedAfter == 0 ? Blue : Red));
}

INSTANTIATE_TEST_SUITE_P(, IntoAnotherDirectory,
                         ::testing::Values(MoveCase{"TheNextTakesItsPlace", 1, 1},
                                           MoveCase{"TheLastStepsBack", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rename, ADirectoryIsRenamedWithItsAttributesAsTheyAre) {
    drive.folder("hid");
    drive.file("hid/inside");
    // 0x12 is the directory bit (0x10) and hidden (0x02). The record holds only 0x2, as being a
    // directory is plain from the entry itself.
    viewfixture::setDosAttributes(drive.host("hid"), 0x12);
    show();
    // Unlike a file's, a directory's record is still in place while the prompt waits.
    pushCheck([this] { EXPECT_EQ(recordOf("hid"), "0x2"); });
    renameTo(0, "shown");
    press('r');
    EXPECT_TRUE(hostExists("shown/inside"));
    EXPECT_EQ(attributeOnDisk("SHOWN"), 0x12);
    EXPECT_EQ(directory.entryTable[0].attribute, 0x12);
    EXPECT_EQ(rowColour(0), bar(Yellow));
}

TEST_F(Rename, TheParentEntryIsLeftAlone) {
    drive.folder("sub");
    show("sub");
    shell.strayKeyCount = 2;
    // No key is queued: R must return without asking anything. The whole screen is compared, and
    // the stray key count stays at 2, so the command has not even reset it.
    std::string before = fixture::cellsOf(1, 1, 80, 25);
    press('r');
    EXPECT_EQ(fixture::cellsOf(1, 1, 80, 25), before);
    EXPECT_EQ(shell.strayKeyCount, 2);
}

TEST_F(Rename, TheEntryShownIsTheOneRenamed) {
    drive.fileWith("readme.txt", "mine");
    show();
    fixture::nextTick();
    // Both names read the same without regard to case, but they are two files on the host. The
    // second appears after the scan, and R must still reach the one the listing was made from.
    drive.fileWith("README.TXT", "theirs");
    renameTo(0, "mine.txt");
    press('r');
    EXPECT_EQ(drive.contents("mine.txt"), "mine");
    EXPECT_EQ(drive.contents("README.TXT"), "theirs");
    EXPECT_FALSE(hostExists("readme.txt"));
}

}  // namespace
