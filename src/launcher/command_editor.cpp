/*
 * Runs the command editor as one key loop over a place, made of a slot and a field. Arrows move
 * the place, Enter edits the field under it straight in the command table, and Escape asks about
 * saving and may end the loop. The field at the place is kept painted as selected, so each move
 * repaints the old field as normal before the new one is shown. All painting goes through the
 * editor page's functions, which set their own windows.
 */
#include "launcher/command_editor.h"

#include <cstring>

#include "core/colours.h"
#include "launcher/command_table.h"
#include "launcher/config_file.h"
#include "launcher/editor_page.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "ui/answer.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/popup.h"

namespace {

constexpr int LastSlot = CommandSlots - 1;
// The save question's box, over the editor's page: the confirmation box's
// place, with a save area of its own, as the editor's popup is the one open.
constexpr int BoxLeft = 25, BoxTop = 11, BoxRight = 55, BoxBottom = 17;

struct EditorPlace {
    int slot;
    EditorField field;
};

void drawField(const EditorPlace& place, uint8_t attribute) {
    setAttribute(attribute);
    paintEditorField(place.field, editorRow(place.slot), place.slot);
}

void editCommandText(const EditorPlace& place) {
    setAttribute(FieldEditing);
    // Makes the command column the current window, so that clearing and typing stay clear of the
    // flag columns.
    goToCommandRow(editorRow(place.slot));
    clearToEol();
    char* text = reinterpret_cast<char*>(commandSlot(place.slot));
    // The first argument is the length of the present text: a command of 5 characters is opened
    // with 5, an empty slot with 0.
    editLine(static_cast<int>(std::strlen(text)), text, CommandTextLength);
    drawField(place, FieldSelected);
}

// y or n stands at once, the last one typed; Enter or Escape ends.
void editFlag(const EditorPlace& place) {
    // A reference into the table, so the flag changes with the key and Escape does not bring the
    // former value back.
    uint8_t& flag = commandSlot(place.slot)[place.field == EditorField::AskForArguments ? SlotAskForArguments
                                                                                         : SlotPauseAfterReturn];
    drawField(place, FieldEditing);
    for (;;) {
        uint8_t c = readAnswer("yn\r\x1b");
        if (c == CharEnter || c == CharEscape) break;
        flag = c;
        drawField(place, FieldEditing);
    }
    drawField(place, FieldSelected);
}

void moveToSlot(EditorPlace* place, int slot) {
    // Page one has 21 labels, so going from slot 20 to 21 changes the page, while 19 to 20 does
    // not.
    bool newPage = (place->slot < PageOneSlots) != (slot < PageOneSlots);
    // A new page is painted whole in the normal colour, which leaves no old field to unmark.
    if (newPage)
        paintEditorPage(slot);
    else
        drawField(*place, FieldNormal);
    place->slot = slot;
    drawField(*place, FieldSelected);
}

void moveToField(EditorPlace* place, EditorField field) {
    drawField(*place, FieldNormal);
    // Changed between the two draws: the first must still find the old field, the second the new
    // one.
    place->field = field;
    showFieldHelp(field);
    drawField(*place, FieldSelected);
}

// True when the editor is to close: after n, or after y and a save that
// worked. A save that failed says so and editing goes on.
bool askToSave() {
    // Two bytes for each cell of the box: 31 columns by 7 rows makes 434 bytes. Without that
    // memory the question is still asked, and the saving and restoring are skipped.
    uint8_t* area = static_cast<uint8_t*>(allocate((BoxRight - BoxLeft + 1) * (BoxBottom - BoxTop + 1) * 2));
    if (area != nullptr) saveRect(BoxLeft, BoxTop, BoxRight, BoxBottom, area);
    setWindow(BoxLeft, BoxTop, BoxRight, BoxBottom);
    setAttribute(colours(Black, Magenta));
    clearWindow();
    writeText("\r\n\n    Save configuration ?");
    writeText("\r\n\n          ( y / n )");
    bool leave = false;
    switch (readAnswer("\x1byn")) {
    case 'n': leave = true; break;
    case 'y':
        leave = saveConfiguration() == 0;
        if (!leave) showCantDo();
        break;
    default: break;  // Escape: back to editing
    }
    if (area != nullptr) {
        restoreRect(BoxLeft, BoxTop, BoxRight, BoxBottom, area);
        release(area);
    }
    return leave;
}

}  // namespace

Outcome editCommandTable() {
    openPopup(PopupKind::FullScreen);
    paintEditorFrame();
    showFieldHelp(EditorField::Command);
    paintEditorPage(0);
    EditorPlace place{0, EditorField::Command};
    drawField(place, FieldSelected);

    for (bool leave = false; !leave;) {
        uint16_t key = readKey();
        if (asciiOf(key) == CharEscape) {
            leave = askToSave();
        } else if (asciiOf(key) == CharEnter) {
            if (place.field == EditorField::Command)
                editCommandText(place);
            else
                editFlag(place);
        } else if (asciiOf(key) == 0) {
            // The arrows stop at 1 and 3, so the casts below give no value outside the three
            // fields. This relies on the fields being numbered from 1 in their order across the
            // screen.
            int field = static_cast<int>(place.field);
            switch (scanOf(key)) {
            case ScanUp:
                if (place.slot > 0) moveToSlot(&place, place.slot - 1);
                break;
            case ScanDown:
                if (place.slot < LastSlot) moveToSlot(&place, place.slot + 1);
                break;
            case ScanLeft:
                if (field > 1) moveToField(&place, static_cast<EditorField>(field - 1));
                break;
            case ScanRight:
                if (field < 3) moveToField(&place, static_cast<EditorField>(field + 1));
                break;
            default: break;
            }
        }
    }
    closePopup();
    return {.keyTimeRenewed = true};
}
