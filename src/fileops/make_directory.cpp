/*
 * Prompts for a name and passes it on untested, even when empty; the status of makeDirectory alone
 * decides between the failure message and a new scan.
 */
#include "fileops/make_directory.h"

#include "platform/platform.h"
#include "ui/line_editor.h"
#include "ui/messages.h"

namespace {

constexpr int DirectoryNameLength = 100;

}  // namespace

Outcome makeNewDirectory() {
    char name[DirectoryNameLength + 1] = {};
    promptInLine("   Enter directory to create  :  ", name, DirectoryNameLength);
    if (makeDirectory(name) != 0) {
        showFailed();
        return {.strays = StrayKeys::Reset};
    }
    return {.redo = Redo::Listing, .strays = StrayKeys::Reset};
}
