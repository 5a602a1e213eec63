// The key map: what each key does in the main loop, capital letters, the
// control codes that stand for Tab and Enter, keys without a command and
// the help screen at the third of them.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"

namespace {

using fixture::cellsOf;
using fixture::textAt;
using headless::pushCheck;
using headless::pushKey;

// Runs the main loop on queued keys and checks what each one did, by the text on screen and by the
// global listing, shell and directory state. Tests push keys and checks in the order they should
// happen, and nothing takes effect until runJox works through the queue. One table gives a single
// effect for each key; the tests after it use sequences, mostly to follow the count of keys
// without a command, which opens the help screen at three.
bool helpShown() { return textAt(32, 2, 16) == "JOX  version 1.5"; }

// Stray and Nothing both leave the screen as it was; they differ in the count, which becomes 1 for
// Stray and stays 0 for Nothing.
enum class Effect { Stray, Nothing, Help, Down, Up, Right, Left, EnterFolder, Brief, PathPrompt, MaskPrompt };

struct KeyCase {
    const char* name;
    uint16_t key;
    Effect effect;
};

// Key codes hold the scan code in the high byte and the character in the low one. The control code
// is the letter's distance from '@': ctrl('M', 0x32) is 0x320D, the 0x0D being 'M' (0x4D) less
// 0x40.
constexpr uint16_t ctrl(char letter, uint8_t scan) { return static_cast<uint16_t>(scan << 8 | (letter - '@')); }
// The inner cast keeps a character above 0x7F from being sign-extended over the scan code where
// char is signed.
constexpr uint16_t letter(char c, uint8_t scan) { return static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(c)); }

// Every key is pressed with entry 17, the folder SUB on row 2 of Full2,
// selected.
const KeyCase KeyCases[] = {
    {"Down", keys::Down, Effect::Down},
    {"Up", keys::Up, Effect::Up},
    {"Right", keys::Right, Effect::Right},
    {"Left", keys::Left, Effect::Left},
    {"Enter", keys::Enter, Effect::EnterFolder},
    {"CtrlM", ctrl('M', 0x32), Effect::EnterFolder},
    {"Plus", keys::ascii('+'), Effect::Brief},
    {"MinusInFull", keys::ascii('-'), Effect::Nothing},
    {"Question", keys::ascii('?'), Effect::Help},
    {"Home", keys::Home, Effect::Help},
    {"SmallP", letter('p', 0x19), Effect::PathPrompt},
    {"CapitalP", letter('P', 0x19), Effect::PathPrompt},
    {"SmallA", letter('a', 0x1E), Effect::MaskPrompt},
    {"CapitalA", letter('A', 0x1E), Effect::MaskPrompt},
    // Command keys whose slots hold no command.
    {"Space", keys::ascii(' '), Effect::Stray},
    {"SmallB", letter('b', 0x30), Effect::Stray},
    {"CapitalZ", letter('Z', 0x2C), Effect::Stray},
    {"Digit0", keys::ascii('0'), Effect::Stray},
    {"Digit9", keys::ascii('9'), Effect::Stray},
    {"F1", keys::F1, Effect::Stray},
    {"F10", keys::F10, Effect::Stray},
    {"F11", keys::F11, Effect::Stray},
    {"F12", keys::F12, Effect::Stray},
    // Keys with no command at all.
    {"Backspace", keys::Backspace, Effect::Stray},
    {"CtrlA", ctrl('A', 0x1E), Effect::Stray},
    {"Exclamation", keys::ascii('!'), Effect::Stray},
    {"OpenBrace", keys::ascii('{'), Effect::Stray},
    {"AboveZ", keys::ascii('\x82'), Effect::Stray},
    {"Insert", keys::Insert, Effect::Stray},
    {"Delete", keys::Delete, Effect::Stray},
    {"End", keys::End, Effect::Stray},
    {"PageUp", keys::PgUp, Effect::Stray},
    {"PageDown", keys::PgDn, Effect::Stray},
    {"AltX", 0x2D00, Effect::Stray},
    {"ShiftF1", 0x5400, Effect::Stray},
    {"CtrlF1", 0x5E00, Effect::Stray},
};

class KeyMap : public fixture::DriveTest {
protected:
    // The folder must be entry 17, as the expected indexes are counted from there. Right moves 16
    // entries on from entry 0 and Down one more, so every test built on this fixture begins with
    // these two keys already queued and SUB selected.
    void SetUp() override {
        for (int i = 0; i < 40; ++i) {
            if (i == 17) {
                drive.folder("sub");
                drive.file("sub/inside.txt");
            } else {
                drive.file("f" + std::to_string(i));
            }
        }
        startIn();
        pushKey(keys::Right);
        pushKey(keys::Down);
    }
};

