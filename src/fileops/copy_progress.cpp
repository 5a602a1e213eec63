#include "fileops/copy_progress.h"

#include <cstdint>

#include "platform/platform.h"
#include "ui/popup.h"

namespace {

// Between two looks at the clock: small enough for a slow disk to show
// progress a few times a second, large enough to cost nothing on a fast one.
constexpr uint64_t StepBytes = uint64_t{4} << 20;
constexpr uint64_t QuietMilliseconds = 1000;
constexpr uint64_t RedrawMilliseconds = 250;
// Rows and columns inside the box.
constexpr int FiguresRow = 5, BarRow = 6, BarLeft = 3, BarCells = 27;
constexpr char BarDone = '\xDB', BarToDo = '\xB0';  // a full block, a light shade
// Totals from here on are told in megabytes, smaller ones in kilobytes.
constexpr uint64_t MegabyteTotals = uint64_t{10} << 20;

enum class Box : uint8_t { NotYet, Shown, NoRoom };

int digits(uint64_t number) {
    int count = 1;
    while (number >= 10) {
        number /= 10;
        ++count;
    }
    return count;
}

// False when there is no memory for the box's save area: the progress is
// then not shown at all, rather than written over the listing.
bool openBox(const char* name) {
    openPopup(PopupKind::ConfirmBox);
    if (!popups.active) return false;
    writeText("\r\n   Copying  :\n\n");
    writeFormatted("\r         %s", name);
    return true;
}

void drawProgress(const CopyJob& job) {
    // A source that grew meanwhile is copied as it is now; the figures stop
    // at the size it had.
    uint64_t done = job.done < job.total ? job.done : job.total;
    bool megabytes = job.total >= MegabyteTotals;
    int shift = megabytes ? 20 : 10;
    unsigned long long total = job.total >> shift;
    gotoXY(1, FiguresRow);
    writeFormatted("   %*llu of %llu %s", digits(total), static_cast<unsigned long long>(done >> shift),
                   total, megabytes ? "MB" : "KB");
    int filled =
        job.total == 0 ? BarCells : static_cast<int>(static_cast<double>(done) / job.total * BarCells);
    gotoXY(BarLeft, BarRow);
    for (int cell = 0; cell < BarCells; ++cell) writeChar(cell < filled ? BarDone : BarToDo);
    showScreen();
}

}  // namespace

CopyResult copyShowingProgress(char* source, char* destination, Durability durability) {
    CopyJob job;
    beginCopy(&job, source, destination, durability);
    uint64_t startedAt = clockMilliseconds();
    uint64_t drawnAt = 0;
    Box box = Box::NotYet;
    while (continueCopy(&job, StepBytes)) {
        uint64_t now = clockMilliseconds();
        bool due = false;
        if (box == Box::NotYet && now - startedAt >= QuietMilliseconds) {
            box = openBox(source) ? Box::Shown : Box::NoRoom;
            due = true;
        } else if (now - drawnAt >= RedrawMilliseconds) {
            due = true;
        }
        if (box == Box::Shown && due) {
            drawProgress(job);
            drawnAt = now;
        }
    }
    // What is left, putting the copy in place (and, before a move, the wait
    // for the disk), happens under the figures as they stand at the end.
    if (box == Box::Shown) drawProgress(job);
    CopyResult result = finishCopy(&job);
    if (box == Box::Shown) closePopup();
    return result;
}
