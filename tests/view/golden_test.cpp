// Whole screens, cell by cell, against the goldens in golden/: the first
// screen in a folder and its brief listing. The free space of the header
// changes from run to run and is left out.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "support/fixture.h"
#include "support/run_jox.h"
#include "support/view_fixture.h"

namespace {

using viewfixture::setDosAttributes;
using viewfixture::setModified;

class Golden : public fixture::DriveTest {
protected:
    // Folders and files of every colour, with fixed sizes and dates, in
    // more entries than one column holds.
    void showcase() {
        for (const char* name : {"games", "work", "tools"}) {
            drive.folder(name);
            setModified(drive.host(name), 1995, 6, 15, 12, 0);
        }
        struct File {
            const char* name;
            uint64_t size;
            int year, month, day, hour, minute;
            uint8_t attribute;
        };
        const File files[] = {
            {"autoexec.bat", 312, 1993, 2, 14, 8, 30, 0x20},
            {"config.sys", 187, 1993, 2, 14, 8, 31, 0x20},
            {"command.com", 54619, 1994, 5, 31, 6, 22, 0x21},
            {"io.sys", 40566, 1994, 5, 31, 6, 22, 0x27},
            {"msdos.sys", 38138, 1994, 5, 31, 6, 22, 0x07},
            {"readme.txt", 1024, 1999, 12, 31, 23, 59, 0x20},
            {"y2k.txt", 2000, 2000, 1, 1, 0, 0, 0x20},
            {"huge.dat", 123456789, 2003, 7, 4, 16, 45, 0x20},
            {"secret.doc", 4096, 1998, 9, 9, 9, 9, 0x22},
            {"notes", 77, 2024, 11, 30, 10, 5, 0x00},
        };
        for (const File& f : files) {
            viewfixture::sparseFile(drive, f.name, f.size);
            setDosAttributes(drive.host(f.name), f.attribute);
            setModified(drive.host(f.name), f.year, f.month, f.day, f.hour, f.minute);
        }
        drive.folder("old");
        setDosAttributes(drive.host("old"), 0x12);
        setModified(drive.host("old"), 1988, 4, 1, 17, 15);
        for (int i = 0; i < 12; ++i) {
            std::string name = "page" + std::to_string(i) + ".txt";
            viewfixture::sparseFile(drive, name, 100 * i);
            setModified(drive.host(name), 2010 + i, 1 + i, 10 + i, i, 5 * i);
        }
    }
};

TEST_F(Golden, FirstScreen) {
    showcase();
    startIn();
    headless::pushCheck([] { viewfixture::expectGoldenScreen("first_screen", viewfixture::FreeSpaceField); });
    viewfixture::runJox();
}

TEST_F(Golden, BriefListing) {
    showcase();
    startIn();
    headless::pushKey(keys::ascii('+'));
    headless::pushKey(keys::Right);
    headless::pushKey(keys::Down);
    headless::pushCheck([] { viewfixture::expectGoldenScreen("brief_listing", viewfixture::FreeSpaceField); });
    viewfixture::runJox();
}

}  // namespace
