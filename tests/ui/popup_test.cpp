// Popups cover their rectangle and give back exactly what they covered.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "ui/centred_text.h"
#include "ui/messages.h"
#include "ui/popup.h"

namespace {

using fixture::cellsOf;

struct Rect {
    int left, top, right, bottom;
};

void expectWindow(Rect expected) {
    ScreenInfo info = getScreenInfo();
    EXPECT_EQ(info.winLeft, expected.left);
    EXPECT_EQ(info.winTop, expected.top);
    EXPECT_EQ(info.winRight, expected.right);
    EXPECT_EQ(info.winBottom, expected.bottom);
}

// Where the window goes back to: the listing column holding the selection
// (entry 0 in the Full layout).
constexpr Rect ListingColumn1{1, 4, 40, 19};
constexpr Rect WholeScreen{1, 1, 80, 25};

// The pattern gives the popups something to cover: over a blank screen, a close that restored
// nothing but blanks would pass.
class Popup : public fixture::DriveTest {
protected:
    void SetUp() override {
        startIn();
        fixture::paintPattern();
    }
};

// `attribute` is compared only when `painted` is true, so the 0 of FullScreen is never looked at.
struct KindCase {
    const char* name;
    PopupKind kind;
    Rect rect;
    bool painted;
    uint8_t attribute;
};

class PopupKinds : public Popup, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PopupKinds, CoversItsRectangleAndGivesBackWhatItCovered) {
    const KindCase& c = GetParam();
    // 0x1E is the colour of none of the kinds, so a painted popup has to set its own, while
    // FullScreen has to leave this one standing.
    setAttribute(0x1E);
    std::string before = cellsOf(1, 1, 80, 25);

    openPopup(c.kind);
    EXPECT_TRUE(popups.active);
    expectWindow(c.rect);
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 1);
    if (c.painted) {
        for (int row = c.rect.top; row <= c.rect.bottom; ++row)
            for (int column = c.rect.left; column <= c.rect.right; ++column) {
                ASSERT_EQ(headless::cellChar(column, row), ' ') << column << "," << row;
                ASSERT_EQ(headless::cellAttribute(column, row), c.attribute) << column << "," << row;
            }
        EXPECT_EQ(getScreenInfo().winLeft, c.rect.left);
    } else {
        // The full-screen page is the caller's to paint: nothing changes.
        EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
        EXPECT_EQ(currentScreen().attribute, 0x1E);
    }
    // For FullScreen this text is the only change to the cells, so without it the comparison after
    // the close would pass even if nothing were restored.
    writeText("written into the popup");

    closePopup();
    EXPECT_FALSE(popups.active);
    EXPECT_EQ(popups.saveArea, nullptr);
    EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
    expectWindow(ListingColumn1);
}

