// The four fixed popup rectangles. Opening one saves the cells it covers and
// makes it the text window; closing it puts the cells back and returns the
// window to the listing column. One popup is open at a time.
#include "ui/popup.h"

#include <cstddef>

#include "platform/platform.h"
#include "view/selection.h"

namespace {

struct PopupRect {
    int left, top, right, bottom;
    uint8_t attribute;
    bool painted;  // set in its own colours and cleared on opening
};

PopupRect popupRect(PopupKind kind) {
    switch (kind) {
    case PopupKind::ConfirmBox: return {25, 11, 55, 17, 0x53, true};
    case PopupKind::MessageLine: return {25, 12, 55, 12, 0xD3, true};
    case PopupKind::InputLine: return {10, 12, 70, 12, 0x53, true};
    case PopupKind::FullScreen: break;
    }
    return {1, 1, 80, 25, 0, false};
}

size_t saveAreaSize(const PopupRect& rect) {
    return static_cast<size_t>(rect.right - rect.left + 1) * (rect.bottom - rect.top + 1) * 2;
}

}  // namespace

void openPopup(PopupKind kind) {
    if (browser.popupActive) return;
    PopupRect rect = popupRect(kind);
    uint8_t* area = static_cast<uint8_t*>(allocate(saveAreaSize(rect)));
    if (area == nullptr) return;
    saveRect(rect.left, rect.top, rect.right, rect.bottom, area);
    setWindow(rect.left, rect.top, rect.right, rect.bottom);
    if (rect.painted) {
        setAttribute(rect.attribute);
        clearWindow();
    }
    browser.popupSaveArea = area;
    browser.popupKind = kind;
    browser.popupActive = true;
}

// The area holds the cells of the popup that was opened, whatever kind the
// caller names: restoring another rectangle from it would put cells in the
// wrong places or read past its end.
void closePopup(PopupKind) {
    if (!browser.popupActive) return;
    PopupRect rect = popupRect(browser.popupKind);
    restoreRect(rect.left, rect.top, rect.right, rect.bottom, browser.popupSaveArea);
    release(browser.popupSaveArea);
    browser.popupSaveArea = nullptr;
    browser.popupActive = false;
    selectActiveColumn();
}