class KeyMapKeys : public KeyMap, public ::testing::WithParamInterface<KeyCase> {};

// The snapshot in before is compared only for Stray and Nothing; the other effects are known by
// the state or text they leave.
void expectEffect(Effect effect, const std::string& before) {
    switch (effect) {
    case Effect::Stray:
        EXPECT_EQ(shell.strayKeyCount, 1);
        EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
        break;
    case Effect::Nothing:
        EXPECT_EQ(shell.strayKeyCount, 0);
        EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
        break;
    case Effect::Help: EXPECT_TRUE(helpShown()) << headless::screenText(); break;
    case Effect::Down: EXPECT_EQ(listing.selectedIndex, 18); break;
    case Effect::Up: EXPECT_EQ(listing.selectedIndex, 16); break;
    // One column is 16 entries: from 17, Right reaches 33 and Left reaches 1.
    case Effect::Right: EXPECT_EQ(listing.selectedIndex, 33); break;
    case Effect::Left: EXPECT_EQ(listing.selectedIndex, 1); break;
    case Effect::EnterFolder: EXPECT_STREQ(directory.currentPath, "C:\\SUB"); break;
    case Effect::Brief:
        EXPECT_EQ(listing.displayMode, DisplayMode::Brief);
        EXPECT_EQ(listing.activeColumn, ListingColumn::Brief2);
        break;
    case Effect::PathPrompt: EXPECT_EQ(textAt(10, 12, 21), "   Enter new path :  "); break;
    case Effect::MaskPrompt: EXPECT_EQ(textAt(10, 12, 21), "   Enter new mask :  "); break;
    }
    // Holds for each effect but Stray, so a key that runs its command and is also counted fails
    // here.
    if (effect != Effect::Stray) {
        EXPECT_EQ(shell.strayKeyCount, 0);
    }
}

TEST_P(KeyMapKeys, RunItsCommand) {
    const KeyCase& c = GetParam();
    std::string before;
    // The snapshot is taken while the program runs, after the fixture's two keys, so before is
    // captured by reference and has to outlive runJox. A failed ASSERT leaves only this lambda:
    // the key is still pressed, and before stays empty.
    pushCheck([&before] {
        ASSERT_EQ(listing.selectedIndex, 17);
        before = cellsOf(1, 1, 80, 25);
    });
    pushKey(c.key);
    pushCheck([&c, &before] { expectEffect(c.effect, before); });
    viewfixture::runJox();
}

