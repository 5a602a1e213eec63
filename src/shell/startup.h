#pragma once

// The program's entry: the start-up, the main loop and the orderly exit.
int joxMain(int argc, char** argv);
int checkScreen();
void hideCursor();
void showCursor();
