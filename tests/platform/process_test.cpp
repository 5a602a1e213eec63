// Child programs on the real system: what they are given (arguments, the
// working directory, the environment, default signals), how a failure to
// start is told apart from a program's own exit status, and paths quoted
// into a command line.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// The DOS path of the one entry in a DOS folder.
std::string onlyEntryOf(const std::string& dosFolder) {
    FindRecord record;
    const std::string pattern = dosFolder + "\\*.*";
    for (int found = findFirst(pattern.c_str(), 0xFF, &record); found == 0; found = findNext(&record))
        if (record.name[0] != '.') return dosFolder + "\\" + record.name;
    return "";
}

class Processes : public fixture::DriveTest {
protected:
    void SetUp() override {
        const char* comspec = std::getenv("COMSPEC");
        hadComspec_ = comspec != nullptr;
        if (hadComspec_) savedComspec_ = comspec;
        unsetenv("COMSPEC");
        drive.folder("work");
        startIn("work");
    }
    void TearDown() override {
        if (hadComspec_)
            setenv("COMSPEC", savedComspec_.c_str(), 1);
        else
            unsetenv("COMSPEC");
    }
    void program(const std::string& relative, const std::string& contents, bool executable = true) {
        drive.fileWith(relative, contents);
        if (executable) fs::permissions(drive.host(relative), fs::perms::owner_exec, fs::perm_options::add);
    }

private:
    bool hadComspec_ = false;
    std::string savedComspec_;
};

TEST_F(Processes, AProgramRunsInTheListingsDirectoryWithItsArgumentsSplitAtBlanks) {
    program("work/args.exe", "#!/bin/sh\nprintf '%s|' \"$@\" > seen.txt\nexit 3\n");
    EXPECT_EQ(runProgram("ARGS.EXE", "one  two caf\x82 "), 3);  // code page 437 in, UTF-8 out
    EXPECT_EQ(drive.contents("work/seen.txt"), "one|two|caf\xC3\xA9|");

    EXPECT_EQ(runProgram("C:\\WORK\\ARGS.EXE", ""), 3);
    EXPECT_EQ(drive.contents("work/seen.txt"), "|");  // printf with no arguments

    const std::string longest(100, 'a');
    EXPECT_EQ(runProgram("ARGS.EXE", longest.c_str()), 3);
    EXPECT_EQ(drive.contents("work/seen.txt"), longest + "|");
}

struct StartFailure {
    const char* name;
    const char* file;      // made in the working directory, or nothing
    const char* contents;  // of the file
    bool executable;
    const char* path;      // what is run
    size_t argumentLength;
    RunError error;
};

