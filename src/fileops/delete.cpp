#include "fileops/delete.h"

#include <cstdint>

#include "core/field_sizes.h"
#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "fileops/attributes.h"
#include "fileops/fileops_state.h"
#include "fileops/tree_removal.h"
#include "platform/platform.h"
#include "ui/answer.h"
#include "ui/messages.h"
#include "ui/popup.h"
#include "view/listing_state.h"
#include "view/selection.h"

namespace {

constexpr char YesNoEscape[] = "yn\x1b";

// The question's answer, read while the box is open, which is closed as
// soon as the answer comes.
bool answeredYes() {
    bool yes = readAnswer(YesNoEscape) == 'y';
    closePopup();
    return yes;
}

// While the guard is on: the question, the name under it in `nameFormat`,
// and the answer. Without the guard the answer is yes.
bool deletionConfirmed(const char* question, const char* nameFormat, const char* name) {
    if (!fileops.deleteGuard) return true;
    openPopup(PopupKind::ConfirmBox);
    writeText(question);
    writeFormatted(nameFormat, name);
    writeText("\r\n\n         ( y / n )");
    return answeredYes();
}

// The selected file off the disk. True when it is gone.
bool removeSelectedFile() {
    int32_t index = listing.selectedIndex;
    uint8_t attribute = directory.entryTable[index].attribute;
    bool cleared = false;
    if (isHidden(index) || isReadOnly(index)) {
        if (makeSelectedNormal() != 0) return false;
        cleared = true;
    }
    if (deleteFile(selectedName()) == 0) return true;
    // A refused delete leaves the file as it was.
    if (cleared) {
        setAttributes(selectedName(), attribute);
        rereadAttribute();
    }
    return false;
}

// The selected entry went: the one after it takes its place, or, when it
// was the last, the one before it.
void stepBackFromTheLast() {
    if (listing.selectedIndex == directory.lastIndex) stepBack();
}

}  // namespace

Outcome deleteSelectedFile() {
    char name[ComposedNameSize];
    copyText(name, sizeof name, selectedName());
    if (!deletionConfirmed("\n\r      Delete this file ?\n\n", "\r        %s", name) || !removeSelectedFile())
        return {.redo = Redo::SelectedRow, .strays = StrayKeys::Reset};
    stepBackFromTheLast();
    return {.redo = Redo::Listing, .strays = StrayKeys::Reset};
}

Outcome deleteSelectedTree() {
    char name[ComposedNameSize];
    copyText(name, sizeof name, selectedName());
    if (!deletionConfirmed("\r\n   Delete this directory ?\n\n", "\r            %s", name))
        return {.strays = StrayKeys::Reset};
    if (!removeSelectedTree()) showFailed();
    stepBackFromTheLast();
    return {.redo = Redo::Listing, .strays = StrayKeys::Reset};
}

Outcome toggleDeleteGuard() {
    openPopup(PopupKind::ConfirmBox);
    writeText(fileops.deleteGuard ? "\r\n   Stop \"( y / n )\" question\n"
                                  : "\r\n  Install \"( y / n )\" question\n");
    writeText("\r\n   before deleting things  ?\n");
    writeText("\r\n         ( y / n )");
    if (answeredYes()) fileops.deleteGuard = !fileops.deleteGuard;
    return {.strays = StrayKeys::Reset};
}
