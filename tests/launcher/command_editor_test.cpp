// The command editor on Tab: its screen and colours, moving through slots,
// fields and the two pages, editing texts and flags in place, and the save
// question with the file on the disk afterwards, a failed save included.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "launcher/editor_page.h"
#include "launcher_fixture.h"
#include "support/view_fixture.h"
#include "ui/popup.h"

namespace {

using fixture::cellsOf;
using fixture::textAt;
using headless::cellAttribute;
using headless::pushCheck;
using headless::pushKey;
using headless::pushText;
using launchertest::tableBytes;
using launchertest::trimmed;
using viewfixture::uniformAttribute;

// The high digit of an attribute is the background and the low digit the text colour, so Selected
// is Normal with the two exchanged.
constexpr uint8_t Normal = 0x31, Selected = 0x13, Editing = 0x50;

// Both columns are included. The mask 0x70 keeps only the background bits, so the text colour and
// the top bit do not matter.
bool blackBehind(int left, int right, int row) {
    for (int column = left; column <= right; ++column)
        if ((cellAttribute(column, row) & 0x70) != 0) return false;
    return true;
}

// A test calls open(), queues keys and checks, and ends with leave(). The editor itself runs only
// inside leave(), so whatever has to be seen while it is open belongs in a pushCheck, and plain
// statements after leave() see the final state.
class Editor : public launchertest::LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        drive.folder("work");
        drive.file("work/a.txt");
    }
    // Prepares the listing but does not open the editor. The path is set by hand, so that a save
    // goes to the work folder, and the screen is kept for the comparison in leave().
    void open() {
        startListing("work");
        std::strcpy(launcher.configPath, "C:\\WORK\\jox15.cfg");
        listingScreen_ = cellsOf(1, 1, 80, 25);
    }
    // Escape, n: the editor closes, and the listing's screen is as it was.
    void leave() {
        // The answers are queued behind the keys of the test; only then does Tab open the editor,
        // which reads the queue to its end before handleKey returns.
        pushKey(keys::Escape);
        pushKey(keys::ascii('n'));
        handleKey(keys::Tab);
        EXPECT_EQ(cellsOf(1, 1, 80, 25), listingScreen_);
        EXPECT_FALSE(popups.active);
        EXPECT_EQ(headless::keysLeft(), 0u);
    }
    std::string listingScreen_;
};

TEST_F(Editor, OpensOnAScreenOfItsOwn) {
    open();
    setSlot(1, "dir /w");
    commandSlot(2)[SlotAskForArguments] = 'Q';  // as a damaged file may have it
    // The editor must leave this count alone, so the 2 is still there after it closes.
    shell.strayKeyCount = 2;
    pushCheck([] {
        EXPECT_EQ(textAt(6, 1, 68), "Use arrow keys to move, press enter to edit, and hit escape to exit.");
        EXPECT_EQ(uniformAttribute(1, 80, 1), 0x34);
        EXPECT_TRUE(blackBehind(1, 80, 2));
        EXPECT_TRUE(blackBehind(1, 80, 24));
        EXPECT_EQ(textAt(23, 25, 34), "Change the command to be executed.");
        EXPECT_EQ(uniformAttribute(1, 80, 25), 0x3E);
        // On page one slot n stands on row n + 3: slot 1 on row 4, slot 14 (F1) on row 17 and slot
        // 20 (F7) on row 23.
        EXPECT_EQ(textAt(1, 3, 7), " SPACE ");
        EXPECT_EQ(textAt(1, 4, 4), "   B");
        EXPECT_EQ(textAt(1, 17, 5), "   F1");
        EXPECT_EQ(textAt(1, 23, 5), "   F7");
        EXPECT_EQ(uniformAttribute(1, 7, 23), Normal);
        EXPECT_EQ(uniformAttribute(9, 72, 3), Selected);  // slot 0, the command field
        EXPECT_EQ(uniformAttribute(9, 72, 4), Normal);
        EXPECT_EQ(textAt(9, 4, 7), "dir /w ");
        EXPECT_EQ(uniformAttribute(74, 76, 3), Normal);
        EXPECT_EQ(uniformAttribute(78, 80, 3), Normal);
        // Seven columns from 74 cover both flags: the n is at column 75 and the y at column 79,
        // the defaults of a slot that was never set.
        EXPECT_EQ(textAt(74, 3, 7), " n   y ");
        EXPECT_EQ(textAt(75, 5, 1), "Q");
        // These columns separate the key name, the command (9 to 72) and the two flag fields.
        for (int column : {8, 73, 77}) EXPECT_TRUE(blackBehind(column, column, 10)) << column;
    });
    leave();
    EXPECT_EQ(shell.strayKeyCount, 2);
    EXPECT_EQ(shell.lastKeyTime, headless::now());
}

