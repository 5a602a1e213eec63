#include "fileops/copy_command.h"

#include <cstdint>
#include <cstring>

#include "core/field_sizes.h"
#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/entry_table.h"
#include "fileops/attributes.h"
#include "fileops/copy_failure.h"
#include "fileops/copy_progress.h"
#include "fileops/delete.h"
#include "fileops/destination_directory.h"
#include "fileops/fileops_state.h"
#include "platform/platform.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/popup.h"
#include "view/listing_state.h"
#include "view/refresh.h"
#include "view/selection.h"

namespace {

constexpr int DestinationLength = 66;
// The typed text, and after a second try a backslash and the source's name.
constexpr size_t DestinationSize = DestinationLength + 1 + ComposedNameSize;
// The result when no copy was tried.
constexpr int NoCopyTried = 1;

void askForDestination(const char* name, char* destination) {
    openPopup(PopupKind::ConfirmBox);
    writeText("\r\n   Enter destination of  :\n\n");
    writeFormatted("\r         %s", name);
    writeText("\n\n\r  ");
    editLine(static_cast<int>(std::strlen(destination)), destination, DestinationLength);
    closePopup();
}

// A destination that could not be created may be a directory: the second
// try puts the file into it under its own name.
void intoDirectory(char* destination, const char* name) {
    size_t length = std::strlen(destination);
    if (length == 0 || destination[length - 1] != '\\') appendText(destination, DestinationSize, "\\");
    appendText(destination, DestinationSize, name);
}

int tryCopy(char* source, char* destination, Durability durability) {
    int result = copyShowingProgress(source, destination, durability);
    if (result != CopyNoDestination) return result;
    intoDirectory(destination, source);
    return copyShowingProgress(source, destination, durability);
}

int32_t indexOfEntry(const char* name) {
    if (directory.lastIndex >= 0 && std::strcmp(selectedName(), name) == 0) return listing.selectedIndex;
    for (int32_t index = 0; index <= directory.lastIndex; ++index)
        if (std::strcmp(composeName(index), name) == 0) return index;
    return -1;
}

// The listing again, in a table of its own, with the selection on the
// source: the copy can change what the rescan lists ahead of it (a file it
// replaced there goes, the new one comes last). False when the source is
// listed no more.
bool rebuildListing(const char* name) {
    refreshListing();
    int32_t index = indexOfEntry(name);
    if (index < 0) return false;
    moveSelectionTo(index);
    return true;
}

// The byte the source had, whole: given back one bit at a time, each
// replacing the last, a hidden read-only file would come back read-only
// alone. A file that had only its archive bit has it already.
void giveAttributesBack(uint8_t attribute) {
    uint8_t bits = static_cast<uint8_t>(attribute & ~AttrDirectory);
    if (bits != AttrArchive) setSelectedAttributes(bits);
}

// The selected file copied as the user says; the copy's result, or
// NoCopyTried. *sourceListed tells whether the rebuilt listing still shows
// the source (then selected).
int copySelectedFile(Durability durability, bool* sourceListed) {
    char source[ComposedNameSize];
    copyText(source, sizeof source, selectedName());
    uint8_t attribute = directory.entryTable[listing.selectedIndex].attribute;
    char destination[DestinationSize];
    copyText(destination, sizeof destination, fileops.lastDestination);

    // What the clearing says when it fails, the user has seen; the copy
    // goes on all the same.
    makeSelectedNormal();
    // Its memory is the copy buffer's.
    releaseEntryTable();
    askForDestination(source, destination);

    int result = NoCopyTried;
    if (destination[0] != '\0') {
        result = tryCopy(source, destination, durability);
        // The engine leaves nothing of a failed copy behind and an
        // existing destination as it was: there is nothing to delete.
        if (result < 0) showCopyFailure(result);
        destinationDirectory(destination, fileops.lastDestination, sizeof fileops.lastDestination);
    }
    // The rebuilt listing shows the selection bar, and each attribute given
    // back paints it again in the new colours.
    *sourceListed = rebuildListing(source);
    if (*sourceListed) giveAttributesBack(attribute);
    return result;
}

bool refusedAsDirectory() {
    if (!isDirectory(listing.selectedIndex)) return false;
    showCantDo();
    return true;
}

}  // namespace

Outcome copySelected() {
    if (refusedAsDirectory()) return {};
    bool sourceListed;
    copySelectedFile(Durability::Placed, &sourceListed);
    return {.strays = StrayKeys::Reset};
}

Outcome moveSelected() {
    if (refusedAsDirectory()) return {};
    bool sourceListed;
    if (copySelectedFile(Durability::Flushed, &sourceListed) != CopyDone || !sourceListed)
        return {.strays = StrayKeys::Reset};
    return deleteSelectedFile();
}
