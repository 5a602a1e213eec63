// What the terminal description says, read apart from curses's screen so
// that its macros stay in one file.
#pragma once

// The terminal named by TERM, before curses takes it.
struct DescribedTerminal {
    bool known;        // TERM has a description
    bool addressable;  // it can put the cursor anywhere (a dumb terminal cannot)
    int colours;
};
DescribedTerminal describeTerminal();

// The rest is read from the description curses drives the terminal by.
//
// Whether leaving the program's screen brings the user's back.
bool hasAlternateScreen();
// The bytes that turn bracketed paste on or off; none (0) where the
// terminal has no such mode.
int pasteModeBytes(bool on, char* out, int size);
// The bytes that reset attributes, show the cursor, end bracketed paste and
// leave the alternate screen (or clear the screen, where there is none).
int screenRestoreBytes(char* out, int size);
// The bytes that clear the screen and put the cursor at its top left.
int clearScreenBytes(char* out, int size);
// The bytes that take the cursor `count` lines up to the first column and
// clear from there to the end of the screen.
int eraseLinesAboveBytes(int count, char* out, int size);
