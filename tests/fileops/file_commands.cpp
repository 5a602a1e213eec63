/*
 * Puts a mapped host folder on screen as a listing, feeds keys to the key handler, and reads the
 * outcome back from the screen, the entry table or the host disk. Call show first: it starts the
 * platform and fills the program-wide directory and listing state that the static helpers read.
 * The host helpers look at the disk directly, past the program's own view of it.
 */
#include "file_commands.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "dirmodel/entry_table.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/browser_state.h"
#include "shell/main_loop.h"
#include "support/view_fixture.h"
#include "view/refresh.h"
#include "view/selection.h"

namespace filecommands {

void FileCommands::TearDown() { releaseEntryTable(); }

void FileCommands::show(const std::string& relative, const std::string& moreDrives) {
    fixture::startPlatform("C=" + drive.root() + (moreDrives.empty() ? "" : "," + moreDrives),
                           drive.host(relative));
    // The mask must be in place before the redo, which scans with it.
    std::strcpy(directory.fileMask, "*.*");
    redo({.redo = Redo::ListingFromTop});
    shell.strayKeyCount = 0;
}

void FileCommands::selectEntry(int32_t index) {
    while (listing.selectedIndex < index) moveDown();
}

void FileCommands::press(uint16_t key) { handleKey(key); }
void FileCommands::press(char letter) { handleKey(keys::ascii(letter)); }

// A page has two columns of 16 rows from row 4: with topIndex 0, entry 17 has offset 17, so
// columns 41 to 80 of row 5.
int FileCommands::rowColour(int32_t index) {
    int32_t offset = index - listing.topIndex;
    int left = offset < 16 ? 1 : 41;
    return viewfixture::uniformAttribute(left, left + 39, 4 + offset % 16);
}

std::vector<std::string> FileCommands::listedNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i <= directory.lastIndex; ++i) names.push_back(composeName(i));
    return names;
}

int FileCommands::attributeOnDisk(const char* name) {
    FindRecord found;
    return findFirst(name, EveryAttribute, &found) == 0 ? found.attribute : -1;
}

std::string FileCommands::messageLine() { return fixture::textAt(25, 12, 31); }

std::string FileCommands::recordOf(const std::string& relative) const {
    char value[64];
    // The value comes without a terminating zero, so the string is built from the returned length.
    ssize_t length = lgetxattr(drive.host(relative).c_str(), "user.DOSATTRIB", value, sizeof value);
    return length < 0 ? "<none>" : std::string(value, static_cast<size_t>(length));
}

mode_t FileCommands::modeOf(const std::string& relative) const {
    struct stat facts;
    return lstat(drive.host(relative).c_str(), &facts) == 0 ? facts.st_mode & 07777 : 0;
}

bool FileCommands::hostExists(const std::string& relative) const {
    struct stat facts;
    return lstat(drive.host(relative).c_str(), &facts) == 0;
}

void FileCommands::link(const std::string& target, const std::string& at) const {
    std::filesystem::create_symlink(drive.host(target), drive.host(at));
}


}  // namespace filecommands
