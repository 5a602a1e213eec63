// Wildcards as DOS has them: pattern and name are both taken as 8 + 3
// characters; '*' fills the rest of its field with '?', and '?' also matches
// a character that is not there. So "*" matches only names without an
// extension, "*.*" every name, and in "A*B.TXT" the B is ignored.
//
// A pattern is parsed into its fields as DOS parses a name, with or without
// wildcards: the name part runs to the first '.', the extension to the next
// one, and each is cut to its field (ABCDEFGHI.TXT is ABCDEFGH.TXT, A.B.C is
// A.B). A blank is a character of its field like the padding, so a blank at
// the end changes nothing; a leading '.' leaves the name part empty, which
// no name has.
#pragma once

#include <cstddef>

#include "platform/posix/names/dos_names.h"

bool hasWildcards(const char* text, size_t length);
// Whether a search's last part without wildcards can name only the one
// entry it finds when looked up as any DOS name is (by alias, then by host
// name): "." or "..", or a valid 8.3 name. Other text that names no entry
// that way (a longer name, several dots) is a pattern all the same, matched
// in its 8 + 3 form as DOS matches it.
bool namesOneEntry(const char* text, size_t length);
// The 8 + 3 form of a pattern in code page 437, upper-cased. "." and ".."
// stay what they are, so that they match only the entries of those names.
Alias expandPattern(const char* pattern, size_t length);
bool patternMatches(const Alias& pattern, const Alias& name);
// The 8 + 3 form of the entries "." and "..".
Alias dotEntryAlias(bool parent);
