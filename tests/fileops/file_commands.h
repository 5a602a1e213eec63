// What the tests of the file commands share: a listing of real entries on
// drive C, painted as start-up paints it, keys pressed through the main
// loop (key map, redoing, stray-key count), and the screen and the disk
// read back.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/host_files.h"

namespace filecommands {

// A row's colours on the cyan listing: blue normal, yellow hidden, red
// read-only, black system; the selection bar shows them the other way round.
constexpr uint8_t Blue = 0x31, Yellow = 0x3E, Red = 0x34, Black = 0x30;
constexpr uint8_t bar(uint8_t row) { return static_cast<uint8_t>(row << 4 | row >> 4); }

class FileCommands : public fixture::DriveTest {
protected:
    void TearDown() override;

    // C:\<relative> listed from its first entry with the mask *.*, and no
    // stray key counted; `moreDrives` maps others beside C ("D=/tmp/x").
    void show(const std::string& relative = "", const std::string& moreDrives = "");
    static void selectEntry(int32_t index);
    static void press(uint16_t key);
    static void press(char letter);

    // The colour of the row that shows entry `index` on the page (-1 when
    // the row is not of one colour).
    static int rowColour(int32_t index);
    static std::vector<std::string> listedNames();
    // The attribute byte of the entry as the disk gives it now, or -1.
    static int attributeOnDisk(const char* name);
    // The text of the message line (row 12, columns 25 to 55).
    static std::string messageLine();

    std::string recordOf(const std::string& relative) const;  // "<none>" without one
    mode_t modeOf(const std::string& relative) const;
    bool hostExists(const std::string& relative) const;
    void link(const std::string& target, const std::string& at) const;
};

// Makes the file or folder immutable, or mutable again; false where the
// file system or the user cannot.
using hostfiles::inChild;
using hostfiles::setImmutable;
using hostfiles::Skipped;

}  // namespace filecommands
