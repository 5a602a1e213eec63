// make install into a staging folder (DESTDIR) and make uninstall: the files
// that land, the installed jox working in a real terminal, its --help on
// the terminal's own screen, and nothing left behind.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/host_files.h"
#include "support/jox_terminal.h"

namespace fs = std::filesystem;

namespace {

// Kept absolute, as --prefix and PREFIX take it. Before it is joined to the stage its leading
// slash has to come off: joining an fs::path with an absolute one drops the left side, and the
// tests would then look at the real /usr/local.
constexpr const char* Prefix = "/usr/local";

struct InstalledFile {
    const char* path;    // under the prefix
    const char* source;  // what it is a copy of: relative to the build or the source folder
    bool fromBuild;
    // Compared under the mask 07777, so a set-user-ID, set-group-ID or sticky bit on an installed
    // file fails the test as well.
    unsigned mode;
};

// The list has to be complete: PutsEachFileInItsPlace compares it for equality with what it finds,
// so a file added to the installation needs a row here, and a row whose file is not installed
// fails too.
const InstalledFile InstalledFiles[] = {
    {"bin/jox", "jox", true, 0755},
    {"bin/jox-config", "jox-config", true, 0755},
    {"share/man/man1/jox.1.gz", "man/jox.1.gz", true, 0644},
    {"share/man/man1/jox-config.1.gz", "man/jox-config.1.gz", true, 0644},
    {"share/doc/jox/copyright", "doc/copyright", true, 0644},
    {"share/doc/jox/changelog.gz", "doc/changelog.gz", true, 0644},
    {"share/jox/jox.bash", "contrib/jox.bash", false, 0644},
    {"share/jox/jox.zsh", "contrib/jox.zsh", false, 0644},
    {"share/jox/jox.fish", "contrib/jox.fish", false, 0644},
    {"share/jox/jox15.cfg", "jox15.cfg", true, 0644},
};

// The regular files under `root`, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    // Folders are passed over, so an empty one left behind does not show in the result.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
    // Directory iteration has no set order; callers compare the result with a sorted list.
    std::sort(files.begin(), files.end());
    return files;
}

// Each test, and each parameter of InstalledOption, gets its own installation in a new staging
// folder, so a test may add or remove files there without touching another's.
class Install : public ::testing::Test {
protected:
    fs::path stage;   // DESTDIR
    fs::path prefix;  // the prefix inside it
    TmuxSession session;
    fixture::UserConfiguration configuration;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jox-install-XXXXXX").string();
        // mkdtemp writes the name it chose over the six X's in the string itself, so the stage can
        // be taken from `pattern` only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        stage = pattern;
        prefix = stage / fs::path(Prefix).relative_path();
        // DESTDIR is set for this one command, and CMake puts it in front of the prefix:
        // share/jox/jox.zsh lands in <stage>/usr/local/share/jox. Only standard output is dropped,
        // so error messages still reach the test log.
        std::string command = "DESTDIR=" + hostfiles::shellQuoted(stage.string()) + " " + hostfiles::shellQuoted(JOX_CMAKE) + " --install " +
                              hostfiles::shellQuoted(JOX_BUILD_DIR) + " --prefix " + Prefix + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void TearDown() override {
        // The session ends first, since its program runs from the stage and may have its folder
        // there. googletest calls TearDown even when SetUp failed.
        stopTmux(&session);
        std::error_code ignored;
        // With the error code given, a removal that fails neither throws nor fails the test.
        fs::remove_all(stage, ignored);
    }

    // An ASSERT in here returns only from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void startInstalled(const std::vector<std::string>& arguments, const std::string& folder, int height) {
        TmuxStart how = fixture::joxStart((prefix / "bin/jox").string(), "C=" + folder, folder, configuration);
        how.command.insert(how.command.end(), arguments.begin(), arguments.end());
        how.height = height;
        std::string error;
        ASSERT_TRUE(startTmux(&session, how, &error)) << error;
    }
};

TEST_F(Install, PutsEachFileInItsPlace) {
    std::vector<std::string> expected;
    for (const InstalledFile& file : InstalledFiles) expected.push_back(file.path);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesUnder(prefix), expected);
    // The prefix was just compared with the list, so an equal count over the whole stage leaves no
    // room for a file elsewhere.
    EXPECT_EQ(filesUnder(stage).size(), expected.size()) << "nothing outside the prefix";

    for (const InstalledFile& file : InstalledFiles) {
        fs::path installed = prefix / file.path;
        struct stat facts;
        ASSERT_EQ(stat(installed.c_str(), &facts), 0) << file.path;
        EXPECT_EQ(facts.st_mode & 07777, file.mode) << file.path;
        if (std::string(file.path).starts_with("bin/")) continue;  // may be stripped
        // With fromBuild false, contrib/jox.fish is read from the source folder; with it true,
        // man/jox.1.gz is read from the build folder.
        fs::path source = fs::path(file.fromBuild ? JOX_BUILD_DIR : JOX_SOURCE_DIR) / file.source;
        EXPECT_EQ(hostfiles::contentsOf(installed), hostfiles::contentsOf(source)) << file.path;
    }
}

