// Child programs on the real system: what they are given (arguments, the
// working directory, the environment, default signals), how a failure to
// start is told apart from a program's own exit status, the directory an
// interpreter ends in, and names and paths quoted into a command line.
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
    // Skipping names with a leading dot drops just "." and "..", because the alias of a host dot
    // file has lost its dot.
    for (int found = findFirst(pattern.c_str(), 0xFF, &record); found == 0; found = findNext(&record))
        if (record.name[0] != '.') return dosFolder + "\\" + record.name;
    return "";
}

// Starts each test in the drive's work folder with COMSPEC unset, so that the interpreter does not
// depend on the machine, and puts the variable back afterwards.
class Processes : public fixture::DriveTest {
protected:
    void SetUp() override {
        const char* comspec = std::getenv("COMSPEC");
        hadComspec_ = comspec != nullptr;
        // Copied before unsetenv, which may invalidate the pointer getenv returned.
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
    // Writes a file below the drive's root; adding the owner's execute bit leaves its other
    // permissions as they are.
    void program(const std::string& relative, const std::string& contents, bool executable = true) {
        drive.fileWith(relative, contents);
        if (executable) fs::permissions(drive.host(relative), fs::perms::owner_exec, fs::perm_options::add);
    }

private:
    // Tells a variable that was unset from one set to an empty text, so that TearDown restores
    // either.
    bool hadComspec_ = false;
    std::string savedComspec_;
};

TEST_F(Processes, AProgramRunsInTheListingsDirectoryWithItsArgumentsSplitAtBlanks) {
    // The script ends each argument with '|' and exits with 3, so the file shows how the tail was
    // split and the return value shows that the status came through.
    program("work/args.exe", "#!/bin/sh\nprintf '%s|' \"$@\" > seen.txt\nexit 3\n");
    // Two blanks split once and the blank at the end adds no empty argument.
    EXPECT_EQ(runProgram("ARGS.EXE", "one  two caf\x82 "), 3);  // code page 437 in, UTF-8 out
    EXPECT_EQ(drive.contents("work/seen.txt"), "one|two|caf\xC3\xA9|");

    EXPECT_EQ(runProgram("C:\\WORK\\ARGS.EXE", ""), 3);
    EXPECT_EQ(drive.contents("work/seen.txt"), "|");  // printf with no arguments

    // 100 characters is the longest tail accepted; the ArgumentTooLong case below is refused at
    // 101.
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
    // Expected twice: negated as the return value and plain from lastRunError.
    RunError error;
};

class ProgramStart : public Processes, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(ProgramStart, FailsWithItsReason) {
    const StartFailure& c = GetParam();
    // A null file means that nothing is made; it must not reach the string concatenation, which is
    // undefined for null.
    if (c.file != nullptr) program(std::string("work/") + c.file, c.contents, c.executable);
    drive.folder("work/dir.exe");
    const std::string argument(c.argumentLength, 'a');
    // Failures are negative, so they cannot be mistaken for a program's exit status, such as the 3
    // above.
    EXPECT_EQ(runProgram(c.path, argument.c_str()), -static_cast<int>(c.error));
    EXPECT_EQ(lastRunError(), c.error);
}

// A missing file or drive is RunNotFound; something that is there but cannot be run, a folder
// included, is RunBadFormat. The name field becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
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
    // The script sends itself the signal named by its argument and reaches exit 0 only if that
    // signal is ignored. The ulimit keeps a core file from being written.
    program("work/killself.exe", "#!/bin/sh\nulimit -c 0\nkill -$1 $$\nexit 0\n");
    // An ignored signal stays ignored across exec, so the child would survive its own SIGINT
    // unless the platform resets it first.
    auto previous = std::signal(SIGINT, SIG_IGN);
    // Death by a signal is returned as 128 plus its number: 130 for SIGINT, which is 2.
    EXPECT_EQ(runProgram("KILLSELF.EXE", "INT"), 128 + SIGINT);
    // One call restores the old handler and returns the one in force, which shows that the run
    // left the program's own setting alone.
    EXPECT_EQ(std::signal(SIGINT, previous), SIG_IGN);
    // The platform ignores the file size limit's signal for itself alone.
    struct sigaction fileSize;
    // A null new action only asks for the current one.
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &fileSize), 0);
    EXPECT_EQ(fileSize.sa_handler, SIG_IGN);
    EXPECT_EQ(runProgram("KILLSELF.EXE", "XFSZ"), 128 + SIGXFSZ);
}