INSTANTIATE_TEST_SUITE_P(, KeyMapKeys, ::testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab and Ctrl+I open the command editor; leaving it gives the listing back
// as it was, the count of keys without a command untouched.
TEST_F(KeyMap, CtrlIActsAsTab) {
    std::string listingBefore;
    pushCheck([&listingBefore] { listingBefore = cellsOf(1, 1, 80, 25); });
    // Both keys go through one run, so the second starts from the listing that the first one gave
    // back.
    for (uint16_t key : {keys::Tab, ctrl('I', 0x17)}) {
        pushKey(key);
        pushCheck([] { EXPECT_EQ(textAt(6, 1, 25), "Use arrow keys to move, p"); });
        pushKey(keys::Escape);
        pushKey(keys::ascii('n'));
        pushCheck([&listingBefore] {
            EXPECT_EQ(cellsOf(1, 1, 80, 25), listingBefore);
            // Also shows that the 'n' was used up in leaving the editor and did not reach the
            // listing as a key without a command.
            EXPECT_EQ(shell.strayKeyCount, 0);
        });
    }
    viewfixture::runJox();
}

// endsIn is the folder the program must leave current after Enter has gone into SUB: x stays
// there, Escape goes back to where the program started.
struct ExitCase {
    const char* name;
    uint16_t key;
    const char* endsIn;
};

const ExitCase ExitCases[] = {
    {"SmallX", letter('x', 0x2D), "C:\\SUB"},
    {"CapitalX", letter('X', 0x2D), "C:\\SUB"},
    {"Escape", keys::Escape, "C:\\"},
};

class KeyMapExit : public KeyMap, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(KeyMapExit, EndsTheProgramAtOnce) {
    const ExitCase& c = GetParam();
    pushKey(keys::Enter);
    pushKey(c.key);
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_EQ(headless::keysLeft(), 0u);
    // This has to stand before the local array below, which hides the global of the same name.
    EXPECT_STREQ(directory.startPath, c.endsIn);
    char directory[65];
    getCurrentDirectory(directory);
    EXPECT_EQ("C:\\" + std::string(directory), c.endsIn);
}

INSTANTIATE_TEST_SUITE_P(, KeyMapExit, ::testing::ValuesIn(ExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Backspace and Down alternate: the count goes 1, 2 and then 3, while the selection goes from 17
// to 19. If Down cleared the count, it would be 1 at the first check and help would not open at
// the end.
TEST_F(KeyMap, ThirdStrayKeyOpensHelpAndArrowsDoNotResetTheCount) {
    pushKey(keys::Backspace);
    pushKey(keys::Down);
    pushKey(keys::Backspace);
    pushKey(keys::Down);
    pushCheck([] {
        EXPECT_EQ(shell.strayKeyCount, 2);
        EXPECT_FALSE(helpShown());
    });
    pushKey(keys::Backspace);
    pushCheck([] {
        EXPECT_TRUE(helpShown());
        EXPECT_EQ(listing.selectedIndex, 19);
    });
    viewfixture::runJox();
}

// If the key that closes help were counted as well, it and the two Backspaces would make three,
// and help would be open at the first check.
TEST_F(KeyMap, AfterHelpTheCountStartsAgain) {
    for (int i = 0; i < 3; ++i) pushKey(keys::Backspace);
    pushKey(keys::ascii('z'));  // closes the help screen and runs nothing
    pushKey(keys::Backspace);
    pushKey(keys::Backspace);
    pushCheck([] {
        EXPECT_EQ(shell.strayKeyCount, 2);
        EXPECT_FALSE(helpShown());
    });
    pushKey(keys::Backspace);
    pushCheck([] { EXPECT_TRUE(helpShown()); });
    viewfixture::runJox();
}

// Space, a function key and a digit are added in the same count, so three different empty slots
// open help just as one key pressed three times does.
TEST_F(KeyMap, EmptyCommandSlotsCountTowardHelp) {
    pushKey(keys::ascii(' '));
    pushKey(keys::F1);
    pushKey(keys::ascii('5'));
    pushCheck([] { EXPECT_TRUE(helpShown()); });
    viewfixture::runJox();
}

// Unlike the arrows, Enter clears the count even when the file is no program. Without that, the
// last Backspace would be the third and open help; with it the count is 1.
TEST_F(KeyMap, EnterOnAFileIsNoStrayAndResetsTheCount) {
    pushKey(keys::Backspace);
    pushKey(keys::Backspace);
    pushKey(keys::Down);
    pushKey(keys::Enter);  // F18, no program
    pushKey(keys::Backspace);
    pushCheck([] {
        EXPECT_EQ(shell.strayKeyCount, 1);
        EXPECT_FALSE(helpShown());
    });
    viewfixture::runJox();
}

// With two strays counted, Escape does not end the program at once but brings up help first. The
// 'q' closes that screen and the program then ends without a second Escape, which is why no key
// may be left over.
TEST_F(KeyMap, EscapeAfterTwoStraysShowsHelpThenEnds) {
    pushKey(keys::Backspace);
    pushKey(keys::Backspace);
    pushKey(keys::Escape);
    pushCheck([] { EXPECT_TRUE(helpShown()); });
    pushKey(keys::ascii('q'));
    EXPECT_EQ(viewfixture::runJox(), 0);
    EXPECT_EQ(headless::keysLeft(), 0u);
}

// Built on the plain drive fixture, not on KeyMap, so that the drive stays empty and no keys are
// queued beforehand.
class EmptyListing : public fixture::DriveTest {};

TEST_F(EmptyListing, EnterAndArrowsDoNothingAndHelpWorks) {
    startIn();
    std::string before;
    pushCheck([&before] { before = cellsOf(1, 1, 80, 25); });
    // Enter is tried first, between the arrows and last, so that an arrow moving the selection off
    // an empty list would show up at the next Enter or in the comparison below.
    for (uint16_t key : {keys::Enter, keys::Down, keys::Right, keys::Enter, keys::Up, keys::Left, keys::Enter})
        pushKey(key);
    pushCheck([&before] {
        // An empty listing has -1 as its last index, so code that takes this as an entry number
        // must check it first.
        EXPECT_EQ(directory.lastIndex, -1);
        EXPECT_EQ(shell.strayKeyCount, 0);
        EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
    });
    pushKey(keys::ascii('+'));
    pushKey(keys::ascii('?'));
    pushCheck([] { EXPECT_TRUE(helpShown()); });
    // The first Escape only closes help; the second one reaches the listing and ends the program.
    pushKey(keys::Escape);
    pushKey(keys::Escape);
    EXPECT_EQ(viewfixture::runJox(), 0);
}

}  // namespace