TEST_F(Editor, MovesThroughSlotsFieldsAndPages) {
    open();
    // Slots 20 and 21 are the last of page one and the first of page two, so the texts show which
    // page is drawn.
    setSlot(20, "seven");
    setSlot(21, "eight");
    pushKey(keys::Up);  // nothing above slot 0
    pushKey(keys::Left);  // nothing left of the command
    pushCheck([] { EXPECT_EQ(uniformAttribute(9, 72, 3), Selected); });
    // Twenty steps lead from slot 0 on row 3 to slot 20 on row 23; the next Down turns the page.
    for (int i = 0; i < 20; ++i) pushKey(keys::Down);
    pushCheck([] {
        EXPECT_EQ(uniformAttribute(9, 72, 23), Selected);
        EXPECT_EQ(uniformAttribute(9, 72, 3), Normal);
    });
    pushKey(keys::Down);
    pushCheck([] {
        EXPECT_EQ(textAt(1, 3, 5), "  F8 ");
        // Slot 35 is the last: 35 - 21 + 3 = 17, and the row beneath it is blank.
        EXPECT_EQ(textAt(1, 17, 4), "  0 ");
        EXPECT_EQ(textAt(1, 18, 7), "       ");
        EXPECT_EQ(textAt(9, 3, 5), "eight");
        EXPECT_EQ(uniformAttribute(9, 72, 3), Selected);
        EXPECT_EQ(uniformAttribute(9, 72, 23), Normal);
    });
    // Going back over the page border lands on the last row of page one, not on its first.
    pushKey(keys::Up);
    pushCheck([] {
        EXPECT_EQ(textAt(1, 23, 5), "   F7");
        EXPECT_EQ(textAt(9, 23, 5), "seven");
        EXPECT_EQ(uniformAttribute(9, 72, 23), Selected);
    });
    pushKey(keys::Right);
    pushCheck([] {
        EXPECT_EQ(uniformAttribute(9, 72, 23), Normal);
        EXPECT_EQ(cellAttribute(75, 23), Selected);
        EXPECT_EQ(uniformAttribute(74, 74, 23), Normal);
        EXPECT_EQ(textAt(11, 25, 58), "Wait for further arguments to be entered before execution.");
    });
    pushKey(keys::Right);
    pushKey(keys::Right);  // nothing right of the pause flag
    pushCheck([] {
        EXPECT_EQ(cellAttribute(75, 23), Normal);
        EXPECT_EQ(cellAttribute(79, 23), Selected);
        EXPECT_EQ(textAt(19, 25, 43), "Prompt before returning from other program.");
    });
    // Fifteen steps lead from slot 20 to slot 35, and the sixteenth has nowhere to go. The pause
    // field stays selected across the change of page.
    for (int i = 0; i < 16; ++i) pushKey(keys::Down);  // to slot 35, and one more
    pushKey(keys::PgUp);                                // ignored, as other keys are
    pushKey(keys::ascii('q'));
    pushCheck([] {
        EXPECT_EQ(textAt(1, 17, 4), "  0 ");
        EXPECT_EQ(cellAttribute(79, 17), Selected);
        EXPECT_EQ(cellAttribute(79, 16), Normal);
    });
    leave();
}

