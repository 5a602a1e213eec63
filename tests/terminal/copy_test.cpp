// C and M of the real program in a real terminal: into another folder and
// onto another drive, the failure box as the terminal shows it, and the
// progress of a copy slowed down to a pace the user can watch.
#include <gtest/gtest.h>

#include <fcntl.h>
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

// The folder's "c" is drive C, its "d" drive D.
class CopyKeys : public fixture::JoxTerminalTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(JoxTerminalTest::SetUp());
        fs::create_directories(folder + "/c/backup");
        fs::create_directories(folder + "/d");
        std::ofstream(folder + "/c/notes.txt") << "notes";
    }

    void start() {
        ASSERT_NO_FATAL_FAILURE(startSession(joxIn("C=" + folder + "/c,D=" + folder + "/d", folder + "/c")));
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

    // C or M on NOTES.TXT (the entry after BACKUP), the destination typed
    // into the box.
    void copyNotes(const char* key, const std::string& destination) {
        sendKeys(session, {"Down", key});
        ASSERT_TRUE(waitForText(session, "Enter destination of  :")) << captureText(session);
        EXPECT_EQ(textAt(25, 12, 26), "   Enter destination of  :");
        EXPECT_EQ(textAt(25, 14, 18), "         NOTES.TXT");
        expectBox();
        sendBytes(session, destination + "\r");
    }
};

TEST_F(CopyKeys, CCopiesIntoAnotherFolderAndOffersItNextTime) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(copyNotes("c", "backup"));
    ASSERT_TRUE(waitForLine(session, 12, "")) << captureText(session);
    EXPECT_EQ(contentsOf(folder + "/c/backup/notes.txt"), "notes");
    EXPECT_EQ(contentsOf(folder + "/c/notes.txt"), "notes");
    EXPECT_NE(captureText(session).find("FILES  :  2"), std::string::npos) << captureText(session);
    // The directory part is offered again; Escape takes it as it is.
    sendKeys(session, {"c"});
    ASSERT_TRUE(waitForText(session, "Enter destination of  :")) << captureText(session);
    EXPECT_EQ(textAt(25, 16, 8), "  BACKUP");
    fs::remove(folder + "/c/backup/notes.txt");
    sendKeys(session, {"Escape"});
    ASSERT_TRUE(waitForLine(session, 12, "")) << captureText(session);
    EXPECT_EQ(contentsOf(folder + "/c/backup/notes.txt"), "notes");
    quit();
}

TEST_F(CopyKeys, MMovesOntoAnotherDriveAfterTheQuestion) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(copyNotes("m", "d:\\"));
    ASSERT_TRUE(waitForText(session, "Delete this file ?")) << captureText(session);
    EXPECT_EQ(textShownAt(25, 14, "        NOTES.TXT"), "        NOTES.TXT");
    expectBox();
    EXPECT_EQ(contentsOf(folder + "/d/notes.txt"), "notes");
    EXPECT_TRUE(fs::exists(folder + "/c/notes.txt"));
    sendKeys(session, {"y"});
    ASSERT_TRUE(waitForText(session, "FILES  :  1")) << captureText(session);
    EXPECT_FALSE(fs::exists(folder + "/c/notes.txt"));
    EXPECT_EQ(contentsOf(folder + "/d/notes.txt"), "notes");
    quit();
}

TEST_F(CopyKeys, AFailedCopySaysWhyUntilAKey) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(copyNotes("c", "D:\\NODIR\\X.TXT"));
    ASSERT_TRUE(waitForText(session, "FAILED !")) << captureText(session);
    EXPECT_EQ(textShownAt(25, 13, "         FAILED !"), "         FAILED !");
    EXPECT_EQ(textShownAt(25, 15, "    Could not create the"), "    Could not create the");
    EXPECT_EQ(textShownAt(25, 16, "         destination !"), "         destination !");
    expectBox();
    sendKeys(session, {"x"});
    ASSERT_TRUE(waitForLine(session, 13, "")) << captureText(session);
    EXPECT_TRUE(fs::is_empty(folder + "/d"));
    quit();
}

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

}  // namespace
