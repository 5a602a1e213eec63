// The modes of a terminal whose keys the program reads byte by byte itself:
// nothing of the input translated, no echo, and Ctrl+C, Ctrl+S and Ctrl+Z
// keys like others.
#pragma once

#include <termios.h>

inline void makeRaw(termios* modes) {
    modes->c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    modes->c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    modes->c_cc[VMIN] = 1;
    modes->c_cc[VTIME] = 0;
}