TEST_F(Editor, ATextIsEditedInPlaceAndWorksAtOnce) {
    open();
    setSlot(0, "touch old");
    pushKey(keys::Enter);
    pushCheck([] {
        EXPECT_EQ(uniformAttribute(9, 72, 3), Editing);
        EXPECT_EQ(textAt(9, 3, 10), "touch old ");
    });
    // Editing begins at the end of the text, so three backspaces take away "old" before "new" is
    // typed.
    pushText("\b\b\bnew\r");
    pushCheck([] {
        EXPECT_EQ(textAt(9, 3, 10), "touch new ");
        EXPECT_EQ(uniformAttribute(9, 72, 3), Selected);
    });
    pushKey(keys::Enter);
    pushText("er");
    pushKey(keys::Escape);  // gives the text back
    leave();
    EXPECT_STREQ(commandText(0), "touch new");
    // The space key runs slot 0. leave() answered n to the save question, so this shows that an
    // edited command works without being saved; "newer" was dropped by Escape, and the file made
    // is work/new.
    handleKey(' ');
    EXPECT_TRUE(drive.exists("work/new"));
}

TEST_F(Editor, ATextEndsByItselfAtSixtyFiveCharacters) {
    open();
    pushKey(keys::Enter);
    // No Enter follows. If the editor were still waiting for text, the Escape of leave() would
    // give back the old, empty text and the last check would fail.
    pushText(std::string(65, 'x').c_str());
    pushKey(keys::ascii('!'));  // no longer part of the text: a key of the editor
    leave();
    EXPECT_EQ(std::string(commandText(0)), std::string(65, 'x'));
}

// Records of a damaged file: control bytes and 0xFF among the texts and the
// flags, and a text of 65 in the last slot of each page.
struct DamagedSlot {
    int slot;
    std::string text;
    uint8_t ask, pause;
};

// Written to a terminal as they are, these bytes would move the cursor, beep or, with the escape
// sequence in slot 2, clear the screen. The texts of 65 characters are one longer than the 64
// columns of the field.
const DamagedSlot DamagedSlots[] = {
    {0, "\r\nup", 'n', 'n'},
    {1, "\b\bback\x07", '\n', '\r'},
    {2, "\ttab\x1b[2J", '\x07', '\b'},
    {3, "\xff\xfe\x01", 0xFF, '\t'},
    {19, std::string(65, 'r'), 'n', 'n'},
    {20, "\n" + std::string(63, 'l') + "\r", 'y', '\n'},
    {35, std::string(64, 'z') + "\n", '\r', 'y'},
};

void damage() {
    for (const DamagedSlot& d : DamagedSlots) {
        uint8_t* record = commandSlot(d.slot);
        // The texts are copied without a zero at their end, so the zeroes laid down here are what
        // ends them.
        std::memset(record, 0, CommandTextSize);
        std::memcpy(record, d.text.data(), d.text.size());
        record[SlotAskForArguments] = d.ask;
        record[SlotPauseAfterReturn] = d.pause;
    }
}

// Every slot of the page on its own row, its bytes as glyphs: the rows of
// the other slots stay as they are, and nothing has scrolled.
void expectDamagedPage(bool pageOne) {
    for (const DamagedSlot& d : DamagedSlots) {
        if ((d.slot < PageOneSlots) != pageOne) continue;
        // Slot 19 is on row 22 of page one; slot 35 is on row 35 - 21 + 3 = 17 of page two.
        int row = (pageOne ? d.slot : d.slot - PageOneSlots) + 3;
        // Short texts are padded and long ones cut to the 64 columns of the field; a 65th
        // character falls on the row beneath.
        EXPECT_EQ(textAt(9, row, 64), (d.text + std::string(64, ' ')).substr(0, 64)) << "slot " << d.slot;
        EXPECT_EQ(headless::cellChar(75, row), d.ask) << "slot " << d.slot;
        EXPECT_EQ(headless::cellChar(79, row), d.pause) << "slot " << d.slot;
    }
    if (pageOne) {
        EXPECT_EQ(textAt(1, 3, 7), " SPACE ");
        EXPECT_EQ(textAt(1, 23, 7), "   F7  ");
        EXPECT_EQ(textAt(9, 7, 8), std::string(8, ' '));  // slot 4, empty
        EXPECT_EQ(textAt(9, 22, 1), "r");  // the 65th of slot 19 stays behind slot 20's row
    } else {
        EXPECT_EQ(textAt(1, 3, 5), "  F8 ");
        EXPECT_EQ(textAt(1, 17, 4), "  0 ");
        EXPECT_EQ(textAt(9, 16, 8), std::string(8, ' '));  // slot 34, empty
    }
    // The byte 7 occurs in the text of slot 1 and in a flag of slot 2, and must be drawn rather
    // than sounded.
    EXPECT_EQ(headless::beeps(), 0);
}

