#pragma once

// The program's entry: the start-up, the main loop and the orderly exit.
// The exit code: 0 after the main loop, 1 after a failed start-up.
int joxMain(int argc, char** argv);
// 0 when the display can show the 80 x 25 colour screen (it may be switched
// to it, or the terminal made that large while the size message waits for
// a key), 1 when it cannot, the key left for the reader after it; the
// start-up mode is kept for the exit.
int checkScreen();
