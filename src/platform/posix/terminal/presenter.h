// The cell screen on the terminal, through curses: curses keeps what the
// terminal shows and sends only what changed.
#pragma once

#include "platform/screen.h"

// Takes the terminal for the first time: alternate screen, raw keys, no
// echo. False when no terminal description can drive it.
bool openPresenter(bool colour, bool unicode);
// Takes it again after it was handed back.
void resumePresenter();
// Hands it back: the user's screen, modes and cursor.
void suspendPresenter();
// The terminal's new size, after a resize.
void resizePresenter(int width, int height);
// Shows the screen at the terminal's top left; `whole` paints every cell
// again, as after a resize or a child's output.
void paintScreen(const Screen& screen, bool whole);
void presenterBeep();
