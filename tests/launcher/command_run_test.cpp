// Command keys and Enter on a program, with real children run by /bin/sh:
// what the child receives, the prompt and the pause, the messages when it
// cannot start, and the listing afterwards: the user's place kept, the top
// of the directory the child left them in, "*.*" when nothing is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher_fixture.h"
#include "ui/popup.h"
#include "view/listing_state.h"

namespace {

using fixture::textAt;
using headless::pushCheck;
using headless::pushKey;
using headless::pushText;

constexpr uint16_t Space = ' ';
constexpr uint8_t Bar = 0x13;

// In the order of creation the listing of work is "..", SUB, README.TXT, NOTES.TXT at 0 to 3, and
// a file that a test adds comes at 4; the tests count their Down keys on this. Commands that
// record something write to ../got or ../seen, outside the listed directory, so that the result
// does not become an entry.
class CommandRun : public launchertest::LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        drive.folder("work/sub");
        drive.fileWith("work/readme.txt", "r");
        drive.fileWith("work/notes.txt", "n");
    }
    std::string output() const { return headless::standardOutput(); }
    static std::string header() { return launchertest::trimmed(textAt(3, 1, 40)); }
    // The listing is back: the screen held again, no popup, the keys counted afresh.
    static void expectListingBack() {
        EXPECT_TRUE(headless::terminalHeld());
        EXPECT_FALSE(popups.active);
        EXPECT_TRUE(directory.entryTableHeld);
        EXPECT_EQ(shell.strayKeyCount, 0);
        // The bar is looked for in column 1 or, with Full2 active, in column 1 + 40 = 41; the
        // first row of entries is row 3.
        EXPECT_EQ(headless::cellAttribute(1 + 40 * (listing.activeColumn == ListingColumn::Full2), 3 + listing.rowInColumn), Bar);
    }
};

TEST_F(CommandRun, ACommandKeyRunsItsLineWithWhatTheListingShows) {
    startListing("work");
    // printf repeats its format for each argument, so the brackets show where one ends. %E is
    // split by the shell into two, the double blank gone, while the *.* of %C arrives unexpanded.
    // The 'y' makes the run ask for the parameters.
    setSlot(0, "printf '<%s>' %A %B %C %D %E > ../got", 'y');
    shell.strayKeyCount = 2;
    handleKey(keys::Down);  // README.TXT, after ".." and SUB
    handleKey(keys::Down);
    pushCheck([] {
        EXPECT_EQ(textAt(10, 12, 22), "  Enter parameters :  ");
        EXPECT_EQ(headless::cellAttribute(10, 12), 0x53);
        EXPECT_FALSE(directory.entryTableHeld) << "the child gets the memory of the table";
    });
    pushText("one  two\r");
    handleKey(Space);
    EXPECT_EQ(drive.contents("got"),
              "<" + drive.host("work") + "><readme.txt><*.*><" + drive.host("work") + "><one><two>");
    EXPECT_EQ(output(), "") << "no pause asked for";
    EXPECT_EQ(listing.selectedIndex, 2);
    expectListingBack();
}

// Host names with everything a shell could act on: the child gets each one
// as it is, and nothing of it runs.
TEST_F(CommandRun, AwkwardNamesReachTheChildAsTheyAre) {
    const std::vector<std::string> names = {"my file", "it's $HOME", "`touch ran`", "$(touch ran);x", "a\nb",
                                            "-rf", "\xE6\x97\xA5\xE6\x9C\xAC.txt", "*", "\\"};
    for (size_t i = 0; i < names.size(); ++i) {
        // A folder for each name, so that the awkward file is the first entry after ".." and one
        // Down selects it.
        std::string folder = "t" + std::to_string(i);
        drive.folder(folder);
        drive.fileWith(folder + "/" + names[i], "");
        startListing(folder);
        setSlot(5, "printf '<%s>' %B > ../seen");
        handleKey(keys::Down);
        handleKey(keys::ascii('l'));
        // A name that starts with a dash arrives with ./ in front, so that the child cannot take
        // it for an option: -rf becomes ./-rf.
        std::string expected = names[i][0] == '-' ? "./" + names[i] : names[i];
        EXPECT_EQ(drive.contents("seen"), "<" + expected + ">") << i;
        // Two of the names hold "touch ran"; had a shell acted on them, the file would lie in the
        // child's directory.
        EXPECT_FALSE(drive.exists(folder + "/ran")) << i;
        releaseCommandTable();
        releaseEntryTable();
    }
}

TEST_F(CommandRun, ThePauseWaitsForAKeyTypedAfterTheChild) {
    startListing("work");
    setSlot(14, "true", 'n', 'y');
    // Were this key taken for the pause, z would stay in the queue and keysLeft() would be 1.
    headless::pushTypedAhead(keys::ascii('q'));  // typed while the child ran
    headless::pushIdle(300);
    pushKey(keys::ascii('z'));
    handleKey(keys::F1);
    EXPECT_EQ(output(), "\nHit any key to resume : \n");
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(shell.lastKeyTime, headless::now()) << "the idle time counts from the way back";
    expectListingBack();

    setSlot(14, "true", 'n', 'n');
    pushKey(keys::ascii('z'));
    handleKey(keys::F1);
    EXPECT_EQ(headless::keysLeft(), 1u) << "no pause";
}

