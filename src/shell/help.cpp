/*
 * Paints a summary of the commands into a full-screen popup, waits for a key and closes the popup
 * again. The lines come from a table that pairs each text with its row, and all but one are
 * centred.
 */
#include "shell/help.h"

#include "core/colours.h"
#include "platform/platform.h"
#include "ui/centred_text.h"
#include "ui/popup.h"

namespace {

struct HelpLine {
    int row;
    const char* text;
};

// The blanks at the ends count: they bring the lines of a block to one length, 48 characters in
// rows 6 to 12, so that centring gives them a common left edge.
constexpr HelpLine CommandLines[] = {
    {6, "H  - Hide a file or directory.          (yellow)"},
    {7, "N  - Make a file or directory normal.    (blue) "},
    {8, "E  - Make a file read-only.               (red) "},
    {9, "T  - Make a file a system file.          (black)"},
    {11, "-  - Show all file information (default).       "},
    {12, "+  - Show only name and size (no time and date)."},
    {14, "P  - Change the current path.        A  - Change the current mask.   "},
    {15, "D  - Delete a file or directory.     R  - Rename a file or directory."},
    {16, "C  - Copy a file.                    M  - Move a file.               "},
    {17, "K  - Make a directory.               G  - Turn off/on delete guard.  "},
    {18, "?  - This help screen."},
    {20, "The escape key exits this program,"},
    {21, "or use the \"X\" key to exit in the current directory."},
    {23, "The arrow keys allow movement through directories, the carriage return"},
    {24, "runs programs, and the tab key allows you to change the configuration. "},
};

// Row 18 stands in line with the left halves of the rows above it.
constexpr int ShortLineRow = 18;
// Rows 14 to 17 are 69 characters long; centred in 80 columns they have 5 blanks before them and
// begin in column 6.
constexpr int ShortLineColumn = 6;

}  // namespace

Outcome showHelp() {
    openPopup(PopupKind::FullScreen);
    setAttribute(colours(Red, Cyan));
    clearWindow();
    showCentered("JOX  version 1.5", 2);
    setAttribute(colours(Blue, Cyan));
    for (const HelpLine& line : CommandLines) {
        if (line.row == ShortLineRow) {
            gotoXY(ShortLineColumn, line.row);
            writeText(line.text);
        } else {
            showCentered(line.text, line.row);
        }
    }
    readChar();
    closePopup();
    return {.strays = StrayKeys::Reset};
}
