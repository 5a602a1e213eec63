// Helpers for the listing, header and shell tests: entries with fixed dates,
// sizes and DOS attributes on the fixture drive, runs of the whole program,
// and screens compared with stored goldens.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/fixture.h"

namespace viewfixture {

// The modification time of a host file or folder, in local time.
void setModified(const std::string& host, int year, int month, int day, int hour, int minute);
// Hidden, system and archive as the DOS attribute record of the entry;
// read-only as the write permission of a file.
void setDosAttributes(const std::string& host, uint8_t attribute);
// A file of `size` bytes that takes no room on the disk, made in its turn
// like the drive's other entries.
void sparseFile(const fixture::TempFolder& drive, const std::string& relative, uint64_t size);

// `jox` with these arguments on the headless console, with the keys and
// checks scripted before; the exit code (-1 when the script ran out). The
// user has a configuration file (support/user_configuration.h).
int runJox(std::initializer_list<const char*> arguments = {});

// The screen as text and attribute layers, one line per row; the cells of
// `maskRow` from `maskColumn` on are left out of both (a figure that
// changes from run to run, such as the free space).
struct ScreenMask {
    int row = 0;
    int column = 0;
};
std::string screenLayers(ScreenMask mask = {});
// Compares the screen cell by cell with tests/view/golden/<name>.txt;
// JOX_UPDATE_GOLDEN=1 in the environment writes the file instead.
void expectGoldenScreen(const std::string& name, ScreenMask mask = {});

// The free-space figure of the header: row 2 from column 64 on.
constexpr ScreenMask FreeSpaceField{2, 64};

// The attributes of the cells from `left` to `right` of a screen row, when
// they are all the same; -1 otherwise.
int uniformAttribute(int left, int right, int row);

}  // namespace viewfixture
