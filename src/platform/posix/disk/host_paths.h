// Host paths as text: joined, split and written plainly, without asking the
// host about them. Every part of the disk room builds on these, and they on
// nothing of it.
#pragma once

#include <cstddef>

// Appends `textLength` bytes of `text` to the text of `length` bytes in
// `buffer` (`size` bytes) and ends it with a zero; false, with nothing
// written, where they do not fit.
bool appendPart(char* buffer, size_t size, size_t* length, const char* text, size_t textLength);
// The host name a host path ends in: what follows its last '/'.
const char* lastHostPart(const char* hostPath);
// The host path of the entry `hostName` in the host folder `hostFolder`,
// into `path` of `size` bytes; false where it does not fit.
bool hostPathIn(const char* hostFolder, const char* hostName, char* path, size_t size);
// The next part of a host path: where it begins after any slashes, and its
// length (0 at the end of the path).
const char* nextHostPart(const char* at, size_t* length);
// An absolute host path written plainly: no "//", "." or "..", no slash at
// the end but for "/" itself. 0, or -1 when it is not absolute or too long.
int normalizeHostPath(const char* path, char* out, size_t size);