// The same source gives the same package: gzip writes no name and no time.
TEST_F(Install, CompressedFilesAreTheirSourcesWithoutATimeStamp) {
    const char* const compressed[][2] = {
        {"share/man/man1/jox.1.gz", JOX_SOURCE_DIR "/man/jox.1"},
        {"share/man/man1/jox-config.1.gz", JOX_SOURCE_DIR "/man/jox-config.1"},
        {"share/doc/jox/changelog.gz", JOX_BUILD_DIR "/doc/changelog"},
    };
    for (const auto& [path, source] : compressed) {
        std::string bytes = hostfiles::contentsOf(prefix / path);
        // A gzip header has ten fixed bytes; the checks below read the flags at 3 and the four
        // bytes of the time at 4 to 7.
        ASSERT_GE(bytes.size(), 10u) << path;
        EXPECT_EQ(bytes[3] & 0x08, 0) << path << ": a file name in the header";
        EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << path << ": a time in the header";
        // The pipeline's status is that of cmp, which is 0 only if the unpacked bytes equal the
        // source.
        std::string command = "gzip -dc " + hostfiles::shellQuoted((prefix / path).string()) + " | cmp -s - " +
                              hostfiles::shellQuoted(source);
        EXPECT_EQ(std::system(command.c_str()), 0) << path;
    }
}

TEST_F(Install, InstalledJoxConfigReadsTheInstalledSample) {
    std::string command = hostfiles::shellQuoted((prefix / "bin/jox-config").string()) + " text " +
                          hostfiles::shellQuoted((prefix / "share/jox/jox15.cfg").string()) + " >" +
                          hostfiles::shellQuoted((stage / "sample.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The line breaks at both ends make this match one whole line, blanks included.
    EXPECT_NE(hostfiles::contentsOf(stage / "sample.txt").find("\nF2       n   y    git status\n"),
              std::string::npos);
}

TEST_F(Install, InstalledJoxShowsItsListing) {
    fs::path folder = stage / "home";
    fs::create_directories(folder / "projects");
    // Entries list in the order they were made, told apart by birth times
    // of a few milliseconds' grain.
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    // The temporary stream closes at the end of this statement, so the byte is on disk before jox
    // starts and the listing can show size 1.
    std::ofstream(folder / "notes.txt") << "x";
    ASSERT_NO_FATAL_FAILURE(startInstalled({}, folder.string(), 25));
    // jox draws in its own time, so the lines are captured only once the count is there. It takes
    // in the folder as well as the file.
    ASSERT_TRUE(waitForText(session, "FILES  :  2")) << captureText(session);
    std::vector<std::string> lines = captureLines(session);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(0, 18), "  PATH   :  C:\\*.*");
    EXPECT_EQ(lines[3].substr(0, 23), " PROJECTS        <DIR> ");
    EXPECT_EQ(lines[4].substr(0, 22), "    NOTES.TXT        1");
    EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "1");
    sendKeys(session, {"Escape"});
    EXPECT_EQ(waitForExit(session), 0);
    // Read again after the exit: the 1 above must have turned back to 0, which shows that jox left
    // the alternate screen.
    EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "0");
    EXPECT_TRUE(terminalModesRestored(session)) << terminalModes(session);
}

// --help and a mistyped option write on the terminal's own screen and
// leave it as it was; the usage fits an 80 x 24 terminal with the prompt.
struct OptionCase {
    const char* name;
    const char* argument;
    int status;
    const char* firstLine;
};

const OptionCase OptionCases[] = {
    {"Help", "--help", 0, "Usage: jox [PATH]          browse PATH, or the current directory"},
    {"UnknownOption", "-q", 2, "jox: unknown option '-q' (a folder of that name: jox -- -q)"},
};

class InstalledOption : public Install, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(InstalledOption, WritesOnThePrimaryScreen) {
    const OptionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startInstalled({c.argument}, stage.string(), 24));
    EXPECT_EQ(waitForExit(session), c.status);
    // The user's own line above stays, unless the output scrolled it away.
    std::vector<std::string> lines = captureLines(session);
    // Taken off only if it is still there, so that lines[0] is the program's first line in either
    // case.
    if (!lines.empty() && lines[0] == UserScreenLine) lines.erase(lines.begin());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.firstLine) << captureText(session);
    EXPECT_NE(captureText(session).find("More in the manual: man jox"), std::string::npos)
        << captureText(session);
    EXPECT_EQ(paneFormat(session, "#{alternate_on}"), "0");
    EXPECT_TRUE(terminalModesRestored(session)) << terminalModes(session);
}

// The empty first argument leaves the test names without a prefix before InstalledOption.
INSTANTIATE_TEST_SUITE_P(, InstalledOption, ::testing::ValuesIn(OptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Install, UninstallRemovesWhatWasInstalled) {
    // A file the installation did not put there, in a folder it shares, which must survive the
    // uninstall.
    std::ofstream(prefix / "bin/other") << "not ours";
    std::string command = "make -s -C " + hostfiles::shellQuoted(JOX_SOURCE_DIR) +
                          " uninstall DESTDIR=" + hostfiles::shellQuoted(stage.string()) + " PREFIX=" + Prefix +
                          " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(filesUnder(stage), std::vector<std::string>{"usr/local/bin/other"});
    // Asked separately because filesUnder would not report an empty folder.
    EXPECT_FALSE(fs::exists(prefix / "share/jox"));
}

}  // namespace
