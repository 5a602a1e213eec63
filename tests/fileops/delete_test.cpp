// D and G on real files and trees: the questions of the delete guard and
// their answers, the selection after a delete, files of every attribute,
// trees with links to outside and with what cannot go, and names that were
// taken over after the listing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_commands.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "support/view_fixture.h"
#include "view/listing.h"

namespace {

using namespace filecommands;
using fixture::cellsOf;
using fixture::textAt;
using headless::pushCheck;
using headless::pushKey;

// The attribute both tested corners of the box must have. boxPainted compares it exactly, so a
// change of the box's colours has to be made here too.
constexpr uint8_t BoxColours = 0x53;
// Compared for equality with the whole message line, so the blanks on both sides count as much as
// the word.
const std::string Failed = "          FAILED !             ";

// The box's rows 2, 4 and 6 (screen rows 12, 14 and 16), as the question
// stands in them.
std::vector<std::string> boxLines() { return {textAt(25, 12, 31), textAt(25, 14, 31), textAt(25, 16, 31)}; }
// The text may have at most 31 characters: a longer one makes the unsigned 31 - size() wrap round
// and the string constructor throw. "        VICTIM.TXT" has 18 and gets 13 blanks.
std::string padded(const std::string& text) { return text + std::string(31 - text.size(), ' '); }
// Looks at the top left and bottom right corners only. Columns 25 to 55 are the 31 that boxLines
// reads, and rows 11 to 17 enclose its three text rows.
bool boxPainted() {
    return headless::cellAttribute(25, 11) == BoxColours && headless::cellAttribute(55, 17) == BoxColours;
}

using fixture::nextTick;

class Delete : public FileCommands {
protected:
    // Clears the flag directly instead of through G and its question, so a test that presses D
    // afterwards needs no answer in the key queue.
    void guardOff() { fileops.deleteGuard = false; }
};

// The keys are pushed in their order and the last one settles the question; `deleted` tells
// whether the entry must then be gone.
struct AnswerCase {
    const char* name;
    std::vector<uint16_t> keys;
    bool deleted;
};

// GoogleTest finds this by argument lookup and shows the case's name in a failure, where it would
// otherwise print the bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

// In OtherKeysIgnored four keys must leave the question standing before the y answers it. If one
// of them counted as a no, the entry would survive and the case fail.
const AnswerCase AnswerCases[] = {
    {"SmallY", {keys::ascii('y')}, true},
    {"CapitalY", {keys::ascii('Y')}, true},
    {"SmallN", {keys::ascii('n')}, false},
    {"CapitalN", {keys::ascii('N')}, false},
    {"Escape", {keys::Escape}, false},
    {"OtherKeysIgnored", {keys::ascii('x'), keys::Enter, keys::ascii(' '), 0x5900, keys::ascii('y')}, true},
};

class DeleteAnswers : public Delete, public ::testing::WithParamInterface<AnswerCase> {
protected:
    // Gives four entries in the listing, as tree/inside/file lies deeper. The entries deleted, 1
    // and 2, both have one after them, so the selected index stays the same whether the answer is
    // yes or no.
    void SetUp() override {
        drive.file("first.txt");
        drive.file("victim.txt");
        drive.folder("tree/inside");
        drive.file("tree/inside/file");
        drive.file("last.txt");
    }
    // D on entry `index` answered with the case's keys: the box, then
    // what the answer does to the screen.
    void deleteAnswered(int32_t index, const std::vector<std::string>& question) {
        show();
        selectEntry(index);
        // Not zero, so that the check for 0 below shows that D itself resets the count.
        shell.strayKeyCount = 2;
        std::string before = cellsOf(1, 1, 80, 25);
        // Queued ahead of the keys, so it looks at the box while the question still waits for its
        // answer. The reference stays good because press('d') works through the queue before this
        // method returns.
        pushCheck([&question] {
            EXPECT_EQ(boxLines(), question);
            EXPECT_TRUE(boxPainted());
        });
        for (uint16_t key : GetParam().keys) pushKey(key);
        press('d');
        // A box that closed too early, say on the x of OtherKeysIgnored, would leave the later
        // keys in the queue.
        EXPECT_EQ(headless::keysLeft(), 0u);
        EXPECT_EQ(shell.strayKeyCount, 0);
        EXPECT_FALSE(popups.active);
        // After a no, all 80 by 25 cells must be as they were, which shows that the box gave back
        // what it covered. After a yes the listing itself has changed, so there is nothing to
        // compare.
        if (!GetParam().deleted) {
            EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
        }
        // Holds for both answers: after a yes the next entry has moved up into this index.
        EXPECT_EQ(listing.selectedIndex, index);
    }
};

TEST_P(DeleteAnswers, AFileGoesOnYesOnly) {
    deleteAnswered(
        1, {padded("      Delete this file ?"), padded("        VICTIM.TXT"), padded("         ( y / n )")});
    EXPECT_EQ(drive.exists("victim.txt"), !GetParam().deleted);
    EXPECT_EQ(listedNames().size(), GetParam().deleted ? 3u : 4u);
}

TEST_P(DeleteAnswers, ATreeGoesOnYesOnly) {
    deleteAnswered(
        2, {padded("   Delete this directory ?"), padded("            TREE"), padded("         ( y / n )")});
    EXPECT_EQ(drive.exists("tree"), !GetParam().deleted);
    EXPECT_EQ(drive.exists("tree/inside/file"), !GetParam().deleted);
}

INSTANTIATE_TEST_SUITE_P(, DeleteAnswers, ::testing::ValuesIn(AnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// `guardBefore` also picks the wording of the question: "Stop" while the guard is on, "Install"
// while it is off.
struct GuardCase {
    const char* name;
    bool guardBefore;
    uint16_t answer;
    bool guardAfter;
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class GuardQuestion : public Delete, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardQuestion, TurnsTheGuardOverOnYes) {
    const GuardCase& c = GetParam();
    drive.file("a.txt");
    show();
    // Set for each case, so that the result does not depend on the guard's state at the start.
    fileops.deleteGuard = c.guardBefore;
    shell.strayKeyCount = 2;
    std::string before = cellsOf(1, 1, 80, 25);
    std::string first = c.guardBefore ? "   Stop \"( y / n )\" question" : "  Install \"( y / n )\" question";
    pushCheck([&first] {
        EXPECT_EQ(boxLines(), (std::vector<std::string>{padded(first), padded("   before deleting things  ?"),
                                                        padded("         ( y / n )")}));
        EXPECT_TRUE(boxPainted());
    });
    // Neither a yes nor a no: the box must go on waiting, so that the next key is the one that
    // decides.
    pushKey(keys::ascii('q'));  // ignored
    pushKey(c.answer);
    press('g');
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(fileops.deleteGuard, c.guardAfter);
    // Also holds after a yes, since the answer changes the flag and nothing on the screen.
    EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
    EXPECT_EQ(shell.strayKeyCount, 0);
}

INSTANTIATE_TEST_SUITE_P(, GuardQuestion,
                         ::testing::Values(GuardCase{"StopOnYes", true, keys::ascii('y'), false},
                                           GuardCase{"InstallOnCapitalYes", false, keys::ascii('Y'), true},
                                           GuardCase{"KeptOnNo", true, keys::ascii('n'), true},
                                           GuardCase{"KeptOnEscape", false, keys::Escape, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Delete, WithoutTheGuardFilesAndTreesGoAtOnce) {
    drive.file("a.txt");
    drive.folder("empty");
    drive.folder("tree/deeper");
    drive.file("tree/deeper/file");
    drive.file("z.txt");
    show();
    // The y turns the guard over, so this relies on the guard being on at the start. Here it is
    // switched off by way of G, not by guardOff, to show that D obeys what G has set.
    pushKey(keys::ascii('y'));
    press('g');
    // No key is waiting: a question would end the run.
    for (int i = 0; i < 3; ++i) press('D');
    // Each D removes the selected first entry and the next one takes its place, so three presses
    // take the file, the empty folder and the tree, and leave the fourth entry.
    EXPECT_EQ(listedNames(), std::vector<std::string>{"Z.TXT"});
    EXPECT_FALSE(drive.exists("tree"));
}

// The expected row is selectedAfter - topAfter + 1, less 16 in the second column. Of 18 entries on
// a page from 0, deleting 17 selects 16, which is row 1 of Full2. Of 17 entries on a page from 16,
// deleting 16 leaves that page empty, so the page goes back to 0 and entry 15 stands on row 16 of
// Full1.
struct SelectionCase {
    const char* name;
    int entries;
    int32_t pageFrom;  // the page shown, with the selection on its first row
    int32_t selected;
    int32_t selectedAfter, topAfter, rowAfter;
    ListingColumn columnAfter;
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

const SelectionCase SelectionCases[] = {
    {"TheNextTakesItsPlace", 5, 0, 2, 2, 0, 3, ListingColumn::Full1},
    {"TheLastStepsBack", 5, 0, 4, 3, 0, 4, ListingColumn::Full1},
    {"TheLastOfTheSecondColumnStepsBack", 18, 0, 17, 16, 0, 1, ListingColumn::Full2},
    {"TheLastOnTheFirstRowOfItsPageMovesThePageBack", 17, 16, 16, 15, 0, 16, ListingColumn::Full1},
};

class SelectionAfterDelete : public Delete, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionAfterDelete, IsTheEntryThatFollowedOrTheOneBefore) {
    const SelectionCase& c = GetParam();
    // Entry i must be the file f(100 + i), as the name expected below is worked out from the
    // index.
    drive.keepCreationOrder = true;
    for (int i = 0; i < c.entries; ++i) drive.file("f" + std::to_string(100 + i));
    show();
    guardOff();
    // Puts the page there by hand. Top and selection are set together before painting, so that the
    // highlighted row is the first of the page.
    if (c.pageFrom > 0) {
        listing.topIndex = listing.selectedIndex = c.pageFrom;
        paintPage();
        paintSelection(RowStyle::Highlighted);
    }
    selectEntry(c.selected);
    // The name of entry selected + 1: with 2 selected it is F103, which must stand at index 2
    // after the delete. It is empty when the last entry is deleted, as nothing follows, and the
    // check of the name is then left out.
    std::string following = c.selected + 1 < c.entries ? "F" + std::to_string(101 + c.selected) : "";
    press('d');
    // The last index was entries - 1, and one entry has gone.
    EXPECT_EQ(directory.lastIndex, c.entries - 2);
    EXPECT_EQ(listing.selectedIndex, c.selectedAfter);
    EXPECT_EQ(listing.topIndex, c.topAfter);
    EXPECT_EQ(listing.rowInColumn, c.rowAfter);
    EXPECT_EQ(listing.activeColumn, c.columnAfter);
    if (!following.empty()) {
        EXPECT_EQ(listedNames()[c.selectedAfter], following);
    }
    EXPECT_EQ(rowColour(c.selectedAfter), bar(Blue));
}

INSTANTIATE_TEST_SUITE_P(, SelectionAfterDelete, ::testing::ValuesIn(SelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Delete, TheOnlyEntryGoneLeavesNothingHighlighted) {
    drive.file("only.txt");
    show();
    guardOff();
    press('d');
    EXPECT_EQ(directory.lastIndex, -1);
    // Row 19 is the last of the 16 listing rows, which a single entry does not reach, so its
    // colour serves as the blank one. A result of -1 means the row has more than one colour, and
    // comparing with that would prove nothing.
    int blank = viewfixture::uniformAttribute(1, 80, 19);
    EXPECT_NE(blank, -1);
    for (int row = 4; row <= 19; ++row) EXPECT_EQ(viewfixture::uniformAttribute(1, 80, row), blank) << row;
}

TEST_F(Delete, HiddenAndReadOnlyFilesHaveTheirAttributesClearedAndGo) {
    drive.file("hidden");
    drive.file("locked");
    drive.file("both");
    // In DOS attribute bits 0x22 is hidden and archive, 0x21 read-only and archive, and 0x07
    // read-only, hidden and system.
    viewfixture::setDosAttributes(drive.host("hidden"), 0x22);
    viewfixture::setDosAttributes(drive.host("locked"), 0x21);
    viewfixture::setDosAttributes(drive.host("both"), 0x07);
    show();
    guardOff();
    for (int i = 0; i < 3; ++i) press('d');
    EXPECT_EQ(directory.lastIndex, -1);
    for (const char* gone : {"hidden", "locked", "both"}) EXPECT_FALSE(hostExists(gone)) << gone;
}

// An immutable folder refuses to let go of its file, yet the file's own attributes can still be
// changed. So D can clear them, fail to delete, and then has to restore them.
TEST_F(Delete, ARefusedDeletePutsTheAttributesBack) {
    drive.folder("fixed");
    drive.file("fixed/kept");
    viewfixture::setDosAttributes(drive.host("fixed/kept"), 0x23);
    show("fixed");
    guardOff();
    // Entry 0 is the parent entry here, as the listing is of a subfolder.
    selectEntry(1);
    if (!setImmutable(drive.host("fixed"), true)) GTEST_SKIP() << "no immutable folders here";
    shell.strayKeyCount = 2;
    press('d');  // no message: the file is simply still there
    // Lifted before the checks, because nothing in an immutable folder can be removed, not even
    // when the test's files are cleared away.
    setImmutable(drive.host("fixed"), false);
    // The 0x23 is kept in two places: the record holds 0x22, and the read-only bit 0x01 shows as a
    // mode without write permission. Both have to come back.
    EXPECT_EQ(recordOf("fixed/kept"), "0x22");
    EXPECT_EQ(modeOf("fixed/kept") & 0222, 0u);
    EXPECT_EQ(directory.entryTable[1].attribute, 0x23);
    EXPECT_EQ(rowColour(1), bar(Yellow));
    EXPECT_EQ(shell.strayKeyCount, 0);
}

// A tree of every kind of entry, with links at several depths to a folder
// and a file outside it, which keep their data and attributes.
class TreeRemoval : public Delete {
protected:
    // The links are what could lead the delete astray: following one would destroy the files
    // outside, and testing a dangling one by its target would overlook it. The listing has
    // OUTSIDE, TREE and Z.TXT, so the tree is entry 1.
    void SetUp() override {
        drive.folder("outside/dir");
        drive.fileWith("outside/dir/keep.txt", "keep");
        drive.fileWith("outside/file.txt", "outside");
        viewfixture::setDosAttributes(drive.host("outside/dir/keep.txt"), 0x23);
        viewfixture::setDosAttributes(drive.host("outside/file.txt"), 0x06);
        drive.folder("tree/hidden/deeper/deepest");
        drive.folder("tree/read-only/inner");
        drive.folder("tree/empty");
        for (const char* file :
             {"tree/plain", "tree/.dotted", "tree/hidden/locked", "tree/hidden/deeper/system",
              "tree/hidden/deeper/deepest/last", "tree/read-only/inner/file"})
            drive.file(file);
        viewfixture::setDosAttributes(drive.host("tree/hidden"), 0x13);
        viewfixture::setDosAttributes(drive.host("tree/hidden/locked"), 0x21);
        viewfixture::setDosAttributes(drive.host("tree/hidden/deeper/system"), 0x27);
        link("outside/dir", "tree/to-dir");
        link("outside/file.txt", "tree/hidden/to-file");
        link("outside", "tree/hidden/deeper/deepest/to-outside");
        link("nowhere", "tree/dangling");
        // Done after the files are made, since a folder without write permission takes no new
        // entries from an ordinary user. It gives none up either, so the delete has to change the
        // mode first.
        chmod(drive.host("tree/read-only/inner").c_str(), 0555);
        chmod(drive.host("tree/read-only").c_str(), 0555);
        drive.file("z.txt");
    }
    // Joins contents, attribute records and modes of both outside files into one text, so that a
    // single comparison before and after the delete shows a change in any of them.
    std::string outside() const {
        return drive.contents("outside/dir/keep.txt") + recordOf("outside/dir/keep.txt") +
               std::to_string(modeOf("outside/dir/keep.txt")) + drive.contents("outside/file.txt") +
               recordOf("outside/file.txt") + std::to_string(modeOf("outside/file.txt"));
    }
};

TEST_F(TreeRemoval, EverythingGoesAndNothingOutside) {
    std::string before = outside();
    show();
    guardOff();
    selectEntry(1);
    press('d');
    EXPECT_FALSE(hostExists("tree"));
    EXPECT_EQ(outside(), before);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"OUTSIDE", "Z.TXT"}));
    EXPECT_STREQ(directory.currentPath, "C:\\");
    // The process's working directory must also be the root again, whatever folder the delete
    // worked in.
    EXPECT_EQ(std::filesystem::current_path(), drive.root());
    EXPECT_EQ(listing.selectedIndex, 1);
    EXPECT_EQ(rowColour(1), bar(Blue));
}

TEST_F(TreeRemoval, WhatCannotGoStaysWithFailedAndTheRestGoes) {
    drive.folder("tree/stuck");
    drive.file("tree/stuck/fixed");
    std::string before = outside();
    show();
    guardOff();
    selectEntry(1);
    // With the folder immutable, neither it nor the file in it can go, and so TREE, which is never
    // empty, has to stay too.
    if (!setImmutable(drive.host("tree/stuck"), true)) GTEST_SKIP() << "no immutable folders here";
    shell.strayKeyCount = 2;
    // The check reads the message while it is on the screen; the blank after it is the key that
    // the message waits for.
    pushCheck([] { EXPECT_EQ(messageLine(), Failed); });
    pushKey(keys::ascii(' '));
    press('d');
    setImmutable(drive.host("tree/stuck"), false);
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_TRUE(hostExists("tree/stuck/fixed"));
    for (const char* gone : {"tree/hidden", "tree/read-only", "tree/empty", "tree/plain", "tree/to-dir"})
        EXPECT_FALSE(hostExists(gone)) << gone;
    EXPECT_EQ(outside(), before);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"OUTSIDE", "TREE", "Z.TXT"}));
    EXPECT_EQ(std::filesystem::current_path(), drive.root());
    EXPECT_EQ(shell.strayKeyCount, 0);
}

