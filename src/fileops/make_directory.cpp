#include "fileops/make_directory.h"

#include "platform/platform.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/popup.h"

namespace {

constexpr int DirectoryNameLength = 100;

}  // namespace

Outcome makeNewDirectory() {
    char name[DirectoryNameLength + 1] = {};
    openPopup(PopupKind::InputLine);
    writeText("   Enter directory to create  :  ");
    editLine(0, name, DirectoryNameLength);
    closePopup();
    if (makeDirectory(name) != 0) {
        showFailed();
        return {.strays = StrayKeys::Reset};
    }
    return {.redo = Redo::Listing, .strays = StrayKeys::Reset};
}
