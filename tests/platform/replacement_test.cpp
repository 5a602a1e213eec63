// Replacement streams, sameFile, the in-kernel transfer and whole records
// meeting failed bytes, on real files: a replaced file changes only at the
// commit and never otherwise, whatever goes wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/host_faults.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/host_files.h"

namespace fs = std::filesystem;

namespace {

using hostfiles::namesIn;

// 196,731 bytes: three runs of 65536 and an uneven tail of 123, so the file does not end on a 64K
// boundary and the failing offsets used below, 65536 and 70000, lie well inside it.
constexpr size_t LongSize = 3 * 65536 + 123;

std::string pattern(size_t size) { return hostfiles::bytePattern(size); }


// Gives the permission bits with the file type masked off. A failed stat gives 0, which matches
// neither mode the tests expect, so a missing file shows up as a wrong mode. stat follows links,
// so a link would report its target's mode.
mode_t modeOf(const std::string& path) {
    struct stat facts;
    return stat(path.c_str(), &facts) == 0 ? facts.st_mode & 07777 : 0;
}

class Replacement : public fixture::DriveTest {
protected:
    void SetUp() override { startIn(); }
    // Faults outlive the stream that meets them, and gtest runs TearDown even when an ASSERT ends
    // the test body early, so a fault left armed cannot reach the next test.
    void TearDown() override { headless::clearHostFaults(); }

