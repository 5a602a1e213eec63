// The editor behind every prompt: typing at the end, Backspace, Enter to
// accept, Escape to give the old text back, and an end of its own when the
// text reaches the caller's limit. No moving inside the text.
#pragma once

// Throws away the keys typed ahead.
void flushKeyboard();
// Edits `buffer` (at least maxLength + 1 bytes) at the cursor, after showing
// its first `shownLength` characters there. Keys typed before the call are
// discarded; the cursor is visible while editing and hidden after.
void editLine(int shownLength, char* buffer, int maxLength);
// The one-line prompt: `prompt` in the input line popup, then the text typed
// after it into `buffer` (empty at first, at most maxLength characters), and
// the popup closed.
void promptInLine(const char* prompt, char* buffer, int maxLength);
