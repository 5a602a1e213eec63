// The box that tells why a copy failed.
#pragma once

// "FAILED !" and the reason for `result` (a CopyResult below 0) in the box,
// until a key is pressed; the box then gives back what it covered.
void showCopyFailure(int result);
