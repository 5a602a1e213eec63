// The copy engine on real files and real file systems: every byte arrives
// once and in order, the free space is tested on the right drive, nothing is
// created when the copy cannot start, the source is never its own
// destination, failed reads and writes are tried again up to the limit, and
// after any failure nothing of the copy is left and an existing destination
// is whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fileops/copy_engine.h"
#include "platform/headless/host_faults.h"
#include "platform/platform.h"
#include "scratch_mount.h"
#include "support/fixture.h"
#include "support/host_files.h"

namespace fs = std::filesystem;
using filecommands::ScratchMount;

namespace {

using hostfiles::namesIn;

using hostfiles::sameBytes;
std::string pattern(size_t size) { return hostfiles::bytePattern(size); }



struct Outcome {
    int result;
    std::string source, destination;  // the texts as the call left them
};

// copyFile on texts in buffers of the size the copy command uses; or, for
// a copy that is only put in place, the same in steps.
Outcome copy(const std::string& source, const std::string& destination,
             Durability durability = Durability::Flushed) {
    char sourceText[80] = {}, destinationText[80] = {};
    source.copy(sourceText, sizeof sourceText - 1);
    destination.copy(destinationText, sizeof destinationText - 1);
    int result;
    if (durability == Durability::Flushed) {
        result = copyFile(sourceText, destinationText);
    } else {
        CopyJob job;
        beginCopy(&job, sourceText, destinationText, durability);
        result = finishCopy(&job);
    }
    return Outcome{result, sourceText, destinationText};
}

// A file size limit makes writes fail where a full disk would.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes) {
        oldAction_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldAction_);
    }

private:
    rlimit old_;
    sighandler_t oldAction_;
};

class CopyEngine : public fixture::DriveTest {
protected:
    void TearDown() override { headless::clearHostFaults(); }

    // Starts on drive C with the heap's budget at `heap`, and gives the
    // copy buffer's size that budget leaves.
    size_t startWithHeap(size_t heap) {
        startIn("", heap);
        EXPECT_EQ(freeMemory(), heap);
        return heap - 1;
    }
};

// ---------------------------------------------------------------- every byte

// The same disk lets the kernel copy; another file system does not, and the
// bytes go through the buffer.
class EveryByte : public CopyEngine, public ::testing::WithParamInterface<bool> {};

