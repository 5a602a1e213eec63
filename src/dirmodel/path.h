#pragma once

void rebuildCurrentPath();
// `path` is upper-cased in place and may gain a backslash: it needs room for
// one more character. 0 when drive, directory and mask were set, else 1.
int setPathFromSpec(char* path);
void changePath();
void changeMask();
