// The listing: row formats, colours by attribute, the selection bar, pages
// of the two layouts, and rows that end in the last cell of their column.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"

namespace {

using fixture::textAt;
using headless::pushCheck;
using headless::pushKey;
using viewfixture::setModified;
using viewfixture::uniformAttribute;

constexpr int FirstRow = 4;  // screen row of row 1 of every column

class Listing : public fixture::DriveTest {
protected:
    // Files F00 to F<count - 1>, listed in this order.
    void numberedFiles(int count, int from = 0) {
        // A second argument shifts the numbers: numberedFiles(15, 16) makes F16 to F30, leaving
        // entry 15 to another file.
        for (int i = from; i < from + count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%02d", i);
            drive.file(name);
        }
    }
};

TEST_F(Listing, RowsInTheFourFormats) {
    drive.file("readme.txt", 1234);
    setModified(drive.host("readme.txt"), 1992, 3, 7, 9, 5);
    drive.folder("docs");
    setModified(drive.host("docs"), 1999, 12, 31, 23, 59);
    drive.file("noext", 7);
    setModified(drive.host("noext"), 2001, 10, 2, 14, 30);
    startIn();

    // The check is queued among the keys and runs inside runJox, so these rows are compared before
    // the '+' below changes the layout.
    pushCheck([] {
        // Numbers below ten are padded with a space, so the time 9:05 ends in "9: 5". The year
        // counts from 1900: 2001 shows as 101 in the third row and takes the cell left blank after
        // a two-digit year.
        EXPECT_EQ(textAt(1, FirstRow, 40), "   README.TXT     1234  3- 7-92    9: 5 ");
        EXPECT_EQ(textAt(1, FirstRow + 1, 40), "     DOCS        <DIR> 12-31-99   23:59 ");
        EXPECT_EQ(textAt(1, FirstRow + 2, 40), "    NOEXT            7 10- 2-101   14:30");
    });
    pushKey(keys::ascii('+'));
    pushCheck([] {
        EXPECT_EQ(textAt(1, FirstRow, 27), "   README.TXT     1234     ");
        EXPECT_EQ(textAt(1, FirstRow + 1, 27), "     DOCS        <DIR>     ");
        EXPECT_EQ(textAt(1, FirstRow + 2, 27), "    NOEXT            7     ");
    });
    viewfixture::runJox();
}

TEST_F(Listing, YearHundredAndWideSizesStopAtTheColumnEdge) {
    numberedFiles(15);
    // Entry 15, on the last row of the first column: 40 characters in 40 cells.
    drive.file("new.txt", 5);
    setModified(drive.host("new.txt"), 2000, 1, 1, 0, 0);
    numberedFiles(15, 16);
    // Entry 31, the last cell of the screen row: 8 digits and year 100 make
    // 41 characters, cut at the edge.
    viewfixture::sparseFile(drive, "big.dat", 12345678);
    setModified(drive.host("big.dat"), 2000, 1, 1, 0, 0);
    startIn();

    pushCheck([] {
        EXPECT_EQ(textAt(1, FirstRow + 15, 40), "      NEW.TXT        5  1- 1-100    0: 0");
        // The eighth digit pushes everything after it one cell to the right, so the last 0 of the
        // time finds no cell. Were it written, it would wrap or scroll, which the checks below
        // would show.
        EXPECT_EQ(textAt(41, FirstRow + 15, 40), "      BIG.DAT  12345678  1- 1-100    0: ");
        // Nothing moved: the rows above are where they were, and the
        // blank black row below the listing is untouched.
        EXPECT_EQ(textAt(1, FirstRow, 9), "      F00");
        EXPECT_EQ(textAt(41, FirstRow, 9), "      F16");
        EXPECT_EQ(textAt(1, FirstRow + 14, 9), "      F14");
        EXPECT_EQ(headless::rowText(20), std::string(80, ' '));
        EXPECT_EQ(uniformAttribute(1, 80, 20), 0x07);
    });
    viewfixture::runJox();
}

TEST_F(Listing, DirectoryOnTheLastRowOfBrief3FillsItWithoutScrolling) {
    // 47 files and one folder make 48 entries, three columns of 16, so LASTDIR gets the last row
    // of the third.
    numberedFiles(47);
    drive.folder("lastdir");
    startIn();

    pushKey(keys::ascii('+'));
    pushCheck([] {
        EXPECT_EQ(textAt(58, FirstRow + 15, 23), "  LASTDIR        <DIR> ");
        for (int row = 1; row <= 15; ++row) {
            char name[32];
            // The third column begins with entry 32: row 1 gives 31 + 1, F32, and row 15 gives
            // F46. A scroll would shift them.
            std::snprintf(name, sizeof name, "      F%02d", 31 + row);
            EXPECT_EQ(textAt(58, FirstRow + row - 1, 9), name) << "row " << row;
        }
        EXPECT_EQ(headless::rowText(20), std::string(80, ' '));
    });
    viewfixture::runJox();
}

// The attribute field holds DOS bits: 0x01 read-only, 0x02 hidden, 0x04 system, 0x10 directory,
// 0x20 archive. The normal field is the screen attribute of a row without the bar, background in
// the high four bits. Read-only with system, 0x05, gives 0x34.
struct ColourCase {
    const char* name;
    bool folder;
    uint8_t attribute;
    uint8_t normal;
};

// Hidden wins over read-only, read-only over system; directory and archive
// bits play no part.
constexpr ColourCase ColourCases[] = {
    {"hidro.txt", false, 0x03, 0x3E},  {"rosys.txt", false, 0x05, 0x34}, {"sysdir", true, 0x14, 0x30},
    {"arch.txt", false, 0x20, 0x31},   {"plain", true, 0x10, 0x31},      {"hidden.txt", false, 0x22, 0x3E},
    {"system.txt", false, 0x24, 0x30}, {"ro.txt", false, 0x21, 0x34},
};

TEST_F(Listing, RowColourFollowsTheAttributesAndTheBarSwapsIt) {
    // Entries are created in table order, which is also the listing order, so case i stands on
    // screen row FirstRow + i.
    for (const ColourCase& c : ColourCases) {
        if (c.folder)
            drive.folder(c.name);
        else
            drive.file(c.name);
        viewfixture::setDosAttributes(drive.host(c.name), c.attribute);
    }
    startIn();

    constexpr int count = sizeof ColourCases / sizeof ColourCases[0];
    pushCheck([] {
        // Row 0 is left out because the bar stands on it from the start.
        for (int i = 1; i < count; ++i)
            EXPECT_EQ(uniformAttribute(1, 40, FirstRow + i), ColourCases[i].normal) << ColourCases[i].name;
    });
    for (int i = 0; i < count; ++i) {
        if (i > 0) pushKey(keys::Down);
        // The index is copied because the check runs in runJox, after this loop has ended.
        pushCheck([i] {
            const ColourCase& c = ColourCases[i];
            // Foreground and background change places: 0x3E becomes 0xE3, and 0x31 becomes 0x13.
            int bar = ((c.normal & 0x0F) << 4) | (c.normal >> 4);
            EXPECT_EQ(uniformAttribute(1, 40, FirstRow + i), bar) << c.name;
            if (i > 0) {
                EXPECT_EQ(uniformAttribute(1, 40, FirstRow + i - 1), ColourCases[i - 1].normal);
            }
        });
    }
    viewfixture::runJox();
}

TEST_F(Listing, SixteenEntriesLeaveTheSecondColumnBlankAndTheWindowOnTheFirst) {
    numberedFiles(16);
    startIn();

    pushCheck([] {
        EXPECT_EQ(textAt(1, FirstRow + 15, 9), "      F15");
        for (int row = FirstRow; row < FirstRow + 16; ++row) EXPECT_EQ(textAt(41, row, 40), std::string(40, ' '));
        EXPECT_EQ(listing.activeColumn, ListingColumn::Full1);
        ScreenInfo window = getScreenInfo();
        // The window must span exactly the first column, 16 rows from FirstRow, although its last
        // row is filled.
        EXPECT_EQ(window.winLeft, 1);
        EXPECT_EQ(window.winRight, 40);
        EXPECT_EQ(window.winTop, 4);
        EXPECT_EQ(window.winBottom, 19);
    });
    viewfixture::runJox();
}

TEST_F(Listing, PagesHoldThirtyTwoEntriesInFullAndFortyEightInBrief) {
    // One entry more than a brief page holds, so each layout has a first entry left off: F32 in
    // full, F48 in brief.
    numberedFiles(49);
    startIn();

    pushCheck([] {
        EXPECT_EQ(textAt(41, FirstRow + 15, 9), "      F31");
        EXPECT_EQ(headless::screenText().find("F32"), std::string::npos);
    });
    pushKey(keys::ascii('+'));
    pushCheck([] {
        EXPECT_EQ(textAt(28, FirstRow + 15, 9), "      F31");
        EXPECT_EQ(textAt(58, FirstRow + 15, 9), "      F47");
        EXPECT_EQ(headless::screenText().find("F48"), std::string::npos);
    });
    viewfixture::runJox();
}

TEST_F(Listing, EmptyListingIsBlankCyanWithNoBar) {
    startIn();

    pushCheck([] {
        // This is the index of the last entry, so -1 means none; the root has no parent entry to
        // list.
        EXPECT_EQ(directory.lastIndex, -1);
        for (int row = FirstRow; row < FirstRow + 16; ++row) {
            EXPECT_EQ(headless::rowText(row), std::string(80, ' '));
            // Only the background is compared, as blanks show no foreground. A bar over a plain
            // row would be 0x13, background 1, and fail here.
            for (int column = 1; column <= 80; ++column)
                EXPECT_EQ(headless::cellAttribute(column, row) >> 4, 3) << column << "," << row;
        }
        EXPECT_EQ(textAt(3, 2, 11), "FILES  :  0");
    });
    viewfixture::runJox();
}

}  // namespace
