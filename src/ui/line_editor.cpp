// The editor behind every prompt: typing at the end, Backspace, Enter to
// accept, Escape to give the old text back, and an end of its own when the
// text reaches the caller's limit.
#include "ui/line_editor.h"

#include <cstdint>
#include <cstring>

#include "core/cursor.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "ui/popup.h"

namespace {

constexpr size_t TextOnEntrySize = 200;

}  // namespace

void flushKeyboard() {
    while (keyReady()) readKey();
}

void editLine(int shownLength, char* buffer, int maxLength) {
    char textOnEntry[TextOnEntrySize];
    size_t entryLength = 0;
    while (entryLength < TextOnEntrySize - 1 && buffer[entryLength] != '\0') ++entryLength;
    std::memcpy(textOnEntry, buffer, entryLength);
    textOnEntry[entryLength] = '\0';

    uint8_t position = 0;
    flushKeyboard();
    showCursor();
    while (position < shownLength) {
        writeChar(buffer[position]);
        ++position;
    }
    int column = whereX();
    int row = whereY();

    char typed;
    bool stored;
    for (;;) {
        gotoXY(column, row);
        typed = static_cast<char>(readTextChar());
        writeChar(typed);
        stored = false;
        if (typed == CharBackspace) {
            if (position > 0) {
                --column;
                --position;
                buffer[position] = '\0';
            }
        } else if (position < maxLength) {
            ++column;
            buffer[position] = typed;
            ++position;
            buffer[position] = '\0';
            stored = true;
        } else if (typed != CharEnter && typed != CharEscape) {
            // An offered text that already fills the buffer takes no more
            // characters; the echo is typed over by the next key.
            continue;
        }
        if (typed == CharEnter || typed == CharEscape || position >= maxLength) break;
    }

    if (typed == CharEnter && stored) {
        --position;
        buffer[position] = '\0';
    }
    // Escape is recognised as the last character of the text, so one typed
    // after an extended key (whose stored zero ends the text) gives no undo.
    size_t length = std::strlen(buffer);
    bool escaped = (length > 0 && buffer[length - 1] == CharEscape) || (typed == CharEscape && !stored);
    if (escaped) std::strcpy(buffer, textOnEntry);
    hideCursor();
}

void promptInLine(const char* prompt, char* buffer, int maxLength) {
    openPopup(PopupKind::InputLine);
    writeText(prompt);
    editLine(0, buffer, maxLength);
    closePopup();
}
