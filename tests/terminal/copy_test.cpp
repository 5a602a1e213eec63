// C of the real program in a real terminal: the progress of a copy slowed
// down to a pace the user can watch, and what a copy leaves when a file
// size limit or a signal stops it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/host_files.h"
#include "support/jox_terminal.h"

namespace fs = std::filesystem;

namespace {

constexpr int Magenta256 = 127, Cyan256 = 37;

using hostfiles::contentsOf;
using hostfiles::namesIn;

// The folder's "c" is drive C, its "d" drive D.
class CopyKeys : public fixture::JoxTerminalTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(JoxTerminalTest::SetUp());
        fs::create_directories(folder + "/c/backup");
        fs::create_directories(folder + "/d");
        std::ofstream(folder + "/c/notes.txt") << "notes";
    }

    // `prefix`: a program that runs jox in its own process (prlimit).
    void start(const std::vector<std::string>& prefix = {}) {
        TmuxStart how = joxIn("C=" + folder + "/c,D=" + folder + "/d", folder + "/c");
        how.command.insert(how.command.begin(), prefix.begin(), prefix.end());
        ASSERT_NO_FATAL_FAILURE(startSession(how));
        ASSERT_TRUE(waitForText(session, "FILES  :  2")) << captureText(session);
    }

    // The terminal may show a screen half sent: polls until the text stands
    // there, for at most two seconds, and gives what stands there then.
    std::string textShownAt(int column, int row, const std::string& expected) {
        std::string shown;
        for (int i = 0; i < 100; ++i) {
            shown = textAt(column, row, expected.size());
            if (shown == expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return shown;
    }

    void expectBox() {
        EXPECT_EQ(cellAt(25, 11).background, Magenta256);
        EXPECT_EQ(cellAt(55, 17).background, Magenta256);
        EXPECT_EQ(cellAt(34, 13).foreground, Cyan256);
    }

    // C on the entry after BACKUP, `name`, the destination typed into the
    // box.
    void copySecond(const std::string& name, const std::string& destination) {
        sendKeys(session, {"Down", "c"});
        ASSERT_TRUE(waitForText(session, "Enter destination of  :")) << captureText(session);
        EXPECT_EQ(textAt(25, 12, 26), "   Enter destination of  :");
        EXPECT_EQ(textAt(25, 14, 9 + name.size()), "         " + name);
        expectBox();
        sendBytes(session, destination + "\r");
    }
};

// The copy's reads are held to 40 MB a second (a control group of the
// block I/O controller), from a source that is not in the page cache, so
// that a copy of 128 MiB takes some seconds.
class SlowReads {
public:
    SlowReads() {
        struct stat disk;
        if (stat(fs::temp_directory_path().c_str(), &disk) != 0) return;
        std::string group = "/sys/fs/cgroup/blkio/jox-copy-" + std::to_string(getpid());
        if (mkdir(group.c_str(), 0755) != 0) return;
        group_ = group;
        std::ofstream limit(group + "/blkio.throttle.read_bps_device");
        limit << major(disk.st_dev) << ":" << minor(disk.st_dev) << " 40000000\n";
        limit.close();
        ready_ = !limit.fail();
    }
    ~SlowReads() {
        if (!group_.empty()) rmdir(group_.c_str());
    }
    bool ready() const { return ready_; }
    // The process's later reads go at that pace.
    bool slowDown(int pid) const {
        std::ofstream procs(group_ + "/cgroup.procs");
        procs << pid << "\n";
        procs.close();
        return !procs.fail();
    }

private:
    std::string group_;
    bool ready_ = false;
};

bool dropFromCache(const std::string& path) {
    int descriptor = open(path.c_str(), O_RDONLY);
    if (descriptor < 0) return false;
    bool dropped = fdatasync(descriptor) == 0 && posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED) == 0;
    close(descriptor);
    return dropped;
}

TEST_F(CopyKeys, ALongCopyShowsHowFarItHasCome) {
    SlowReads slow;
    if (!slow.ready()) GTEST_SKIP() << "no block I/O control group to slow the reads down";
    {
        std::ofstream big(folder + "/c/big.bin", std::ios::binary);
        std::string block(1 << 20, 'b');
        for (int i = 0; i < 128; ++i) big << block;
    }
    fs::remove(folder + "/c/notes.txt");
    ASSERT_TRUE(dropFromCache(folder + "/c/big.bin"));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(slow.slowDown(programPid(session)));
    sendKeys(session, {"Down", "c"});
    ASSERT_TRUE(waitForText(session, "Enter destination of  :")) << captureText(session);
    sendBytes(session, "D:\\\r");
    ASSERT_TRUE(waitForText(session, "Copying  :", 5000)) << captureText(session);
    EXPECT_EQ(textAt(25, 14, 16), "         BIG.BIN");
    expectBox();
    // The figures move on while the bar fills.
    std::string first = textAt(25, 15, 31);
    EXPECT_NE(first.find(" of 128 MB"), std::string::npos) << first;
    bool moved = false;
    for (int i = 0; i < 200 && !moved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string now = textAt(25, 15, 31);
        moved = now != first && now.find(" of 128 MB") != std::string::npos;
    }
    EXPECT_TRUE(moved) << captureText(session);
    std::string bar = captureLines(session)[15];
    EXPECT_NE(bar.find("\u2588"), std::string::npos) << bar;  // done
    EXPECT_NE(bar.find("\u2591"), std::string::npos) << bar;  // still to do
    // Afterwards the box is gone and the listing as it was.
    ASSERT_TRUE(waitForLine(session, 12, "", 20000)) << captureText(session);
    EXPECT_EQ(fs::file_size(folder + "/d/big.bin"), uint64_t{128} << 20);
    EXPECT_EQ(captureLines(session)[15], "");
    quit();
}