TEST_F(CommandRun, AnEmptySlotIsAKeyWithoutACommand) {
    startListing("work");
    // From 1 to 2: the key counts as a stray one, and the entry table is not given up since no
    // child is started.
    shell.strayKeyCount = 1;
    handleKey(keys::ascii('9'));
    EXPECT_EQ(shell.strayKeyCount, 2);
    EXPECT_TRUE(directory.entryTableHeld);
    EXPECT_EQ(output(), "");
}

TEST_F(CommandRun, WithNothingListedACommandNamingTheSelectionIsNotRun) {
    std::filesystem::remove_all(drive.host("work"));
    // The root has no ".." entry, so with work removed the listing is empty and %B has no name to
    // stand for.
    startListing("");
    ASSERT_EQ(directory.lastIndex, -1);
    setSlot(0, "touch %B");
    pushCheck([] { EXPECT_EQ(textAt(25, 12, 22), "       CAN'T DO THAT !"); });
    pushKey(keys::ascii('k'));
    handleKey(Space);
    EXPECT_TRUE(std::filesystem::is_empty(drive.root()));
    EXPECT_EQ(output(), "");
    EXPECT_EQ(headless::keysLeft(), 0u);

    setSlot(0, "touch made");  // the rest work as usual
    handleKey(Space);
    EXPECT_TRUE(drive.exists("made"));
    EXPECT_EQ(directory.lastIndex, 0);
}

struct DirectoryCase {
    const char* name;
    const char* command;
    const char* header;
    int32_t selected;
    ListingColumn column;
};

class ChildDirectory : public CommandRun, public ::testing::WithParamInterface<DirectoryCase> {};

// Twenty entries and the selection on the fifth of Full2: a child that
// leaves the directory as it was keeps it; one that moves the user shows
// the top of the new directory.
TEST_P(ChildDirectory, DecidesWhereTheListingComesBack) {
    const DirectoryCase& c = GetParam();
    drive.keepCreationOrder = false;
    // With "..", SUB and the two text files this makes 24 entries. Right goes to index 16, the top
    // of Full2, and four times Down to 20. The order of the names does not matter, as the test
    // compares indices and not names.
    for (int i = 0; i < 20; ++i) drive.file("work/f" + std::to_string(i));
    drive.file("work/sub/inside");
    startListing("work");
    handleKey(keys::Right);
    for (int i = 0; i < 4; ++i) handleKey(keys::Down);
    ASSERT_EQ(listing.selectedIndex, 20);
    setSlot(0, c.command);
    handleKey(Space);
    EXPECT_EQ(header(), c.header);
    EXPECT_EQ(listing.selectedIndex, c.selected);
    EXPECT_EQ(listing.activeColumn, c.column);
    expectListingBack();
}

