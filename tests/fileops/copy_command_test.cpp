// C and M on real files: the destination box and what it offers, the
// second try into a directory, the failure box and what a failure leaves
// on the disk, the directory kept for the next copy, the listing rebuilt
// with the source selected and its attributes given back, the move's
// delete question, and the progress of a long copy.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dirmodel/entry_table.h"
#include "file_commands.h"
#include "fileops/copy_engine.h"
#include "fileops/copy_failure.h"
#include "fileops/destination_directory.h"
#include "platform/headless/headless.h"
#include "platform/headless/host_faults.h"
#include "platform/platform.h"
#include "scratch_mount.h"
#include "shell/browser_state.h"
#include "support/view_fixture.h"
#include "view/listing.h"
#include "view/selection.h"
#include "support/host_files.h"

namespace fs = std::filesystem;

namespace {

using hostfiles::namesIn;

using namespace filecommands;
using fixture::cellsOf;
using headless::pushCheck;
using headless::pushKey;
using headless::pushText;

constexpr uint8_t BoxColours = 0x53;

std::string padded(const std::string& text) { return text + std::string(31 - text.size(), ' '); }

// The box's seven rows: screen rows 11 to 17, columns 25 to 55.
std::vector<std::string> boxRows() {
    std::vector<std::string> rows;
    for (int row = 11; row <= 17; ++row) rows.push_back(fixture::textAt(25, row, 31));
    return rows;
}
std::vector<std::string> box(const std::vector<std::string>& rows) {
    std::vector<std::string> all;
    for (const std::string& row : rows) all.push_back(padded(row));
    all.resize(7, padded(""));
    return all;
}
// Rows 3 to 25 as text: below the header, whose free space changes with
// every copy.
std::string screenBelowHeader() {
    std::string text;
    for (int row = 3; row <= 25; ++row) text += headless::rowText(row) + "\n";
    return text;
}
bool boxPainted() {
    return headless::cellAttribute(25, 11) == BoxColours && headless::cellAttribute(55, 17) == BoxColours;
}

// The failure box as each result tells it.
std::vector<std::string> failureBox(int result) {
    std::vector<std::string> reason;
    switch (result) {
    case CopyNoSpace: reason = {"      Not enough space !"}; break;
    case CopyNoSource: reason = {"    Could not open source !"}; break;
    case CopyNoDestination: reason = {"    Could not create the", "         destination !"}; break;
    case CopyReadErrors: reason = {"    Too many read errors", "         in a row !"}; break;
    case CopyWriteErrors: reason = {"   Too many write errors", "         in  a row !"}; break;
    case CopyNoMemory: reason = {"     Not enough memory !"}; break;
    }
    std::vector<std::string> rows{"", "", "         FAILED !", ""};
    rows.insert(rows.end(), reason.begin(), reason.end());
    return box(rows);
}


std::string contentsOf(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The attribute byte of a file by its DOS path, or -1.
int attributeOf(const std::string& dosPath) {
    FindRecord found;
    return findFirst(dosPath.c_str(), EveryAttribute, &found) == 0 ? found.attribute : -1;
}

class CopyCommand : public FileCommands {
protected:
    void TearDown() override {
        headless::clearHostFaults();
        FileCommands::TearDown();
    }

    // Drive C with the listing of C:\<relative>, drive D beside it, and
    // `more` drives after.
    void showWithD(const std::string& relative = "", const std::string& more = "") {
        releaseEntryTable();  // of a listing shown before in the same test
        show(relative, "D=" + second.root() + more);
        shell.strayKeyCount = 2;
    }
    // What is typed at the destination prompt: the text and Enter, or
    // Escape at once for nullptr.
    static void answerPrompt(const char* typed) {
        if (typed == nullptr) {
            pushKey(keys::Escape);
            return;
        }
        pushText(typed);
        pushKey(keys::Enter);
    }
    // The failure box as it stands, then the key that closes it.
    static void expectFailureBox(int result) {
        pushCheck([result] {
            EXPECT_EQ(boxRows(), failureBox(result));
            EXPECT_TRUE(boxPainted());
        });
        pushKey(keys::ascii('x'));
    }
    // After the command: the listing is back in a table of its own with
    // entry `index` selected in its colours, and no stray key counted.
    static void expectListingBack(int32_t index, uint8_t colour) {
        EXPECT_EQ(headless::keysLeft(), 0u);
        EXPECT_TRUE(directory.entryTableHeld);
        EXPECT_FALSE(popups.active);
        EXPECT_EQ(listing.selectedIndex, index);
        EXPECT_EQ(rowColour(index), bar(colour));
        EXPECT_EQ(shell.strayKeyCount, 0);
    }

    fixture::TempFolder second;  // drive D
};

// ---------------------------------------------------------------- refused

TEST_F(CopyCommand, DirectoriesAndTheParentEntryAreNeitherCopiedNorMoved) {
    drive.folder("HERE/SUB");
    drive.file("HERE/A.TXT");
    for (char key : {'c', 'M'})
        for (int32_t index : {0, 1}) {  // "..", SUB
            SCOPED_TRACE(std::string(1, key) + " on entry " + std::to_string(index));
            showWithD("HERE");
            std::strcpy(fileops.lastDestination, "D:\\");
            selectEntry(index);
            std::string before = cellsOf(1, 1, 80, 25);
            pushCheck([] { EXPECT_EQ(messageLine(), "       CAN'T DO THAT !         "); });
            pushKey(keys::Enter);
            press(key);
            EXPECT_EQ(headless::keysLeft(), 0u);
            EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
            EXPECT_EQ(shell.strayKeyCount, 2);
            EXPECT_STREQ(fileops.lastDestination, "D:\\");
            EXPECT_TRUE(namesIn(second.root()).empty());
            EXPECT_TRUE(drive.exists("HERE/SUB"));
        }
}

// ---------------------------------------------------------------- the prompt

TEST_F(CopyCommand, TheBoxOffersTheLastDestinationAndEscapeGivesItBack) {
    drive.fileWith("a.txt", "source");
    second.folder("BACKUP");
    showWithD();
    std::strcpy(fileops.lastDestination, "D:\\BACKUP");
    pushCheck([] {
        EXPECT_EQ(boxRows(),
                  box({"", "   Enter destination of  :", "", "         A.TXT", "", "  D:\\BACKUP"}));
        EXPECT_TRUE(boxPainted());
        // The listing's memory is the copy's now.
        EXPECT_FALSE(directory.entryTableHeld);
    });
    pushText("ZZZ");
    pushKey(keys::Escape);
    press('c');
    expectListingBack(0, Blue);
    EXPECT_EQ(second.contents("BACKUP/a.txt"), "source");
    EXPECT_STREQ(fileops.lastDestination, "D:\\BACKUP");
    EXPECT_EQ(namesIn(second.host("BACKUP")), std::vector<std::string>{"a.txt"});
}

// ---------------------------------------------------------------- destinations

struct FormCase {
    const char* name;
    const char* offered;   // lastDestination before
    const char* typed;     // nullptr: Escape at once
    const char* copy;      // the copy's DOS path, or nullptr
    const char* copyHost;  // its host file: "C/" or "D/" and the path in that drive's folder
    const char* lastAfter;
    int failure;  // the result the box tells, 0 for no box
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

const std::string LongMissing = "D:\\NODIR\\" + std::string(57, 'Q');

const FormCase FormCases[] = {
    {"NothingOfferedEnter", "", "", nullptr, nullptr, "", 0},
    {"NothingOfferedEscape", "", nullptr, nullptr, nullptr, "", 0},
    {"OfferedDirectoryEscape", "D:\\BACKUP", nullptr, "D:\\BACKUP\\A.TXT", "D/BACKUP/a.txt", "D:\\BACKUP", 0},
    {"DirectoryWithBackslash", "", "d:\\backup\\", "D:\\BACKUP\\A.TXT", "D/BACKUP/a.txt", "D:\\BACKUP", 0},
    // Backspace over the offered text, once more than it has characters.
    {"NewName", "D:\\BACKUP", "\b\b\b\b\b\b\b\b\b\bD:\\BACKUP\\Y.TXT", "D:\\BACKUP\\Y.TXT", "D/BACKUP/y.txt",
     "D:\\BACKUP", 0},
    // The cut takes off the name the second try added, and the text as
    // typed is left.
    {"MissingDirectory", "", "D:\\NODIR\\X.TXT", nullptr, nullptr, "D:\\NODIR\\X.TXT", CopyNoDestination},
    {"RootOfADrive", "", "D:\\X.TXT", "D:\\X.TXT", "D/x.txt", "D:", 0},
    {"RootOfTheCurrentDrive", "", "\\X.TXT", "C:\\X.TXT", "C/x.txt", "", 0},
    {"DriveWithoutDirectory", "", "D:NEW.TXT", "D:\\NEW.TXT", "D/new.txt", "D:", 0},
    {"BareName", "", "new.txt", "C:\\NEW.TXT", "C/new.txt", "", 0},
};

class DestinationForms : public CopyCommand, public ::testing::WithParamInterface<FormCase> {};

// A hidden source, so that its attribute is seen to come back whatever the
// copy did.
TEST_P(DestinationForms, CopyAndLeaveTheirDirectory) {
    const FormCase& c = GetParam();
    drive.fileWith("a.txt", "source");
    viewfixture::setDosAttributes(drive.host("a.txt"), AttrHidden);
    second.folder("BACKUP");
    showWithD();
    std::strcpy(fileops.lastDestination, c.offered);
    answerPrompt(c.typed);
    if (c.failure != 0) expectFailureBox(c.failure);
    press('c');

    expectListingBack(0, Yellow);
    EXPECT_EQ(attributeOnDisk("A.TXT"), AttrHidden);
    EXPECT_EQ(drive.contents("a.txt"), "source");
    EXPECT_STREQ(fileops.lastDestination, c.lastAfter);
    // The copy is a new file, and nothing else is made anywhere.
    size_t made =
        namesIn(drive.root()).size() + namesIn(second.root()).size() + namesIn(second.host("BACKUP")).size();
    if (c.copy == nullptr) {
        EXPECT_EQ(made, 2u);
        return;
    }
    EXPECT_EQ(made, 3u);
    EXPECT_EQ(attributeOf(c.copy), AttrArchive);
    std::string host = c.copyHost;
    EXPECT_EQ((host[0] == 'C' ? drive : second).contents(host.substr(2)), "source");
}

INSTANTIATE_TEST_SUITE_P(, DestinationForms, ::testing::ValuesIn(FormCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Typing ends by itself at the 66th character.
TEST_F(CopyCommand, TheDestinationEndsAtItsSixtySixthCharacter) {
    drive.fileWith("a.txt", "source");
    showWithD();
    ASSERT_EQ(LongMissing.size(), 66u);
    pushText(LongMissing.c_str());
    expectFailureBox(CopyNoDestination);
    press('c');
    expectListingBack(0, Blue);
    EXPECT_STREQ(fileops.lastDestination, LongMissing.c_str());
    EXPECT_TRUE(namesIn(second.root()).empty());
}

TEST(DestinationDirectory, IsTheTextBeforeTheLastBackslashAheadOfTheEnd) {
    struct Case {
        const char *destination, *directory;
    };
    const Case cases[] = {
        {"D:\\BACKUP\\X.TXT", "D:\\BACKUP"},
        {"D:\\BACKUP\\", "D:"},  // the backslash at the end is not ahead of it
        {"D:\\X.TXT", "D:"},
        {"\\X.TXT", ""},
        {"\\", ""},
        {"B:NEW.TXT", "B:"},
        {"B:", "B:"},
        {"NEW.TXT", ""},
        {"N", ""},
        {"", ""},
        {"SUB\\NEW.TXT", "SUB"},
        {"C:\\A\\B\\\\C", "C:\\A\\B\\"},
    };
    for (const Case& c : cases) {
        char directory[PathSize] = "old";
        destinationDirectory(c.destination, directory, sizeof directory);
        EXPECT_STREQ(directory, c.directory) << c.destination;
    }
    // A destination longer than the field is cut to it.
    std::string longest = std::string(70, 'A') + "\\B";
    char directory[PathSize];
    destinationDirectory(longest.c_str(), directory, sizeof directory);
    EXPECT_EQ(std::string(directory), std::string(66, 'A'));
}

// ---------------------------------------------------------------- failures

TEST_F(CopyCommand, TheFailureBoxTellsEachReason) {
    drive.file("a.txt");
    show();
    for (int result :
         {CopyNoSpace, CopyNoSource, CopyNoDestination, CopyReadErrors, CopyWriteErrors, CopyNoMemory}) {
        SCOPED_TRACE(result);
        std::string before = cellsOf(1, 1, 80, 25);
        pushCheck([result] {
            EXPECT_EQ(boxRows(), failureBox(result));
            EXPECT_TRUE(boxPainted());
        });
        pushKey(keys::ascii(' '));
        showCopyFailure(result);
        EXPECT_EQ(headless::keysLeft(), 0u);
        EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
        EXPECT_FALSE(popups.active);
    }
}

enum class Cause { NoRoom, SourceGone, SourceIsAPipe, ReadErrors, WriteErrors };

struct FailureCase {
    const char* name;
    Cause cause;
    int result;
    const char* lastAfter;  // what the cut leaves of the last destination tried
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class Failures : public CopyCommand, public ::testing::WithParamInterface<FailureCase> {};

// Each failure over an existing destination, which it leaves as it was,
// with nothing of the copy beside it; the source as it was too.
TEST_P(Failures, LeaveTheDestinationAsItWas) {
    const FailureCase& c = GetParam();
    const std::string bytes(300000, 's');
    if (c.cause == Cause::SourceIsAPipe) {
        ASSERT_EQ(mkfifo(drive.host("a.txt").c_str(), 0644), 0);
        // Listed first, as the fixture's files are: a tick of its own before
        // the folder that follows.
        fixture::nextTick();
    } else {
        drive.fileWith("a.txt", bytes);
    }
    drive.folder("small");
    second.folder("BACKUP");
    second.fileWith("BACKUP/a.txt", "old");
    ScratchMount mount;
    std::string typed = "D:\\BACKUP";
    std::string folder = second.host("BACKUP");
    if (c.cause == Cause::NoRoom) {
        if (!mount.mount(drive.host("small"), "tmpfs", "size=64k"))
            GTEST_SKIP() << "cannot mount a tmpfs here";
        drive.fileWith("small/a.txt", "old");
        typed = "T:\\";
        folder = drive.host("small");
    }
    showWithD("", ",T=" + drive.host("small"));
    const std::vector<std::string> before = namesIn(folder);
    if (c.cause == Cause::SourceGone) {
        fs::remove(drive.host("a.txt"));  // gone since the listing
        // Clearing its attributes fails first, and says so.
        pushCheck([] { EXPECT_EQ(messageLine(), "          FAILED !             "); });
        pushKey(keys::Enter);
    }
    if (c.cause == Cause::ReadErrors) headless::failReads(100, 10);
    if (c.cause == Cause::WriteErrors) headless::failWrites(100, 10);
    answerPrompt(typed.c_str());
    expectFailureBox(c.result);
    press('c');

    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_TRUE(directory.entryTableHeld);
    EXPECT_EQ(shell.strayKeyCount, 0);
    EXPECT_EQ(namesIn(folder), before);
    EXPECT_EQ(contentsOf(folder + "/a.txt"), "old");
    if (c.cause != Cause::SourceGone) {
        EXPECT_EQ(rowColour(0), bar(Blue));
    }
    if (c.cause != Cause::SourceGone && c.cause != Cause::SourceIsAPipe) {
        EXPECT_EQ(drive.contents("a.txt"), bytes);
    }
    EXPECT_STREQ(fileops.lastDestination, c.lastAfter);
}

// Only -3 brings a second try, into the directory.
INSTANTIATE_TEST_SUITE_P(
    , Failures,
    ::testing::Values(FailureCase{"NotEnoughSpace", Cause::NoRoom, CopyNoSpace, "T:"},
                      FailureCase{"SourceGone", Cause::SourceGone, CopyNoSource, "D:"},
                      // Nothing waits for a writer that never comes.
                      FailureCase{"SourceIsAPipe", Cause::SourceIsAPipe, CopyNoSource, "D:"},
                      FailureCase{"ReadErrors", Cause::ReadErrors, CopyReadErrors, "D:\\BACKUP"},
                      FailureCase{"WriteErrors", Cause::WriteErrors, CopyWriteErrors, "D:\\BACKUP"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- attributes and the listing

TEST_F(CopyCommand, TheSourceHasItsAttributesBackAndTheCopyThoseOfANewFile) {
    struct Case {
        uint8_t source, after;
        uint8_t colour;
    };
    // A copy leaves its source as it was, several attributes included.
    const Case cases[] = {
        {AttrHidden, AttrHidden, Yellow},
        {AttrReadOnly, AttrReadOnly, Red},
        {AttrSystem, AttrSystem, Black},
        {AttrHidden | AttrReadOnly, AttrHidden | AttrReadOnly, Yellow},
        {AttrHidden | AttrSystem | AttrArchive, AttrHidden | AttrSystem | AttrArchive, Yellow},
        {AttrReadOnly | AttrSystem, AttrReadOnly | AttrSystem, Red},
    };
    second.folder("BACKUP");
    // The process's mask, read by setting another and putting it back.
    const mode_t newFileMask = umask(022);
    umask(newFileMask);
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.source));
        // A source of its own each time: a name found once goes on naming
        // that very file.
        std::string name = "file" + std::to_string(round++) + ".txt";
        drive.fileWith(name, "source");
        viewfixture::setDosAttributes(drive.host(name), c.source);
        showWithD();
        std::strcpy(fileops.lastDestination, "D:\\BACKUP");
        answerPrompt(nullptr);
        press('c');
        expectListingBack(0, c.colour);
        std::string dosName = name;
        std::transform(dosName.begin(), dosName.end(), dosName.begin(), ::toupper);
        EXPECT_EQ(attributeOnDisk(dosName.c_str()), c.after);
        EXPECT_EQ(attributeOf("D:\\BACKUP\\" + dosName), AttrArchive);
        // The permissions of a new file, whatever the source's.
        struct stat copy;
        ASSERT_EQ(stat(second.host("BACKUP/" + name).c_str(), &copy), 0);
        EXPECT_EQ(copy.st_mode & 0777, 0666u & ~newFileMask);
        fs::remove(drive.host(name));
    }
}

// A copy that replaces a file listed ahead of the source moves the source
// one place up in the rescan, and the new file is listed last: the
// selection, the attribute and the move's delete follow the source.
TEST_F(CopyCommand, TheSourceIsFoundAgainWhereTheRescanListsIt) {
    for (char key : {'c', 'm'}) {
        SCOPED_TRACE(key);
        drive.folder(std::string("in") + key);
        std::string folder = std::string("in") + key;
        drive.fileWith(folder + "/first.txt", "first");
        drive.fileWith(folder + "/d.txt", "old");
        drive.fileWith(folder + "/src.txt", "source");
        viewfixture::setDosAttributes(drive.host(folder + "/src.txt"), AttrHidden);
        showWithD(folder);
        selectEntry(3);  // after ".."
        ASSERT_STREQ(selectedName(), "SRC.TXT");
        answerPrompt("D.TXT");
        if (key == 'm') {
            pushCheck([] { EXPECT_EQ(fixture::textAt(25, 14, 31), padded("        SRC.TXT")); });
            pushKey(keys::ascii('y'));
        }
        press(key);
        EXPECT_EQ(headless::keysLeft(), 0u);
        if (key == 'c') {
            EXPECT_EQ(listedNames(), (std::vector<std::string>{"..", "FIRST.TXT", "SRC.TXT", "D.TXT"}));
            expectListingBack(2, Yellow);
            EXPECT_EQ(attributeOnDisk("SRC.TXT"), AttrHidden);
            EXPECT_EQ(drive.contents(folder + "/src.txt"), "source");
        } else {
            EXPECT_EQ(listedNames(), (std::vector<std::string>{"..", "FIRST.TXT", "D.TXT"}));
            EXPECT_FALSE(drive.exists(folder + "/src.txt"));
            EXPECT_EQ(listing.selectedIndex, 2);
        }
        EXPECT_EQ(attributeOnDisk("D.TXT"), AttrArchive);
        EXPECT_EQ(drive.contents(folder + "/d.txt"), "source");
        EXPECT_EQ(drive.contents(folder + "/first.txt"), "first");
    }
}

// ---------------------------------------------------------------- move

struct MoveCase {
    const char* name;
    bool guard;
    std::vector<uint16_t> answer;  // to "Delete this file ?"
    bool moved;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class Move : public CopyCommand, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Move, DeletesTheSourceAfterItsQuestion) {
    const MoveCase& c = GetParam();
    drive.fileWith("a.txt", "source");
    viewfixture::setDosAttributes(drive.host("a.txt"), AttrReadOnly);
    drive.file("b.txt");
    second.folder("BACKUP");
    showWithD();
    fileops.deleteGuard = c.guard;
    answerPrompt("D:\\BACKUP");
    if (c.guard) {
        pushCheck([this] {
            EXPECT_EQ(boxRows(),
                      box({"", "      Delete this file ?", "", "        A.TXT", "", "         ( y / n )"}));
            // Over the listing as the copy left it: the source selected in
            // its colours again, the copy whole beside it.
            EXPECT_EQ(headless::cellAttribute(1, 4), bar(Red));
            EXPECT_EQ(second.contents("BACKUP/a.txt"), "source");
            EXPECT_EQ(drive.contents("a.txt"), "source");
        });
    }
    for (uint16_t key : c.answer) pushKey(key);
    press('m');
    EXPECT_EQ(headless::keysLeft(), 0u);
    EXPECT_EQ(shell.strayKeyCount, 0);
    EXPECT_TRUE(directory.entryTableHeld);
    EXPECT_EQ(second.contents("BACKUP/a.txt"), "source");
    EXPECT_EQ(attributeOf("D:\\BACKUP\\A.TXT"), AttrArchive);
    EXPECT_STREQ(fileops.lastDestination, "D:\\BACKUP");
    EXPECT_EQ(drive.exists("a.txt"), !c.moved);
    if (c.moved) {
        EXPECT_EQ(listedNames(), std::vector<std::string>{"B.TXT"});
        EXPECT_EQ(rowColour(0), bar(Blue));
    } else {
        EXPECT_EQ(attributeOnDisk("A.TXT"), AttrReadOnly);
        EXPECT_EQ(rowColour(0), bar(Red));
    }
}

INSTANTIATE_TEST_SUITE_P(, Move,
                         ::testing::Values(MoveCase{"GuardOnYes", true, {keys::ascii('y')}, true},
                                           MoveCase{"GuardOnNo", true, {keys::ascii('n')}, false},
                                           MoveCase{"GuardOnEscape", true, {keys::Escape}, false},
                                           MoveCase{"GuardOff", false, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Into a folder by the second try, or under the source's DOS name typed in
// full, a copy or move keeps the file's own name on the host.
struct KeptName {
    const char* name;
    const char* host;
};

void PrintTo(const KeptName& c, std::ostream* out) { *out << c.name; }

class KeptNames : public CopyCommand, public ::testing::WithParamInterface<KeptName> {};

TEST_P(KeptNames, ACopyOrMoveIntoAFolderKeepsTheHostName) {
    const std::string hostName = GetParam().host;
    for (char key : {'c', 'm'}) {
        for (bool typedInFull : {false, true}) {
            SCOPED_TRACE(std::string(1, key) + (typedInFull ? " typed in full" : " second try"));
            if (!drive.exists(hostName)) drive.fileWith(hostName, "source");
            std::error_code ignored;
            fs::remove_all(second.host("BACKUP"), ignored);
            second.folder("BACKUP");
            showWithD();
            fileops.deleteGuard = false;
            std::string typed = typedInFull ? "D:\\BACKUP\\" + std::string(selectedName()) : "D:\\BACKUP";
            answerPrompt(typed.c_str());
            press(key);
            EXPECT_EQ(namesIn(second.host("BACKUP")), std::vector<std::string>{hostName});
            EXPECT_EQ(second.contents("BACKUP/" + hostName), "source");
            EXPECT_EQ(drive.exists(hostName), key == 'c');
            EXPECT_STREQ(fileops.lastDestination, "D:\\BACKUP");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, KeptNames,
                         ::testing::Values(KeptName{"LongWithBlanks", "My Holiday Photos list.txt"},
                                           KeptName{"OutsideEightThree", "Übersicht_café.md"},
                                           KeptName{"PlainLowerCase", "notes.txt"},
                                           KeptName{"AllUpperCase", "README.TXT"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the guard off a delete would come without a question: none comes
// when nothing was copied.
TEST_F(CopyCommand, AMoveThatCopiedNothingDeletesNothing) {
    drive.fileWith("a.txt", "source");
    struct Case {
        const char* typed;
        int failure;
    };
    for (Case c : {Case{"", 0}, Case{nullptr, 0}, Case{"D:\\NODIR\\X.TXT", CopyNoDestination}}) {
        SCOPED_TRACE(c.typed == nullptr ? "Escape" : c.typed);
        showWithD();
        fileops.deleteGuard = false;
        answerPrompt(c.typed);
        if (c.failure != 0) expectFailureBox(c.failure);
        press('m');
        expectListingBack(0, Blue);
        EXPECT_EQ(drive.contents("a.txt"), "source");
        EXPECT_TRUE(namesIn(second.root()).empty());
    }
}

// However the destination reaches the source itself, the copy is refused
// before anything is written, the box says why, and the move asks nothing
// and deletes nothing.
TEST_F(CopyCommand, AMoveOntoItselfKeepsTheSource) {
    drive.fileWith("a.txt", "source");
    drive.folder("SUB");
    ASSERT_EQ(::link(drive.host("a.txt").c_str(), drive.host("hard.txt").c_str()), 0);
    link("a.txt", "soft.txt");
    const char* destinations[] = {"C:\\A.TXT",          "a.txt",    "C:\\",    "E:\\A.TXT",
                                  "C:\\SUB\\..\\A.TXT", "HARD.TXT", "SOFT.TXT"};
    for (const char* destination : destinations) {
        SCOPED_TRACE(destination);
        showWithD("", ",E=" + drive.root());
        struct stat before;
        ASSERT_EQ(stat(drive.host("a.txt").c_str(), &before), 0);
        answerPrompt(destination);
        expectFailureBox(CopyNoDestination);
        press('m');
        expectListingBack(0, Blue);
        struct stat after;
        ASSERT_EQ(stat(drive.host("a.txt").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(drive.contents("a.txt"), "source");
        EXPECT_EQ(namesIn(drive.root()), (std::vector<std::string>{"SUB", "a.txt", "hard.txt", "soft.txt"}));
        EXPECT_TRUE(fs::is_symlink(drive.host("soft.txt")));
    }
}

// ---------------------------------------------------------------- progress

// The headless clock moves by a step at each reading, as if every piece of
// the copy took that long; the watcher sees each screen the user would.
TEST_F(CopyCommand, ALongCopyShowsHowFarItHasComeAndAShortOneNothing) {
    struct Case {
        uint64_t size;
        bool shown;
    };
    for (Case c : {Case{uint64_t{4} << 20, false}, Case{uint64_t{24} << 20, true}}) {
        SCOPED_TRACE(c.size);
        viewfixture::sparseFile(drive, "big" + std::to_string(c.size >> 20) + ".bin", c.size);
        showWithD();
        std::strcpy(fileops.lastDestination, "D:\\");
        std::string before = screenBelowHeader();
        std::vector<std::vector<std::string>> seen;
        headless::setMillisecondsPerReading(400);
        headless::watchScreen([&seen] {
            if (fixture::textAt(25, 12, 13) == "   Copying  :") seen.push_back(boxRows());
        });
        answerPrompt(nullptr);
        press('c');
        headless::watchScreen(nullptr);
        EXPECT_EQ(!seen.empty(), c.shown);
        // Afterwards the screen is as a copy without progress leaves it.
        EXPECT_EQ(screenBelowHeader(), before);
        EXPECT_EQ(rowColour(0), bar(Blue));
        EXPECT_FALSE(boxPainted());
        EXPECT_EQ(fs::file_size(second.host("big" + std::to_string(c.size >> 20) + ".bin")), c.size);
        uint64_t last = 0;
        for (const std::vector<std::string>& rows : seen) {
            EXPECT_EQ(rows[3], padded("         BIG24.BIN"));
            unsigned long long done = 0, total = 0;
            char unit[3] = {};
            ASSERT_EQ(std::sscanf(rows[4].c_str(), " %llu of %llu %2s", &done, &total, unit), 3) << rows[4];
            EXPECT_EQ(total, 24u);
            EXPECT_STREQ(unit, "MB");
            EXPECT_GE(done, last);
            last = done;
            // 27 cells from the box's third column, filled in proportion.
            const std::string& bar = rows[5];
            EXPECT_EQ(bar.substr(0, 2), "  ");
            size_t filled = std::count(bar.begin(), bar.end(), '\xDB');
            EXPECT_EQ(filled + std::count(bar.begin(), bar.end(), '\xB0'), 27u);
            EXPECT_EQ(filled, done * 27 / 24);
        }
        if (c.shown) {
            EXPECT_GT(seen.size(), 2u);
            EXPECT_EQ(last, 24u);
        }
        fs::remove(drive.host("big" + std::to_string(c.size >> 20) + ".bin"));
    }
}

}  // namespace
