// What the terminal description says, read apart from curses's screen so
// that its macros stay in one file.
#pragma once

// The number of colours of the terminal named by TERM, before curses takes
// the terminal; -1 when there is no description of it.
int describedColourCount();
// The bytes that reset attributes, show the cursor and leave the alternate
// screen on the terminal curses drives; their count.
int screenRestoreBytes(char* out, int size);