INSTANTIATE_TEST_SUITE_P(
    All, PopupKinds,
    ::testing::Values(KindCase{"ConfirmBox", PopupKind::ConfirmBox, {25, 11, 55, 17}, true, 0x53},
                      KindCase{"MessageLine", PopupKind::MessageLine, {25, 12, 55, 12}, true, 0xD3},
                      KindCase{"InputLine", PopupKind::InputLine, {10, 12, 70, 12}, true, 0x53},
                      KindCase{"FullScreen", PopupKind::FullScreen, {1, 1, 80, 25}, false, 0}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(Popup, SecondOpenDoesNothingAndOneCloseClosesIt) {
    std::string before = cellsOf(1, 1, 80, 25);
    openPopup(PopupKind::ConfirmBox);
    writeText("first");
    std::string inBox = cellsOf(1, 1, 80, 25);

    openPopup(PopupKind::ConfirmBox);
    EXPECT_EQ(cellsOf(1, 1, 80, 25), inBox);  // nothing saved, nothing cleared
    expectWindow({25, 11, 55, 17});
    // Five letters from column 1 leave the cursor at 6; a second open that started the box afresh
    // would have it back at 1.
    EXPECT_EQ(whereX(), 6);  // the text goes on in the open box
    writeText(" second");

    closePopup();
    EXPECT_FALSE(popups.active);
    EXPECT_EQ(cellsOf(1, 1, 80, 25), before);

    // Now nothing is open: a second close changes nothing at all.
    setWindow(5, 5, 10, 6);
    // The screen now differs from `before`, so a close that put the saved cells back again would
    // wipe these letters, and one that reset the window would show ListingColumn1 below.
    writeText("xyz");
    std::string after = cellsOf(1, 1, 80, 25);
    closePopup();
    EXPECT_EQ(cellsOf(1, 1, 80, 25), after);
    expectWindow({5, 5, 10, 6});
}

TEST_F(Popup, CloseWithoutPopupChangesNothing) {
    setWindow(3, 3, 20, 8);
    gotoXY(4, 2);
    std::string before = cellsOf(1, 1, 80, 25);
    closePopup();
    EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
    expectWindow({3, 3, 20, 8});
    EXPECT_EQ(whereX(), 4);
    EXPECT_EQ(whereY(), 2);
    EXPECT_FALSE(popups.active);
}

// Closing with another kind than the one open gives back the cells of the
// popup that was opened, and never reads past its save area.
TEST_F(Popup, CloseOfAnotherKindRestoresThePopupThatIsOpen) {
    std::string before = cellsOf(1, 1, 80, 25);
    openPopup(PopupKind::MessageLine);
    writeText("message");
    openPopup(PopupKind::FullScreen);  // does nothing
    // closePopup takes no kind, so it has to go by the popup that was opened: 31 cells, not the
    // 2000 of the kind refused just before.
    closePopup();
    EXPECT_FALSE(popups.active);
    EXPECT_EQ(cellsOf(1, 1, 80, 25), before);

    openPopup(PopupKind::ConfirmBox);
    writeText("question");
    closePopup();
    EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
}

TEST_F(Popup, WithoutMemoryNothingOpensAndTheTextGoesIntoTheCurrentWindow) {
    setWindow(1, 4, 40, 19);
    setAttribute(0x31);
    // Taking the whole of the free memory leaves openPopup none for the cells it has to save.
    void* everything = allocate(freeMemory());
    ASSERT_NE(everything, nullptr);
    std::string before = cellsOf(1, 1, 80, 25);

    openPopup(PopupKind::ConfirmBox);
    EXPECT_FALSE(popups.active);
    EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
    expectWindow(ListingColumn1);
    writeText("Delete it ?");
    closePopup();

    EXPECT_EQ(fixture::textAt(1, 4, 11), "Delete it ?");
    EXPECT_EQ(headless::cellAttribute(1, 4), 0x31);
    release(everything);
}

struct MessageCase {
    const char* name;
    void (*show)();
    const char* text;  // as it stands on row 12 from column 25
};

class MessageLines : public Popup, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageLines, ShowTheirTextUntilOneKeyAndGiveTheLineBack) {
    const MessageCase& c = GetParam();
    std::string before = cellsOf(1, 1, 80, 25);
    // Pads to the 31 cells of columns 25 to 55: CAN'T DO THAT ! is 22 characters with its leading
    // blanks and gets 9 more. A text longer than 31 would wrap the unsigned difference round to a
    // huge length, and the string constructor would throw.
    std::string expected = std::string(c.text) + std::string(31 - std::string(c.text).size(), ' ');
    // Runs while show() waits for its key, when the line is still up. Capturing by reference works
    // because show() is called before this test's locals end.
    headless::pushCheck([&] {
        EXPECT_EQ(fixture::textAt(25, 12, 31), expected);
        for (int column = 25; column <= 55; ++column) EXPECT_EQ(headless::cellAttribute(column, 12), 0xD3);
        // A cell is two bytes here, so a screen row is 160 and row 11 starts at 10 * 160 = 1600.
        // The row above the message must keep its pattern.
        EXPECT_EQ(cellsOf(1, 11, 80, 11), before.substr(10 * 160, 160));
    });
    headless::pushKey(keys::ascii('q'));
    headless::pushKey(keys::ascii('r'));

    c.show();
    EXPECT_EQ(headless::keysLeft(), 1u);  // exactly one key taken
    EXPECT_EQ(cellsOf(1, 1, 80, 25), before);
    EXPECT_FALSE(popups.active);
    expectWindow(ListingColumn1);
}

INSTANTIATE_TEST_SUITE_P(
    All, MessageLines,
    ::testing::Values(MessageCase{"Failed", showFailed, "          FAILED !"},
                      // Its last two characters do not fit before the last cell, whose
                      // use would scroll the line away.
                      MessageCase{"TooManyFiles", showTooManyFiles, "   Too many files in directory"},
                      MessageCase{"CantDo", showCantDo, "       CAN'T DO THAT !"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST_F(Popup, CantDoOverAnOpenFullScreenPopupLeavesItOpen) {
    openPopup(PopupKind::FullScreen);
    setAttribute(0x1F);
    clearWindow();
    // The 26 characters reach from column 20 to 45 and so lie partly under the message line, which
    // starts at column 25; otherwise the message would cover only blanks.
    gotoXY(20, 12);
    writeText("the page under the message");
    std::string page = cellsOf(1, 1, 80, 25);
    headless::pushCheck([] { EXPECT_EQ(fixture::textAt(32, 12, 15), "CAN'T DO THAT !"); });
    headless::pushKey(keys::Enter);

    // openPopup does nothing while a popup is open, so the message has to save and restore its
    // line apart from popups.saveArea, which the page still needs for its own close.
    showCantDo();
    EXPECT_EQ(cellsOf(1, 1, 80, 25), page);
    EXPECT_TRUE(popups.active);
    EXPECT_NE(popups.saveArea, nullptr);
    // The message resets the window to the listing column even with the page still open, so a page
    // that goes on writing has to set its own window again.
    expectWindow(ListingColumn1);
    closePopup();
}

TEST_F(Popup, CantDoWithoutMemoryWritesIntoTheCurrentWindowAndRestoresNothing) {
    // This is the second listing column, so that the window check at the end can tell a reset from
    // a window left alone.
    setWindow(41, 4, 80, 19);
    setAttribute(0x31);
    void* everything = allocate(freeMemory());
    ASSERT_NE(everything, nullptr);
    headless::pushKey(keys::Escape);

    showCantDo();
    EXPECT_EQ(fixture::textAt(41, 4, 22), "       CAN'T DO THAT !");
    EXPECT_EQ(headless::cellAttribute(48, 4), 0x31);
    EXPECT_EQ(headless::keysLeft(), 0u);
    expectWindow(ListingColumn1);
    release(everything);
}

// `firstColumn` is 40 - length / 2 in whole numbers for the 80-column window: 51 gives 40 - 25 =
// 15, and 1 gives 40. Length 80 would give 0, which is no column, so 79 is the longest case here.
struct CentredCase {
    int length;
    int firstColumn;
};

class Centred : public Popup, public ::testing::WithParamInterface<CentredCase> {};

TEST_P(Centred, StandsAtHalfTheWindowLessHalfItsLength) {
    const CentredCase& c = GetParam();
    setWindow(WholeScreen.left, WholeScreen.top, WholeScreen.right, WholeScreen.bottom);
    setAttribute(0x34);
    std::string text;
    for (int i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
    std::string rowBefore = fixture::textAt(1, 7, 80);

    showCentered(text.c_str(), 7);
    std::string row = fixture::textAt(1, 7, 80);
    EXPECT_EQ(row.substr(c.firstColumn - 1, c.length), text);
    EXPECT_EQ(row.substr(0, c.firstColumn - 1), rowBefore.substr(0, c.firstColumn - 1));
    int after = c.firstColumn - 1 + c.length;
    EXPECT_EQ(row.substr(after), rowBefore.substr(after));
    EXPECT_EQ(headless::cellAttribute(c.firstColumn, 7), 0x34);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Centred,
                         ::testing::Values(CentredCase{68, 6}, CentredCase{51, 15}, CentredCase{43, 19},
                                           CentredCase{1, 40}, CentredCase{79, 1}));

TEST_F(Popup, CentredTextUsesTheRowInsideTheWindow) {
    setWindow(1, 5, 80, 10);
    // Row 2 of a window whose top is 5 is screen row 5 + 2 - 1 = 6, and four letters start at 40 -
    // 2 = 38.
    showCentered("HELP", 2);
    EXPECT_EQ(fixture::textAt(38, 6, 4), "HELP");
}

}  // namespace
