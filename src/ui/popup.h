// The four fixed popup rectangles. Opening one saves the cells it covers and
// makes it the text window; closing it puts the cells back and returns the
// window to the home window (the listing column that holds the selection,
// which the listing keeps up to date). One popup is open at a time.
#pragma once

#include <cstdint>

enum class PopupKind : uint8_t { ConfirmBox, MessageLine, InputLine, FullScreen };

struct WindowRect {
    int left, top, right, bottom;  // screen coordinates, 1-based
};

struct PopupState {
    bool active = false;
    uint8_t* saveArea = nullptr;  // the cells under the open popup
    PopupKind kind = PopupKind::ConfirmBox;  // whose cells saveArea holds, while active
    WindowRect home = {1, 1, 80, 25};
};

extern PopupState& popups;

// Does nothing while a popup is open or when no memory can be had for the
// save area: the caller writes its text into the current window all the same.
void openPopup(PopupKind kind);
// Closes the popup that is open, whatever kind it is, and goes back to the
// home window; nothing when none is open.
void closePopup();
// Where the window goes when a popup or a message closes. Does not change
// the current window.
void setHomeWindow(WindowRect rect);
void goHome();
