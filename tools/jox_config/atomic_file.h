// Replaces a file at once: readers see the old content or the new, never a
// part, and a crash leaves no half-written file in its place.
#pragma once

#include <cstddef>
#include <string>

// Writes `size` bytes to a file beside `path`, with the mode given whatever
// the umask, flushes it to the disk and renames it over `path`. false with
// the reason when any step fails; `path` is then as it was.
bool replaceFile(const std::string& path, const void* bytes, size_t size, unsigned mode, std::string* why);
