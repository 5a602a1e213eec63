/*
 * Renames the selected entry in an order that matters: keep its name and attribute, clear a file's
 * attributes, ask for the new name, rename, then put the attribute back under whichever name the
 * entry now has.
 */
#include "fileops/rename.h"

#include <cstdint>

#include "core/field_sizes.h"
#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "fileops/attributes.h"
#include "platform/platform.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/popup.h"
#include "view/listing_state.h"
#include "view/selection.h"

namespace {

constexpr int NewNameLength = 30;

}  // namespace

Outcome renameSelected() {
    int32_t index = listing.selectedIndex;
    // Read before makeSelectedNormal clears it, as both endings below set this value again.
    uint8_t attribute = directory.entryTable[index].attribute;
    if (isParentEntry(index)) return {};
    char oldName[ComposedNameSize];
    copyText(oldName, sizeof oldName, selectedName());
    // What the clearing says when it fails, the user has seen; the rename
    // goes on all the same.
    if (!isDirectory(index)) makeSelectedNormal();

    char newName[NewNameLength + 1] = {};
    openPopup(PopupKind::ConfirmBox);
    writeText("\n\r     Enter new name for  :\n\n\r");
    writeFormatted("\r      %s", oldName);
    writeText("\n\n\r  ");
    editLine(0, newName, NewNameLength);
    closePopup();

    if (renamePath(oldName, newName) != 0) {
        setAttributes(oldName, attribute);
        // No scan follows a failure, so the entry's attribute is read again before its row is
        // repainted.
        rereadAttribute();
        showFailed();
        return {.redo = Redo::SelectedRow, .strays = StrayKeys::Reset};
    }
    setAttributes(newName, attribute);
    return {.redo = Redo::Listing, .strays = StrayKeys::Reset};
}
