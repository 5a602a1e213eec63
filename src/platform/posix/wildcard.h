// Wildcards as DOS has them: pattern and name are both taken as 8 + 3
// characters; '*' fills the rest of its field with '?', and '?' also matches
// a character that is not there. So "*" matches only names without an
// extension, "*.*" every name, and in "A*B.TXT" the B is ignored.
#pragma once

#include <cstddef>

#include "platform/posix/names.h"

bool hasWildcards(const char* text, size_t length);
// The 8 + 3 form of a pattern in code page 437, upper-cased. "." and ".."
// stay what they are, so that they match only the entries of those names.
Alias expandPattern(const char* pattern, size_t length);
bool patternMatches(const Alias& pattern, const Alias& name);
// The 8 + 3 form of the entries "." and "..".
Alias dotEntryAlias(bool parent);
