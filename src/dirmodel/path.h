// Where the program is looking: the current path, always re-read from the
// operating system, which is the authority; the file mask; the start path.
#pragma once

// currentPath from the current drive and its current directory.
void rebuildCurrentPath();
// Sets the drive, directory and mask from a typed path such as C:\DOS,
// C:\DOS\*.EXE or D:. `path` is upper-cased in place and may gain a
// backslash: it needs room for one more character. 0 when drive, directory
// and mask were set; 1 when it was empty or led to no directory, with
// currentPath the start path, the mask "*.*" and no change of directory
// (the drive may have changed).
int setPathFromSpec(char* path);