TEST_F(Editor, ADamagedRecordShowsItsBytesOnItsOwnRow) {
    open();
    damage();
    pushCheck([] { expectDamagedPage(true); });
    for (int i = 0; i < 20; ++i) pushKey(keys::Down);  // each slot drawn selected and normal again
    // Moving right on slot 20 draws its text and both its flags again, now selected and then
    // normal.
    pushKey(keys::Right);
    pushKey(keys::Right);
    pushCheck([] {
        expectDamagedPage(true);
        EXPECT_EQ(uniformAttribute(9, 72, 23), Normal);
        EXPECT_EQ(cellAttribute(79, 23), Selected);
    });
    // The first Down turns to slot 21 and fourteen more reach slot 35; the two Lefts then go back
    // from the pause flag to the text.
    for (int i = 0; i < 15; ++i) pushKey(keys::Down);
    pushKey(keys::Left);
    pushKey(keys::Left);
    pushCheck([] {
        expectDamagedPage(false);
        EXPECT_EQ(textAt(9, 18, 1), "\n");  // the 65th of slot 35, below the page
        EXPECT_EQ(uniformAttribute(9, 72, 17), Selected);
    });
    leave();
}

TEST_F(Editor, AFlagTakesTheLastYOrNTyped) {
    open();
    pushKey(keys::Right);
    pushKey(keys::Enter);
    pushCheck([] { EXPECT_EQ(cellAttribute(75, 3), Editing); });
    // Neither letter is an answer, so the field stays open and the flag keeps its default n.
    pushText("xq");
    pushKey(static_cast<uint16_t>(0x59 << 8));  // Shift+F6, whose scan code reads as 'Y'
    pushCheck([] { EXPECT_EQ(commandSlot(0)[SlotAskForArguments], 'n'); });
    // A capital is stored as the small letter, and the answer does not end the editing: it can be
    // typed over until Enter or Escape.
    pushKey(keys::ascii('Y'));
    pushCheck([] {
        EXPECT_EQ(textAt(75, 3, 1), "y");
        EXPECT_EQ(cellAttribute(75, 3), Editing);
    });
    // Both are accepted in turn and the y, typed last, stands.
    pushText("ny");
    pushKey(keys::Escape);  // ends; what was typed stays
    pushCheck([] { EXPECT_EQ(cellAttribute(75, 3), Selected); });
    pushKey(keys::Right);
    pushKey(keys::Enter);
    pushText("n\r");
    leave();
    EXPECT_EQ(commandSlot(0)[SlotAskForArguments], 'y');
    EXPECT_EQ(commandSlot(0)[SlotPauseAfterReturn], 'n');
}

TEST_F(Editor, EscapeAsksWhetherToSaveAndEscapeGoesBack) {
    open();
    drive.fileWith("work/jox15.cfg", "old");
    // Filled by the first check and compared by a later one. Both run inside leave(), so the
    // string has to live until that call returns.
    std::string page;
    pushCheck([&page] { page = cellsOf(1, 1, 80, 25); });
    pushKey(keys::Escape);
    pushCheck([] {
        EXPECT_EQ(uniformAttribute(25, 55, 11), Editing);
        EXPECT_EQ(uniformAttribute(25, 55, 17), Editing);
        EXPECT_EQ(trimmed(textAt(25, 13, 31)), "    Save configuration ?");
        EXPECT_EQ(trimmed(textAt(25, 15, 31)), "          ( y / n )");
        EXPECT_EQ(uniformAttribute(24, 24, 13), Normal) << "the box is no wider";
    });
    pushText("x");  // no answer
    // Escape at the question is no answer to it: the page returns exactly as it was and the editor
    // goes on.
    pushKey(keys::Escape);
    pushCheck([&page] { EXPECT_EQ(cellsOf(1, 1, 80, 25), page); });
    leave();
    EXPECT_EQ(drive.contents("work/jox15.cfg"), "old");
}

