#include "ui/messages.h"

#include <cstddef>
#include <cstdint>

#include "core/colours.h"
#include "core/fixed_text.h"
#include "platform/platform.h"
#include "ui/popup.h"

namespace {

constexpr int MessageLeft = 25, MessageRow = 12, MessageRight = 55;
constexpr size_t MessageColumns = MessageRight - MessageLeft + 1;

// A character in the last cell of the line would scroll the one-row window
// and leave only the rest of the message on it, so the message is written
// up to the cell before and what does not fit there is not shown.
void writeMessage(const char* message) {
    char shown[MessageColumns + 1];
    copyText(shown, sizeof shown, message);  // the leading \r and 30 characters
    writeText(shown);
}

void showMessageLine(const char* message) {
    openPopup(PopupKind::MessageLine);
    writeMessage(message);
    readChar();
    closePopup();
}

}  // namespace

void showFailed() { showMessageLine("\r          FAILED !"); }

void showTooManyFiles() { showMessageLine("\r   Too many files in directory !"); }

// Without memory for the area it does what openPopup does in that case: the
// text is written into the current window and nothing is saved or restored.
void showCantDo() {
    uint8_t* area = static_cast<uint8_t*>(allocate(MessageColumns * 2));
    if (area != nullptr) {
        saveRect(MessageLeft, MessageRow, MessageRight, MessageRow, area);
        setWindow(MessageLeft, MessageRow, MessageRight, MessageRow);
        setAttribute(BlinkBit | colours(Cyan, Magenta));
        clearWindow();
    }
    writeMessage("\r       CAN'T DO THAT !");
    readChar();
    if (area != nullptr) {
        restoreRect(MessageLeft, MessageRow, MessageRight, MessageRow, area);
        release(area);
    }
    goHome();
}
