// Where a DOS path lives on the host, for the services that hand paths to
// the host (streams, child programs).
#pragma once

#include <string>

// The host path that the DOS path names, resolved as the disk services
// resolve it (a plain name in the current directory of the current drive,
// a name that does not exist yet as the entry it would create). False when
// the path is on no mapped drive or cannot be a DOS path.
bool hostPathOf(const char* dosPath, std::string& hostPath);
