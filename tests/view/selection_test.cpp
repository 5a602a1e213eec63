// The selection: moves through rows, columns and pages, the switch between
// the layouts, and the way into directories and back with the position kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"
#include "view/selection.h"

namespace {

using fixture::pushRepeated;
using headless::pushCheck;
using headless::pushKey;

// The attribute of a cell under the bar. expectSelection finds the bar by this value alone, so no
// other cell in screen rows 4 to 19 may carry it while a check runs.
constexpr uint8_t PlainBar = 0x13;

// The indices count entries from 0, the row counts from 1. With 16 rows to a column, selected is
// top + 16 * (columns to the left) + row - 1: {40, 16, 9, Full2} gives 16 + 16 + 8 = 40. An
// expectation that breaks this sum cannot be met.
struct Where {
    int32_t selected, top, row;
    ListingColumn column;
};

struct ColumnSpan {
    int left, right;
};

// First and last screen column, both inclusive and counted from 1. The three brief columns are 27,
// 30 and 23 cells wide, so the length of the bar depends on the column it stands in.
ColumnSpan spanOf(ListingColumn column) {
    switch (column) {
    case ListingColumn::Full1: return {1, 40};
    case ListingColumn::Full2: return {41, 80};
    case ListingColumn::Brief1: return {1, 27};
    case ListingColumn::Brief2: return {28, 57};
    case ListingColumn::Brief3: return {58, 80};
    }
    // Reached only by a value outside the enumerators; it keeps every path returning a span.
    return {1, 40};
}

// The state and the screen agree: one bar, across the whole column, on the
// row of the selection.
void expectSelection(Where expected) {
    EXPECT_EQ(listing.selectedIndex, expected.selected);
    EXPECT_EQ(listing.topIndex, expected.top);
    EXPECT_EQ(listing.rowInColumn, expected.row);
    EXPECT_EQ(listing.activeColumn, expected.column);
    ColumnSpan span = spanOf(expected.column);
    // Bar cells are counted over both halves of the listing, not just in the expected column, so a
    // bar left behind by an earlier move makes the count too high.
    int barCells = 0;
    for (int row = 4; row <= 19; ++row)
        for (int column = 1; column <= 80; ++column)
            if (headless::cellAttribute(column, row) == PlainBar) ++barCells;
    EXPECT_EQ(barCells, span.right - span.left + 1) << headless::screenText();
    // The count alone would accept a bar of the right length in the wrong place; this pins it to
    // its row. Row 1 of a column is screen row 4, hence the 3.
    EXPECT_EQ(viewfixture::uniformAttribute(span.left, span.right, 3 + expected.row), PlainBar)
        << headless::screenText();
}

// Two digits keep every name three characters long up to f99, so the columns of text the tests
// compare stay the same for up to 100 entries.
std::string numberedName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d", i);
    return name;
}

class Selection : public fixture::DriveTest {
protected:
    // Files F00 onwards, entry i being F<i>; the entry at `folderAt` is the
    // folder `folderName` instead, with two files in it.
    void entries(int count, int folderAt = -1, const std::string& folderName = "") {
        for (int i = 0; i < count; ++i) {
            if (i == folderAt) {
                drive.folder(folderName);
                drive.file(folderName + "/in1.txt");
                drive.file(folderName + "/in2.txt");
            } else {
                drive.file(numberedName(i));
            }
        }
    }
    void pushKeys(std::initializer_list<uint16_t> keys) {
        for (uint16_t key : keys) pushKey(key);
    }
};

// The name becomes the suffix of the GoogleTest name, so it must be unique in its table and hold
// only letters, digits and underscores.
struct MoveCase {
    const char* name;
    int entries;
    std::vector<uint16_t> keys;
    Where expected;
};

const uint16_t D = keys::Down, U = keys::Up, L = keys::Left, R = keys::Right;
const uint16_t Brief = keys::ascii('+'), Full = keys::ascii('-');

