// The substitutions of a command text, as the interpreter gets them: host
// words for %A to %D, %E as typed, the first word as it stands, and the
// lengths counted as the user composed the line.
#include <gtest/gtest.h>

#include <string>

#include "dirmodel/path.h"
#include "launcher/expansion.h"
#include "launcher_fixture.h"

namespace {

class Expand : public launchertest::LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        drive.folder("dos/tools");
        drive.file("dos/readme.txt");
        drive.folder("start");
    }
    // {A} the current directory's host path, {D} the start directory's, each quoted.
    std::string expected(std::string text) const {
        for (auto [mark, word] : {std::pair<std::string, std::string>{"{A}", "'" + drive.host("dos") + "'"},
                                  {"{D}", "'" + drive.host("start") + "'"}}) {
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), word);
        }
        return text;
    }
};

struct ExpansionCase {
    const char* name;
    const char* command;
    const char* parameters;
    const char* line;  // {A} and {D} for the quoted host paths
};

const ExpansionCase ExpansionCases[] = {
    {"SelectedEntryByItsHostName", "EDIT %B", "", "EDIT 'readme.txt'"},
    {"FirstWordAsItStands", "%D\\TOOLS\\X.EXE %B", "", "%D\\TOOLS\\X.EXE 'readme.txt'"},
    {"ParametersAsTyped", "COPY %B %E", "A: $HOME", "COPY 'readme.txt' A: $HOME"},
    {"NoParameters", "x %E.", "", "x ."},
    {"EveryLetter", "x %A %B %C %D", "", "x {A} 'readme.txt' '*.*' {D}"},
    {"PercentBeforeAnythingElse", "x %a %1 %% %", "", "x %a %1 %% %"},
    {"PercentPercentA", "x %%A", "", "x %{A}"},
    {"OtherCapitalsStand", "date +%F %Z%Y", "", "date +%F %Z%Y"},
    {"LeadingBlankExpandsEverything", " %A", "", " {A}"},
    {"WordGluedToTheFirst", "%A/%B", "", "%A/%B"},
    {"PathAndMoreOfIt", "ls %A/tools", "", "ls {A}/tools"},
};

class ExpansionTable : public Expand, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(ExpansionTable, GivesTheLine) {
    const ExpansionCase& c = GetParam();
    startIn("dos");
    std::strcpy(directory.currentPath, "C:\\DOS");
    std::strcpy(directory.startPath, "C:\\START");
    std::strcpy(directory.fileMask, "*.*");
    ExpandedLine line;
    ASSERT_EQ(expandCommand(c.command, "README.TXT", c.parameters, &line), Expansion::Ready);
    EXPECT_EQ(std::string(line.text), expected(c.line));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpansionTable, ::testing::ValuesIn(ExpansionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The design's lengths count the line as the listing shows its parts: the
// expansion ends once it passes 200 characters, and a line over 123 is too
// long, however long the host words are.
TEST_F(Expand, LengthsCountTheLineAsTheUserComposedIt) {
    const std::string deep = "abcdefgh/abcdefgh/abcdefgh/abcdefgh/abcdefgh";
    drive.folder(deep);
    startIn(deep);
    rebuildCurrentPath();
    ASSERT_EQ(std::strlen(directory.currentPath), 47u);
    const std::string word = "'" + drive.host(deep) + "'";
    ExpandedLine line;

    // 2 + 47 + 1 + 47 + 1 + parameters: 123 fits, 124 does not.
    const std::string fits(25, 'p');
    ASSERT_EQ(expandCommand("x %A %A %E", nullptr, fits.c_str(), &line), Expansion::Ready);
    EXPECT_EQ(std::string(line.text), "x " + word + " " + word + " " + fits);
    EXPECT_EQ(line.composedLength, 123u);
    EXPECT_EQ(expandCommand("x %A %A %E", nullptr, (fits + "p").c_str(), &line), Expansion::TooLong);

    // The fifth %A passes 200 (237): the sixth is not reached.
    EXPECT_EQ(expandCommand("x %A%A%A%A%A%A", nullptr, "", &line), Expansion::TooLong);
    EXPECT_EQ(std::string(line.text), "x " + word + word + word + word + word);
    EXPECT_EQ(line.composedLength, 237u);
}

TEST_F(Expand, ASubstitutionThatNamesNothing) {
    startIn("dos");
    rebuildCurrentPath();
    ExpandedLine line;
    EXPECT_EQ(expandCommand("x %B", nullptr, "", &line), Expansion::NoWord);
    EXPECT_EQ(expandCommand("x %B", "GONE.TXT", "", &line), Expansion::NoWord);
    EXPECT_EQ(expandCommand("%B", nullptr, "", &line), Expansion::Ready);  // the first word stands

    EXPECT_TRUE(namesSelectedEntry("x %B"));
    EXPECT_TRUE(namesSelectedEntry("x %%B"));
    EXPECT_FALSE(namesSelectedEntry("%B x"));
    EXPECT_FALSE(namesSelectedEntry("x %b %AB"));
}

}  // namespace