// In ShrunkUnderTheSelection f1* takes f1 and f10 to f19, eleven files, so 13 of the 24 entries
// stay. Index 20 is gone and the selection goes to the last one, 12, which lies in Full1 as that
// column holds 0 to 15. UpAndBack ends where it began and counts as unchanged; / belongs to no
// drive, so the old directory stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildDirectory,
    ::testing::Values(DirectoryCase{"Unchanged", "true", "PATH   :  C:\\WORK\\*.*", 20, ListingColumn::Full2},
                      DirectoryCase{"IntoASubdirectory", "cd sub", "PATH   :  C:\\WORK\\SUB\\*.*", 0, ListingColumn::Full1},
                      DirectoryCase{"UpAndBack", "cd .. && cd work", "PATH   :  C:\\WORK\\*.*", 20, ListingColumn::Full2},
                      DirectoryCase{"OutsideEveryDrive", "cd /", "PATH   :  C:\\WORK\\*.*", 20, ListingColumn::Full2},
                      DirectoryCase{"ShrunkUnderTheSelection", "rm f1*", "PATH   :  C:\\WORK\\*.*", 12,
                                    ListingColumn::Full1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandRun, AChildThatLeavesNothingToListBringsBackEveryEntry) {
    drive.file("work/data.bin");
    startListing("work", "*.TXT");
    // README.TXT and NOTES.TXT match; ".." and SUB do not, so once the child removes both texts
    // the mask has nothing to show.
    ASSERT_EQ(directory.lastIndex, 1);
    setSlot(0, "rm *.txt");
    handleKey(Space);
    EXPECT_STREQ(directory.fileMask, "*.*");
    EXPECT_EQ(directory.lastIndex, 2);  // "..", SUB, DATA.BIN
    EXPECT_EQ(listing.selectedIndex, 0);
    expectListingBack();
}

TEST_F(CommandRun, EnterRunsAProgramWithItsParametersSplitAtBlanks) {
    program("work/tool", "#!/bin/sh\nprintf '%s|' \"$@\" > ../got\n");
    program("work/prog.exe", "#!/bin/sh\nprintf 'exe %s|' \"$@\" > ../got\nexit 3\n");
    startListing("work");
    for (int i = 0; i < 4; ++i) handleKey(keys::Down);  // TOOL
    pushCheck([] { EXPECT_EQ(textAt(10, 12, 22), "  Enter parameters :  "); });
    // No shell splits this line: the quotes are plain characters, and the blank inside them
    // separates like the other one, giving three arguments.
    pushText("one 'two three'\r");
    pushKey(keys::ascii('z'));  // the pause, always
    handleKey(keys::Enter);
    EXPECT_EQ(drive.contents("got"), "one|'two|three'|");
    EXPECT_EQ(output(), "\nHit any key to resume : \n");
    EXPECT_EQ(listing.selectedIndex, 4);
    expectListingBack();

    handleKey(keys::Down);  // PROG.EXE
    pushKey(keys::Enter);   // no parameters
    pushKey(keys::ascii('z'));
    handleKey(keys::Enter);
    EXPECT_EQ(drive.contents("got"), "exe |");
    EXPECT_EQ(output(), "\nHit any key to resume : \n\nHit any key to resume : \n") << "an exit code says nothing";
}

TEST_F(CommandRun, EnterRunsABatchFileThroughTheInterpreterWithItsParametersAsTyped) {
    // Here a shell reads the parameters, so the quotes hold "two three" together. The cd at the
    // end also counts: the listing opens in the directory the batch file ended in.
    drive.fileWith("work/go.bat", "printf '%s|' \"$@\" > ../got\ncd sub\n");
    startListing("work");
    for (int i = 0; i < 4; ++i) handleKey(keys::Down);
    pushText("one 'two three'\r");
    pushKey(keys::ascii('z'));
    handleKey(keys::Enter);
    EXPECT_EQ(drive.contents("got"), "one|two three|");
    EXPECT_EQ(header(), "PATH   :  C:\\WORK\\SUB\\*.*");
    EXPECT_EQ(listing.selectedIndex, 0);
    expectListingBack();
}

TEST_F(CommandRun, EnterOnAnyOtherFileDoesNothingVisible) {
    startListing("work");
    handleKey(keys::Down);
    handleKey(keys::Down);  // README.TXT
    std::string before = fixture::cellsOf(1, 1, 80, 25);
    // Enter is no stray key even where it starts nothing: the count goes back to 0, and z stays
    // unread as there is no pause.
    shell.strayKeyCount = 2;
    pushKey(keys::ascii('z'));
    handleKey(keys::Enter);
    EXPECT_EQ(fixture::cellsOf(1, 1, 80, 25), before);
    EXPECT_EQ(headless::keysLeft(), 1u);
    EXPECT_EQ(shell.strayKeyCount, 0);
    EXPECT_TRUE(directory.entryTableHeld);
}

struct FailureCase {
    const char* name;
    const char* comspec;  // "@" stands for a file of the drive that is no program
    const char* command;  // for slot 0, or nullptr to press Enter on the fourth entry
    const char* message;
};

class StartFailure : public CommandRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailure, IsToldOnTheChildsScreen) {
    const FailureCase& c = GetParam();
    drive.fileWith("work/junk.com", "\x01\x02 no program");
    // The execute bit makes the system try to start the file; its contents are no program, so the
    // start itself fails.
    std::filesystem::permissions(drive.host("work/junk.com"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    drive.fileWith("plain.txt", "");
    // setenv copies the text, so the temporary path need only live for this call. A null comspec
    // leaves the variable as it is.
    if (c.comspec != nullptr)
        setenv("COMSPEC", std::string(c.comspec) == "@" ? drive.host("plain.txt").c_str() : c.comspec, 1);
    startListing("work");
    if (c.command != nullptr) {
        // The pause flag is on so that this branch prints the same prompt after the message as
        // Enter does, and one expectation serves both.
        setSlot(0, c.command, 'n', 'y');
        pushKey(keys::ascii('z'));
        handleKey(Space);
    } else {
        for (int i = 0; i < 4; ++i) handleKey(keys::Down);
        pushKey(keys::Enter);  // no parameters
        pushKey(keys::ascii('z'));
        handleKey(keys::Enter);
    }
    EXPECT_EQ(output(), std::string(c.message) + "\n\nHit any key to resume : \n");
    expectListingBack();
}

// LineTooLong is short as typed and passes the limit once each %A has become the path of the
// directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailure,
    ::testing::Values(
        FailureCase{"NoInterpreter", "/nonexistent/sh", "true", "\nSomething weird happened !!"},
        FailureCase{"InterpreterNoProgram", "@", "true", "\nSomething weird happened !!"},
        FailureCase{"LineTooLong", nullptr, "x %A%A%A%A%A%A%A%A%A%A%A%A%A%A%A%A%A%A", "\nToo many arguments !!"},
        FailureCase{"ProgramNoProgram", nullptr, nullptr, "\nSomething real weird happened !!"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