// Right adds 16 and is ignored when that passes the last index: with 20 entries, 3 goes to 19, but
// 4 would need 20. At the edge of the page the top moves by 16 and the bar keeps its column: R and
// 16 times D reach 32, shown in Full2 with top 16. Going from Brief3 to Full at entry 40, the top
// moves from 0 to 16, as Full has no third column.
const MoveCase MoveCases[] = {
    {"RightMovesByAColumn", 20, {D, D, D, R}, {19, 0, 4, ListingColumn::Full2}},
    {"RightIgnoredWithFewerThanSixteenAfter", 20, {D, D, D, D, R}, {4, 0, 5, ListingColumn::Full1}},
    {"DownFromTheLastRowOfFull2TurnsThePage", 40, {R, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D},
     {32, 16, 1, ListingColumn::Full2}},
    {"UpFromTheFirstRowOfFull1TurnsThePageBack", 40,
     {R, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, L, U}, {15, 0, 16, ListingColumn::Full1}},
    {"UpOnTheFirstEntryDoesNothing", 20, {U}, {0, 0, 1, ListingColumn::Full1}},
    {"LeftInTheFirstColumnDoesNothing", 40, {D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, L},
     {15, 0, 16, ListingColumn::Full1}},
    {"DownOnTheLastEntryDoesNothing", 3, {D, D, D, D}, {2, 0, 3, ListingColumn::Full1}},
    {"RightFromFull2TurnsThePage", 60, {D, R, R}, {33, 16, 2, ListingColumn::Full2}},
    {"BriefRightThroughThreeColumnsTurnsThePage", 60, {Brief, R, R, R}, {48, 16, 1, ListingColumn::Brief3}},
    {"BriefLeftFromBrief1TurnsThePageBack", 60, {Brief, R, R, R, L, L, L}, {0, 0, 1, ListingColumn::Brief1}},
    {"FullFromBrief3MovesThePageByAColumn", 60, {Brief, R, R, D, D, D, D, D, D, D, D, Full},
     {40, 16, 9, ListingColumn::Full2}},
    {"BriefFromFull2StandsInBrief2", 40, {R, D, D, Brief}, {18, 0, 3, ListingColumn::Brief2}},
    {"BriefFromFull1StandsInBrief1", 40, {D, Brief}, {1, 0, 2, ListingColumn::Brief1}},
    {"FullFromBrief2StandsInFull2", 40, {Brief, R, D, Full}, {17, 0, 2, ListingColumn::Full2}},
};

class SelectionMoves : public Selection, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SelectionMoves, EndWhereTheyShould) {
    const MoveCase& c = GetParam();
    entries(c.entries);
    startIn();
    for (uint16_t key : c.keys) pushKey(key);
    pushCheck([&c] { expectSelection(c.expected); });
    viewfixture::runJox();
}

