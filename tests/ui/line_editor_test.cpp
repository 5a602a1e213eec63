// The editor behind every prompt, on an input line as the prompts use it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "ui/line_editor.h"
#include "ui/popup.h"

namespace {

constexpr int PromptEnd = 10 + 21;  // first column after "   Enter new path :  "

class LineEditor : public fixture::DriveTest {
protected:
    void SetUp() override {
        startIn();
        openPopup(PopupKind::InputLine);
        writeText("   Enter new path :  ");
    }
    void TearDown() override { closePopup(); }

    // Edits a buffer of maxLength + 1 bytes (guarded on both sides) that
    // starts with `offered`, shown in full.
    std::string edit(const char* offered, int maxLength) {
        std::vector<char> area(maxLength + 1 + 2 * Guard, '#');
        char* buffer = area.data() + Guard;
        std::memset(buffer, 0, maxLength + 1);
        std::strcpy(buffer, offered);
        editLine(static_cast<int>(std::strlen(offered)), buffer, maxLength);
        for (int i = 0; i < Guard; ++i) {
            EXPECT_EQ(area[i], '#');
            EXPECT_EQ(area[Guard + maxLength + 1 + i], '#') << "written past the buffer";
        }
        lastBuffer.assign(buffer, buffer + maxLength + 1);
        return std::string(buffer);
    }
    static void type(const std::vector<uint16_t>& keys) {
        for (uint16_t key : keys) headless::pushKey(key);
    }

    static constexpr int Guard = 8;
    std::vector<char> lastBuffer;
};

struct EditCase {
    const char* name;
    const char* offered;
    std::vector<uint16_t> keys;
    int maxLength;
    const char* result;
};

class EditCases : public LineEditor, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditCases, GiveTheirResult) {
    const EditCase& c = GetParam();
    type(c.keys);
    EXPECT_EQ(edit(c.offered, c.maxLength), c.result);
    EXPECT_EQ(headless::keysLeft(), 0u);
}

using keys::ascii;
using keys::Backspace;
using keys::Enter;
using keys::Escape;