    // Hands back a stream that is filled but not committed. The caller has to finish it with
    // commitStream, abandonStream or closeStream, and must check for null first.
    Stream* written(const char* path, const std::string& bytes, Durability durability = Durability::Flushed) {
        Stream* out = openReplacement(path, durability);
        if (out == nullptr) return nullptr;
        // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
        // function that returns a pointer. After a short write the stream is still returned, with
        // the failure recorded.
        EXPECT_EQ(writeRecords(bytes.data(), 1, bytes.size(), out), bytes.size());
        return out;
    }
};

// Flushed to the disk or not, a replacement is the same to every reader.
TEST_F(Replacement, TheFileChangesOnlyAtTheCommit) {
    const std::string bytes = pattern(LongSize);
    for (Durability durability : {Durability::Flushed, Durability::Placed}) {
        for (bool existed : {false, true}) {
            SCOPED_TRACE(std::string(existed ? "over an existing file" : "a new file") +
                         (durability == Durability::Flushed ? ", flushed" : ", placed"));
            if (existed) drive.fileWith("out.bin", "old");
            // Taken after the old file is made and before the replacement is opened, so any
            // difference found later comes from the replacement alone.
            std::vector<std::string> before = namesIn(drive.root());
            Stream* out = written("C:\\OUT.BIN", bytes, durability);
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(putByte('!', out), '!');  // held in the stream until the commit
            EXPECT_EQ(drive.exists("out.bin"), existed);
            if (existed) {
                EXPECT_EQ(drive.contents("out.bin"), "old");
            }
            std::vector<std::string> during = namesIn(drive.root());
            // While uncommitted, the new bytes stand under one extra name in the same folder. The
            // loop below finds that name as the one missing from the earlier list.
            ASSERT_EQ(during.size(), before.size() + 1);
            for (const std::string& name : during)
                if (std::find(before.begin(), before.end(), name) == before.end()) {
                    EXPECT_EQ(name[0], '.') << name << " would show in the listing";
                }

            EXPECT_EQ(commitStream(out), 0);
            EXPECT_EQ(drive.contents("out.bin"), bytes + "!");
            std::vector<std::string> after = namesIn(drive.root());
            // A new file adds its own name to the expected list; over an existing file the name is
            // there already. Comparing whole lists also proves that the hidden name is gone.
            if (!existed) before.push_back("out.bin");
            // The appended name has to be sorted in, because the comparison is by position and
            // counts on namesIn listing in sorted order.
            std::sort(before.begin(), before.end());
            EXPECT_EQ(after, before);
            // The next round may be one that expects no file under this name.
            fs::remove(drive.host("out.bin"));
        }
    }
}

TEST_F(Replacement, AnAbandonedOrClosedReplacementLeavesThePathAsItWas) {
    for (bool existed : {false, true})
        for (bool byClose : {false, true}) {
            SCOPED_TRACE(std::string(existed ? "existing" : "new") + (byClose ? ", closed" : ", abandoned"));
            if (existed) drive.fileWith("keep.txt", "old");
            std::vector<std::string> before = namesIn(drive.root());
            Stream* out = written("C:\\KEEP.TXT", pattern(LongSize));
            ASSERT_NE(out, nullptr);
            if (byClose) {
                // Closing is not a commit: it drops the new bytes as abandoning does, and says so
                // by returning -1 even though no write failed.
                EXPECT_EQ(closeStream(out), -1);
            } else {
                abandonStream(out);
            }
            EXPECT_EQ(namesIn(drive.root()), before);
            if (existed) {
                EXPECT_EQ(drive.contents("keep.txt"), "old");
            }
            // In the rounds without an old file there is nothing to remove; fs::remove then
            // returns false and does not throw.
            fs::remove(drive.host("keep.txt"));
        }
}

TEST_F(Replacement, OnlyARegularFileTheUserMayWriteIsReplaced) {
    drive.folder("SUB");
    drive.fileWith("readonly.txt", "mine");
    chmod(drive.host("readonly.txt").c_str(), 0444);
    fs::create_directory_symlink(drive.host("SUB"), drive.host("tosub"));
    fs::create_symlink(drive.host("missing.txt"), drive.host("dangling"));
    // Started again with D: on /dev, so that D:\NULL names a character device, a thing that exists
    // but is no regular file.
    fixture::startPlatform("C=" + drive.root() + ",D=/dev", drive.root());
    std::vector<std::string> before = namesIn(drive.root());
    // In order: a folder by name and with a trailing backslash, a link to a folder, a link to
    // nothing, a read-only file, a missing parent, the root, an unmapped drive, a device and a
    // wildcard.
    for (const char* path : {"C:\\SUB", "C:\\SUB\\", "C:\\TOSUB", "C:\\DANGLING", "C:\\READONLY.TXT",
                             "C:\\NODIR\\NEW.TXT", "C:\\", "Q:\\NEW.TXT", "D:\\NULL", "C:\\*.TXT"}) {
        SCOPED_TRACE(path);
        Stream* out = openReplacement(path);
        EXPECT_EQ(out, nullptr);
        // A stream opened against expectation is dropped here, so that one failing path does not
        // also spoil the folder comparison after the loop.
        if (out != nullptr) abandonStream(out);
    }
    EXPECT_EQ(namesIn(drive.root()), before);
    EXPECT_TRUE(namesIn(drive.host("SUB")).empty());
    EXPECT_EQ(drive.contents("readonly.txt"), "mine");
    // A commit that renamed over the device would have left a regular file in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(Replacement, ALinkIsWrittenThroughAndStays) {
    drive.folder("REAL");
    drive.fileWith("REAL/target.txt", "old");
    fs::create_symlink(drive.host("REAL/target.txt"), drive.host("link.txt"));
    Stream* out = written("C:\\LINK.TXT", "new");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(commitStream(out), 0);
    // Renaming the new file onto the link's own path would turn the link into a regular file and
    // leave the target with its old bytes.
    EXPECT_TRUE(fs::is_symlink(drive.host("link.txt")));
    EXPECT_EQ(drive.contents("REAL/target.txt"), "new");
    // The target's folder is checked for leftovers too, not just its contents.
    EXPECT_EQ(namesIn(drive.host("REAL")), std::vector<std::string>{"target.txt"});
}

using hostfiles::Umask;

TEST_F(Replacement, TheReplacementStandsWhereTheOldFileStood) {
    // Fixes the mode a new file gets, whatever umask the tests were started with: 0666 less 022 is
    // 0644.
    Umask newFiles(022);
    drive.fileWith("private.txt", "old");
    // 0640 differs from the 0644 that the umask would give, so finding it after the commit proves
    // that the mode came from the old file.
    chmod(drive.host("private.txt").c_str(), 0640);
    // Giving a file to another owner takes root, so the ownership check is made only then; the
    // mode is checked for every user.
    bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(drive.host("private.txt").c_str(), 4321, 4321), 0);
    }

    Stream* over = written("C:\\PRIVATE.TXT", "new");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(commitStream(over), 0);
    EXPECT_EQ(modeOf(drive.host("private.txt")), 0640u);
    struct stat facts;
    ASSERT_EQ(stat(drive.host("private.txt").c_str(), &facts), 0);
    if (root) {
        EXPECT_EQ(facts.st_uid, 4321u);
    }

    Stream* fresh = written("C:\\FRESH.TXT", "new");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(commitStream(fresh), 0);
    EXPECT_EQ(modeOf(drive.host("fresh.txt")), 0644u);
}

