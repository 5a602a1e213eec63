#include "commands/path_commands.h"

#include <cstring>

#include "core/fixed_text.h"
#include "dirmodel/directory_model.h"
#include "dirmodel/path.h"
#include "platform/platform.h"
#include "ui/line_editor.h"
#include "ui/messages.h"

namespace {

constexpr int PromptSize = 81;  // 80 characters typed
constexpr int PromptLength = PromptSize - 1;

}  // namespace

Outcome changePath() {
    char savedMask[MaskSize];
    char savedPath[PathSize];
    copyText(savedMask, MaskSize, directory.fileMask);
    copyText(savedPath, PathSize, directory.currentPath);

    // setPathFromSpec may add a backslash to what was typed.
    char typed[PromptSize + 1] = {};
    promptInLine("   Enter new path :  ", typed, PromptLength);

    if (setPathFromSpec(typed) != 0) {
        copyText(directory.currentPath, PathSize, savedPath);
        copyText(directory.fileMask, MaskSize, savedMask);
        selectDrive(savedPath[0] - 'A');
        showFailed();
        return {.redo = Redo::Header, .strays = StrayKeys::Reset};
    }
    copyText(directory.fileMask, MaskSize, savedMask);
    return {.redo = Redo::ListingFromTop, .strays = StrayKeys::Reset};
}

Outcome changeMask() {
    char oldMask[MaskSize];
    copyText(oldMask, MaskSize, directory.fileMask);

    char typed[PromptSize] = {};
    promptInLine("   Enter new mask :  ", typed, PromptLength);
    upperCase(typed);
    upperCase(oldMask);

    if (std::strcmp(typed, oldMask) != 0) {
        // A mask too long for its field is refused: the old one is listed
        // afresh, as after a mask that matches nothing.
        copyText(directory.fileMask, MaskSize, std::strlen(typed) < MaskSize ? typed : oldMask);
        Outcome outcome{.redo = Redo::ListingFromTop, .strays = StrayKeys::Reset};
        copyText(outcome.maskWhenEmpty, MaskSize, oldMask);
        return outcome;
    }
    copyText(directory.fileMask, MaskSize, oldMask);
    // The same mask again lists nothing new, unless the listing is empty.
    if (directory.lastIndex < 0) return {.redo = Redo::ListingFromTop, .strays = StrayKeys::Reset};
    return {.redo = Redo::Header, .strays = StrayKeys::Reset};
}