class ProgramStart : public Processes, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(ProgramStart, FailsWithItsReason) {
    const StartFailure& c = GetParam();
    if (c.file != nullptr) program(std::string("work/") + c.file, c.contents, c.executable);
    drive.folder("work/dir.exe");
    const std::string argument(c.argumentLength, 'a');
    EXPECT_EQ(runProgram(c.path, argument.c_str()), -static_cast<int>(c.error));
    EXPECT_EQ(lastRunError(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramStart,
    ::testing::Values(
        StartFailure{"Missing", nullptr, "", false, "NOPE.EXE", 0, RunNotFound},
        StartFailure{"OnNoDrive", nullptr, "", false, "Q:\\NOPE.EXE", 0, RunNotFound},
        StartFailure{"NotExecutable", "text.exe", "#!/bin/sh\nexit 0\n", false, "TEXT.EXE", 0, RunBadFormat},
        StartFailure{"Garbage", "junk.com", "\x01\x02 not a program\n", true, "JUNK.COM", 0, RunBadFormat},
        StartFailure{"Directory", nullptr, "", false, "DIR.EXE", 0, RunBadFormat},
        StartFailure{"ArgumentTooLong", "ok.exe", "#!/bin/sh\nexit 0\n", true, "OK.EXE", 101, RunTooLong}),
    [](const ::testing::TestParamInfo<StartFailure>& info) { return std::string(info.param.name); });

TEST_F(Processes, AChildStartsWithDefaultSignalsAndTheProgramKeepsItsOwn) {
    program("work/killself.exe", "#!/bin/sh\nkill -INT $$\nexit 0\n");
    auto previous = std::signal(SIGINT, SIG_IGN);
    EXPECT_EQ(runProgram("KILLSELF.EXE", ""), 128 + SIGINT);
    EXPECT_EQ(std::signal(SIGINT, previous), SIG_IGN);
}

TEST_F(Processes, ACommandLineRunsThroughTheShellWithTheEnvironment) {
    setenv("JOX_TEST_MARK", "marked", 1);
    EXPECT_EQ(runCommandLine("printf '%s' \"$JOX_TEST_MARK\" > env.txt; exit 7"), 0);
    unsetenv("JOX_TEST_MARK");
    EXPECT_EQ(drive.contents("work/env.txt"), "marked");

    std::string longest = "echo ";
    longest += std::string(123 - longest.size() - 8, 'x') + " > a.txt";
    ASSERT_EQ(longest.size(), 123u);
    EXPECT_EQ(runCommandLine(longest.c_str()), 0);
    EXPECT_TRUE(drive.exists("work/a.txt"));

    const std::string tooLong = longest + " ";
    EXPECT_EQ(runCommandLine(tooLong.c_str()), -1);
    EXPECT_EQ(lastRunError(), RunTooLong);
}

TEST_F(Processes, TheInterpreterIsComspecWhenSet) {
    program("shell.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > said.txt\n");
    setenv("COMSPEC", drive.host("shell.sh").c_str(), 1);
    EXPECT_EQ(runCommandLine("DIR /W \x82"), 0);
    EXPECT_EQ(drive.contents("work/said.txt"), "-c|DIR /W \xC3\xA9|");

    setenv("COMSPEC", drive.host("none.sh").c_str(), 1);
    EXPECT_EQ(runCommandLine("DIR"), -1);
    EXPECT_EQ(lastRunError(), RunNotFound);

    program("plain.txt", "not a shell", false);
    setenv("COMSPEC", drive.host("plain.txt").c_str(), 1);
    EXPECT_EQ(runCommandLine("DIR"), -1);
    EXPECT_EQ(lastRunError(), RunBadFormat);
}

TEST_F(Processes, APathGoesIntoACommandLineAsOneQuotedWord) {
    drive.folder("work/q/my dir");
    drive.fileWith("work/q/my dir/it's $1;.txt", "quoted");
    drive.folder("work/a");
    drive.fileWith("work/a/caf\xC3\xA9.txt", "accented");
    char word[200];
    for (const char* folder : {"C:\\WORK\\Q", "C:\\WORK\\A"}) {
        std::string path = onlyEntryOf(folder);
        if (std::string(folder).back() == 'Q') path = onlyEntryOf(path);
        ASSERT_EQ(shellWordOfPath(path.c_str(), word, sizeof word), 0) << path;
        EXPECT_EQ(runCommandLine(("cat " + std::string(word) + " > out.txt").c_str()), 0);
        EXPECT_EQ(drive.contents("work/out.txt"), std::string(folder).back() == 'Q' ? "quoted" : "accented")
            << word;
    }
    EXPECT_EQ(shellWordOfPath("C:\\WORK\\A", word, 5), -1);  // no room
    EXPECT_EQ(shellWordOfPath("Q:\\X.TXT", word, sizeof word), -1);

    drive.folder("work/j");
    drive.fileWith("work/j/\xE6\x97\xA5.txt", "");  // no code page 437 form
    EXPECT_EQ(shellWordOfPath(onlyEntryOf("C:\\WORK\\J").c_str(), word, sizeof word), -1);
}

}  // namespace
