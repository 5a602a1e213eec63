#include "ui/popup.h"

#include <cstddef>

#include "core/colours.h"
#include "platform/platform.h"

namespace {

struct PopupLook {
    WindowRect rect;
    uint8_t attribute;
    bool painted;  // set in its own colours and cleared on opening
};

PopupLook lookOf(PopupKind kind) {
    switch (kind) {
    case PopupKind::ConfirmBox: return {{25, 11, 55, 17}, colours(Cyan, Magenta), true};
    case PopupKind::MessageLine: return {{25, 12, 55, 12}, BlinkBit | colours(Cyan, Magenta), true};
    case PopupKind::InputLine: return {{10, 12, 70, 12}, colours(Cyan, Magenta), true};
    case PopupKind::FullScreen: break;
    }
    return {{1, 1, 80, 25}, 0, false};
}

size_t saveAreaSize(const WindowRect& rect) {
    return static_cast<size_t>(rect.right - rect.left + 1) * (rect.bottom - rect.top + 1) * 2;
}

}  // namespace

void openPopup(PopupKind kind) {
    if (popups.active) return;
    PopupLook look = lookOf(kind);
    const WindowRect& rect = look.rect;
    uint8_t* area = static_cast<uint8_t*>(allocate(saveAreaSize(rect)));
    if (area == nullptr) return;
    saveRect(rect.left, rect.top, rect.right, rect.bottom, area);
    setWindow(rect.left, rect.top, rect.right, rect.bottom);
    if (look.painted) {
        setAttribute(look.attribute);
        clearWindow();
    }
    popups.saveArea = area;
    popups.kind = kind;
    popups.active = true;
}

// The area holds the cells of the popup that was opened: restoring another
// rectangle from it would put cells in the wrong places or read past its end.
void closePopup() {
    if (!popups.active) return;
    const WindowRect& rect = lookOf(popups.kind).rect;
    restoreRect(rect.left, rect.top, rect.right, rect.bottom, popups.saveArea);
    release(popups.saveArea);
    popups.saveArea = nullptr;
    popups.active = false;
    goHome();
}

void setHomeWindow(WindowRect rect) { popups.home = rect; }

void goHome() { setWindow(popups.home.left, popups.home.top, popups.home.right, popups.home.bottom); }
