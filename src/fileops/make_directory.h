// K: a new directory, by a plain name in the current directory or by a
// path (100 characters at most), made with the user's umask.
#pragma once

#include "core/outcome.h"

// "FAILED !" for a name already in use, an empty or invalid one, or a path
// that leads nowhere; a new directory is listed by a scan that keeps the
// selection's index.
Outcome makeNewDirectory();