TEST_F(Editor, YesWritesTheTableByteForByte) {
    open();
    setSlot(3, "ab");
    pushKey(keys::Enter);
    pushText("cd\r");  // slot 0
    for (int i = 0; i < 3; ++i) pushKey(keys::Down);
    pushKey(keys::Enter);
    // The record now reads "abcdef". Escape restores "ab" and its ending zero over the c, while
    // the bytes behind it stay.
    pushText("cdef");
    pushKey(keys::Escape);  // slot 3 is "ab" again, with "def" after its end
    pushKey(keys::Escape);
    pushKey(keys::ascii('y'));
    // Tab is handled directly, not through leave(), because y already closes the editor and a
    // further Escape and n would remain unread.
    handleKey(keys::Tab);
    EXPECT_FALSE(popups.active);
    std::string file = drive.contents("work/jox15.cfg");
    ASSERT_EQ(file.size(), fixture::ConfigurationBytes);
    EXPECT_EQ(file, tableBytes());
    // Slot 3 begins at 3 * 68 = 204. The lengths are given because a string built from the literal
    // alone would end at its first zero.
    EXPECT_EQ(file.substr(3 * 68, 6), std::string("ab\0def", 6));
    EXPECT_EQ(file.substr(0, 3), std::string("cd\0", 3));
}

struct SaveFailure {
    const char* name;
    const char* configPath;
    bool fullDisk;
};

class FailedSave : public Editor, public ::testing::WithParamInterface<SaveFailure> {};

// "CAN'T DO THAT !" over the box, the editor again; Escape, n leaves, and
// what was on the disk is as it was.
TEST_P(FailedSave, KeepsTheOldFileAndTheEditorOpen) {
    const SaveFailure& c = GetParam();
    drive.fileWith("work/jox15.cfg", "old commands");
    drive.folder("work/folder.cfg");
    open();
    // Replaces the path that open() has just set.
    std::strcpy(launcher.configPath, c.configPath);
    std::string page;
    pushCheck([&page] { page = cellsOf(1, 1, 80, 25); });
    pushKey(keys::Escape);
    pushKey(keys::ascii('y'));
    // The message covers row 12 of the box only; the question on row 13 is still to be seen.
    pushCheck([] {
        EXPECT_EQ(textAt(25, 12, 22), "       CAN'T DO THAT !");
        EXPECT_EQ(trimmed(textAt(25, 13, 31)), "    Save configuration ?");
    });
    pushKey(keys::ascii('k'));
    pushCheck([&page] { EXPECT_EQ(cellsOf(1, 1, 80, 25), page); });

    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the size limit raises SIGXFSZ, which would end the test process. With the
    // signal ignored the write fails with an error instead, as it would on a full disk.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    if (c.fullDisk) {
        rlimit small = saved;
        // Lower than the size of the table, so the save breaks off part of the way. Only the soft
        // limit changes, which lets the process raise it again.
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    leave();
    // Limit and signal hold for the whole process, so they are put back as soon as the queued keys
    // have been worked through.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(drive.contents("work/jox15.cfg"), "old commands");
    EXPECT_TRUE(std::filesystem::is_directory(drive.host("work/folder.cfg")));
    auto entries = std::distance(std::filesystem::directory_iterator(drive.host("work")),
                                 std::filesystem::directory_iterator());
    // a.txt, jox15.cfg and folder.cfg; a partly written file left behind would make a fourth.
    EXPECT_EQ(entries, 3) << "no file is left beside them";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSave,
                         ::testing::Values(SaveFailure{"DiskFull", "C:\\WORK\\jox15.cfg", true},
                                           SaveFailure{"NoSuchFolder", "C:\\GONE\\jox15.cfg", false},
                                           SaveFailure{"AFolderInTheWay", "C:\\WORK\\FOLDER.CFG", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