TEST_F(Processes, ACommandLineRunsThroughTheShellWithTheEnvironment) {
    setenv("JOX_TEST_MARK", "marked", 1);
    // The line's exit status 7 is not passed on: 0 says that the interpreter ran, and -1 that the
    // line could not be started.
    EXPECT_EQ(runCommandLine("printf '%s' \"$JOX_TEST_MARK\" > env.txt; exit 7"), 0);
    unsetenv("JOX_TEST_MARK");
    EXPECT_EQ(drive.contents("work/env.txt"), "marked");

    // Lines are measured by the launcher as the user composed them; the
    // host's own limit is what remains here.
    const std::string hostSized = "echo " + std::string(4000, 'x') + " > a.txt";
    EXPECT_EQ(runCommandLine(hostSized.c_str()), 0);
    // 4000 characters and the newline echo adds.
    EXPECT_EQ(drive.contents("work/a.txt").size(), 4001u);
    // Linux takes at most 128 KiB in a single argument, and the whole line is one argument to the
    // shell.
    const std::string tooLong = "echo " + std::string(200000, 'x');
    EXPECT_EQ(runCommandLine(tooLong.c_str()), -1);
    EXPECT_EQ(lastRunError(), RunTooLong);
}

struct DirectoryCase {
    const char* name;
    const char* line;
    // As getCurrentDirectory gives it, without drive letter or leading backslash.
    const char* directory;  // current afterwards
    // Counted from 0 for A:, so 2 is C:.
    int drive;
};

class ChildDirectory : public Processes, public ::testing::WithParamInterface<DirectoryCase> {};

// The directory the interpreter ends in becomes current when a drive holds it.
TEST_P(ChildDirectory, IsFollowedWhenADriveHoldsIt) {
    const DirectoryCase& c = GetParam();
    drive.folder("work/sub dir/deeper");
    drive.folder("other");
    EXPECT_EQ(runCommandLine(c.line), 0);
    char current[65] = {};
    getCurrentDirectory(current);
    EXPECT_STREQ(current, c.directory);
    EXPECT_EQ(getCurrentDrive(), c.drive);
}

// An exit status after the cd does not matter, a link counts as the folder it leads to, and a cd
// inside a subshell does not count. Where no drive holds the final directory, or it is gone, WORK
// stays current. SUBD~QB8 is the generated alias of "sub dir"; its tail is derived from the name,
// so a change to that derivation changes this text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildDirectory,
    ::testing::Values(DirectoryCase{"Unchanged", "true", "WORK", 2},
                      DirectoryCase{"Down", "cd 'sub dir/deeper'", "WORK\\SUBD~QB8\\DEEPER", 2},
                      DirectoryCase{"ThenExit", "cd ../other && exit 5", "OTHER", 2},
                      DirectoryCase{"ThroughALinkAndSubshell", "ln -s ../other link; cd link; (cd /)", "OTHER", 2},
                      DirectoryCase{"OutsideEveryDrive", "cd /", "WORK", 2},
                      DirectoryCase{"RemovedBehindIt", "mkdir gone; cd gone; rmdir ../gone", "WORK", 2}),
    [](const ::testing::TestParamInfo<DirectoryCase>& info) { return std::string(info.param.name); });