TEST_F(Replacement, AFailedCommitRemovesTheNewFileAndLeavesThePathAsItWas) {
    std::vector<std::string> before = namesIn(drive.root());
    // The path became a directory meanwhile: a file never goes over one.
    Stream* out = written("C:\\LATER", pattern(LongSize));
    ASSERT_NE(out, nullptr);
    // Made after the stream was opened: at that time the path was free, so it is the commit that
    // has to notice the folder.
    drive.folder("later");
    drive.fileWith("later/inside.txt", "x");
    EXPECT_EQ(commitStream(out), -1);
    EXPECT_EQ(drive.contents("later/inside.txt"), "x");
    // With the folder gone, anything beyond the first list would be a leftover of the failed
    // commit.
    fs::remove_all(drive.host("later"));
    EXPECT_EQ(namesIn(drive.root()), before);

    // The last bytes, held in the stream, cannot be written (a full disk).
    drive.fileWith("full.txt", "old");
    before = namesIn(drive.root());
    out = written("C:\\FULL.TXT", "0123456789abcdef");
    ASSERT_NE(out, nullptr);
    // Armed after the 16 bytes were accepted into the stream, so the fault at offset 10 is first
    // met when the commit writes them out.
    headless::failWrites(10, 1);
    EXPECT_EQ(commitStream(out), -1);
    EXPECT_EQ(drive.contents("full.txt"), "old");
    EXPECT_EQ(namesIn(drive.root()), before);
}

class SameFile : public fixture::DriveTest {};

TEST_F(SameFile, OneFileWhateverWayLeadsToIt) {
    drive.folder("DATA");
    drive.folder("OTHER");
    drive.fileWith("DATA/long file name.txt", "source");
    drive.fileWith("DATA/twin.txt", "source");
    // A hard link is a second name for the same inode, so comparing paths, even with links
    // resolved, would not find the two equal.
    ASSERT_EQ(link(drive.host("DATA/long file name.txt").c_str(), drive.host("OTHER/hard.txt").c_str()), 0);
    fs::create_symlink(drive.host("DATA/long file name.txt"), drive.host("OTHER/soft.txt"));
    // E: is the DATA folder itself, so one file can be reached through two drives by paths with
    // nothing in common but the name.
    fixture::startPlatform("C=" + drive.root() + ",E=" + drive.host("DATA"), drive.root());
    FindRecord found;
    // The short name is looked up, not spelled out, so the test does not depend on how the alias
    // is formed.
    ASSERT_EQ(findFirst("C:\\DATA\\LONG*.TXT", 0xFF, &found), 0);
    const std::string alias = std::string("C:\\DATA\\") + found.name;

    struct Case {
        std::string other;
        bool same;
    };
    const Case cases[] = {
        {alias, true},
        {"C:\\DATA\\LONG FILE NAME.TXT", true},
        {"E:\\" + std::string(found.name), true},
        {"C:\\OTHER\\..\\DATA\\" + std::string(found.name), true},
        {"C:\\OTHER\\HARD.TXT", true},
        {"C:\\OTHER\\SOFT.TXT", true},
        {"C:\\DATA\\TWIN.TXT", false},  // the same bytes are not the same file
        {"C:\\DATA\\MISSING.TXT", false},
        {"C:\\DATA", false},
        {"Q:\\X.TXT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        EXPECT_EQ(sameFile(alias.c_str(), c.other.c_str()), c.same);
        // Asked both ways round, since the answer must not depend on which path comes first, also
        // when one of them is missing or a folder.
        EXPECT_EQ(sameFile(c.other.c_str(), alias.c_str()), c.same);
    }
}

class Transfer : public Replacement {};

TEST_F(Transfer, MovesFromEachStreamsPositionAndMixesWithBytes) {
    const std::string bytes = pattern(LongSize);
    drive.fileWith("in.bin", bytes);
    Stream* in = openStream("C:\\IN.BIN", "rb");
    Stream* out = openReplacement("C:\\OUT.BIN");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 3; ++i) getByte(in);  // the window has read far ahead
    // The transfer has to start at offset 3, where the reader stands, and not where the host
    // file's own position was left by the read-ahead.
    EXPECT_EQ(transferStream(in, out, 1000), 1000u);
    EXPECT_EQ(putByte('!', out), '!');
    // The largest count means up to the end: 3 bytes were read and 1000 moved, so 196,731 - 1003 =
    // 195,728 remain. The '!' must stay between the two runs.
    EXPECT_EQ(transferStream(in, out, UINT64_MAX), LongSize - 1003);
    EXPECT_EQ(getByte(in), -1);
    EXPECT_TRUE(streamEnd(in));
    EXPECT_EQ(commitStream(out), 0);
    closeStream(in);
    EXPECT_EQ(drive.contents("out.bin"), bytes.substr(3, 1000) + "!" + bytes.substr(1003));
}

