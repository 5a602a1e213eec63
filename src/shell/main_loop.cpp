#include "shell/main_loop.h"

#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/help.h"
#include "shell/key_map.h"
#include "shell/shell_state.h"
#include "ui/popup.h"
#include "view/refresh.h"

namespace {

constexpr uint32_t BlankingSeconds = 180;
constexpr uint8_t StraysBeforeHelp = 3;

void countStrayKeys(StrayKeys strays) {
    switch (strays) {
    case StrayKeys::Unchanged: break;
    case StrayKeys::Reset: shell.strayKeyCount = 0; break;
    case StrayKeys::CountOne: ++shell.strayKeyCount; break;
    }
}

// Redoes what the command asks for and keeps the loop's books. False when
// the program is to end.
bool finish(const Outcome& outcome) {
    redo(outcome);
    countStrayKeys(outcome.strays);
    if (outcome.keyTimeRenewed) shell.lastKeyTime = clockSeconds();
    return !outcome.leave;
}

}  // namespace

// Escape has no command: it counts as a key without one (so that it may
// open the help screen first) and ends the loop after its pass.
bool handleKey(uint16_t key) {
    bool going = finish(runKeyCommand(key));
    if (shell.strayKeyCount >= StraysBeforeHelp) finish(showHelp());
    return going && asciiOf(key) != CharEscape;
}

void runMainLoop() {
    bool going = true;
    for (;;) {
        // Sleeps until a key comes or the screen is due to go black.
        waitForKeyUntil(shell.lastKeyTime + BlankingSeconds);
        uint32_t passTime = clockSeconds();
        if (keyReady()) {
            shell.lastKeyTime = passTime;
            going = handleKey(readKey());
        }
        if (passTime >= shell.lastKeyTime + BlankingSeconds) blankScreen();
        if (!going) return;
    }
}

void blankScreen() {
    openPopup(PopupKind::FullScreen);
    setBackground(0);
    clearWindow();
    readChar();
    shell.lastKeyTime = clockSeconds();
    closePopup();
}