INSTANTIATE_TEST_SUITE_P(, SelectionMoves, ::testing::ValuesIn(MoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, TurnedPageShowsItsEntries) {
    entries(40);
    startIn();
    pushKeys({R});
    // R selects 16 and sixteen steps down reach 32, which turns the page to top 16. The left
    // column then holds 16 to 31 and the right one 32 to 39, in screen rows 4 to 11, with row 12
    // blank.
    pushRepeated(D, 16);
    pushCheck([] {
        EXPECT_EQ(fixture::textAt(1, 4, 9), "      F16");
        EXPECT_EQ(fixture::textAt(41, 4, 9), "      F32");
        EXPECT_EQ(fixture::textAt(41, 11, 9), "      F39");
        EXPECT_EQ(fixture::textAt(41, 12, 40), std::string(40, ' '));
    });
    viewfixture::runJox();
}

// Straight onto an entry far off (as a command that finds its entry again
// after a rescan does): the selection ends where the arrow keys would have
// taken it, the page turned by whole columns, with one bar on the screen.
TEST_F(Selection, StraightOntoAnEntryEndsWhereTheArrowsWould) {
    entries(100);
    startIn();
    pushCheck([] {
        // Entry 70 lies in the column of entries 64 to 79. Coming from above, that column becomes
        // the right one, so the top is 48 and the row 70 - 64 + 1 = 7.
        moveSelectionTo(70);
        expectSelection({70, 48, 7, ListingColumn::Full2});
        EXPECT_EQ(fixture::textAt(1, 4, 9), "      F48");
        moveSelectionTo(5);
        expectSelection({5, 0, 6, ListingColumn::Full1});
        // Entry 20 is already on the page with top 0, so only the bar moves, into the second
        // column.
        moveSelectionTo(20);
        expectSelection({20, 0, 5, ListingColumn::Full2});
    });
    pushKey(Brief);
    pushCheck([] {
        // In the brief layout the column of 96 to 111 comes in as the third, so the top is 96 - 32
        // = 64.
        moveSelectionTo(99);
        expectSelection({99, 64, 4, ListingColumn::Brief3});
        EXPECT_EQ(fixture::textAt(1, 4, 9), "      F64");
    });
    viewfixture::runJox();
}

TEST_F(Selection, WayBackUpRestoresThePositionAndFreesTheLevel) {
    entries(60, 37, "sub37");
    startIn();
    // Three times R reaches 48 and turns the page to top 16, L goes back to 32, and five steps
    // down end on 37, the folder. The page is turned on purpose: a way back that restored only the
    // index could not pass with top 0.
    pushKeys({Brief, R, R, R, L, D, D, D, D, D});
    pushCheck([] { expectSelection({37, 16, 6, ListingColumn::Brief2}); });
    pushKey(keys::Enter);
    pushCheck([] {
        EXPECT_STREQ(directory.currentPath, "C:\\SUB37");
        EXPECT_EQ(listing.positionDepth, 1);
        EXPECT_EQ(listing.positionMemory[0].selectedIndex, 37);
        expectSelection({0, 0, 1, ListingColumn::Brief1});
    });
    pushKeys({D, U});  // back on ".."
    pushKey(keys::Enter);
    pushCheck([] {
        EXPECT_STREQ(directory.currentPath, "C:\\");
        EXPECT_EQ(listing.positionDepth, 0);
        // The level just left must hold the starting position again, not the 37 it was used for.
        const PositionLevel& level = listing.positionMemory[0];
        EXPECT_EQ(level.topIndex, 0);
        EXPECT_EQ(level.rowInColumn, 1);
        EXPECT_EQ(level.selectedIndex, 0);
        EXPECT_EQ(level.activeColumn, ListingColumn::Brief1);
        expectSelection({37, 16, 6, ListingColumn::Brief2});
        EXPECT_EQ(fixture::textAt(28, 9, 9), "    SUB37");
    });
    viewfixture::runJox();
}

TEST_F(Selection, SwitchOfLayoutForgetsThePositionsAbove) {
    entries(40, 20, "sub20");
    startIn();
    // The descent starts from entry 20. The switch to Brief inside the folder drops that memory,
    // so the second Enter, on "..", comes out at entry 0 and not at 20.
    pushKeys({R, D, D, D, D, keys::Enter, Brief, keys::Enter});
    pushCheck([] {
        EXPECT_STREQ(directory.currentPath, "C:\\");
        EXPECT_EQ(listing.positionDepth, 0);
        expectSelection({0, 0, 1, ListingColumn::Brief1});
    });
    viewfixture::runJox();
}

TEST_F(Selection, SwitchToTheLayoutInForceChangesNothing) {
    entries(40, 20, "sub20");
    startIn();
    // Full is already in force here, so the remembered 20 must survive the key.
    pushKeys({R, D, D, D, D, keys::Enter, Full});
    pushCheck([] {
        EXPECT_EQ(listing.positionDepth, 1);
        EXPECT_EQ(listing.positionMemory[0].selectedIndex, 20);
        EXPECT_EQ(listing.displayMode, DisplayMode::Full);
    });
    // The first Brief changes the layout and empties the memory, the freed level now starting in
    // Brief1; the second finds Brief in force.
    pushKeys({Brief, Brief});
    pushCheck([] {
        EXPECT_EQ(listing.positionDepth, 0);
        EXPECT_EQ(listing.positionMemory[0].activeColumn, ListingColumn::Brief1);
        EXPECT_EQ(listing.displayMode, DisplayMode::Brief);
    });
    viewfixture::runJox();
}

TEST_F(Selection, FolderThatCannotBeEnteredLeavesTheListingAsItWas) {
    // A directory of 61 characters: one more level would pass the 64
    // characters a current directory can have, and every letter that could
    // give it a drive of its own is mapped (Z is the configuration's).
    std::string folders = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/ggggggg";
    drive.folder(folders + "/hhh");
    std::string drives = "C=" + drive.root();
    for (char letter = 'D'; letter <= 'Y'; ++letter) drives += std::string(",") + letter + "=" + drive.root();
    fixture::startPlatform(drives, drive.host(folders));
    pushKeys({D, keys::Backspace});
    std::string before;
    pushCheck([&before] {
        before = fixture::cellsOf(1, 1, 80, 25);
        EXPECT_EQ(shell.strayKeyCount, 1);
    });
    pushKey(keys::Enter);
    pushCheck([&before] {
        EXPECT_EQ(fixture::cellsOf(1, 1, 80, 25), before);
        EXPECT_STREQ(directory.currentPath, "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGG");
        // The key went on to the launcher, which found no program to run.
        EXPECT_EQ(shell.strayKeyCount, 0);
    });
    viewfixture::runJox();
}

// The depth is not bounded by the real nesting (a new path keeps it), so a
// long session comes to the last level: the oldest level makes room, and
// the way up stays right for the newest descents.
TEST_F(Selection, DescentBelowTheDeepestLevelDropsTheOldest) {
    entries(3, 1, "sub");
    startIn();
    pushCheck([] {
        // The memory is filled by hand, each level marked with its own number as selected index,
        // so that a shift by one place can be read off afterwards.
        listing.positionDepth = PositionLevels;
        for (int level = 0; level < PositionLevels; ++level)
            listing.positionMemory[level] = PositionLevel{0, 1, level, ListingColumn::Full1};
    });
    pushKey(keys::Down);
    pushKey(keys::Enter);
    pushCheck([] {
        EXPECT_STREQ(directory.currentPath, "C:\\SUB");
        EXPECT_EQ(listing.positionDepth, PositionLevels);
        // The 1 here is the mark of the old second level, moved down one place; the 1 in the last
        // level is the index of SUB, saved by this descent. The depth stays at its limit.
        EXPECT_EQ(listing.positionMemory[0].selectedIndex, 1);
        EXPECT_EQ(listing.positionMemory[PositionLevels - 2].selectedIndex, PositionLevels - 1);
        EXPECT_EQ(listing.positionMemory[PositionLevels - 1].selectedIndex, 1);
    });
    pushKey(keys::Enter);
    pushCheck([] {
        EXPECT_STREQ(directory.currentPath, "C:\\");
        EXPECT_EQ(listing.positionDepth, PositionLevels - 1);
        expectSelection({1, 0, 2, ListingColumn::Full1});
    });
    viewfixture::runJox();
}

struct ShrinkCase {
    const char* name;
    // The folder follows the kept files, so its index, the last one, equals keep. This holds only
    // up to 37, the number the folder has taken.
    int keep;  // files F00 to F<keep - 1> stay beside the folder
    Where expected;
};

// The parent lost entries while the user was below it: the last entry is
// selected, on the page kept when it still reaches that far.
const ShrinkCase ShrinkCases[] = {
    {"PageStillThere", 20, {20, 16, 5, ListingColumn::Brief1}},
    {"PageGone", 10, {10, 0, 11, ListingColumn::Brief1}},
};

// The saved position is entry 37 with top 16. With 20 files left the last index is 20, still on
// that page, in row 20 - 16 + 1 = 5. With 10 left it is 10, before the page begins, so the top
// falls back to 0 and the row is 11.
class SelectionShrink : public Selection, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(SelectionShrink, RestoredPositionPastTheEndSelectsTheLastEntry) {
    const ShrinkCase& c = GetParam();
    entries(60, 37, "sub37");
    startIn();
    pushKeys({Brief, R, R, R, L, D, D, D, D, D, keys::Enter});
    // The files go while jox is inside SUB37, after the position was saved and before the parent
    // is listed again. No f37 was ever made, so that number is skipped.
    pushCheck([this, &c] {
        for (int i = c.keep; i < 60; ++i)
            if (i != 37) std::filesystem::remove(drive.host(numberedName(i)));
    });
    pushKey(keys::Enter);
    pushCheck([&c] {
        EXPECT_EQ(directory.lastIndex, c.keep);
        expectSelection(c.expected);
        // F59 stood on the saved page before the descent, in the third column, so finding it now
        // would mean old entries were left on the screen.
        EXPECT_EQ(headless::screenText().find("F59"), std::string::npos);
    });
    viewfixture::runJox();
}

INSTANTIATE_TEST_SUITE_P(, SelectionShrink, ::testing::ValuesIn(ShrinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
