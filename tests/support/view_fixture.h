// Helpers for the listing, header and shell tests: entries with fixed dates,
// sizes and DOS attributes on the fixture drive, runs of the whole program,
// and screens compared with stored goldens.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/fixture.h"
#include "support/golden_screen.h"
#include "support/run_jox.h"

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

// The attributes of the cells from `left` to `right` of a screen row, when
// they are all the same; -1 otherwise.
int uniformAttribute(int left, int right, int row);

}  // namespace viewfixture