TEST_F(TreeRemoval, AFolderTheUserMayNotWriteStaysAndTheRestGoes) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    drive.folder("tree/theirs");
    drive.file("tree/theirs/file");
    std::string before = outside();
    // Removing an entry takes write permission on the folder that holds it, so the other user
    // needs it on the root as well.
    chmod(drive.root().c_str(), 0777);
    // lchown changes a link itself and not its target, which keeps the outside files untouched.
    // The iterator does not visit the tree's own folder, so that one follows separately.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drive.host("tree")))
        if (entry.path().string().find("/theirs") == std::string::npos)
            lchown(entry.path().c_str(), 65534, 65534);
    lchown(drive.host("tree").c_str(), 65534, 65534);
    chmod(drive.host("tree/theirs").c_str(), 0755);
    show();
    guardOff();
    selectEntry(1);
    // Runs in a child process because giving up root cannot be undone, and the checks and the
    // clearing up still need it. The findings come back as the exit code, 0 for success.
    int code = inChild([] {
        // The group has to go first: once the user is no longer root, setgid would be refused.
        if (setgid(65534) != 0 || setuid(65534) != 0) return Skipped;
        bool failedShown = false;
        pushCheck([&failedShown] { failedShown = messageLine() == Failed; });
        pushKey(keys::ascii(' '));
        press('d');
        return failedShown && listedNames() == std::vector<std::string>{"OUTSIDE", "TREE", "Z.TXT"} ? 0 : 1;
    });
    if (code == Skipped) GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(hostExists("tree/theirs/file"));
    for (const char* gone : {"tree/hidden", "tree/read-only", "tree/plain", "tree/dangling"})
        EXPECT_FALSE(hostExists(gone)) << gone;
    EXPECT_EQ(outside(), before);
}

