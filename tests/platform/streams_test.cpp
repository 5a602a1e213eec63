// Byte streams on real files: buffering, end of file, errors and their
// retry, seeking, whole records.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/fixture.h"
#include "support/host_files.h"

namespace {

using hostfiles::sameBytes;
std::string pattern(size_t size) { return hostfiles::bytePattern(size); }

// More than two buffers' worth, so every test crosses refills and drains.
constexpr size_t LongSize = 2 * 65536 + 1000;


class Streams : public fixture::DriveTest {
protected:
    void SetUp() override { startIn(); }
};

TEST_F(Streams, OpensOnlyWhatCanBeOpened) {
    drive.folder("SUB");
    drive.fileWith("OLD.TXT", "old");
    EXPECT_EQ(openStream("C:\\MISSING.TXT", "rb"), nullptr);
    EXPECT_EQ(openStream("C:\\NODIR\\NEW.TXT", "wb"), nullptr);
    EXPECT_EQ(openStream("C:\\SUB", "rb"), nullptr);
    EXPECT_EQ(openStream("C:\\SUB", "wb"), nullptr);
    EXPECT_EQ(openStream("Q:\\OLD.TXT", "rb"), nullptr);  // no such drive
    // Even a file that exists does not open in this mode, and the check below shows that the
    // refusal left its bytes alone.
    EXPECT_EQ(openStream("C:\\OLD.TXT", "r+"), nullptr);
    EXPECT_EQ(drive.contents("OLD.TXT"), "old");
    EXPECT_EQ(closeStream(nullptr), -1);
}

TEST_F(Streams, WritingCreatesOrEmptiesAndReadingGivesEveryByteBack) {
    drive.fileWith("OLD.BIN", "something longer than what is written next");
    Stream* emptied = openStream("C:\\OLD.BIN", "wb");
    ASSERT_NE(emptied, nullptr);
    // Emptied by the opening itself, before a byte is written. The old text is longer than the
    // new, so a remainder would show.
    EXPECT_EQ(drive.contents("OLD.BIN"), "");
    EXPECT_EQ(putByte('x', emptied), 'x');
    EXPECT_EQ(closeStream(emptied), 0);
    EXPECT_EQ(drive.contents("OLD.BIN"), "x");

    const std::string bytes = pattern(LongSize);
    Stream* out = openStream("C:\\NEW.BIN", "wb");
    ASSERT_NE(out, nullptr);
    // The cast keeps bytes from 0x80 up positive. A signed char of 0xFF would be -1 and look like
    // the failure result.
    for (char c : bytes) ASSERT_EQ(putByte(static_cast<uint8_t>(c), out), static_cast<uint8_t>(c));
    EXPECT_EQ(closeStream(out), 0);
    EXPECT_TRUE(sameBytes(drive.contents("new.bin"), bytes));

    Stream* in = openStream("C:\\NEW.BIN", "rb");
    ASSERT_NE(in, nullptr);
    std::string back;
    for (int c; (c = getByte(in)) != -1;) back += static_cast<char>(c);
    EXPECT_TRUE(sameBytes(back, bytes));  // 0xFF comes back as 255, not as the end
    EXPECT_TRUE(streamEnd(in));
    EXPECT_EQ(closeStream(in), 0);
}

TEST_F(Streams, EndOfFileStaysUntilClearedOrMovedFrom) {
    drive.fileWith("AB.TXT", "ab");
    Stream* in = openStream("C:\\AB.TXT", "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(getByte(in), 'a');
    EXPECT_EQ(getByte(in), 'b');
    // Reading the last byte does not set the end; it takes a read that finds nothing, as the next
    // line makes.
    EXPECT_FALSE(streamEnd(in));
    EXPECT_EQ(getByte(in), -1);
    EXPECT_TRUE(streamEnd(in));
    drive.fileWith("AB.TXT", "abc");  // even when the file grows meanwhile
    EXPECT_EQ(getByte(in), -1);
    clearStreamError(in);
    EXPECT_FALSE(streamEnd(in));
    // Clearing the end leaves the position at 2, just after "ab", so the next read finds the byte
    // that was added.
    EXPECT_EQ(getByte(in), 'c');
    EXPECT_EQ(getByte(in), -1);
    ASSERT_EQ(seekStream(in, -1, SeekCurrent), 0);
    EXPECT_FALSE(streamEnd(in));
    EXPECT_EQ(getByte(in), 'c');
    closeStream(in);
}

TEST_F(Streams, ReadingSeeksFromTheCurrentPositionOrTheEnd) {
    const std::string bytes = pattern(LongSize);
    drive.fileWith("DATA.BIN", bytes);
    Stream* in = openStream("C:\\DATA.BIN", "rb");
    ASSERT_NE(in, nullptr);
    // getByte returns 0 to 255, so the expected byte goes through uint8_t before it becomes an
    // int.
    auto byteAt = [&](size_t i) { return static_cast<int>(static_cast<uint8_t>(bytes[i])); };

    ASSERT_EQ(seekStream(in, -3, SeekEnd), 0);
    EXPECT_EQ(getByte(in), byteAt(LongSize - 3));
    ASSERT_EQ(seekStream(in, 0, SeekEnd), 0);
    EXPECT_EQ(getByte(in), -1);

    // Back by the whole length, to offset 0. The size is made signed before it is negated, since
    // an unsigned one would wrap around.
    ASSERT_EQ(seekStream(in, -static_cast<int64_t>(LongSize), SeekEnd), 0);
    for (size_t i = 0; i < 70000; ++i) getByte(in);
    ASSERT_EQ(seekStream(in, -1, SeekCurrent), 0);  // inside the buffer
    EXPECT_EQ(getByte(in), byteAt(69999));
    ASSERT_EQ(seekStream(in, -70000, SeekCurrent), 0);  // behind the buffer
    EXPECT_EQ(getByte(in), byteAt(0));
    // One byte was read at offset 0, so the position is 1, and 1 + 65536 gives 65537.
    ASSERT_EQ(seekStream(in, 65536, SeekCurrent), 0);  // ahead of it
    EXPECT_EQ(getByte(in), byteAt(65537));

    // The position is 65538, so this would land at -34462. The refusal has to leave the position
    // as it was.
    EXPECT_EQ(seekStream(in, -100000, SeekCurrent), -1);  // before the start
    EXPECT_EQ(getByte(in), byteAt(65538));                // and nothing moved
    EXPECT_EQ(seekStream(in, 0, 0), -1);
    closeStream(in);
}

TEST_F(Streams, WritingSeeksOverWhatIsWritten) {
    Stream* out = openStream("C:\\OUT.TXT", "wb");
    ASSERT_NE(out, nullptr);
    for (const char* c = "abcdef"; *c != '\0'; ++c) putByte(*c, out);
    // From 6 back to 4, so 'X' replaces 'e'. The end is still 6, so -1 from there puts 'Y' over
    // 'f', and the last seek makes '!' the seventh byte.
    ASSERT_EQ(seekStream(out, -2, SeekCurrent), 0);
    putByte('X', out);
    // The end is that of all that was written so far, wherever the current position stands and
    // whether or not the bytes have left the buffer.
    ASSERT_EQ(seekStream(out, -1, SeekEnd), 0);
    putByte('Y', out);
    ASSERT_EQ(seekStream(out, 0, SeekEnd), 0);
    putByte('!', out);
    EXPECT_EQ(closeStream(out), 0);
    EXPECT_EQ(drive.contents("out.txt"), "abcdXY!");
}

TEST_F(Streams, ReadingAndWritingTheWrongWayIsAnError) {
    drive.fileWith("IN.TXT", "in");
    Stream* in = openStream("C:\\IN.TXT", "rb");
    Stream* out = openStream("C:\\OUT.TXT", "wb");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(putByte('x', in), -1);
    EXPECT_EQ(getByte(out), -1);
    EXPECT_FALSE(streamEnd(out));  // a failure, not the end
    closeStream(in);
    closeStream(out);
    EXPECT_EQ(drive.contents("IN.TXT"), "in");
}

TEST_F(Streams, RecordsMoveWholeAndAShortEndStillArrives) {
    const std::string bytes = pattern(100);
    drive.fileWith("CFG.BIN", bytes);
    Stream* in = openStream("C:\\CFG.BIN", "rb");
    ASSERT_NE(in, nullptr);
    // Filled with a known letter, so that a byte written past the data that arrived can be told
    // apart.
    std::vector<char> table(36 * 68, 'z');
    // The file's 100 bytes are one record of 68 and 32 of the next: the count is 1, yet all 100
    // bytes are in the table.
    EXPECT_EQ(readRecords(table.data(), 68, 36, in), 1u);
    EXPECT_TRUE(streamEnd(in));
    EXPECT_EQ(std::string(table.data(), 100), bytes);  // the partial record's bytes too
    EXPECT_EQ(table[100], 'z');
    closeStream(in);

    const std::string whole = pattern(36 * 68 + 5);
    Stream* out = openStream("C:\\NEW.CFG", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(writeRecords(whole.data(), 68, 36, out), 36u);
    EXPECT_EQ(writeRecords(whole.data(), 68, 0, out), 0u);
    EXPECT_EQ(closeStream(out), 0);
    EXPECT_EQ(drive.contents("new.cfg"), whole.substr(0, 36 * 68));

    Stream* again = openStream("C:\\NEW.CFG", "rb");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(readRecords(table.data(), 68, 36, again), 36u);
    // All 2448 bytes were read, but nothing has been asked for beyond them, so the end is not
    // known until the next read comes back empty.
    EXPECT_FALSE(streamEnd(again));
    EXPECT_EQ(readRecords(table.data(), 68, 1, again), 0u);
    EXPECT_TRUE(streamEnd(again));
    closeStream(again);

    Stream* big = openStream("C:\\BIG.BIN", "wb");
    ASSERT_NE(big, nullptr);
    const std::string longBytes = pattern(LongSize);
    // 132 records of 1000 bytes: 132,000 bytes cross both 64K boundaries, and no record border
    // falls on either of them.
    EXPECT_EQ(writeRecords(longBytes.data(), 1000, LongSize / 1000, big), LongSize / 1000);
    EXPECT_EQ(closeStream(big), 0);
    EXPECT_TRUE(sameBytes(drive.contents("big.bin"), longBytes.substr(0, LongSize / 1000 * 1000)));
}

class FullDevice : public fixture::DriveTest {
protected:
    // D: on /dev makes D:\FULL the Linux device /dev/full, which opens normally and fails writes
    // as a full disk does.
    void SetUp() override { fixture::startPlatform("C=" + drive.root() + ",D=/dev", drive.root()); }
};

TEST_F(FullDevice, AWriteThatFailsSetsTheErrorAndTheCloseReportsIt) {
    Stream* out = openStream("D:\\FULL", "wb");
    ASSERT_NE(out, nullptr);
    size_t accepted = 0;
    while (putByte('x', out) != -1) ++accepted;
    EXPECT_EQ(accepted, 65536u);  // the buffer takes them; its writing fails
    EXPECT_EQ(putByte('x', out), -1);
    EXPECT_EQ(closeStream(out), -1);

    Stream* small = openStream("D:\\FULL", "wb");
    ASSERT_NE(small, nullptr);
    // Three bytes are merely held, so the write succeeds; the flush is the first to meet the
    // device, and the close reports the loss again.
    EXPECT_EQ(writeRecords("abc", 1, 3, small), 3u);
    EXPECT_EQ(flushStream(small), -1);
    EXPECT_EQ(closeStream(small), -1);
}

// A file size limit makes a regular file fail exactly where a full disk
// would: part of a write goes out, the rest is refused.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes) {
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write fails with an error that the stream can report.
        oldAction_ = signal(SIGXFSZ, SIG_IGN);
        // Has to come before set, which copies old_ to keep the hard limit.
        getrlimit(RLIMIT_FSIZE, &old_);
        set(bytes);
    }
    ~SizeLimit() {
        // The limit holds for the whole process, so it must not outlive the test. It goes back
        // before the signal's action, so the signal is not deadly while the limit still stands.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldAction_);
    }
    void set(rlim_t bytes) {
        rlimit limit = old_;
        // Only the soft limit is lowered. A process without privileges may raise that again up to
        // the hard limit, which lift and the destructor need.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    void lift() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_;
    sighandler_t oldAction_;
};

// The copy's way of writing: a failed byte is stepped back over and
// written again, at most `tries` times in a row. `roomAfterFailure` lifts
// the limit when the first write fails, as if space had been freed.
bool writeWithRetries(Stream* out, const std::string& bytes, int tries, SizeLimit* roomAfterFailure) {
    for (char c : bytes) {
        int failures = 0;
        while (putByte(static_cast<uint8_t>(c), out) == -1) {
            if (roomAfterFailure != nullptr) roomAfterFailure->lift();
            // A putByte that fails still counts its byte as passed, so without the step back the
            // retry would write the byte a second time.
            if (seekStream(out, -1, SeekCurrent) != 0) return false;
            // Failures are counted per byte, starting from 0 for the next one. With 10 tries, the
            // tenth failure in a row gives up.
            if (++failures == tries) return false;
        }
    }
    return true;
}

// Where the limit falls: inside a buffer's writing (part of it goes out), or
// where a buffer's writing begins (none of it does).
class WriteRetry : public Streams, public ::testing::WithParamInterface<rlim_t> {};

TEST_P(WriteRetry, AFailedWriteKeepsItsBytesForTheRetry) {
    const std::string bytes = pattern(LongSize);
    {
        // The block ends the limit before the file is compared, and the close inside it still has
        // to write the last held bytes.
        SizeLimit limit(GetParam());
        Stream* out = openStream("C:\\RETRY.BIN", "wb");
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(writeWithRetries(out, bytes, 10, &limit));
        EXPECT_EQ(closeStream(out), 0);
    }
    EXPECT_TRUE(sameBytes(drive.contents("retry.bin"), bytes));  // every byte once, in order
}

// At 100000 the second buffer's writing gets 100000 - 65536 = 34464 bytes out before it is
// refused, and the retry must not send those again. At 65536 the first buffer fits exactly and the
// second gets nothing out.
INSTANTIATE_TEST_SUITE_P(Limits, WriteRetry, ::testing::Values(rlim_t{100000}, rlim_t{65536}));

TEST_F(Streams, AWriteThatKeepsFailingLeavesTheGoodPartAndTheCloseFails) {
    const std::string bytes = pattern(LongSize);
    {
        SizeLimit limit(100000);
        Stream* out = openStream("C:\\PART.BIN", "wb");
        ASSERT_NE(out, nullptr);
        // With no SizeLimit passed nothing lifts the limit, so one byte fails ten times and the
        // writing stops there.
        EXPECT_FALSE(writeWithRetries(out, bytes, 10, nullptr));
        EXPECT_EQ(closeStream(out), -1);
    }
    // The first 65536 bytes and the 34464 that still fitted stay in the file, in order. The
    // repeated tries neither add to them nor damage them.
    EXPECT_TRUE(sameBytes(drive.contents("part.bin"), bytes.substr(0, 100000)));
}

}  // namespace