// In place of NOTES.TXT, BIG.BIN of `size` bytes (a hole where `sparse`);
// on drive D a BIG.BIN of its own that a copy there would replace.
void replaceNotesWithBig(const std::string& folder, uint64_t size, bool sparse) {
    fs::remove(folder + "/c/notes.txt");
    if (sparse) {
        std::ofstream(folder + "/c/big.bin");
        fs::resize_file(folder + "/c/big.bin", size);
    } else {
        std::ofstream(folder + "/c/big.bin", std::ios::binary) << hostfiles::bytePattern(size);
    }
    std::ofstream(folder + "/d/big.bin") << "the old copy";
}

TEST_F(CopyKeys, ACopyPastTheFileSizeLimitFailsAndLeavesTheOldFile) {
    replaceNotesWithBig(folder, 1 << 20, false);
    ASSERT_NO_FATAL_FAILURE(start({"prlimit", "--fsize=262144", "--"}));
    ASSERT_NO_FATAL_FAILURE(copySecond("BIG.BIN", "D:\\"));
    ASSERT_TRUE(waitForText(session, "FAILED !")) << captureText(session);
    EXPECT_EQ(textShownAt(25, 15, "   Too many write errors"), "   Too many write errors");
    EXPECT_EQ(textShownAt(25, 16, "         in  a row !"), "         in  a row !");
    EXPECT_EQ(namesIn(folder + "/d"), std::vector<std::string>{"big.bin"});
    EXPECT_EQ(contentsOf(folder + "/d/big.bin"), "the old copy");
    sendKeys(session, {"x"});
    ASSERT_TRUE(waitForLine(session, 13, "")) << captureText(session);
    quit();
}

// Tells when a name that begins with `prefix` is made in a folder.
class Creation {
public:
    explicit Creation(const std::string& folder) : descriptor_(inotify_init1(IN_CLOEXEC)) {
        if (descriptor_ >= 0) inotify_add_watch(descriptor_, folder.c_str(), IN_CREATE);
    }
    ~Creation() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    bool ready() const { return descriptor_ >= 0; }
    bool waitFor(const std::string& prefix, int timeoutMs) {
        alignas(inotify_event) char events[4096];
        pollfd wait = {descriptor_, POLLIN, 0};
        while (poll(&wait, 1, timeoutMs) == 1) {
            ssize_t length = read(descriptor_, events, sizeof events);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && std::string(event->name).rfind(prefix, 0) == 0) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int descriptor_;
};

struct EndingSignal {
    const char* name;
    int signal;
};

void PrintTo(const EndingSignal& ending, std::ostream* out) { *out << ending.name; }

class SignalDuringCopy : public CopyKeys, public ::testing::WithParamInterface<EndingSignal> {};

// The copy is held still once its hidden file is made, so that the signal
// comes in the middle of it however fast the disk is.
TEST_P(SignalDuringCopy, LeavesNoHiddenFileAndTheOldFileAsItWas) {
    const EndingSignal& ending = GetParam();
    replaceNotesWithBig(folder, uint64_t{2} << 30, true);
    Creation made(folder + "/d");
    ASSERT_TRUE(made.ready());
    // No core file from the signals that would leave one.
    ASSERT_NO_FATAL_FAILURE(start({"prlimit", "--core=0", "--"}));
    int pid = programPid(session);
    ASSERT_GT(pid, 0);
    ASSERT_NO_FATAL_FAILURE(copySecond("BIG.BIN", "D:\\"));
    ASSERT_TRUE(made.waitFor(".jox-", 10000)) << captureText(session);
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    std::vector<std::string> during = namesIn(folder + "/d");
    ASSERT_EQ(during.size(), 2u) << "the copy was over before it could be stopped";
    ASSERT_EQ(kill(pid, ending.signal), 0);
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    EXPECT_EQ(waitForExit(session), 128 + ending.signal);
    EXPECT_EQ(namesIn(folder + "/d"), std::vector<std::string>{"big.bin"});
    EXPECT_EQ(contentsOf(folder + "/d/big.bin"), "the old copy");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringCopy,
                         ::testing::Values(EndingSignal{"term", SIGTERM}, EndingSignal{"hup", SIGHUP},
                                           EndingSignal{"int", SIGINT}, EndingSignal{"quit", SIGQUIT},
                                           EndingSignal{"alrm", SIGALRM}, EndingSignal{"segv", SIGSEGV}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
