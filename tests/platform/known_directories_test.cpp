// The current directory and the start directory are the directories that
// were entered: their DOS paths keep naming them when another folder takes
// their alias (SRC made beside src), and lead nowhere, rather than into a
// stranger, when they are gone from their place.
#include <filesystem>

#include "disk_fixture.h"

namespace {

namespace fs = std::filesystem;

using KnownDirectories = DiskFolder;

TEST_F(KnownDirectories, TheStartDirectoryKeepsItsPathWhenAnotherTakesItsAlias) {
    makeFolder("src");
    makeFile("src/mine.txt");
    mapDrives("C=" + root.string(), host("src"));
    ASSERT_EQ(currentDirectory(), "SRC");
    makeFolder("SRC");
    makeFile("SRC/theirs.txt");
    ASSERT_EQ(changeDirectory("C:\\"), 0);
    ASSERT_EQ(changeDirectory("C:\\SRC"), 0);  // as the exit goes back
    EXPECT_EQ(fs::current_path(), host("src"));
    EXPECT_EQ(listing("C:\\SRC\\*.*"), (std::vector<std::string>{".", "..", "MINE.TXT"}));
}

TEST_F(KnownDirectories, TheCurrentDirectoryKeepsItsPathWhenAnotherTakesItsAlias) {
    makeFolder("src");
    makeFile("src/mine.txt");
    ASSERT_EQ(changeDirectory("SRC"), 0);
    makeFolder("SRC");
    makeFile("SRC/theirs.txt");
    ASSERT_EQ(changeDirectory("C:\\SRC"), 0);  // X makes the shown path the start path
    EXPECT_EQ(fs::current_path(), host("src"));
    EXPECT_EQ(listing("*.*"), (std::vector<std::string>{".", "..", "MINE.TXT"}));
    EXPECT_EQ(makeDirectory("C:\\SRC\\NEW"), 0);
    EXPECT_TRUE(fs::is_directory(host("src/new")));
}

struct GoneCase {
    const char* name;
    bool replaced;  // another folder made in its place, else only moved away
};

void PrintTo(const GoneCase& c, std::ostream* out) { *out << c.name; }

class GoneDirectories : public DiskFolder, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneDirectories, LeadNowhere) {
    makeFolder("sub");
    makeFolder("other");
    mapDrives("C=" + root.string() + ",D=" + host("other"));
    ASSERT_EQ(changeDirectory("SUB"), 0);
    fs::rename(host("sub"), host("moved"));
    if (GetParam().replaced) {
        makeFolder("sub");
        makeFile("sub/theirs.txt");
    }
    FindRecord record;
    EXPECT_EQ(findFirst("*.*", 0xFF, &record), -1);
    EXPECT_EQ(findFirst("C:\\SUB\\*.*", 0xFF, &record), -1);
    EXPECT_EQ(makeDirectory("NEW"), -1);
    EXPECT_EQ(changeDirectory("C:\\SUB"), -1);
    EXPECT_FALSE(hostExists("sub/new"));
    EXPECT_FALSE(hostExists("moved/new"));
    char hostPath[256];
    EXPECT_EQ(hostPathOfCurrentDirectory(hostPath, sizeof hostPath), -1);  // the shell stays where it was
    // Coming back to the drive starts at its root.
    ASSERT_EQ(selectDrive(3), 0);
    ASSERT_EQ(selectDrive(2), 0);
    EXPECT_EQ(currentDirectory(), "");
    EXPECT_EQ(fs::current_path(), root);
}

INSTANTIATE_TEST_SUITE_P(, GoneDirectories,
                         ::testing::Values(GoneCase{"MovedAway", false}, GoneCase{"Replaced", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnownDirectories, AStartDirectoryReplacedLeadsNowhere) {
    makeFolder("start");
    mapDrives("C=" + root.string(), host("start"));
    ASSERT_EQ(changeDirectory("C:\\"), 0);
    // In a tick of the clock of its own, as a directory made later is.
    nextTick();
    fs::remove(host("start"));
    makeFolder("start");
    EXPECT_EQ(changeDirectory("C:\\START"), -1);
    EXPECT_EQ(fs::current_path(), root);
}

}  // namespace