TEST_F(Delete, TheLastEntryThatCannotGoStaysAndTheSelectionStepsBack) {
    drive.file("a.txt");
    drive.folder("tree");
    drive.file("tree/fixed");
    show();
    guardOff();
    selectEntry(1);
    // This time the file itself is immutable, not its folder, which blocks its removal just the
    // same.
    if (!setImmutable(drive.host("tree/fixed"), true)) GTEST_SKIP() << "no immutable files here";
    pushCheck([] { EXPECT_EQ(messageLine(), Failed); });
    pushKey(keys::ascii(' '));
    press('d');
    setImmutable(drive.host("tree/fixed"), false);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.TXT", "TREE"}));
    // TREE is still listed at index 1, but being the last entry it hands the selection to the one
    // before, as if it had gone.
    EXPECT_EQ(listing.selectedIndex, 0);
    EXPECT_EQ(rowColour(0), bar(Blue));
}

TEST_F(Delete, TheParentEntryIsLeftAlone) {
    drive.folder("sub");
    drive.file("sub/a.txt");
    show("sub");
    shell.strayKeyCount = 1;
    std::string before = cellsOf(1, 1, 80, 25);
    press('d');
    EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
    // D on the parent entry must do nothing at all, so even the stray key count, which D resets
    // elsewhere, keeps its 1. No key is queued either, so a question would find no answer.
    EXPECT_EQ(shell.strayKeyCount, 1);
    EXPECT_TRUE(hostExists("sub/a.txt"));
}

