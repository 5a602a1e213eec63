#include "fileops/attributes.h"

#include <cstdint>

#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "platform/platform.h"
#include "ui/messages.h"
#include "view/listing.h"
#include "view/listing_state.h"
#include "view/selection.h"

namespace {

int giveUnlessParent(uint8_t attribute) {
    if (isParentEntry(listing.selectedIndex)) {
        showFailed();
        return 1;
    }
    return setSelectedAttributes(attribute);
}

// System and read-only are for files: a directory is left silently.
int giveUnlessDirectory(uint8_t attribute) {
    if (isDirectory(listing.selectedIndex)) return 0;
    return setSelectedAttributes(attribute);
}

}  // namespace

// The byte on disk and in the record, the row in its new colour.
int setSelectedAttributes(uint8_t attribute) {
    if (setAttributes(selectedName(), attribute) < 0) {
        showFailed();
        return 1;
    }
    rereadAttribute();
    paintSelection(RowStyle::Highlighted);
    return 0;
}

int hideSelected() { return giveUnlessParent(AttrHidden); }
int makeSelectedNormal() { return giveUnlessParent(AttrArchive); }
int makeSelectedSystem() { return giveUnlessDirectory(AttrSystem); }
int makeSelectedReadOnly() { return giveUnlessDirectory(AttrReadOnly); }

void rereadAttribute() {
    FindRecord found;
    if (findFirst(selectedName(), EveryAttribute, &found) == 0)
        directory.entryTable[listing.selectedIndex].attribute = found.attribute;
}
