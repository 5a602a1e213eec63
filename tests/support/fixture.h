// Shared test fixture for every test folder (ui, dirmodel, view, fileops,
// launcher, shell): real folders and files in a temporary directory, mapped
// as drive C, with the platform started on the headless console.
//
// Typical use:
//     class MyTest : public fixture::DriveTest {};
//     TEST_F(MyTest, Something) {
//         drive.folder("DOS");
//         drive.file("DOS/EDIT.COM", 1234);
//         startIn("DOS");            // platform started, current dir C:\DOS
//         ...
//     }
// Add files and folders before startIn (or at any time: the program sees
// the disk as it is when it looks). Keys go to headless::pushKey and friends
// after startIn, which resets the headless device.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fixture {

// A fresh host folder under the system's temporary directory, removed with
// all it holds when the object goes. Relative paths use '/'.
//
// The platform lists a folder in creation order (birth time, then inode),
// and the file system's clock moves in ticks of a few milliseconds, so that
// entries made in one tick would list in inode order, which the reuse of
// freed inodes makes unpredictable. file, fileWith and folder therefore
// make each entry in a tick of its own (about 4 ms an entry), so that it
// lists after everything made before it. For many entries whose order does
// not matter, set keepCreationOrder to false first.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool keepCreationOrder = true;

    const std::string& root() const { return root_; }
    std::string host(const std::string& relative) const;
    // A file of `size` bytes (the byte 'x'), or with exactly `contents`.
    void file(const std::string& relative, size_t size = 0) const;
    void fileWith(const std::string& relative, const std::string& contents) const;
    void folder(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    std::string contents(const std::string& relative) const;

private:
    // Remakes the entry just made until its birth time is past the last one.
    void afterMaking(const std::string& host, bool isFolder, const std::string& contents) const;

    std::string root_;
};

// Waits until the file system's clock has moved past everything made so
// far, by the fixture or anything else: an entry made next, by a test or by
// the program, lists after them all.
void nextTick();

// Maps the drives (JOX_DRIVES syntax, "C=/tmp/x,D=/tmp/y"), sets or clears
// the heap budget (JOX_HEAP; 0 leaves the default), makes `hostFolder` the
// working directory, resets the headless device and the program state and
// starts the platform. startPath is then the start drive and directory, as
// start-up builds it.
void startPlatform(const std::string& drives, const std::string& hostFolder, size_t heapBudget = 0);

// One temporary folder as drive C. The working directory is put back and the
// folder removed after each test.
class DriveTest : public ::testing::Test {
protected:
    DriveTest();
    ~DriveTest() override;

    // startPlatform with C = drive and the working directory drive/relative.
    void startIn(const std::string& relative = "", size_t heapBudget = 0);

    TempFolder drive;

private:
    std::string savedWorkingDirectory_;
};

// The screen cells of a rectangle (1-based, inclusive), character and
// attribute each, for comparing what a popup covered before and after.
std::string cellsOf(int left, int top, int right, int bottom);
// Fills the whole screen with a pattern that differs from cell to cell, in
// character and attribute, so that a cell restored to the wrong place shows.
void paintPattern();
// `count` characters of a screen row from `column` on.
std::string textAt(int column, int row, int count);
// The text without the blanks at its end.
std::string trimmed(const std::string& text);
// The key pressed `times` times, after the keys pushed before.
void pushRepeated(uint16_t key, int times);

}  // namespace fixture
