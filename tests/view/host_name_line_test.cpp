// The line below the listing that names the selected entry's host file where
// its row cannot: what it shows for every kind of name, drawn safely, and
// that it follows the selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"

namespace {

using fixture::textAt;
using headless::pushCheck;
using headless::pushKey;

constexpr int LineRow = 21;
constexpr uint8_t LineColours = 0x30;
constexpr uint8_t Blank = 0x07;

std::string line() { return headless::rowText(LineRow); }

void expectBlankLine() {
    EXPECT_EQ(line(), std::string(80, ' '));
    EXPECT_EQ(viewfixture::uniformAttribute(1, 80, LineRow), Blank);
}

// The line holds `cells` from column 3, in the header's colours across the row.
void expectLine(const std::string& cells) {
    EXPECT_EQ(line(), "  " + cells + std::string(78 - cells.size(), ' '));
    EXPECT_EQ(viewfixture::uniformAttribute(1, 80, LineRow), LineColours);
}

// What a terminal that shows Unicode shows of the row, without the blanks after it.
std::string shownLine() {
    std::string shown = headless::rowAsShown(LineRow);
    return shown.substr(0, shown.find_last_not_of(' ') + 1);
}

std::string times(int count, const std::string& text) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

const std::string Sun = "\xe6\x97\xa5";  // 日, two columns wide

struct NameCase {
    const char* name;
    std::string hostName;
    std::string cells;  // empty: the line stays blank
    std::string shown;  // from column 3, as the terminal shows it
};

const NameCase NameCases[] = {
    {"ShortNameSaysItAll", "README.TXT", "", ""},
    {"CaseTwinOfItsName", "readme.txt", "readme.txt", "readme.txt"},
    {"Alias", "a long name.txt", "a long name.txt", "a long name.txt"},
    {"CodePageLetter", "caf\xc3\xa9", "caf\x82", "caf\xc3\xa9"},
    {"NewlineAndEscapeAsGlyphs", "new\nline\x1b", "new\nline\x1b", "new\xe2\x97\x99line\xe2\x86\x90"},
    {"ByteThatIsNoUtf8", "bad\xff", "bad?", "bad?"},
    {"LetterTheCodePageLacks", "\xc3\xb8re", "?re", "\xc3\xb8re"},
    {"JapaneseInTwoCellsEach", Sun + "\xe6\x9c\xac.txt", "????.txt", Sun + "\xe6\x9c\xac.txt"},
    {"EmojiInTwoCells", "\xf0\x9f\x98\x80 smile", "?? smile", "\xf0\x9f\x98\x80 smile"},
    {"MarkStaysOnItsLetter", "au lait cafe\xcc\x81", "au lait caf?", "au lait cafe\xcc\x81"},
    {"MarkWithNothingToSitOn", "\xcc\x81x\n\xcc\x81", "?x\n?", "?x\xe2\x97\x99?"},
    {"CharacterTheLocaleCannotShow", "\xcd\xb8x", "?x", "?x"},
    {"HalfAWideCharacterIsNoUtf8", "\xe6\x97" + Sun + "!", "??" "??" "!", "??" + Sun + "!"},
    {"TooLongIsCut", std::string(255, 'n'), std::string(76, 'n') + "\xaf", std::string(76, 'n') + "\xc2\xbb"},
    {"WideCharactersCut", times(50, Sun), std::string(76, '?') + "\xaf", times(38, Sun) + "\xc2\xbb"},
    {"WideCharacterThatDoesNotFitLeavesABlank", "a" + times(50, Sun), "a" + std::string(74, '?') + " \xaf",
     "a" + times(37, Sun) + " \xc2\xbb"},
};

class HostNameLine : public fixture::DriveTest {};
class HostNames : public HostNameLine, public ::testing::WithParamInterface<NameCase> {};

TEST_P(HostNames, ShowTheNameWhereTheRowCannot) {
    const NameCase& c = GetParam();
    drive.file(c.hostName);
    startIn();
    pushCheck([&c] {
        if (c.cells.empty()) {
            expectBlankLine();
        } else {
            expectLine(c.cells);
            EXPECT_EQ(shownLine(), "  " + c.shown);
        }
    });
    viewfixture::runJox();
}

INSTANTIATE_TEST_SUITE_P(All, HostNames, ::testing::ValuesIn(NameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostNameLine, FollowsTheSelectionThroughMovesDescentAndRescans) {
    drive.file("FIRST.TXT");
    drive.folder("sub folder");
    drive.file("sub folder/Inner.txt");
    for (int i = 0; i < 20; ++i) drive.file("f" + std::to_string(i));
    startIn();
    pushCheck([] { expectBlankLine(); });
    pushKey(keys::Down);
    pushCheck([] { expectLine("sub folder"); });
    pushKey(keys::Right);
    pushCheck([] { expectLine("f15"); });
    pushKey(keys::Left);
    pushKey(keys::Enter);
    pushCheck([] { expectBlankLine(); });  // ".."
    pushKey(keys::Down);
    pushCheck([] { expectLine("Inner.txt"); });
    pushKey(keys::Up);
    pushKey(keys::Enter);  // back up, onto the folder again
    pushCheck([] { expectLine("sub folder"); });
    pushKey(keys::ascii('+'));
    pushCheck([] { expectLine("sub folder"); });
    pushKey(keys::ascii('a'));
    pushKey(keys::ascii('f'));
    pushKey(keys::ascii('1'));
    pushKey(keys::Enter);  // a new mask lists from the top: F1
    pushCheck([] {
        EXPECT_STREQ(directory.fileMask, "F1");
        expectLine("f1");
    });
    pushKey(keys::ascii('a'));
    pushKey(keys::ascii('x'));
    pushKey(keys::Enter);  // nothing matches: the old mask again
    pushKey(keys::ascii('?'));
    pushCheck([] { EXPECT_EQ(textAt(1, LineRow, 10), std::string(13, ' ').substr(0, 10)); });
    pushKey(keys::Escape);  // the help screen goes, the line comes back with the listing
    pushCheck([] { expectLine("f1"); });
    viewfixture::runJox();
}

TEST_F(HostNameLine, WideCharactersComeBackAfterAScreenOverTheLine) {
    drive.file(Sun + " and e\xcc\x81.txt");
    startIn();
    const std::string shown = "  " + Sun + " and e\xcc\x81.txt";
    pushCheck([&] { EXPECT_EQ(shownLine(), shown); });
    pushKey(keys::Tab);  // the command editor covers the whole screen
    pushCheck([] { EXPECT_EQ(shownLine().find(Sun), std::string::npos); });
    pushKey(keys::Escape);
    pushKey(keys::ascii('n'));
    pushCheck([&] {
        expectLine("?? and ?.txt");
        EXPECT_EQ(shownLine(), shown);
    });
    viewfixture::runJox();
}

// The line says what the listing read: an entry another program renames
// keeps its old name there until the folder is listed again.
TEST_F(HostNameLine, ShowsWhatTheListingReadUntilTheFolderIsListedAgain) {
    drive.file("first long name.txt");
    drive.file("second long name.txt");
    drive.folder("sub");
    startIn();
    pushCheck([this] {
        expectLine("first long name.txt");
        std::filesystem::rename(drive.host("second long name.txt"), drive.host("renamed by another.txt"));
    });
    pushKey(keys::Down);
    pushCheck([] { expectLine("second long name.txt"); });
    pushKey(keys::Down);
    pushKey(keys::Enter);  // into sub and back out: a new listing
    pushKey(keys::Enter);
    pushKey(keys::Up);
    pushCheck([] { expectLine("renamed by another.txt"); });
    viewfixture::runJox();
}

// Moving the selection asks the host nothing: with the listed folder gone
// from its place, no lookup could find its entries.
TEST_F(HostNameLine, NamesTheSelectionWithoutAskingTheHost) {
    drive.folder("listed");
    drive.file("listed/one long name.txt");
    drive.file("listed/two long name.txt");
    startIn("listed");
    pushCheck([this] { std::filesystem::rename(drive.host("listed"), drive.host("moved")); });
    pushKey(keys::Down);
    pushCheck([] { expectLine("one long name.txt"); });
    pushKey(keys::Down);
    pushCheck([] { expectLine("two long name.txt"); });
    pushKey(keys::Up);
    pushCheck([this] {
        expectLine("one long name.txt");
        std::filesystem::rename(drive.host("moved"), drive.host("listed"));
    });
    viewfixture::runJox();
}

// A folder whose names are too many to keep has its entries looked up.
TEST_F(HostNameLine, NamesTheSelectionInAFolderOfManyLongNames) {
    drive.keepCreationOrder = false;
    for (int i = 0; i < 400; ++i) drive.file(std::string(180, 'x') + std::to_string(i));
    drive.keepCreationOrder = true;
    drive.file("a long name.txt");
    drive.file("another long name.txt");
    startIn();
    for (char typed : std::string("aa*.*")) pushKey(keys::ascii(typed));
    pushKey(keys::Enter);
    pushCheck([] { expectLine("a long name.txt"); });
    pushKey(keys::Down);
    pushCheck([] { expectLine("another long name.txt"); });
    viewfixture::runJox();
}

TEST_F(HostNameLine, BlankOverAnEmptyListing) {
    drive.folder("empty");
    startIn("empty");
    pushCheck([] {
        EXPECT_EQ(directory.lastIndex, 0);  // ".." only
        expectBlankLine();
    });
    pushKey(keys::ascii('a'));
    pushKey(keys::ascii('q'));
    pushKey(keys::Enter);
    pushCheck([] { expectBlankLine(); });
    viewfixture::runJox();
}

}  // namespace