TEST_P(EveryByte, ArrivesOnceAndInOrderWhateverTheSize) {
    bool otherFileSystem = GetParam();
    drive.folder("other");
    ScratchMount mount;
    if (otherFileSystem && !mount.mount(drive.host("other"), "tmpfs", "size=1m"))
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const size_t n = startWithHeap(4096);
    // A source of its own for each size: a name found once goes on naming
    // that very file, and a new file in its place would be a stranger.
    int round = 0;
    for (size_t size : {size_t{0}, size_t{1}, n - 1, n, n + 1, 2 * n, 3 * n, 3 * n + 7}) {
        SCOPED_TRACE(size);
        const std::string bytes = pattern(size);
        const std::string name = "source" + std::to_string(round++) + ".bin";
        drive.fileWith(name, bytes);
        std::string dosName = "C:\\SOURCE" + std::to_string(round - 1) + ".BIN";
        EXPECT_EQ(copy(dosName.c_str(), "C:\\OTHER\\COPY.BIN").result, CopyDone);
        EXPECT_TRUE(sameBytes(drive.contents("other/copy.bin"), bytes));
        EXPECT_EQ(namesIn(drive.host("other")), std::vector<std::string>{"copy.bin"});
        fs::remove(drive.host("other/copy.bin"));
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryByte, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OtherFileSystem" : "SameDisk"; });

// ---------------------------------------------------------------- free space

TEST_F(CopyEngine, FreeSpaceIsTestedOnTheDestinationsDrive) {
    drive.folder("small");
    ScratchMount mount;
    if (!mount.mount(drive.host("small"), "tmpfs", "size=64k")) GTEST_SKIP() << "cannot mount a tmpfs here";
    fixture::startPlatform("C=" + drive.root() + ",T=" + drive.host("small"), drive.root());
    const uint64_t room = getFreeSpace(20).availableClusters * 4096;
    ASSERT_EQ(room, 65536u);
    drive.fileWith("fits.bin", pattern(room));
    drive.fileWith("over.bin", pattern(room + 1));

    struct Case {
        bool onT;  // the current drive
        const char *source, *destination;
        int result;
        const char* destinationAfter;
    };
    const Case cases[] = {
        {false, "c:\\fits.bin", "t:\\new_1.bin", CopyDone, "T:\\NEW_1.BIN"},  // equal to the free space
        {false, "c:\\over.bin", "t:\\new_1.bin", CopyNoSpace, "T:\\NEW_1.BIN"},  // one byte more
        {false, "C:\\OVER.BIN", "NEW.BIN", CopyDone, "NEW.BIN"},               // C has room
        {true, "C:\\OVER.BIN", "NEW.BIN", CopyNoSpace, "NEW.BIN"},             // the current drive is T
        {true, "C:\\OVER.BIN", "\\NEW.BIN", CopyNoSpace, "\\NEW.BIN"},
        {true, "C:\\OVER.BIN", "C:NEW.BIN", CopyDone, "C:NEW.BIN"},
        {true, "C:\\FITS.BIN", "NEW.BIN", CopyDone, "NEW.BIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " to " + c.destination + (c.onT ? " on T" : " on C"));
        ASSERT_EQ(selectDrive(c.onT ? 19 : 2), 0);
        Outcome outcome = copy(c.source, c.destination);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.destination, c.destinationAfter);
        std::string source = c.source;
        std::transform(source.begin(), source.end(), source.begin(), ::toupper);
        EXPECT_EQ(outcome.source, source);
        if (c.result == CopyNoSpace) {
            EXPECT_TRUE(namesIn(drive.host("small")).empty());
        }
        for (const char* made : {"small/new_1.bin", "small/new.bin", "new.bin"}) fs::remove(drive.host(made));
    }

    // The room an existing destination would give back does not count, and
    // that file stays as it was.
    drive.fileWith("small/old.bin", pattern(4096));
    EXPECT_EQ(copy("C:\\FITS.BIN", "T:\\OLD.BIN").result, CopyNoSpace);
    EXPECT_EQ(drive.contents("small/old.bin"), pattern(4096));
    EXPECT_EQ(namesIn(drive.host("small")), std::vector<std::string>{"old.bin"});
}

TEST_F(CopyEngine, AFiveGiBSourceDoesNotGoOnAFourGiBDrive) {
    drive.folder("four");
    ScratchMount mount;
    if (!mount.mount(drive.host("four"), "tmpfs", "size=4g")) GTEST_SKIP() << "cannot mount a tmpfs here";
    drive.fileWith("big.bin", "");
    fs::resize_file(drive.host("big.bin"), uint64_t{5} << 30);  // sparse: takes no room
    fixture::startPlatform("C=" + drive.root() + ",T=" + drive.host("four"), drive.root());
    EXPECT_EQ(copy("C:\\BIG.BIN", "T:\\BIG.BIN").result, CopyNoSpace);
    EXPECT_TRUE(namesIn(drive.host("four")).empty());
}

// ---------------------------------------------------------------- nothing to copy, nowhere to go

TEST_F(CopyEngine, WhatCannotBeCopiedCreatesNothing) {
    drive.folder("SUB");
    drive.fileWith("a.txt", "source");
    drive.fileWith("locked.txt", "kept");
    chmod(drive.host("locked.txt").c_str(), 0444);
    ASSERT_EQ(mkfifo(drive.host("pipe").c_str(), 0644), 0);
    fixture::startPlatform("C=" + drive.root() + ",D=/dev", drive.root());
    const std::vector<std::string> before = namesIn(drive.root());

    struct Case {
        const char *source, *destination;
        int result;
    };
    const Case cases[] = {
        {"MISSING.TXT", "C:\\SUB\\NEW.TXT", CopyNoSource},
        {"", "C:\\SUB\\NEW.TXT", CopyNoSource},
        {"SUB", "C:\\SUB\\NEW.TXT", CopyNoSource},    // a directory
        {"PIPE", "C:\\SUB\\NEW.TXT", CopyNoSource},   // a FIFO with no writer: no hang
        {"D:\\ZERO", "C:\\SUB\\NEW.TXT", CopyNoSource},  // a device
        {"A.TXT", "C:\\NODIR\\NEW.TXT", CopyNoDestination},
        {"A.TXT", "C:\\SUB", CopyNoDestination},  // a directory: the command tries again with the name
        {"A.TXT", "c:\\sub\\", CopyNoDestination},
        {"A.TXT", "C:\\", CopyNoDestination},
        {"A.TXT", "Q:\\NEW.TXT", CopyNoDestination},  // a drive that is not mapped
        {"A.TXT", "D:\\NULL", CopyNoDestination},     // never a device
        {"A.TXT", "C:\\LOCKED.TXT", CopyNoDestination},  // read-only
        {"A.TXT", "C:\\PIPE", CopyNoDestination},
        {"A.TXT", "", CopyNoDestination},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " to " + c.destination);
        EXPECT_EQ(copy(c.source, c.destination).result, c.result);
        EXPECT_EQ(namesIn(drive.root()), before);
        EXPECT_TRUE(namesIn(drive.host("SUB")).empty());
    }
    EXPECT_EQ(drive.contents("a.txt"), "source");
    EXPECT_EQ(drive.contents("locked.txt"), "kept");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(CopyEngine, WithoutMemoryForABufferNothingIsLeft) {
    struct Case {
        size_t heap;
        int result;
    };
    for (Case c : {Case{1, CopyNoMemory}, Case{2, CopyDone}}) {  // a buffer of one byte still copies
        SCOPED_TRACE(c.heap);
        for (bool existed : {false, true}) {
            drive.fileWith("a.txt", pattern(300));
            if (existed) drive.fileWith("b.txt", "old");
            startWithHeap(c.heap);
            EXPECT_EQ(copy("A.TXT", "B.TXT").result, c.result);
            if (c.result == CopyDone) {
                EXPECT_EQ(drive.contents("b.txt"), pattern(300));
            } else if (existed) {
                EXPECT_EQ(drive.contents("b.txt"), "old");
            }
            std::vector<std::string> expected{"a.txt"};
            if (existed || c.result == CopyDone) expected.push_back("b.txt");
            EXPECT_EQ(namesIn(drive.root()), expected);
            fs::remove(drive.host("b.txt"));
        }
    }
}

// ---------------------------------------------------------------- the source itself

TEST_F(CopyEngine, TheSourceIsNeverItsOwnDestination) {
    drive.folder("DATA");
    drive.folder("OTHER");
    const std::string bytes = pattern(100000);
    drive.fileWith("DATA/long file name.txt", bytes);
    const std::string host = drive.host("DATA/long file name.txt");
    ASSERT_EQ(link(host.c_str(), drive.host("OTHER/hard.txt").c_str()), 0);
    fs::create_symlink(host, drive.host("OTHER/soft.txt"));
    fixture::startPlatform("C=" + drive.root() + ",E=" + drive.host("DATA"), drive.root());
    FindRecord found;
    ASSERT_EQ(findFirst("C:\\DATA\\LONG*.TXT", 0xFF, &found), 0);
    const std::string alias = found.name;
    ASSERT_EQ(setAttributes(("C:\\DATA\\" + alias).c_str(), AttrHidden | AttrArchive), AttrHidden | AttrArchive);
    struct stat before;
    ASSERT_EQ(stat(host.c_str(), &before), 0);
    const std::vector<std::string> dataNames = namesIn(drive.host("DATA")), otherNames = namesIn(drive.host("OTHER"));

    const std::string destinations[] = {
        "C:\\DATA\\" + alias,               // the same text
        "E:\\" + alias,                       // another drive on the same folder
        "C:\\OTHER\\..\\DATA\\" + alias,     // a detour
        "C:\\DATA\\LONG FILE NAME.TXT",     // the host name behind the alias
        "C:\\OTHER\\HARD.TXT",              // a hard link
        "C:\\OTHER\\SOFT.TXT",              // a symbolic link
    };
    for (const std::string& destination : destinations) {
        SCOPED_TRACE(destination);
        EXPECT_EQ(copy("C:\\DATA\\" + alias, destination).result, CopyNoDestination);
        struct stat after;
        ASSERT_EQ(stat(host.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_TRUE(sameBytes(drive.contents("DATA/long file name.txt"), bytes));
        ASSERT_EQ(findFirst(("C:\\DATA\\" + alias).c_str(), 0xFF, &found), 0);
        EXPECT_EQ(found.attribute, AttrHidden | AttrArchive);
        EXPECT_EQ(namesIn(drive.host("DATA")), dataNames);
        EXPECT_EQ(namesIn(drive.host("OTHER")), otherNames);
        EXPECT_TRUE(fs::is_symlink(drive.host("OTHER/soft.txt")));
    }
}

// ---------------------------------------------------------------- failed reads and writes

// Failures arranged at chosen bytes of a source of three blocks and a bit,
// with an existing destination that a failure must leave whole.
TEST_F(CopyEngine, FailedBytesAreTriedAgainUpToTheLimitOfOneFillingOrWriting) {
    struct Fault {
        bool write;
        size_t at;  // in blocks of the buffer and bytes: at = blocks * n + bytes
        size_t blocks;
        int times;
    };
    struct Case {
        const char* what;
        std::vector<Fault> faults;
        int result;
    };
    const Case cases[] = {
        {"nothing fails", {}, CopyDone},
        {"9 reads of one byte", {{false, 10, 0, 9}}, CopyDone},
        {"10 reads of one byte", {{false, 10, 0, 10}}, CopyReadErrors},
        {"9 reads with good bytes between", {{false, 10, 0, 5}, {false, 500, 0, 4}}, CopyDone},
        {"10 reads with good bytes between", {{false, 10, 0, 5}, {false, 500, 0, 5}}, CopyReadErrors},
        {"9 reads in one filling and 9 in the next", {{false, 10, 0, 9}, {false, 10, 1, 9}}, CopyDone},
        {"9 reads at the last byte of one filling and 9 at the first of the next",
         {{false, 998, 0, 9}, {false, 0, 1, 9}},
         CopyDone},
        {"10 reads of the source's last byte", {{false, 2999, 0, 10}}, CopyReadErrors},
        {"a byte that never reads", {{false, 0, 2, 1000000}}, CopyReadErrors},
        {"9 writes of one byte", {{true, 10, 0, 9}}, CopyDone},
        {"10 writes of one byte", {{true, 10, 0, 10}}, CopyWriteErrors},
        {"9 writes with good bytes between", {{true, 10, 0, 5}, {true, 500, 0, 4}}, CopyDone},
        {"10 writes with good bytes between", {{true, 10, 0, 5}, {true, 500, 0, 5}}, CopyWriteErrors},
        {"9 writes in one writing and 9 in the next", {{true, 10, 0, 9}, {true, 10, 1, 9}}, CopyDone},
        {"10 writes of the last byte", {{true, 2999, 0, 10}}, CopyWriteErrors},
        {"9 reads and 9 writes in one block", {{false, 10, 0, 9}, {true, 20, 0, 9}}, CopyDone},
    };
    const std::string bytes = pattern(3000);
    drive.fileWith("source.bin", bytes);
    const size_t n = startWithHeap(1000);
    ASSERT_LT(3 * n, bytes.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive.fileWith("copy.bin", "old");
        for (const Fault& fault : c.faults) {
            if (fault.write) {
                headless::failWrites(fault.blocks * n + fault.at, fault.times);
            } else {
                headless::failReads(fault.blocks * n + fault.at, fault.times);
            }
        }
        EXPECT_EQ(copy("SOURCE.BIN", "COPY.BIN").result, c.result);
        EXPECT_TRUE(sameBytes(drive.contents("copy.bin"), c.result == CopyDone ? bytes : "old"));
        EXPECT_EQ(namesIn(drive.root()), (std::vector<std::string>{"copy.bin", "source.bin"}));
        headless::clearHostFaults();
    }
}

// A real full disk: a file size limit stops the writing inside the first
// block, or at the source's last bytes, which the stream still held. A copy
// that does not wait for the disk fails all the same.
TEST_F(CopyEngine, AFullDiskFailsTheCopyAndKeepsTheOldFile) {
    const std::string bytes = pattern(300000);
    drive.fileWith("source.bin", bytes);
    startIn();
    for (Durability durability : {Durability::Flushed, Durability::Placed}) {
        for (rlim_t limit : {rlim_t{100}, rlim_t{bytes.size() - 10}}) {
            SCOPED_TRACE(std::to_string(limit) + (durability == Durability::Flushed ? ", flushed" : ", placed"));
            for (bool existed : {false, true}) {
                if (existed) drive.fileWith("copy.bin", "old");
                int result;
                {
                    SizeLimit full(limit);
                    result = copy("SOURCE.BIN", "COPY.BIN", durability).result;
                }
                EXPECT_EQ(result, CopyWriteErrors);
                std::vector<std::string> expected{"source.bin"};
                if (existed) {
                    EXPECT_EQ(drive.contents("copy.bin"), "old");
                    expected.insert(expected.begin(), "copy.bin");
                }
                EXPECT_EQ(namesIn(drive.root()), expected);
                fs::remove(drive.host("copy.bin"));
            }
        }
    }
}

TEST_F(CopyEngine, ACopyThatCannotBePutInPlaceFails) {
    drive.fileWith("source.bin", pattern(5000));
    startIn();
    for (Durability durability : {Durability::Flushed, Durability::Placed}) {
        SCOPED_TRACE(durability == Durability::Flushed ? "flushed" : "placed");
        CopyJob job;
        char source[80] = "SOURCE.BIN", destination[80] = "COPY.BIN";
        ASSERT_EQ(beginCopy(&job, source, destination, durability), CopyDone);
        EXPECT_FALSE(continueCopy(&job, UINT64_MAX));
        drive.folder("copy.bin");  // the name became a directory meanwhile
        drive.fileWith("copy.bin/inside.txt", "x");
        EXPECT_EQ(finishCopy(&job), CopyWriteErrors);
        EXPECT_EQ(drive.contents("copy.bin/inside.txt"), "x");
        EXPECT_EQ(namesIn(drive.root()), (std::vector<std::string>{"copy.bin", "source.bin"}));
        fs::remove_all(drive.host("copy.bin"));
    }
}

// ---------------------------------------------------------------- in steps

TEST_F(CopyEngine, InStepsTheCopyTellsHowFarItHasComeAndAppearsOnlyAtTheEnd) {
    const std::string bytes = pattern(5000);
    drive.fileWith("source.bin", bytes);
    const size_t n = startWithHeap(1000);
    for (auto [existed, durability] : {std::pair{false, Durability::Flushed}, std::pair{true, Durability::Flushed},
                                       std::pair{false, Durability::Placed}, std::pair{true, Durability::Placed}}) {
        SCOPED_TRACE(std::string(existed ? "over an existing file" : "a new file") +
                     (durability == Durability::Flushed ? ", flushed" : ", placed"));
        if (existed) drive.fileWith("copy.bin", "old");
        CopyJob job;
        char source[80] = "SOURCE.BIN", destination[80] = "COPY.BIN";
        ASSERT_EQ(beginCopy(&job, source, destination, durability), CopyDone);
        EXPECT_EQ(job.total, 5000u);
        EXPECT_EQ(job.done, 0u);
        EXPECT_TRUE(continueCopy(&job, 2 * n + 1));  // whole blocks, as many as it takes
        EXPECT_EQ(job.done, 3 * n);
        uint64_t before = job.done;
        while (continueCopy(&job, 1)) {
            EXPECT_EQ(job.done, before + n);
            before = job.done;
        }
        EXPECT_EQ(job.done, 5000u);
        EXPECT_EQ(drive.exists("copy.bin"), existed);
        if (existed) {
            EXPECT_EQ(drive.contents("copy.bin"), "old");
        }
        EXPECT_EQ(finishCopy(&job), CopyDone);
        EXPECT_EQ(drive.contents("copy.bin"), bytes);
        fs::remove(drive.host("copy.bin"));
    }

    // A copy that could not begin is over at once, with its reason.
    CopyJob job;
    char source[80] = "MISSING.BIN", destination[80] = "COPY.BIN";
    EXPECT_EQ(beginCopy(&job, source, destination, Durability::Placed), CopyNoSource);
    EXPECT_FALSE(continueCopy(&job, 1));
    EXPECT_EQ(finishCopy(&job), CopyNoSource);
}

// ---------------------------------------------------------------- what the copy is

using hostfiles::Umask;

TEST_F(CopyEngine, TheCopyIsANewFileWithTheBytesOnly) {
    Umask newFiles(022);
    drive.fileWith("source.txt", "data");
    startIn();
    ASSERT_EQ(setAttributes("SOURCE.TXT", AttrHidden | AttrReadOnly), AttrHidden | AttrReadOnly);
    EXPECT_EQ(copy("SOURCE.TXT", "COPY.TXT").result, CopyDone);
    FindRecord found;
    ASSERT_EQ(findFirst("COPY.TXT", 0xFF, &found), 0);
    EXPECT_EQ(found.attribute, AttrArchive);
    struct stat facts;
    ASSERT_EQ(stat(drive.host("copy.txt").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0644u);
    EXPECT_EQ(drive.contents("copy.txt"), "data");
    ASSERT_EQ(findFirst("SOURCE.TXT", 0xFF, &found), 0);
    EXPECT_EQ(found.attribute, AttrHidden | AttrReadOnly);
}

// A copy named by its source's DOS name keeps the source's host name where
// that name names nothing in the destination's folder; whatever the DOS name
// does reach there is replaced, and no name is made beside one that differs
// only in case.
TEST_F(CopyEngine, ACopyUnderItsSourcesDosNameKeepsItsHostName) {
    const std::string Holiday = "My Holiday Photos list.txt";
    struct Case {
        const char* name;
        std::string source;                    // host name, in SRC
        std::vector<std::string> there;        // in DST before, each holding "old"
        const char* typed;                     // last part of the destination; nullptr: the source's DOS name
        std::vector<std::string> after;        // DST afterwards
        std::string copy;                      // which of them holds the copy
    };
    const Case cases[] = {
        {"IntoAnEmptyFolder", Holiday, {}, nullptr, {Holiday}, Holiday},
        {"UpperCaseKeepsItsCase", "README.TXT", {}, nullptr, {"README.TXT"}, "README.TXT"},
        {"MixedCaseKeepsItsCase", "ReadMe.txt", {}, nullptr, {"ReadMe.txt"}, "ReadMe.txt"},
        {"ANewNameInCapitals", Holiday, {}, "NEW.TXT", {"new.txt"}, "new.txt"},
        {"ItsOwnNameIsReplaced", Holiday, {Holiday}, nullptr, {Holiday}, Holiday},
        {"ItsNameInOtherCaseIsReplaced", "README.TXT", {"readme.txt"}, nullptr, {"readme.txt"}, "readme.txt"},
        // A file whose own name is the source's DOS name.
        {"TheHolderOfTheDosNameIsReplaced", Holiday, {"myho~9et.txt"}, nullptr, {"myho~9et.txt"}, "myho~9et.txt"},
        // Its alias is another, so the DOS name reaches nothing; the
        // source's name would be its case twin.
        {"NoCaseTwinIsMade", Holiday, {"my holiday photos list.TXT"}, nullptr,
         {"my holiday photos list.TXT", "myho~9et.txt"}, "myho~9et.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::TempFolder disk;
        disk.folder("SRC");
        disk.folder("DST");
        disk.fileWith("SRC/" + c.source, "copied");
        for (const std::string& name : c.there) disk.fileWith("DST/" + name, "old");
        fixture::startPlatform("C=" + disk.root(), disk.host("SRC"));
        FindRecord found;
        ASSERT_EQ(findFirst("*.*", 0, &found), 0);  // the file alone
        std::string dosName = found.name;
        ASSERT_EQ(copy(dosName, "C:\\DST\\" + (c.typed ? c.typed : dosName)).result, CopyDone);
        EXPECT_EQ(namesIn(disk.host("DST")), c.after);
        EXPECT_EQ(disk.contents("DST/" + c.copy), "copied");
        EXPECT_EQ(disk.contents("SRC/" + c.source), "copied");
    }
}

}  // namespace
