// The line below the listing that names the selected entry's host file where
// its row cannot: what it shows for every kind of name, drawn safely, and
// that it follows the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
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

struct NameCase {
    const char* name;
    std::string hostName;
    std::string cells;  // empty: the line stays blank
    char32_t glyphAt3;  // shown in place of the cell at column 3 on a terminal that can
};

const NameCase NameCases[] = {
    {"ShortNameSaysItAll", "README.TXT", "", 0},
    {"CaseTwinOfItsName", "readme.txt", "readme.txt", 0},
    {"Alias", "a long name.txt", "a long name.txt", 0},
    {"CodePageLetter", "caf\xc3\xa9", "caf\x82", 0},
    {"NewlineAndEscapeAsGlyphs", "new\nline\x1b", "new\nline\x1b", 0},
    {"ByteThatIsNoUtf8", "bad\xff", "bad?", 0},
    {"LetterTheCodePageLacks", "\xc3\xb8re", "?re", U'\u00f8'},
    {"WideCharacterStaysAStandIn", "\xe6\x97\xa5\xe6\x9c\xac", "??", 0},
    {"TooLongIsCut", std::string(255, 'n'), std::string(76, 'n') + "\xaf", 0},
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
            EXPECT_EQ(headless::hostGlyphAt(3, LineRow), c.glyphAt3);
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
