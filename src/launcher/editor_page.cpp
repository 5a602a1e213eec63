/*
 * Draws the command editor's screen: a heading line, one of two pages of labels, command texts and
 * flags, and a help line. Rows and columns are relative to the current window, so the painters of
 * columns and fields set their window before placing the cursor. A page is painted by clearing its
 * columns, writing the labels, then drawing each slot's three fields from the command table.
 * Window and colour stay as the last call left them, and a field painted alone takes the colour
 * then in force.
 */
#include "launcher/editor_page.h"

#include <cstring>

#include "launcher/command_table.h"
#include "platform/platform.h"
#include "ui/centred_text.h"

namespace {

// Rows 3 to 23 give 21 rows, exactly the number of labels on the first page.
constexpr int FirstRow = 3, LastRow = 23, HelpRow = 25;
constexpr int LabelLeft = 1, LabelTextLeft = 2, LabelRight = 7;
constexpr int CommandLeft = 9, CommandRight = 72;
constexpr int AskLeft = 74, AskRight = 76;
constexpr int PauseLeft = 78, PauseRight = 80;
constexpr uint8_t HelpLine = colours(Red, Cyan);
constexpr uint8_t FieldHelp = colours(Yellow, Cyan);

// The labels of each page, as the column window shows them from its top.
const char* const PageOneLabels[] = {
    "\rSPACE\n\r  B\n\r  F\n\r  I\n\r  J\n\r  L\n\r  O\n",
    "\r  Q\n\r  S\n\r  U\n\r  V\n\r  W\n\r  Y\n\r  Z\n",
    "\r  F1\n\r  F2\n\r  F3\n\r  F4\n\r  F5\n\r  F6\n",
    "\r  F7",
};
// 15 labels, which with the 21 of the first page make one for each of the 36 slots, in slot order.
const char* const PageTwoLabels[] = {
    "\r F8\n\r F9\n\r F10\n\r F11\n\r F12\n\r 1\n\r 2\n",
    "\r 3\n\r 4\n\r 5\n\r 6\n\r 7\n\r 8\n\r 9\n\r 0\n",
};

void columnWindow(int left, int right) { setWindow(left, FirstRow, right, LastRow); }

void clearColumn(int left, int right) {
    columnWindow(left, right);
    clearWindow();
}

bool onPageOne(int slot) { return slot < PageOneSlots; }

}  // namespace

// The row counts from the top of the column window, so slot 0 and slot PageOneSlots both give 1,
// which is screen row 3.
int editorRow(int slot) { return onPageOne(slot) ? slot + 1 : slot - PageOneSlots + 1; }

void paintEditorFrame() {
    setBackground(0);
    setWindow(1, 1, 80, 25);
    clearWindow();
    setAttribute(HelpLine);
    setWindow(1, 1, 80, 1);
    clearWindow();
    showCentered("Use arrow keys to move, press enter to edit, and hit escape to exit.", 1);
}

void paintEditorPage(int slot) {
    setAttribute(FieldNormal);
    clearColumn(CommandLeft, CommandRight);
    clearColumn(AskLeft, AskRight);
    clearColumn(PauseLeft, PauseRight);
    clearColumn(LabelLeft, LabelRight);
    // One column narrower than the area just cleared, which keeps screen column 1 blank beside the
    // labels.
    columnWindow(LabelTextLeft, LabelRight);
    if (onPageOne(slot))
        for (const char* labels : PageOneLabels) writeText(labels);
    else
        for (const char* labels : PageTwoLabels) writeText(labels);

    int first = onPageOne(slot) ? 0 : PageOneSlots;
    int last = onPageOne(slot) ? PageOneSlots - 1 : CommandSlots - 1;
    // Ascending order matters: the 65th character of a full text lands on the row below, and
    // painting the next slot clears it away.
    for (int shown = first; shown <= last; ++shown) {
        paintEditorField(EditorField::Command, editorRow(shown), shown);
        paintEditorField(EditorField::AskForArguments, editorRow(shown), shown);
        paintEditorField(EditorField::PauseAfterReturn, editorRow(shown), shown);
    }
}

// Leaves the command window in force, so clearing to the end of the line stops at column 72 and
// spares the flags.
void goToCommandRow(int row) {
    columnWindow(CommandLeft, CommandRight);
    gotoXY(1, row);
}

void paintEditorField(EditorField field, int row, int slot) {
    switch (field) {
    case EditorField::Command:
        goToCommandRow(row);
        clearToEol();
        // A damaged record may hold any byte: each shows as its glyph on the
        // slot's own row, and a text of 65 runs on into the next row.
        writeGlyphs(commandSlot(slot), std::strlen(commandText(slot)));
        break;
    case EditorField::AskForArguments:
        columnWindow(AskLeft, AskRight);
        gotoXY(2, row);
        // A flag is one byte with no NUL after it, hence the explicit length.
        writeGlyphs(&commandSlot(slot)[SlotAskForArguments], 1);
        break;
    case EditorField::PauseAfterReturn:
        columnWindow(PauseLeft, PauseRight);
        gotoXY(2, row);
        writeGlyphs(&commandSlot(slot)[SlotPauseAfterReturn], 1);
        break;
    }
}

void showFieldHelp(EditorField field) {
    setWindow(1, HelpRow, 80, HelpRow);
    setAttribute(FieldHelp);
    clearWindow();
    switch (field) {
    case EditorField::Command: showCentered("Change the command to be executed.", 1); break;
    case EditorField::AskForArguments:
        showCentered("Wait for further arguments to be entered before execution.", 1);
        break;
    case EditorField::PauseAfterReturn: showCentered("Prompt before returning from other program.", 1); break;
    }
    // Takes the window off the help row, so that later output lands among the columns again.
    setWindow(1, FirstRow, 80, LastRow);
}