TEST_F(Processes, AnInterpreterThatIsNoPosixShellLeavesTheDirectoryAlone) {
    drive.folder("work/sub");
    // The script ignores its arguments and really does change to sub, but only within its own
    // process, so WORK must still be current here.
    program("cmd.exe", "#!/bin/sh\ncd sub\n");
    setenv("COMSPEC", drive.host("cmd.exe").c_str(), 1);
    EXPECT_EQ(runCommandLine("CD SUB"), 0);
    char current[65] = {};
    getCurrentDirectory(current);
    EXPECT_STREQ(current, "WORK");
}

TEST_F(Processes, ABatchFileIsReadByTheInterpreterWithItsParametersAsTyped) {
    drive.folder("work/sub");
    drive.fileWith("work/run.bat", "printf '%s|' \"$@\" > sub/said.txt\ncd sub\n");  // no execute bit
    // The interpreter splits the parameters, unlike the tail of runProgram: the quoted words stay
    // together and $HOME is expanded.
    EXPECT_EQ(runBatchFile("RUN.BAT", "one 'two three' $HOME"), 0);
    EXPECT_EQ(drive.contents("work/sub/said.txt"), "one|two three|" + std::string(std::getenv("HOME")) + "|");
    char current[65] = {};
    getCurrentDirectory(current);
    EXPECT_STREQ(current, "WORK\\SUB");

    // The batch file ended in WORK\SUB, and RUN.BAT is found by its bare name only from WORK.
    ASSERT_EQ(changeDirectory("C:\\WORK"), 0);
    // The limit is 123 characters for the whole line; RUN.BAT and the blank take 8, which leaves
    // 115, and one more is refused.
    const std::string most(123 - 8, 'a');  // RUN.BAT, a blank and the parameters
    EXPECT_EQ(runBatchFile("RUN.BAT", most.c_str()), 0);
    EXPECT_EQ(runBatchFile("RUN.BAT", (most + "a").c_str()), -1);
    // The run before moved to WORK\SUB again, which has no RUN.BAT, so this reason also shows that
    // the length is judged before the file is sought.
    EXPECT_EQ(lastRunError(), RunTooLong);
    ASSERT_EQ(changeDirectory("C:\\WORK"), 0);
    EXPECT_EQ(runBatchFile("NONE.BAT", ""), -1);
    EXPECT_EQ(lastRunError(), RunNotFound);
}

TEST_F(Processes, AUserProgramIsARegularFileTheUserMayExecute) {
    program("work/tool", "#!/bin/sh\n");
    program("work/notes", "text", false);
    drive.folder("work/folder");
    EXPECT_TRUE(isUserProgram("TOOL"));
    EXPECT_FALSE(isUserProgram("NOTES"));
    // Folders normally carry execute bits too, so the bit alone cannot decide.
    EXPECT_FALSE(isUserProgram("FOLDER"));
    EXPECT_FALSE(isUserProgram("NONE"));
}

TEST_F(Processes, TheInterpreterIsComspecWhenSet) {
    program("shell.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > said.txt\n");
    setenv("COMSPEC", drive.host("shell.sh").c_str(), 1);
    EXPECT_EQ(runCommandLine("DIR /W \x82"), 0);
    // The interpreter gets exactly two arguments: -c and the whole line, blanks included,
    // converted from code page 437 to UTF-8.
    EXPECT_EQ(drive.contents("work/said.txt"), "-c|DIR /W \xC3\xA9|");

    setenv("COMSPEC", drive.host("none.sh").c_str(), 1);
    EXPECT_EQ(runCommandLine("DIR"), -1);
    EXPECT_EQ(lastRunError(), RunNotFound);

    program("plain.txt", "not a shell", false);
    setenv("COMSPEC", drive.host("plain.txt").c_str(), 1);
    EXPECT_EQ(runCommandLine("DIR"), -1);
    // The file exists but has no execute bit, hence a different reason from the missing one above.
    EXPECT_EQ(lastRunError(), RunBadFormat);
}