// Fifty folders of 100 files each, all under the single entry BIG, so one D must empty the whole
// listing.
TEST_F(Delete, AFiveThousandFileTreeGoes) {
    drive.keepCreationOrder = false;
    for (int folder = 0; folder < 50; ++folder) {
        std::string path = "big/d" + std::to_string(folder);
        drive.folder(path);
        for (int file = 0; file < 100; ++file) drive.file(path + "/f" + std::to_string(file));
    }
    show();
    guardOff();
    press('d');
    EXPECT_FALSE(hostExists("big"));
    EXPECT_EQ(directory.lastIndex, -1);
}

// Names taken over after the listing (SRC made beside src, README.TXT
// beside readme.txt) still name what the listing showed; a name whose
// entry went names nothing, and the newcomer stays.
struct TakenOverCase {
    const char* name;
    bool folder;
    bool originalGone;
};

void PrintTo(const TakenOverCase& c, std::ostream* out) { *out << c.name; }

class TakenOverNames : public Delete, public ::testing::WithParamInterface<TakenOverCase> {};

// The two names differ only in case, so both fit the DOS name in the listing. In all four cases
// the original is gone at the end, by D or beforehand, and the newcomer must still be there.
TEST_P(TakenOverNames, ReachTheEntryShownOrNothing) {
    const TakenOverCase& c = GetParam();
    std::string original = c.folder ? "src" : "readme.txt", newcomer = c.folder ? "SRC" : "README.TXT";
    if (c.folder) {
        drive.folder(original);
        drive.file(original + "/mine");
    } else {
        drive.fileWith(original, "mine");
    }
    show();
    guardOff();
    // Lets the clock move on, so that the newcomer's times can differ from those of the entry
    // listed.
    nextTick();
    // Has to come after the listing and before the newcomer is made: the listing then shows an
    // entry that no longer exists while its name is taken again.
    if (c.originalGone) std::filesystem::remove_all(drive.host(original));
    if (c.folder) {
        drive.folder(newcomer);
        drive.file(newcomer + "/theirs");
    } else {
        drive.fileWith(newcomer, "theirs");
    }
    // Only the vanished folder brings up the message. For a vanished file D ends without one, so a
    // key queued there would be left over and fail the check below.
    if (c.folder && c.originalGone) {
        pushCheck([] { EXPECT_EQ(messageLine(), Failed); });
        pushKey(keys::ascii(' '));
    }
    press('d');
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_FALSE(hostExists(original));
    // For a folder the file inside is tested, since a delete that went into the newcomer would
    // have taken that first.
    EXPECT_TRUE(hostExists(c.folder ? newcomer + "/theirs" : newcomer));
}

INSTANTIATE_TEST_SUITE_P(, TakenOverNames,
                         ::testing::Values(TakenOverCase{"File", false, false},
                                           TakenOverCase{"Folder", true, false},
                                           TakenOverCase{"FileGone", false, true},
                                           TakenOverCase{"FolderGone", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
