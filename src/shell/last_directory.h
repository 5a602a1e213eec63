#pragma once

// A program cannot change the directory of the shell that started it, so the
// shell is told where the user ended: when JOX_LASTDIR names a file, the host
// path of the current directory is written to it (the shell functions in
// contrib/ read it and change to it).
void writeLastDirectory();