TEST_F(Transfer, StopsShortOfAFailingByteAndLeavesItToTheRecords) {
    const std::string bytes = pattern(LongSize);
    drive.fileWith("in.bin", bytes);
    for (bool reading : {true, false}) {
        SCOPED_TRACE(reading ? "read" : "write");
        Stream* in = openStream("C:\\IN.BIN", "rb");
        Stream* out = openReplacement("C:\\OUT.BIN");
        ASSERT_NE(in, nullptr);
        ASSERT_NE(out, nullptr);
        if (reading) {
            headless::failReads(70000, 1);
        } else {
            headless::failWrites(70000, 1);
        }
        // The count covers just the bytes before the failing one, whichever side fails, so a
        // caller knows where to go on.
        EXPECT_EQ(transferStream(in, out, UINT64_MAX), 70000u);
        EXPECT_FALSE(streamEnd(in));
        closeStream(in);
        abandonStream(out);
        // A fault still armed would otherwise carry over into the next round.
        headless::clearHostFaults();
    }
}

// Whole records meeting a failed byte, through the stream's window (small)
// and straight to the caller's memory (large): the count stops at the byte,
// and trying again from there moves every byte once.
TEST_F(Replacement, RecordsStopAtAFailedByteAndGoOnFromIt) {
    struct Case {
        size_t size, failAt;
    };
    // The sizes and offsets pick the path: 100 bytes fit in the window, 70000 falls in the middle
    // of a later 64K run, and 65536 is the first byte of one.
    for (Case c : {Case{100, 50}, Case{LongSize, 70000}, Case{LongSize, 65536}}) {
        SCOPED_TRACE(c.size);
        const std::string bytes = pattern(c.size);
        drive.fileWith("in.bin", bytes);
        std::string back(c.size, '\0');
        Stream* in = openStream("C:\\IN.BIN", "rb");
        ASSERT_NE(in, nullptr);
        headless::failReads(c.failAt, 1);
        EXPECT_EQ(readRecords(back.data(), 1, c.size, in), c.failAt);
        EXPECT_FALSE(streamEnd(in));  // a failure, not the end
        ASSERT_EQ(seekStream(in, -1, SeekCurrent), 0);  // the failed read passed its byte
        clearStreamError(in);
        // Goes on at the failed byte's own place in the caller's memory; a byte skipped or read
        // twice would shift the rest and show in the comparison.
        EXPECT_EQ(readRecords(back.data() + c.failAt, 1, c.size - c.failAt, in), c.size - c.failAt);
        EXPECT_EQ(back, bytes);
        closeStream(in);

        Stream* out = openReplacement("C:\\OUT.BIN");
        ASSERT_NE(out, nullptr);
        headless::failWrites(c.failAt, 1);
        size_t taken = writeRecords(bytes.data(), 1, c.size, out);
        bool failedNow = taken < c.size;
        if (failedNow) {  // large: the write went out at once and stopped at the byte
            EXPECT_EQ(taken, c.failAt);
            // No step back is needed here, unlike after the failed read: the count left the stream
            // just before the failed byte, so the rest follows on directly.
            EXPECT_EQ(writeRecords(bytes.data() + taken, 1, c.size - taken, out), c.size - taken);
        }
        if (flushStream(out) != 0) {  // small: held until the flush, which fails once
            // The fault strikes once, so a flush may fail only if the write before it did not.
            EXPECT_FALSE(failedNow);
            clearStreamError(out);
            EXPECT_EQ(flushStream(out), 0);
        }
        EXPECT_EQ(commitStream(out), 0);
        EXPECT_EQ(drive.contents("out.bin"), bytes);
        headless::clearHostFaults();
    }
}

}  // namespace
