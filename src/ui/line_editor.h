#pragma once

void flushKeyboard();
// Edits `buffer` (at least maxLength + 1 bytes) at the cursor; see the
// callers for their prompts and limits.
void editLine(int shownLength, char* buffer, int maxLength);