// Host names with every character a shell could act on, and bytes the
// console's code page cannot hold. Each word, given to the shell, names
// exactly its file and runs nothing.
const char* const AwkwardNames[] = {
    "my file.txt", "it's $1;.txt", "`touch ran`", "$(touch ran)", "a\"b\\c", "new\nline", "tab\there",
    "semi;colon&amp|pipe>", "*", "-rf", "caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC", "\xFF\xFE bad utf8",
    ("\xCE\xB2" "eta"),  // a Greek beta, which code page 437 only has the look of
};

TEST_F(Processes, AWordForTheShellNamesItsFileAndRunsNothing) {
    char word[400];
    drive.keepCreationOrder = false;
    for (const char* name : AwkwardNames) {
        drive.folder("work/in");
        // The content is the name itself, so what cat prints tells which file the word reached.
        drive.fileWith(std::string("work/in/") + name, name);
        std::string path = onlyEntryOf("C:\\WORK\\IN");
        ASSERT_FALSE(path.empty()) << name;

        ASSERT_EQ(shellWordOfPath(path.c_str(), word, sizeof word), 0) << name;
        EXPECT_EQ(runCommandLine(("cat " + std::string(word) + " > out.txt").c_str()), 0);
        EXPECT_EQ(drive.contents("work/out.txt"), name) << word;

        // A word made from a bare name is relative, so the folder has to be current both when it
        // is made and when the shell uses it.
        ASSERT_EQ(changeDirectory("C:\\WORK\\IN"), 0);
        const std::string dosName = path.substr(path.rfind('\\') + 1);
        bool leadingDash;
        ASSERT_EQ(shellWordOfName(dosName.c_str(), word, sizeof word, &leadingDash), 0) << name;
        // Quoting cannot stop a program from taking "-rf" as an option, so the caller is told
        // about the dash.
        EXPECT_EQ(leadingDash, name[0] == '-') << name;
        // The output goes one folder up, so that in/ keeps its single entry.
        EXPECT_EQ(runCommandLine(("printf '%s' " + std::string(word) + " > ../out.txt").c_str()), 0);
        EXPECT_EQ(drive.contents("work/out.txt"), name) << word;
        // Leaves the folder before it is removed below, and makes out.txt land in WORK again in
        // the next round.
        ASSERT_EQ(changeDirectory("C:\\WORK"), 0);

        // Both folders in which a line ran are searched for the file that an executed "touch ran"
        // would leave.
        EXPECT_FALSE(drive.exists("work/ran")) << name;
        EXPECT_FALSE(drive.exists("work/in/ran")) << name;
        // onlyEntryOf relies on a single entry, so each name gets a fresh folder.
        std::filesystem::remove_all(drive.host("work/in"));
    }
}

TEST_F(Processes, WordsOfNamesTextsAndPathsThatCannotBeGiven) {
    char word[200];
    drive.folder("work/a");
    EXPECT_EQ(shellWordOfPath("C:\\WORK\\A", word, 5), -1);  // no room
    EXPECT_EQ(shellWordOfPath("Q:\\X.TXT", word, sizeof word), -1);
    bool leadingDash;
    EXPECT_EQ(shellWordOfName("NONE.TXT", word, sizeof word, &leadingDash), -1);
    EXPECT_EQ(shellWordOfName("A\\B", word, sizeof word, &leadingDash), -1);  // a name, not a path
    ASSERT_EQ(shellWordOfName("..", word, sizeof word, &leadingDash), 0);
    EXPECT_STREQ(word, "'..'");
    ASSERT_EQ(shellWordOfText("*.*", word, sizeof word), 0);
    // Text is quoted as it is, with no file looked up, whereas shellWordOfName refuses a name that
    // reaches nothing.
    EXPECT_STREQ(word, "'*.*'");
    ASSERT_EQ(shellWordOfText("it's", word, sizeof word), 0);
    // Single quotes cannot contain a quote, so it is written by closing them, adding an escaped
    // quote and opening them again.
    EXPECT_STREQ(word, "'it'\\''s'");
    // The quoted word is five characters and needs a sixth byte for the terminating zero.
    EXPECT_EQ(shellWordOfText("*.*", word, 5), -1);
}

}  // namespace
