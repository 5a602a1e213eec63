/*
 * Gives tests real files on disk and a freshly started platform to look at them with. Entries are
 * made one by one and made again until the file system stamps each later than the one before; the
 * latest stamp is kept in one variable that the folders and nextTick share. A test then starts the
 * platform, which changes the environment and the working directory of the whole process, and
 * queues its keys only after that, because the start resets the headless device. The helpers at
 * the end read and paint the headless screen in 1-based columns and rows.
 */
#include "support/fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"

namespace fs = std::filesystem;

namespace fixture {

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "jox-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a buffer of its own that
    // ends in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    // Symbolic links are resolved, so that host paths built from the root compare equal to what
    // the system reports for the working directory.
    root_ = fs::canonical(name.data()).string();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Read-only files and folders must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(root_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

std::string TempFolder::host(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
}

void TempFolder::file(const std::string& relative, size_t size) const {
    fileWith(relative, std::string(size, 'x'));
}

namespace {

// Birth time, in nanoseconds, of the newest entry made in order. It is shared by all TempFolder
// objects, so order holds across them too.
int64_t lastBirth;

// Nanoseconds since the epoch: 2 s and 5 ns give 2000000005. The mask is checked because statx can
// succeed on a file system that keeps no birth times.
int64_t birthTime(const std::string& host) {
    struct statx status;
    if (statx(AT_FDCWD, host.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &status) != 0 ||
        (status.stx_mask & STATX_BTIME) == 0)
        return INT64_MAX;  // no birth times here: nothing to wait for
    return status.stx_btime.tv_sec * int64_t{1000000000} + status.stx_btime.tv_nsec;
}

// Makes one entry, whose parent has to exist already. An existing folder is an error, while an
// existing file is emptied and written again.
void make(const std::string& host, bool isFolder, const std::string& contents) {
    if (isFolder) {
        if (!fs::create_directory(host)) throw std::runtime_error("cannot make " + host);
        return;
    }
    std::ofstream out(host, std::ios::binary);
    out << contents;
    if (!out) throw std::runtime_error("cannot write " + host);
}

}  // namespace

// A birth time cannot be set, so an entry stamped too early is removed and made anew. With
// lastBirth at 1000, an entry born at 1000 goes, and one born at 1004 stays and becomes the new
// lastBirth. Rewriting an older file keeps its birth time, so it is replaced as well and moves to
// the end of the listing.
void TempFolder::afterMaking(const std::string& host, bool isFolder, const std::string& contents) const {
    if (!keepCreationOrder) return;
    for (;;) {
        int64_t birth = birthTime(host);
        if (birth == INT64_MAX) return;
        if (birth > lastBirth) {
            lastBirth = birth;
            return;
        }
        fs::remove(host);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        make(host, isFolder, contents);
    }
}

void TempFolder::fileWith(const std::string& relative, const std::string& contents) const {
    make(host(relative), false, contents);
    afterMaking(host(relative), false, contents);
}

void TempFolder::folder(const std::string& relative) const {
    // One level at a time, each in its own tick.
    size_t slash = 0;
    // For src/lib the first round finds the slash at 3 and makes src, the second finds none and
    // makes src/lib. Levels that exist are skipped and keep their place in the order; continue
    // still goes through the loop condition.
    do {
        slash = relative.find('/', slash + 1);
        std::string part = relative.substr(0, slash);
        if (fs::exists(host(part))) continue;
        make(host(part), true, "");
        afterMaking(host(part), true, "");
    } while (slash != std::string::npos);
}

bool TempFolder::exists(const std::string& relative) const { return fs::exists(host(relative)); }

std::string TempFolder::contents(const std::string& relative) const {
    std::ifstream in(host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void nextTick() {
    // The file system stamps a new entry from its own clock, which may run
    // ahead of any clock a test can read (other processes' questions about
    // times make it finer for a moment): so ask it, with entries of its own,
    // until it stamps one later than one stamped after all that came before.
    std::string probe = (fs::temp_directory_path() / ("jox-tick-" + std::to_string(getpid()))).string();
    // The probe is removed after each reading, so the next call makes a new entry with a new birth
    // time.
    auto stamp = [&probe] {
        make(probe, false, "");
        int64_t birth = birthTime(probe);
        fs::remove(probe);
        return birth;
    };
    int64_t past = std::max(lastBirth, stamp());
    if (past == INT64_MAX) return;  // no birth times here: nothing to wait for
    int64_t now;
    while ((now = stamp()) <= past) std::this_thread::sleep_for(std::chrono::microseconds(500));
    lastBirth = now;
}

void startPlatform(const std::string& drives, const std::string& hostFolder, size_t heapBudget) {
    setenv("JOX_DRIVES", drives.c_str(), 1);
    if (heapBudget != 0)
        setenv("JOX_HEAP", std::to_string(heapBudget).c_str(), 1);
    else
        unsetenv("JOX_HEAP");
    fs::current_path(hostFolder);
    headless::reset();
    resetBrowserState();
    platformStart(headless::device);

    // As start-up builds it: drive letter, ":\", the directory.
    char folder[65] = {};
    getCurrentDirectory(folder);
    // Drive numbers count from A as 0, so 2 gives C. At the root folder is empty and the result is
    // C:\.
    std::string start = std::string(1, static_cast<char>('A' + getCurrentDrive())) + ":\\" + folder;
    // copy adds no null at the end, so this relies on startPath being zero beyond the text after
    // the reset above.
    start.copy(directory.startPath, PathSize - 1);
}

DriveTest::DriveTest() : savedWorkingDirectory_(fs::current_path().string()) {}

// The body runs before the member drive is destroyed, so the process has left the temporary folder
// by the time it is removed.
DriveTest::~DriveTest() {
    std::error_code ignored;
    fs::current_path(savedWorkingDirectory_, ignored);
}

void DriveTest::startIn(const std::string& relative, size_t heapBudget) {
    startPlatform("C=" + drive.root(), drive.host(relative), heapBudget);
}

std::string cellsOf(int left, int top, int right, int bottom) {
    std::string cells;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            cells += static_cast<char>(headless::cellChar(column, row));
            cells += static_cast<char>(headless::cellAttribute(column, row));
        }
    return cells;
}

void paintPattern() {
    std::vector<uint8_t> cells;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            // Characters run from 33 to 122 and attributes from 1 to 127, so the blink bit stays
            // clear. Row 1, column 1 gives 33 + 81 % 90 = 114 and 1 + 8 = 9. The cell below gets
            // 104 and 16, so a shift by one row shows too.
            cells.push_back(static_cast<uint8_t>('!' + (row * 80 + column) % 90));
            cells.push_back(static_cast<uint8_t>(1 + (row * 7 + column) % 127));
        }
    restoreRect(1, 1, 80, 25, cells.data());
}

std::string textAt(int column, int row, int count) { return headless::rowText(row).substr(column - 1, count); }

// For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an
// empty string.
std::string trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

void pushRepeated(uint16_t key, int times) {
    for (int i = 0; i < times; ++i) headless::pushKey(key);
}

}  // namespace fixture
