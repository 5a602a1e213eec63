// The command editor's screen: a help line on row 1, the slots of one page
// on rows 3 to 23 (key label, command text, the ask-for-arguments and the
// pause-after-return flag, each column a window of its own), the help of
// the selected field on row 25.
#pragma once

#include <cstdint>

#include "core/colours.h"

enum class EditorField : uint8_t { Command = 1, AskForArguments = 2, PauseAfterReturn = 3 };

// A field in its normal colours, as the selection, or while it is edited.
constexpr uint8_t FieldNormal = colours(Blue, Cyan);
constexpr uint8_t FieldSelected = colours(Cyan, Blue);
constexpr uint8_t FieldEditing = colours(Black, Magenta);

constexpr int PageOneSlots = 21;  // slots 0 to 20; page two holds 21 to 35

// The row of the slot on its page, 1 to 21.
int editorRow(int slot);
// The editor's empty screen with its help line.
void paintEditorFrame();
// The labels and every field of the page that holds `slot`, in the normal colours.
void paintEditorPage(int slot);
// One field of one slot in the attribute in force; the cursor ends after
// the command text.
void paintEditorField(EditorField field, int row, int slot);
// The help text of the field on row 25.
void showFieldHelp(EditorField field);
// The command column, with the cursor at the start of the slot's row.
void goToCommandRow(int row);