INSTANTIATE_TEST_SUITE_P(
    All, EditCases,
    ::testing::Values(
        EditCase{"EnterAtOnce", "", {Enter}, 80, ""},
        EditCase{"EscapeAtOnce", "", {Escape}, 80, ""},
        EditCase{"TypedThenEnter", "", {ascii('a'), ascii('B'), Enter}, 80, "aB"},
        EditCase{"EscapeAfterTypingGivesEmptyBack", "", {ascii('A'), ascii('B'), Escape}, 80, ""},
        EditCase{"EscapeAfterEditingGivesOfferedBack", "C:\\TEMP", {Backspace, ascii('X'), Escape}, 80,
                 "C:\\TEMP"},
        EditCase{"OfferedEditedBack", "C:\\TEMP", {Backspace, Backspace, ascii('M'), ascii('P'), Enter}, 80,
                 "C:\\TEMP"},
        EditCase{"OfferedAcceptedAsIs", "C:\\TEMP", {Enter}, 80, "C:\\TEMP"},
        EditCase{"LimitReachedEndsEditingAndKeepsTheChar", "", {ascii('A'), ascii('B'), ascii('C')}, 3, "ABC"},
        EditCase{"LimitReachedAfterBackspace", "AB", {Backspace, ascii('X'), ascii('Y')}, 3, "AXY"},
        EditCase{"EscapeAsTheLimitCharGivesTheOldTextBack", "AB", {Escape}, 3, "AB"},
        EditCase{"SurplusBackspacesDoNothing", "", {ascii('A'), Backspace, Backspace, Backspace, ascii('C'), Enter},
                 80, "C"},
        EditCase{"BackspacesBeforeTheOfferedText", "AB", {Backspace, Backspace, Backspace, ascii('Z'), Enter}, 80,
                 "Z"},
        // An extended key is a zero and its scan code: the text ends at the
        // zero, and Escape after it is no longer the text's last character.
        EditCase{"ExtendedKeyEndsTheText", "", {ascii('A'), keys::Left, ascii('B'), Enter}, 80, "A"},
        EditCase{"EscapeAfterExtendedKeyKeepsTheText", "OLD", {ascii('A'), keys::Left, Escape}, 80, "OLDA"},
        EditCase{"TwoBackspacesTakeAnExtendedKeyAway", "", {ascii('A'), keys::F1, Backspace, Backspace, ascii('B'), Enter},
                 80, "AB"},
        // An offered text that fills the buffer takes no more characters.
        EditCase{"FullOfferedTextTakesNoMore", "ABC", {ascii('X'), ascii('Y'), Enter}, 3, "ABC"},
        EditCase{"FullOfferedTextBackspaceThenType", "ABC", {ascii('X'), Backspace, ascii('Z')}, 3, "ABZ"},
        EditCase{"FullOfferedTextEscape", "ABC", {ascii('X'), Escape}, 3, "ABC"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(LineEditor, StoresAnExtendedKeyAsZeroAndItsScanCode) {
    type({ascii('A'), keys::Left, Enter});
    edit("", 80);
    EXPECT_EQ(lastBuffer[0], 'A');
    EXPECT_EQ(lastBuffer[1], '\0');
    EXPECT_EQ(lastBuffer[2], 0x4B);
    EXPECT_EQ(lastBuffer[3], '\0');
}

TEST_F(LineEditor, DeletedCharactersStayOnScreenUntilTypedOver) {
    type({Backspace, Backspace});
    headless::pushCheck([] {
        EXPECT_EQ(fixture::textAt(PromptEnd, 12, 8), "C:\\TEMP ");
        EXPECT_EQ(whereX(), PromptEnd - 10 + 1 + 5);  // on the 'M', inside the window
    });
    type({ascii('M'), Enter});
    EXPECT_EQ(edit("C:\\TEMP", 80), "C:\\TEM");
    EXPECT_EQ(fixture::textAt(PromptEnd, 12, 8), "C:\\TEMP ");
}

TEST_F(LineEditor, EchoesAfterThePromptAndTheCursorNeverGoesLeftOfIt) {
    type({ascii('A'), Backspace, Backspace});
    headless::pushCheck([] { EXPECT_EQ(whereX(), PromptEnd - 10 + 1); });
    type({ascii('B'), Enter});
    EXPECT_EQ(edit("", 80), "B");
    EXPECT_EQ(fixture::textAt(PromptEnd - 4, 12, 5), " :  B");
}

TEST_F(LineEditor, ShowsTheCursorOnlyWhileEditing) {
    setCursorShape(0x2000);
    headless::pushCheck([] { EXPECT_EQ(currentScreen().cursorShape, 0x0607); });
    type({Enter});
    edit("", 80);
    EXPECT_EQ(currentScreen().cursorShape, 0x2000);
}

TEST_F(LineEditor, DiscardsKeysTypedAheadOfThePrompt) {
    headless::pushTypedAhead(ascii('X'));
    headless::pushTypedAhead(keys::Down);
    headless::pushTypedAhead(Enter);
    type({ascii('O'), ascii('K'), Enter});
    EXPECT_EQ(edit("", 80), "OK");
}

TEST_F(LineEditor, FlushKeyboardLeavesKeysNotYetTyped) {
    headless::pushTypedAhead(ascii('X'));
    headless::pushTypedAhead(keys::F1);
    headless::pushIdle(3);
    headless::pushKey(ascii('Y'));
    flushKeyboard();
    EXPECT_EQ(headless::keysLeft(), 1u);
    EXPECT_EQ(readKey(), ascii('Y'));
}

// A paste is typed into the line, its line ends and Escape left out, so it
// can neither end the editing nor give the old text back.
TEST_F(LineEditor, APasteIsTypedIntoTheLine) {
    type({ascii('A')});
    headless::pushPaste("b c\r\x1b\n");
    type({ascii('D'), Enter});
    EXPECT_EQ(edit("", 80), "Ab cD");
}

// Typing past the right edge of a one-row window: the echo wraps and the
// window scrolls as all output does; the buffer gets every character.
TEST_F(LineEditor, TextPastTheRightEdgeOfAOneRowWindowWrapsAndScrolls) {
    closePopup();
    setWindow(10, 12, 19, 12);
    setAttribute(0x53);
    clearWindow();
    headless::pushText("ABCDEFGHIJKL");
    type({Enter});
    std::vector<char> buffer(21, '\0');
    editLine(0, buffer.data(), 20);
    EXPECT_STREQ(buffer.data(), "ABCDEFGHIJKL");
    EXPECT_EQ(fixture::textAt(10, 12, 10), "KL        ");
    EXPECT_EQ(fixture::textAt(20, 12, 1), " ");
}

}  // namespace
